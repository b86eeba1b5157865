// The quenta program as a process, with the fake I/O library scripted across processes: Ctrl-C
// during a search and during a question ends it at once as cancelled with nothing sent, and an
// I/O library that cannot be started is named with the reason.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <sys/resource.h>

#include "TestSupport.h"

namespace quenta::test {
namespace {

// Runs the quenta program as a child process against the fake I/O library and judges it from
// outside: exit code, standard error, JSON output and the files left on disk. SetUp lays out a
// temporary root holding a firmware file, a scripted printer, a job folder and a home folder, and
// environment variables lead the program to them. The interrupt tests go through interruptWhen,
// which waits for a marker text before it sends the signal, so the program is known to have
// reached that step. The huge-file test has its own runner that caps the address space, and the
// library test needs no fixture because the program fails before it needs a printer.
class CliInterruptTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can rely on the root,
    // the firmware file and the printer script being there.
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        firmware_ = root_.filePath("fw.jdl");
        ASSERT_GT(writeFirmware(firmware_, {"QX-100"}, 1, 10), 0);
        QFile script(root_.filePath("printers.txt"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // One printer line, then its properties as type, key and value. The model is the one
        // written into the firmware file above, and alpha is the name the update tests pass on the
        // command line.
        script.write("printer Rendezvous QX-100\n"
                     "string ostrel.ComponentModel QX-100\n"
                     "string ostrel.DeviceName alpha\n"
                     "int ostrel.FirmVersion 0x01000000\n"
                     "bool ostrel.PrinterOnline 1\n");
        // Closing flushes QFile's buffer; the child process reads this file by its path and must
        // find the complete script.
        script.close();
        // The tests take an empty listing of this folder as proof that nothing was sent. A missing
        // folder would list as empty too, so it is created up front.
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
        // The data and configuration folders are moved along with the home folder, so runs neither
        // read nor change the user's own files, and the download test knows where to look for
        // leftovers.
        env.insert("HOME", root_.filePath("home"));
        env.insert("XDG_DATA_HOME", root_.filePath("data"));
        env.insert("XDG_CONFIG_HOME", root_.filePath("config"));
        // The markers and messages the tests compare are English.
        env.insert("LANGUAGE", "en");
        env.insert("QUENTA_COMMONLIB_PATH", QStringLiteral(QUENTA_FAKE_IOS_PATH));
        env.insert("QUENTA_FAKE_IOS_SCRIPT", root_.filePath("printers.txt"));
        env.insert("QUENTA_FAKE_IOS_JOB_DIR", root_.filePath("jobs"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUENTA_PROGRAM), arguments);
        if (!process.waitForStarted(5000))
            return -1;
        // One timer serves two limits: up to 60 seconds for the marker to appear, then, restarted
        // when the signal goes out, 5 seconds for the program to end.
        bool sent = false;
        QElapsedTimer timer;
        timer.start();
        while (process.state() != QProcess::NotRunning && timer.elapsed() < 60000) {
            // QProcess waits here on its current read channel, which is standard output by
            // default. Text on standard error need not end the wait, so the 50 ms limit keeps the
            // loop looking at it.
            process.waitForReadyRead(50);
            // The text is appended to what came before, so a marker that arrives in two pieces is
            // still found.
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
        // Reached when either time limit ran out. The process is killed and reaped here, because a
        // QProcess must not be destroyed while its program still runs.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
            ADD_FAILURE() << "quenta did not end after the interrupt";
            return -1;
        }
        // The last message can arrive between the final read in the loop and the exit, and that is
        // where the cancellation is reported.
        err += QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(sent) << err.toStdString();
        // A program that dies from the signal itself is a crash exit to QProcess and gives -1. A
        // test that expects 3 therefore passes only if quenta handled the signal and exited by
        // itself.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir root_;
    QString firmware_;
};

TEST_F(CliInterruptTest, InterruptedSearchEndsCancelled) {
    // Ctrl-C, a stop request and a closed terminal alike.
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        // Names the signal in failure messages, since the three rounds share the same checks.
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
    // Without --yes the update stops to ask. Standard input is a pipe that QProcess keeps open and
    // nobody writes to, so the program gets neither an answer nor an end of input before the
    // signal.
    const int code = interruptWhen({"update", "alpha", "--file", firmware_}, "(default)", err);
    EXPECT_EQ(code, 3) << err.toStdString();
    EXPECT_TRUE(err.contains("the update was cancelled")) << err.toStdString();
    EXPECT_TRUE(QDir(root_.filePath("jobs")).entryList({"job-*.bin"}, QDir::Files).isEmpty());
}

TEST_F(CliInterruptTest, InterruptedDownloadLeavesNoFileAndSendsNothing) {
    const QString site = root_.filePath("site");
    ASSERT_TRUE(QDir().mkpath(site + "/rmds/ij/ijs/lfp/quenta"));
    ASSERT_TRUE(QDir().mkpath(site + "/fw"));
    // The size returned here goes into the catalog entry below, so the entry and the served file
    // agree.
    const qint64 size = writeFirmware(site + "/fw/qx.jdl", {"QX-100"}, 1, 10, 200000);
    // The firmware download stops halfway and hangs.
    HttpServer server(site, {"--stall", "/fw/*=30"});
    ASSERT_TRUE(server.ok());
    // Written after the server has started, because the download addresses in it contain the
    // server's base.
    writeCatalog(site + "/rmds/ij/ijs/lfp/quenta/mxml_quenta.xml",
                 {{"QX-100", "01.10", server.base() + "/fw/qx.jdl", size, "qx_0110.jdl"}},
                 server.base() + "/notes.xml");
    writeReleaseNotes(site + "/notes.xml", {{"QX-100", "Notes."}});
    QString err;
    const int code =
        interruptWhen({"update", "alpha", "--yes"}, "Downloading the firmware", err, server.base());
    EXPECT_EQ(code, 3) << err.toStdString();
    EXPECT_TRUE(err.contains("the firmware download was cancelled")) << err.toStdString();
    // The name pattern is open at its end, so a partial download kept under the final name plus a
    // suffix would be found as well.
    const QDir downloads(root_.filePath("data/Velmora/HolmQuenta"));
    EXPECT_TRUE(downloads.entryList({"qx_0110*"}, QDir::Files | QDir::Hidden).isEmpty())
        << downloads.entryList().join(' ').toStdString();
    EXPECT_TRUE(QDir(root_.filePath("jobs")).entryList({"job-*.bin"}, QDir::Files).isEmpty());
}

// Firmware files far larger than memory: the analysis reads only their headers, so quenta runs
// within 1 GiB of address space; a file above the 4 GiB limit is refused with the reason.
TEST_F(CliInterruptTest, HugeFilesAreAnalysedByTheirHeaderAlone) {
    // The files lie in the program's own data folder, because the candidates command further down
    // is given no paths and has to find them itself.
    const QString folder = root_.filePath("data/Velmora/HolmQuenta/Data");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        const char *name;
        qint64 size;
        bool usable;
    } files[] = {
        {"three-gib.jdl", 3LL << 30, true},
        {"hundred-gb.jdl", 100000000000LL, false},
    };
    QStringList paths;
    for (const auto &file : files) {
        const QString path = folder + "/" + file.name;
        // A real firmware file is written first and then stretched, so its header stays valid and
        // the size is what sets the two cases apart: 3221225472 bytes is below the limit of
        // 4294967296, 100000000000 is above it.
        ASSERT_GT(writeFirmware(path, {"QX-100"}, 0, 90), 0);
        // Sparse: no disk is used for the zeros.
        ASSERT_TRUE(QFile(path).resize(file.size));
        paths << path;
    }
    const auto runLimited = [&](const QStringList &arguments, QString &out) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root_.filePath("home"));
        env.insert("XDG_DATA_HOME", root_.filePath("data"));
        env.insert("XDG_CONFIG_HOME", root_.filePath("config"));
        env.insert("QUENTA_COMMONLIB_PATH", QStringLiteral(QUENTA_FAKE_IOS_PATH));
        env.insert("QUENTA_FAKE_IOS_SCRIPT", root_.filePath("printers.txt"));
        QProcess process;
        process.setProcessEnvironment(env);
#ifndef QUENTA_SANITIZED
        // A sanitized program reserves terabytes of shadow memory at its start, so it cannot run
        // under this limit; that build still checks the reports.
        process.setChildProcessModifier([] {
            // The modifier runs in the child between fork and exec, so the limit binds quenta and
            // not the test. At 1073741824 bytes it is a third of the smaller file, which therefore
            // cannot be mapped or read whole.
            const rlimit limit{1LL << 30, 1LL << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        });
#endif
        process.start(QStringLiteral(QUENTA_PROGRAM), arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
        return process.exitCode();
    };
    QString out;
    EXPECT_EQ(runLimited(QStringList{"analyze", "--json"} + paths, out), 1) << out.toStdString();
    const QJsonArray reports = QJsonDocument::fromJson(out.toUtf8())["files"].toArray();
    ASSERT_EQ(reports.size(), 2) << out.toStdString();
    // Reports are matched to the files by index, so they must come in the order of the arguments.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(files[i].name);
        const QJsonObject report = reports.at(i).toObject();
        EXPECT_EQ(report.value("usable").toBool(), files[i].usable);
        if (files[i].usable)
            EXPECT_EQ(report.value("size").toInteger(), files[i].size);
        else
            EXPECT_TRUE(report.value("reason").toString().contains(
                "far larger than any firmware file (100000000000 bytes"))
                << out.toStdString();
    }
    EXPECT_EQ(runLimited({"candidates", "--json"}, out), 0) << out.toStdString();
    const QJsonArray candidates = QJsonDocument::fromJson(out.toUtf8())["candidates"].toArray();
    ASSERT_EQ(candidates.size(), 1) << out.toStdString();
    // The value is larger than a 32-bit int can hold, hence toInteger, which returns 64 bits.
    EXPECT_EQ(candidates.at(0)["size"].toInteger(), 3LL << 30);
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
        // The message must name both the library path that was tried and the reason, so a user can
        // tell which setting to correct.
        EXPECT_TRUE(err.contains(c.library) && err.contains(QString::fromLatin1(c.reason)))
            << err.toStdString();
    }
}

} // namespace
} // namespace quenta::test
