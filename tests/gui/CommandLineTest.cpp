// QuentaTool's command line, run as the real program: --help and --version answer and exit
// without a window, and an unknown option is refused before any window is made.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class CommandLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersAndExits_data();
    void answersAndExits();
    void helpAndVersionNeedNoDisplay();
};

namespace {

struct Run {
    bool finished = false;
    int code = -1;
    QString out;
    QString err;
};

// Runs the program with arguments; a program that opened its window would wait for the launch
// notice and not finish.
Run runTool(const QStringList &arguments, const QProcessEnvironment &environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUENTA_TOOL_FILE), arguments);
    Run run;
    // Not enough for a launch: the window would still be waiting on its launch notice.
    run.finished = process.waitForStarted(5000) && process.waitForFinished(10000);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QProcessEnvironment offscreen() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No library: a window that opened would show its alert and wait there.
    environment.insert(QStringLiteral("QUENTA_COMMONLIB_PATH"),
                       QStringLiteral("/nonexistent/libBrivoCommonLib64.so"));
    return environment;
}

} // namespace

void CommandLineTest::answersAndExits_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");
    const QString version =
        QStringLiteral("QuentaTool %1 (build %2)\n")
            .arg(QStringLiteral(QUENTA_VERSION_STRING), QStringLiteral(QUENTA_BUILD_VERSION));
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString();
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << QStringLiteral("Usage: ") + QUENTA_TOOL_FILE << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << QStringLiteral("--version") << QString();
    QTest::newRow("--help-all") << QStringList{"--help-all"} << 0 << QStringLiteral("-platform")
                                << QString();
    QTest::newRow("Qt's own option before --version")
        << QStringList{"-platform", "offscreen", "--version"} << 0 << version << QString();
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << 1 << QString() << QStringLiteral("Unknown option 'bogus'");
    QTest::newRow("unexpected argument") << QStringList{"printer.jdl"} << 1 << QString()
                                         << QStringLiteral("Unexpected argument 'printer.jdl'");
}

void CommandLineTest::answersAndExits() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);
    const Run run = runTool(arguments, offscreen());
    QVERIFY2(run.finished, "the program did not exit (its window opened?)");
    QCOMPARE(run.code, code);
    if (stdoutHas.isEmpty())
        QCOMPARE(run.out, QString());
    else
        QVERIFY2(run.out.contains(stdoutHas), qPrintable(run.out));
    if (stderrHas.isEmpty() && !arguments.contains(QStringLiteral("--help-all")))
        QCOMPARE(run.err, QString());
    else if (!stderrHas.isEmpty())
        QVERIFY2(run.err.contains(stderrHas), qPrintable(run.err));
}

// Without any display, a program that made its application object for windows would abort;
// the help and the version are answered all the same.
void CommandLineTest::helpAndVersionNeedNoDisplay() {
    QProcessEnvironment environment = offscreen();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    for (const char *option : {"--version", "--help"}) {
        const Run run = runTool({QLatin1String(option)}, environment);
        QVERIFY2(run.finished, option);
        QCOMPARE(run.code, 0);
        QVERIFY(!run.out.isEmpty());
        QCOMPARE(run.err, QString());
    }
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
