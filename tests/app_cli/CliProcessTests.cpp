// The quenta program as a process, with the fake I/O library scripted across processes: Ctrl-C
// during a search and during a question ends it at once as cancelled with nothing sent, and an
// I/O library that cannot be started is named with the reason.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include "TestSupport.h"

namespace quenta::test {
namespace {

class CliInterruptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        firmware_ = root_.filePath("fw.jdl");
        ASSERT_GT(writeFirmware(firmware_, {"QX-100"}, 1, 10), 0);
        QFile script(root_.filePath("printers.txt"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("printer Rendezvous QX-100\n"
                     "string ostrel.ComponentModel QX-100\n"
                     "string ostrel.DeviceName alpha\n"
                     "int ostrel.FirmVersion 0x01000000\n"
                     "bool ostrel.PrinterOnline 1\n");
        script.close();
        ASSERT_TRUE(QDir().mkpath(root_.filePath("jobs")));
        // The free space for a download is read on the home folder's file system.
        ASSERT_TRUE(QDir().mkpath(root_.filePath("home")));
    }

    // Starts quenta and sends it the signal (SIGINT unless told) once standard error shows
    // marker.
    int interruptWhen(const QStringList &arguments, const QString &marker, QString &err,
                      const QString &catalogBase = QString(), int signalNumber = SIGINT) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!catalogBase.isEmpty())
            env.insert("QUENTA_CATALOG_BASE", catalogBase);
        env.insert("HOME", root_.filePath("home"));
        env.insert("XDG_DATA_HOME", root_.filePath("data"));
        env.insert("XDG_CONFIG_HOME", root_.filePath("config"));
        env.insert("LANGUAGE", "en");
        env.insert("QUENTA_COMMONLIB_PATH", QStringLiteral(QUENTA_FAKE_IOS_PATH));
        env.insert("QUENTA_FAKE_IOS_SCRIPT", root_.filePath("printers.txt"));
        env.insert("QUENTA_FAKE_IOS_JOB_DIR", root_.filePath("jobs"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUENTA_PROGRAM), arguments);
        if (!process.waitForStarted(5000))
            return -1;
        bool sent = false;
        QElapsedTimer timer;
        timer.start();
        while (process.state() != QProcess::NotRunning && timer.elapsed() < 60000) {
            process.waitForReadyRead(50);
            err += QString::fromUtf8(process.readAllStandardError());
            if (!sent && err.contains(marker)) {
                ::kill(pid_t(process.processId()), signalNumber);
                sent = true;
                timer.restart();
            }
            // Once interrupted, the program must end promptly.
            if (sent && timer.elapsed() > 5000)
                break;
        }
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
            ADD_FAILURE() << "quenta did not end after the interrupt";
            return -1;
        }
        err += QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(sent) << err.toStdString();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir root_;
    QString firmware_;
};

TEST_F(CliInterruptTest, InterruptedSearchEndsCancelled) {
    // Ctrl-C, a stop request and a closed terminal alike.
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        QString err;
        // The first step of the search is shown right before the 10-second pause.
        const int code = interruptWhen({"search", "--file", firmware_}, "search: 25%", err,
                                       QString(), signalNumber);
        EXPECT_EQ(code, 3) << err.toStdString();
        EXPECT_TRUE(err.contains("the search was cancelled")) << err.toStdString();
    }
}

TEST_F(CliInterruptTest, InterruptedQuestionSendsNothing) {
    QString err;
    const int code = interruptWhen({"update", "alpha", "--file", firmware_}, "(default)", err);
    EXPECT_EQ(code, 3) << err.toStdString();
    EXPECT_TRUE(err.contains("the update was cancelled")) << err.toStdString();
    EXPECT_TRUE(QDir(root_.filePath("jobs")).entryList({"job-*.bin"}, QDir::Files).isEmpty());
}

TEST_F(CliInterruptTest, InterruptedDownloadLeavesNoFileAndSendsNothing) {
    const QString site = root_.filePath("site");
    ASSERT_TRUE(QDir().mkpath(site + "/rmds/ij/ijs/lfp/quenta"));
    ASSERT_TRUE(QDir().mkpath(site + "/fw"));
    const qint64 size = writeFirmware(site + "/fw/qx.jdl", {"QX-100"}, 1, 10, 200000);
    // The firmware download stops halfway and hangs.
    HttpServer server(site, {"--stall", "/fw/*=30"});
    ASSERT_TRUE(server.ok());
    writeCatalog(site + "/rmds/ij/ijs/lfp/quenta/mxml_quenta.xml",
                 {{"QX-100", "01.10", server.base() + "/fw/qx.jdl", size, "qx_0110.jdl"}},
                 server.base() + "/notes.xml");
    writeReleaseNotes(site + "/notes.xml", {{"QX-100", "Notes."}});
    QString err;
    const int code =
        interruptWhen({"update", "alpha", "--yes"}, "Downloading the firmware", err, server.base());
    EXPECT_EQ(code, 3) << err.toStdString();
    EXPECT_TRUE(err.contains("the firmware download was cancelled")) << err.toStdString();
    const QDir downloads(root_.filePath("data/Velmora/HolmQuenta"));
    EXPECT_TRUE(downloads.entryList({"qx_0110*"}, QDir::Files | QDir::Hidden).isEmpty())
        << downloads.entryList().join(' ').toStdString();
    EXPECT_TRUE(QDir(root_.filePath("jobs")).entryList({"job-*.bin"}, QDir::Files).isEmpty());
}

TEST(CliLibraryTest, LibraryThatCannotStartIsNamed) {
    const struct {
        QString library;
        const char *reason;
    } cases[] = {
        {QStringLiteral("/nonexistent/libBrivoCommonLib64.so"), "cannot be loaded"},
        {QStringLiteral(QUENTA_FAKE_IOS_NO_FUNCTION_PATH),
         "lacks one of the I/O service functions"},
    };
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const auto &c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("QUENTA_COMMONLIB_PATH", c.library);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUENTA_PROGRAM), {"candidates"});
        ASSERT_TRUE(process.waitForFinished(30000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(c.library) && err.contains(QString::fromLatin1(c.reason)))
            << err.toStdString();
    }
}

} // namespace
} // namespace quenta::test
