// quenta end to end: the real program, library and accessor against simulated printers on
// loopback and a local HTTP server serving a generated catalog, release notes and firmware.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "FirmwareFormat.h"
#include "IppEvePrinterFixture.h"
#include "PrinterFixture.h"
#include "ProcessUtil.h"
#include "SilentPeer.h"
#include "TlsCertificate.h"

namespace {

// Relative both to the served site folder and to the base address handed to quenta. Its parent
// folders are made in SetUp, because writeText does not create missing folders.
const QString kCatalogPath = QStringLiteral("rmds/ij/ijs/lfp/quenta/mxml_quenta.xml");

// A file that cannot be opened reads as an empty array, so two unreadable files would compare
// equal. A comparison therefore needs one side that is known to have content, which is why the
// helpers that write firmware have their result checked for a size above 0.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE may only be used in a function returning void, and it leaves this function alone:
// the caller goes on after a failed write, with the failure recorded against the test. Earlier
// content is truncated, so a second call for one path replaces the file.
void writeText(const QString &path, const QString &text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

// Returns the size of the finished file, which is what the catalog has to state, or -1 after
// recording a failure. ADD_FAILURE is used because ASSERT cannot return a value; callers that
// depend on the file check the result themselves.
qint64 writeFirmware(const QString &path, const std::string &model, int version, int revision,
                     qint64 payloadSize = 90000 /* three chunks of the job */) {
    quenta::fwformat::FirmwareSpec firmware;
    firmware.models = {model};
    firmware.version = version;
    firmware.revision = revision;
    firmware.payloadSize = payloadSize;
    std::string error;
    if (!quenta::fwformat::writeFirmwareFile(path.toStdString(), firmware, &error)) {
        ADD_FAILURE() << error;
        return -1;
    }
    return QFile(path).size();
}

struct ProgramRun {
    int exitCode = -1;
    int signalNumber = 0; // the signal that ended the program, when one did
    QString out;
    QString err;
    // The JSON objects of standard output, one per line.
    std::vector<QJsonObject> json() const {
        std::vector<QJsonObject> objects;
        // Blank lines are skipped, but a line that is not a JSON object still adds an empty
        // object. The count is thus the number of lines printed, and a test that expects exactly
        // one object also notices stray text on standard output.
        for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            objects.push_back(QJsonDocument::fromJson(line.toUtf8()).object());
        return objects;
    }
};

// What a process writes to fd, read until its end, or the process's end with nothing more to
// read, or 90 seconds; onText sees all that was read after each read and returns false to stop.
QByteArray readOutput(int fd, const QProcess &process,
                      const std::function<bool(const QByteArray &)> &onText) {
    QByteArray text;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 90000) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) {
            if (process.state() == QProcess::NotRunning)
                break;
            continue;
        }
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, got);
        if (!onText(text))
            break;
    }
    return text;
}

// The rows a terminal of that width shows after the text: characters with line wrap, carriage
// return, line feed, and the sequences quenta writes (cursor up and down, erase the line).
QStringList screenOf(const QString &text, int columns) {
    QStringList rows{QString()};
    int row = 0;
    int column = 0;
    const auto put = [&](QChar c) {
        if (column >= columns) {
            column = 0;
            ++row;
        }
        while (rows.size() <= row)
            rows << QString();
        QString &line = rows[row];
        if (line.size() <= column)
            line += QString(column - line.size() + 1, QLatin1Char(' '));
        line[column++] = c;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            column = 0;
        } else if (c == QLatin1Char('\n')) {
            ++row;
            while (rows.size() <= row)
                rows << QString();
        } else if (c == QChar(0x1b) && i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
            qsizetype end = i + 2;
            while (end < text.size() && !text[end].isLetter())
                ++end;
            if (end >= text.size())
                break;
            const int n = std::max(1, text.mid(i + 2, end - i - 2).toInt());
            const QChar final = text[end];
            if (final == QLatin1Char('A'))
                row = std::max(0, row - n);
            else if (final == QLatin1Char('B'))
                row = std::min(int(rows.size()) - 1, row + n);
            else if (final == QLatin1Char('K'))
                rows[row].clear();
            i = end;
        } else {
            put(c);
        }
    }
    for (QString &line : rows)
        line = line.trimmed();
    return rows;
}

class CliEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        for (const char *folder :
             {"home", "data", "config", "site/rmds/ij/ijs/lfp/quenta", "site/fw"})
            ASSERT_TRUE(QDir().mkpath(root_.filePath(QString::fromLatin1(folder))));
        startServer();
    }

    void TearDown() override {
        printers_.clear();
        stopServer();
    }

    // (Re)starts the HTTP server on a free port with the server's rules (http_server.py --help).
    void startServer(const QStringList &rules = {}) {
        stopServer();
        server_ = std::make_unique<QProcess>();
        server_->start(QStringLiteral("python3"),
                       QStringList{QStringLiteral(QUENTA_HTTP_SERVER), root_.filePath("site"),
                                   "--port", "0", "--bind", "127.0.0.1"} +
                           rules);
        ASSERT_TRUE(server_->waitForStarted(5000));
        for (int i = 0; i < 100 && !server_->canReadLine(); ++i)
            server_->waitForReadyRead(100);
        port_ = QString::fromUtf8(server_->readLine()).trimmed().toInt();
        ASSERT_GT(port_, 0) << "the HTTP server did not start";
    }

    void stopServer() {
        if (server_ && server_->state() != QProcess::NotRunning) {
            server_->terminate();
            if (!server_->waitForFinished(3000)) {
                server_->kill();
                server_->waitForFinished(3000);
            }
        }
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    // Lies under the data folder that environment() passes as XDG_DATA_HOME. The folder is not
    // made in SetUp: a test that puts files here before the first run has to create it.
    QString downloads() const { return root_.filePath("data/Velmora/HolmQuenta"); }

    // The fixture stays owned by printers_. The reference remains valid while more printers are
    // added, since the vector moves pointers and not the fixtures, but it dangles once printers_
    // is cleared. Call this before the run that should find the printer, as its address is
    // collected by environment().
    quenta::test::PrinterFixture &addPrinter(const std::string &model, const std::string &version,
                                             const std::string &info,
                                             const std::vector<std::string> &extraArgs = {}) {
        quenta::test::PrinterSimOptions options;
        options.model = model;
        options.version = version;
        options.extraArgs = {"--info", info};
        // The test's own arguments come after the name, so options such as --location or
        // --after-firmware are added to the defaults above.
        options.extraArgs.insert(options.extraArgs.end(), extraArgs.begin(), extraArgs.end());
        printers_.push_back(std::make_unique<quenta::test::PrinterFixture>(options));
        EXPECT_TRUE(printers_.back()->ok()) << printers_.back()->error();
        return *printers_.back();
    }

    // The catalog: QX-100 at 01.10 (the firmware file served, with the size given or its own)
    // and QX-200 at 02.00.
    void serveCatalog(qint64 sizeInCatalog = -1, qint64 payloadSize = 90000) {
        firmware_ = root_.filePath("site/fw/qx100.jdl");
        firmwareSize_ = writeFirmware(firmware_, "QX-100", 1, 10, payloadSize);
        ASSERT_GT(firmwareSize_, 0);
        // Any value from 0 up is put into the catalog as it stands, even if it is wrong; a
        // negative one means the real size. With 12345 the catalog disagrees with the file, which
        // is how the wrong-size test provokes a refusal.
        const qint64 size = sizeInCatalog >= 0 ? sizeInCatalog : firmwareSize_;
        // The first arg() fills every %1 with the server's address, the second fills %2 with the
        // size. The QX-200 entry names a file that is not written here, so a test that really
        // updates a QX-200 needs serveTwoModels instead.
        writeText(root_.filePath("site/" + kCatalogPath),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<update_info version=\"1.0\" release_note=\"%1/notes.xml\">\n"
                                 "<update_data_item><model>QX-100</model><version>01.10</version>"
                                 "<url>%1/fw/qx100.jdl</url><size>%2</size>"
                                 "<filename>qx100_0110.jdl</filename></update_data_item>\n"
                                 "<update_data_item><model>QX-200</model><version>02.00</version>"
                                 "<url>%1/fw/qx200.jdl</url><size>1000</size>"
                                 "<filename>qx200_0200.jdl</filename></update_data_item>\n"
                                 "</update_info>\n")
                      .arg(base())
                      .arg(size));
        // The catalog's release_note attribute points to this file. It has an entry for QX-100
        // alone, and a test that wants other notes must overwrite it after calling serveCatalog.
        writeText(root_.filePath("site/notes.xml"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<update_info version=\"1.0\"><update_data_item>"
                                 "<model>QX-100</model><release_note_en>Better colour."
                                 "</release_note_en></update_data_item></update_info>\n"));
    }

    ProgramRun quenta(const QStringList &arguments) {
        return run(QStringLiteral(QUENTA_PROGRAM), arguments);
    }

    // A program (quenta, or one that starts it) with quenta's environment, no standard input.
    ProgramRun run(const QString &program, const QStringList &arguments) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(program, arguments);
        ProgramRun run;
        if (!process.waitForStarted(5000))
            return run;
        if (!process.waitForFinished(90000)) {
            process.kill();
            process.waitForFinished(5000);
            ADD_FAILURE() << "quenta did not end in time";
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // quenta with its standard output and error on a terminal (a pseudo-terminal of the given
    // width) and no standard input; run.out holds what reached the terminal. With interrupt, it
    // is sent SIGINT once a transfer shows.
    ProgramRun quentaOnTerminal(const QStringList &arguments, int columns, bool interrupt = false) {
        return quentaOnTerminalAtTransfer(
            arguments, columns,
            interrupt ? std::function<void(pid_t)>([](pid_t pid) { ::kill(pid, SIGINT); })
                      : nullptr);
    }

    // quentaOnTerminal(), with atTransfer called once with quenta's pid when a transfer shows.
    ProgramRun quentaOnTerminalAtTransfer(const QStringList &arguments, int columns,
                                          std::function<void(pid_t)> atTransfer) {
        ProgramRun run;
        int master = -1;
        int slave = -1;
        winsize size{};
        size.ws_row = 50;
        size.ws_col = ushort(columns);
        if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
            return run;
        }
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setStandardInputFile(QProcess::nullDevice());
        process.setChildProcessModifier([slave] {
            ::dup2(slave, STDOUT_FILENO);
            ::dup2(slave, STDERR_FILENO);
        });
        process.start(QStringLiteral(QUENTA_PROGRAM), arguments);
        ::close(slave);
        // The terminal ends (EIO) when the last process holding it is gone.
        const QByteArray bytes = readOutput(master, process, [&](const QByteArray &read) {
            if (atTransfer && (read.contains("transfer: ") || read.contains("transfer  ["))) {
                const auto once = std::exchange(atTransfer, nullptr);
                once(pid_t(process.processId()));
            }
            return true;
        });
        ::close(master);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(5000);
            ADD_FAILURE() << "quenta did not end in time";
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // For a process a signal ended, QProcess gives that signal as its exit code.
        run.signalNumber = process.exitStatus() == QProcess::CrashExit ? process.exitCode() : 0;
        run.out = QString::fromUtf8(bytes);
        return run;
    }

    // What quenta runs with: the test's folders, the real library and accessor, the printers.
    QProcessEnvironment environment() const {
        // The caller's environment is the base, so that things like PATH stay available; the
        // entries below then replace what would lead quenta to the user's own files and printers.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root_.filePath("home"));
        env.insert("XDG_DATA_HOME", root_.filePath("data"));
        env.insert("XDG_CONFIG_HOME", root_.filePath("config"));
        // The update locks of this test's printers only.
        env.insert("XDG_RUNTIME_DIR", root_.filePath("config"));
        // The tests compare message texts, so the language is fixed whatever the machine is set
        // to.
        env.insert("LANGUAGE", "en");
        env.insert("QUENTA_COMMONLIB_PATH", QStringLiteral(QUENTA_COMMONLIB_FILE));
        env.insert("BRIVO_TUNNIX_PATH", QStringLiteral(QUENTA_TUNNIX_FILE));
        // Turns browsing off, so that the printers found are those listed in BRIVO_PRINTER_URIS
        // and not whatever else is on the network.
        env.insert("BRIVO_BROWSE_SECONDS", "0");
        env.insert("QUENTA_CATALOG_BASE", base());
        // Applied after the settings above, so a test can override them. The list of printer
        // addresses is set later still and cannot be replaced this way; extraUris_ is the means to
        // extend it.
        for (const QString &name : extraEnv_.keys())
            env.insert(name, extraEnv_.value(name));
        // The accessor gets one string with the addresses separated by spaces: first the extra
        // ones, which may have no printer behind them yet, then those of the running fixtures.
        QStringList uris = extraUris_;
        for (const auto &printer : printers_)
            uris << QString::fromStdString(printer->uri());
        env.insert("BRIVO_PRINTER_URIS", uris.join(' '));
        return env;
    }

    // How a stop request reaches quenta in the middle of a transfer.
    struct StopDuringTransfer {
        const char *name;
        int signalNumber;
        bool wholeGroup;  // sent to quenta's process group (a closed terminal), else to its pid
        bool closeOutput; // its standard output and error are gone before the signal (EPIPE)
    };

    // Runs an update in a process group of its own, its standard output and error on one pipe
    // read here, and sends the stop request as soon as the transfer has begun. The text read
    // goes to run.out.
    ProgramRun updateStoppedDuringTransfer(const StopDuringTransfer &stop, bool &sent) {
        ProgramRun run;
        sent = false;
        int output[2] = {-1, -1};
        if (::pipe2(output, O_CLOEXEC) != 0)
            return run;
        const int writeEnd = output[1];
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setStandardInputFile(QProcess::nullDevice());
        process.setChildProcessModifier([writeEnd] {
            ::setpgid(0, 0);
            ::dup2(writeEnd, STDOUT_FILENO);
            ::dup2(writeEnd, STDERR_FILENO);
        });
        process.start(QStringLiteral(QUENTA_PROGRAM), {"update", "alpha", "--yes"});
        ::close(output[1]);
        int readEnd = output[0];
        if (!process.waitForStarted(5000)) {
            ::close(readEnd);
            return run;
        }
        const pid_t pid = pid_t(process.processId());
        const QByteArray text = readOutput(readEnd, process, [&](const QByteArray &read) {
            if (sent || !read.contains("transfer: "))
                return true;
            if (stop.closeOutput) {
                ::close(readEnd);
                readEnd = -1;
            }
            ::kill(stop.wholeGroup ? -pid : pid, stop.signalNumber);
            sent = true;
            return readEnd >= 0;
        });
        if (readEnd >= 0)
            ::close(readEnd);
        if (!process.waitForFinished(60000)) {
            ::kill(-pid, SIGKILL);
            process.waitForFinished(5000);
            ADD_FAILURE() << "quenta did not end in time";
        }
        run.out = QString::fromUtf8(text);
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return run;
    }

    // Why startTlsPrinter() cannot work here, or nothing.
    static std::string tlsUnavailableReason() {
        for (const std::string &why : {quenta::test::IppEvePrinterFixture::unavailableReason(),
                                       quenta::test::opensslUnavailableReason()})
            if (!why.empty())
                return why;
        return std::string();
    }

    // The folder of the TLS key and certificate of startTlsPrinter()'s printer.
    std::string tlsKeys() const { return root_.filePath("printer-keys").toStdString(); }

    // ippeveprinter serving ipps:// with its certificate in tlsKeys(), its address added last to
    // the accessor's; null (with a failure) when it does not start.
    std::unique_ptr<quenta::test::IppEvePrinterFixture> startTlsPrinter() {
        EXPECT_TRUE(QDir().mkpath(QString::fromStdString(tlsKeys())));
        quenta::test::IppEveOptions options;
        options.model = "QX-100";
        options.firmwareVersion = "01.00";
        options.extraArgs = {"-K", tlsKeys()};
        auto printer = std::make_unique<quenta::test::IppEvePrinterFixture>(options);
        if (!printer->ok()) {
            ADD_FAILURE() << printer->error();
            return nullptr;
        }
        extraUris_ << QStringLiteral("ipps://127.0.0.1:%1/ipp/print").arg(printer->port());
        return printer;
    }

    // Makes a new certificate (an expired one when asked) and has startTlsPrinter()'s printer
    // present it.
    bool serveNewCertificate(bool expired, quenta::test::TlsCertificate &certificate) {
        std::string error;
        const bool served =
            quenta::test::makeCertificate(root_.path().toStdString(), "localhost", expired,
                                          certificate, error) &&
            quenta::test::serveCertificate(tlsKeys(), "localhost", certificate, error);
        EXPECT_TRUE(served) << error;
        return served;
    }

    // Declared first and therefore destroyed last: the folder is removed after the printers and
    // the server that use files in it are gone.
    QTemporaryDir root_;
    // Further addresses for the accessor (printers that are not there yet) and settings.
    QStringList extraUris_;
    // Merged by environment() over its own defaults, for example to shorten the time limit of the
    // check after an update.
    QProcessEnvironment extraEnv_;
    std::unique_ptr<QProcess> server_;
    int port_ = 0;
    std::vector<std::unique_ptr<quenta::test::PrinterFixture>> printers_;
    QString firmware_;
    // The real size of the file at firmware_, whatever size the catalog states. Both are set by
    // serveCatalog.
    qint64 firmwareSize_ = 0;
};

TEST_F(CliEndToEnd, TrustShowsAndPinsAChangedCertificateAndRefusesAnExpiredOne) {
    if (const std::string why = tlsUnavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    const auto printer = startTlsPrinter();
    ASSERT_TRUE(printer);
    const QString uri = extraUris_.last();
    const QString firmware = root_.filePath("qx100.jdl");
    ASSERT_GT(writeFirmware(firmware, "QX-100", 1, 10), 0);
    const QStringList search = {"search", "--file", firmware, "--json"};
    auto listed = [](const ProgramRun &run) {
        return run.json().empty() ? -1 : run.json().back().value("printers").toArray().size();
    };

    // First use: the printer is listed and its certificate pinned.
    ProgramRun run = quenta(search);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(listed(run), 1) << run.out.toStdString();

    // Another certificate: the printer is left out and the refusal says what to do.
    quenta::test::TlsCertificate renewed;
    ASSERT_TRUE(serveNewCertificate(false, renewed));
    run = quenta(search);
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
    EXPECT_TRUE(
        run.err.contains("Tunnix: the printer " + uri + " presents another TLS certificate"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromStdString(renewed.fingerprint)))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("quenta trust " + uri)) << run.err.toStdString();

    // Shown, but not trusted without an answer.
    run = quenta({"trust", uri, "--json"});
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    ASSERT_FALSE(run.json().empty()) << run.out.toStdString();
    QJsonObject shown = run.json().back();
    EXPECT_EQ(shown.value("fingerprint").toString().toStdString(), renewed.fingerprint);
    EXPECT_EQ(shown.value("trust").toString(), "changed");
    const QString before = shown.value("pinned").toString();
    EXPECT_EQ(before.size(), 95) << before.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromStdString(renewed.fingerprint)))
        << run.err.toStdString();

    // Confirmed: pinned, and the printer is listed again.
    run = quenta({"trust", uri, "--yes", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_FALSE(run.json().empty()) << run.out.toStdString();
    EXPECT_EQ(run.json().back().value("trust").toString(), "pinned");
    EXPECT_EQ(run.json().back().value("pinned").toString().toStdString(), renewed.fingerprint);
    run = quenta(search);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(listed(run), 1) << run.out.toStdString();
    EXPECT_EQ(quenta({"trust", uri, "--yes"}).exitCode, 0) << "already trusted";

    // An expired certificate cannot be trusted by hand.
    quenta::test::TlsCertificate expired;
    ASSERT_TRUE(serveNewCertificate(true, expired));
    run = quenta({"trust", uri, "--yes"});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("has expired")) << run.err.toStdString();

    // Only an ipps:// address has a certificate to trust.
    EXPECT_EQ(quenta({"trust", "ipp://127.0.0.1:1/ipp/print"}).exitCode, 64);
}

// Two printers alike in model, version and name can be told apart only by their id, which has to
// be the UUID of the simulated printer itself and not something derived from the name.
TEST_F(CliEndToEnd, PrintersOfOneNameHaveUniqueIdsOfTheirOwn) {
    const auto &first = addPrinter("QX-100", "1.00", "Plotter");
    const auto &second = addPrinter("QX-100", "1.00", "Plotter");
    serveCatalog();
    const ProgramRun run = quenta({"search", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_FALSE(run.json().empty()) << run.out.toStdString();
    const QJsonArray printers = run.json().back().value("printers").toArray();
    ASSERT_EQ(printers.size(), 2) << run.out.toStdString();
    QStringList ids;
    for (const auto &value : printers) {
        EXPECT_EQ(value.toObject().value("machineName").toString(), "Plotter");
        ids << value.toObject().value("printerUniqId").toString();
    }
    // Both lists are sorted because the order in which the printers are found is not part of what
    // is promised.
    ids.sort();
    QStringList expected = {QString::fromStdString(first.uuid()),
                            QString::fromStdString(second.uuid())};
    expected.sort();
    EXPECT_EQ(ids, expected);
}

// The printers are read several at once; the list comes out in its defined order (numbered in
// the order the printers were listed, shown by number) and with every printer once, whatever
// order they answer in: the first one listed answers last.
TEST_F(CliEndToEnd, SearchListsEveryPrinterOnceInOrderWhateverOrderTheyAnswer) {
    const auto &slow = addPrinter("QX-100", "1.00", "delta", {"--answer-delay", "1500"});
    addPrinter("QX-200", "2.00", "alpha");
    addPrinter("QX-100", "1.00", "charlie");
    addPrinter("QX-100", "1.00", "bravo");
    serveCatalog();
    auto searched = [&](const QString &concurrency) {
        extraEnv_.insert("QUENTA_SEARCH_CONCURRENCY", concurrency);
        const ProgramRun run = quenta({"search", "--json"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.json().empty() ? QJsonArray() : run.json().back().value("printers").toArray();
    };
    const QJsonArray together = searched("32");
    ASSERT_EQ(together.size(), 4);
    QStringList names, ids;
    std::map<QString, int> indexOf;
    for (const auto &value : together) {
        const QJsonObject printer = value.toObject();
        names << printer.value("machineName").toString();
        ids << printer.value("printerUniqId").toString();
        indexOf[printer.value("machineName").toString()] = printer.value("index").toInt();
    }
    // The listing's order is the configured one, the slow printer first.
    EXPECT_EQ(names, QStringList({"delta", "alpha", "charlie", "bravo"}));
    EXPECT_EQ(ids.size(), QSet<QString>(ids.begin(), ids.end()).size());
    EXPECT_EQ(ids.first(), QString::fromStdString(slow.uuid()));
    EXPECT_EQ(indexOf,
              (std::map<QString, int>{{"delta", 0}, {"alpha", 1}, {"charlie", 2}, {"bravo", 3}}));
    // The same list as printers read one after another.
    EXPECT_EQ(searched("1"), together);
}

// A printer that accepts connections and never answers costs a search one wait: the second
// listing of the search does not ask it again, while the next search does.
TEST_F(CliEndToEnd, ASilentPrinterIsAskedOncePerSearch) {
    addPrinter("QX-100", "1.00", "alpha");
    quenta::test::SilentPeer silent;
    ASSERT_TRUE(silent.ok());
    extraUris_ << QString::fromStdString(silent.uri());
    extraEnv_.insert("BRIVO_IPP_TIMEOUT_SECONDS", "2");
    serveCatalog();
    for (int search = 1; search <= 2; ++search) {
        const ProgramRun run = quenta({"search", "--json"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        ASSERT_FALSE(run.json().empty()) << run.out.toStdString();
        EXPECT_EQ(run.json().back().value("printers").toArray().size(), 1);
        EXPECT_EQ(silent.connections(), search);
    }
}

// One printer is behind the catalog and one is level with it: 1.00 against 01.10 gives status 0x1,
// 2.00 against 02.00 gives 0x2. The catalog's leading zero is dropped in the output, so 01.10 is
// reported as 1.10.
TEST_F(CliEndToEnd, WebSearchListsAnUpdatableAndAnUpToDatePrinter) {
    addPrinter("QX-100", "1.00", "alpha");
    addPrinter("QX-200", "2.00", "beta");
    serveCatalog();
    const ProgramRun run = quenta({"search", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto objects = run.json();
    // Exactly one line of JSON is expected: a search prints its result as a single object, with
    // nothing else on standard output.
    ASSERT_EQ(objects.size(), 1u) << run.out.toStdString();
    const QJsonArray printers = objects.front().value("printers").toArray();
    ASSERT_EQ(printers.size(), 2) << run.out.toStdString();
    QJsonObject alpha, beta;
    for (const auto &value : printers) {
        // Assigned by model and not by position, since the order of the list is not fixed.
        // Anything that is not a QX-100 lands in beta, whose model is checked further down.
        const QJsonObject printer = value.toObject();
        (printer.value("productName").toString() == "QX-100" ? alpha : beta) = printer;
    }
    EXPECT_EQ(alpha.value("machineName").toString(), "alpha");
    EXPECT_EQ(alpha.value("statusType").toInt(), 0x1);
    EXPECT_EQ(alpha.value("iconId").toInt(), 130);
    EXPECT_EQ(alpha.value("currentVersion").toString(), "1.00");
    EXPECT_EQ(alpha.value("updateVersion").toString(), "1.10");
    EXPECT_TRUE(alpha.value("hasHistory").toBool());
    EXPECT_TRUE(alpha.value("isFromWeb").toBool());
    EXPECT_EQ(alpha.value("portType").toInt(), 2);
    EXPECT_EQ(beta.value("productName").toString(), "QX-200");
    EXPECT_EQ(beta.value("statusType").toInt(), 0x2);
    EXPECT_EQ(beta.value("iconId").toInt(), 131);
    EXPECT_EQ(beta.value("updateVersion").toString(), "2.00");
    // The downloaded catalog and release notes are removed when quenta ends, as on quitting
    // the window; the download folder itself stays.
    EXPECT_TRUE(QDir(downloads()).exists());
    EXPECT_FALSE(QFile::exists(downloads() + "/mxml_quenta.xml"));
    EXPECT_FALSE(QFile::exists(downloads() + "/firm_releaseinfo.xml"));
}

// Texts from a printer and from the release notes reach the terminal without control characters
// or bidirectional overrides: they are shown as \uXXXX, and JSON keeps them as escapes.
TEST_F(CliEndToEnd, OutsideTextsReachTheTerminalWithoutControls) {
    // U+009B is the one-character form of the escape that starts a terminal control sequence, so
    // followed by 2J it would clear the screen. It takes two bytes in UTF-8, which is why a filter
    // that looks at ASCII controls alone would miss it.
    const std::string csi = "\xc2\x9b";     // U+009B
    // U+202E makes the text after it run from right to left, so the gpj in the printer's name
    // would be displayed as jpg.
    const std::string rlo = "\xe2\x80\xae"; // U+202E
    const auto &printerSim = addPrinter("QX-100", "1.00", "al" + csi + "2Jpha" + rlo + "gpj",
                                        {"--location", "room" + rlo + "5" + csi + "31m"});
    serveCatalog();
    // Replaces the notes written by serveCatalog, so it has to come after that call. The literal
    // is broken after \x9b because a hex escape takes in all hex digits that follow, and the 2 of
    // 2J would otherwise become part of it.
    writeText(root_.filePath("site/notes.xml"),
              QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<update_info version=\"1.0\"><update_data_item>"
                                "<model>QX-100</model><release_note_en>Better\xc2\x9b"
                                "2J colour\xe2\x80\xae.</release_note_en></update_data_item>"
                                "</update_info>\n"));
    const auto hasControls = [](const QString &text) {
        for (const QChar c : text) {
            // Looks for C0 controls except newline and tab, for DEL and the C1 range up to 0x9f,
            // and for the bidirectional embeddings, overrides and isolates. All of these lie below
            // U+FFFF, so looking at single UTF-16 units is enough.
            const ushort u = c.unicode();
            if ((u < 0x20 && u != '\n' && u != '\t') || (u >= 0x7f && u <= 0x9f) ||
                (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069))
                return true;
        }
        return false;
    };
    const ProgramRun search = quenta({"search"});
    ASSERT_EQ(search.exitCode, 0) << search.err.toStdString();
    EXPECT_FALSE(hasControls(search.out)) << search.out.toStdString();
    EXPECT_FALSE(hasControls(search.err)) << search.err.toStdString();
    EXPECT_TRUE(search.out.contains("al\\u009B2Jpha\\u202Egpj")) << search.out.toStdString();
    EXPECT_TRUE(search.out.contains("room\\u202E5\\u009B31m")) << search.out.toStdString();

    const ProgramRun notes = quenta({"history", QString::fromStdString(printerSim.uri())});
    ASSERT_EQ(notes.exitCode, 0) << notes.err.toStdString();
    EXPECT_FALSE(hasControls(notes.out)) << notes.out.toStdString();
    EXPECT_TRUE(notes.out.contains("Better\\u009B2J colour\\u202E.")) << notes.out.toStdString();

    // The JSON output is judged twice: its raw text must be free of controls, while the parsed
    // values must equal the original strings, so escaping must lose nothing that a script might
    // need.
    const ProgramRun json = quenta({"search", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    EXPECT_FALSE(hasControls(json.out)) << json.out.toStdString();
    const auto objects = json.json();
    ASSERT_EQ(objects.size(), 1u) << json.out.toStdString();
    const QJsonObject printer = objects.front().value("printers").toArray().at(0).toObject();
    EXPECT_EQ(printer.value("machineName").toString().toStdString(),
              "al" + csi + "2Jpha" + rlo + "gpj");
    EXPECT_EQ(printer.value("location").toString().toStdString(), "room" + rlo + "5" + csi + "31m");
}

// Follows the firmware through the whole path: the served file, the copy in the download folder
// and the job received by the printer must all be identical. The download stays after the run,
// unlike the catalog and the release notes.
TEST_F(CliEndToEnd, UpdateSendsTheFirmwareBytesUnchanged) {
    auto &printer = addPrinter("QX-100", "1.00", "alpha");
    serveCatalog();
    const ProgramRun run = quenta({"update", "alpha", "--yes", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    const auto objects = run.json();
    ASSERT_FALSE(objects.empty());
    EXPECT_TRUE(objects.back().value("success").toBool());
    EXPECT_EQ(objects.back().value("statusType").toInt(), 0x100);
    EXPECT_FALSE(objects.back().value("message").toString().isEmpty());
    // The job is waited for before the list is read, so that the check does not depend on when the
    // simulator finishes recording it. The list must then hold exactly one entry, which rules out
    // a firmware sent twice.
    ASSERT_TRUE(printer.waitForCompletedJobs(1));
    const auto jobs = printer.completedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(readAll(QString::fromStdString(jobs.front())), readAll(firmware_));
    EXPECT_EQ(readAll(downloads() + "/qx100_0110.jdl"), readAll(firmware_));
}

// A name shared by two printers must not be resolved by picking one, not even with --yes. The run
// ends with 64 before anything is sent, and both addresses are offered so that the user can repeat
// the command with one of them.
TEST_F(CliEndToEnd, SharedNameIsRefusedAndTheAddressNamesOnePrinter) {
    auto &first = addPrinter("QX-100", "1.00", "alpha");
    auto &second = addPrinter("QX-100", "1.00", "alpha");
    serveCatalog();
    const ProgramRun refused = quenta({"update", "alpha", "--yes", "--json"});
    EXPECT_EQ(refused.exitCode, 64) << refused.err.toStdString();
    // The newline in the expected text demands that the address ends its line, so it can be copied
    // from there as it is.
    for (const auto *printer : {&first, &second})
        EXPECT_TRUE(
            refused.err.contains(QString::fromStdString(printer->uri()) + QLatin1Char('\n')))
            << refused.err.toStdString();
    const auto objects = refused.json();
    ASSERT_FALSE(objects.empty());
    const QJsonArray candidates = objects.back().value("candidates").toArray();
    ASSERT_EQ(candidates.size(), 2) << refused.out.toStdString();
    QStringList uris;
    for (const auto &candidate : candidates)
        uris << candidate.toObject().value("uri").toString();
    uris.sort();
    QStringList expected{QString::fromStdString(first.uri()), QString::fromStdString(second.uri())};
    expected.sort();
    EXPECT_EQ(uris, expected);
    EXPECT_TRUE(first.completedJobs().empty());
    EXPECT_TRUE(second.completedJobs().empty());

    // The address selects the second printer although the name is still ambiguous, and the first
    // must remain untouched.
    const ProgramRun chosen = quenta({"update", QString::fromStdString(second.uri()), "--yes"});
    ASSERT_EQ(chosen.exitCode, 0) << chosen.err.toStdString();
    ASSERT_TRUE(second.waitForCompletedJobs(1));
    EXPECT_TRUE(first.completedJobs().empty());
}

TEST_F(CliEndToEnd, SearchThatFindsNoPrinterSaysWhatItSearchedAndSaw) {
    auto &other = addPrinter("QX-300", "1.00", "zeta");
    // Nothing listens there for as long as the test runs.
    const quenta::test::ReservedPort unused;
    ASSERT_GT(unused.port(), 0);
    const QString silent = QStringLiteral("ipp://127.0.0.1:%1/ipp/print").arg(unused.port());
    extraUris_ << silent;
    serveCatalog();
    const ProgramRun run = quenta({"search"});
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
    for (const QString &part :
         {QStringLiteral("quenta: no printer of the firmware's models (QX-100, QX-200) was found."),
          QStringLiteral("DNS-SD browsing was off"),
          QStringLiteral("did not answer:\n  ") + silent + QLatin1Char('\n'),
          QStringLiteral("  zeta (QX-300, firmware 1.00) at ") +
              QString::fromStdString(other.uri())})
        EXPECT_TRUE(run.err.contains(part))
            << part.toStdString() << " in " << run.err.toStdString();
}

// A closed terminal, a dropped session or a plain SIGTERM while the firmware is being sent: the
// whole file still reaches the printer and the update ends as done, also when the terminal has
// gone and every write to it fails.
TEST_F(CliEndToEnd, StopRequestsDuringTheTransferLetItFinish) {
    const StopDuringTransfer cases[] = {
        {"SIGHUP to the process group", SIGHUP, true, false},
        {"SIGHUP with the output gone", SIGHUP, true, true},
        {"SIGTERM to quenta", SIGTERM, false, false},
    };
    // About 100 chunks of the job: the transfer lasts a few seconds.
    serveCatalog(-1, 3 * 1024 * 1024);
    const QByteArray expected = readAll(firmware_);
    for (const auto &stop : cases) {
        SCOPED_TRACE(stop.name);
        // A fresh printer on the older version for each run.
        printers_.clear();
        // The previous printer has to be gone before this one is added: two printers named alpha
        // would make the update refuse the shared name. References from earlier rounds are invalid
        // by now, so a new one is taken each time.
        auto &printer = addPrinter("QX-100", "1.00", "alpha");
        bool sent = false;
        const ProgramRun run = updateStoppedDuringTransfer(stop, sent);
        EXPECT_TRUE(sent) << run.out.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
        // With the output closed nothing printed after the signal can be read, so that case is
        // judged by the exit code and by the file that the printer received.
        if (!stop.closeOutput) {
            EXPECT_TRUE(run.out.contains("the transfer goes on")) << run.out.toStdString();
            EXPECT_TRUE(run.out.contains("transfer: 100%")) << run.out.toStdString();
        }
        ASSERT_TRUE(printer.waitForCompletedJobs(1));
        const auto completed = printer.completedJobs();
        ASSERT_EQ(completed.size(), 1u);
        EXPECT_EQ(readAll(QString::fromStdString(completed.back())), expected);
    }
}

// A file already in the download folder under the catalog's file name, of the right model and
// size but another version, is not what the catalog offers: it is replaced by a fresh download
// and the catalog's firmware is sent.
TEST_F(CliEndToEnd, KeptFileOfAnotherVersionIsDownloadedAgain) {
    auto &printer = addPrinter("QX-100", "1.00", "alpha");
    serveCatalog();
    // quenta has not run yet, so its download folder does not exist and has to be made for the
    // planted file.
    ASSERT_TRUE(QDir().mkpath(downloads()));
    const QString kept = downloads() + "/qx100_0110.jdl";
    // Version 1.05 with the same payload size gives a file exactly as long as the 1.10 one. Were
    // the sizes different, the size check would already reject it and the comparison of versions
    // would not be tested; the next line confirms that the content differs.
    ASSERT_EQ(writeFirmware(kept, "QX-100", 1, 5), firmwareSize_);
    ASSERT_NE(readAll(kept), readAll(firmware_));
    const ProgramRun run = quenta({"update", "alpha", "--yes", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The update's confirmation is the only question: none about the kept file, which was not
    // the catalog's; the firmware is downloaded.
    int questions = 0;
    // From here on this counter hides the method of the same name, so the path of the kept file
    // has to be worked out before it.
    int downloads = 0;
    for (const QJsonObject &event : run.json()) {
        // The comparison is a bool that adds 1 for a question and 0 for any other event.
        questions += event.value("event").toString() == "question";
        downloads +=
            event.value("event").toString() == "download" && event.value("kind").toInt() == 2;
    }
    EXPECT_EQ(questions, 1) << run.out.toStdString();
    EXPECT_EQ(downloads, 1) << run.out.toStdString();
    ASSERT_TRUE(printer.waitForCompletedJobs(1));
    const auto jobs = printer.completedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(readAll(QString::fromStdString(jobs.front())), readAll(firmware_));
    EXPECT_EQ(readAll(kept), readAll(firmware_));
}

// Two updates of one printer started together: one sends the firmware, the other is refused
// with the reason and sends nothing.
TEST_F(CliEndToEnd, TwoUpdatesOfOnePrinterAtOnceSendItOnce) {
    auto &printer = addPrinter("QX-100", "1.00", "alpha");
    // A payload of 2 MiB makes the transfer last long enough for the two runs to overlap; with the
    // small default file one could be done before the other looks for the lock.
    serveCatalog(-1, 2 * 1024 * 1024);
    // Both processes get the same environment and with it the same XDG_RUNTIME_DIR. That is needed
    // for the test, since two runs with different lock folders would not see each other.
    const QProcessEnvironment env = environment();
    QProcess first;
    QProcess second;
    for (QProcess *process : {&first, &second}) {
        process->setProcessEnvironment(env);
        process->setStandardInputFile(QProcess::nullDevice());
        process->start(QStringLiteral(QUENTA_PROGRAM), {"update", "alpha", "--yes"});
    }
    ASSERT_TRUE(first.waitForFinished(90000));
    ASSERT_TRUE(second.waitForFinished(90000));
    const QString errors = QString::fromUtf8(first.readAllStandardError()) + "\n---\n" +
                           QString::fromUtf8(second.readAllStandardError());
    // Which process wins is a matter of timing, so the codes are sorted and compared as a pair:
    // one 0 and one 1, in whichever order.
    QList<int> codes{first.exitCode(), second.exitCode()};
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (QList<int>{0, 1})) << errors.toStdString();
    EXPECT_TRUE(errors.contains("quenta: another update of alpha is running"))
        << errors.toStdString();
    // First one job has to arrive, then the total has to be exactly one. An update that ignored
    // the lock would show up as a second job.
    EXPECT_TRUE(printer.waitForCompletedJobs(1));
    EXPECT_EQ(printer.completedJobs().size(), 1u);
}

// A fleet update takes the same lock for each of its printers: started beside a single update of
// one of them, that printer gets the firmware once, and the other printer of the fleet gets it too.
TEST_F(CliEndToEnd, AFleetAndASingleUpdateOfOnePrinterSendItOnce) {
    auto &alpha = addPrinter("QX-100", "1.00", "alpha");
    auto &beta = addPrinter("QX-100", "1.00", "beta");
    serveCatalog(-1, 2 * 1024 * 1024);
    const QProcessEnvironment env = environment();
    QProcess single;
    QProcess fleet;
    // The fleet run names both printers and skips the check afterwards. Each process is started
    // without waiting for the other, so that both reach alpha at about the same time.
    const std::pair<QProcess *, QStringList> runs[] = {
        {&single, {"update", "alpha", "--yes"}},
        {&fleet, {"update", "alpha", "beta", "--yes", "--no-verify"}}};
    for (const auto &[process, arguments] : runs) {
        process->setProcessEnvironment(env);
        process->setStandardInputFile(QProcess::nullDevice());
        process->start(QStringLiteral(QUENTA_PROGRAM), arguments);
    }
    ASSERT_TRUE(single.waitForFinished(120000));
    ASSERT_TRUE(fleet.waitForFinished(120000));
    const QString output = QString::fromUtf8(single.readAllStandardError()) + "\n---\n" +
                           QString::fromUtf8(fleet.readAllStandardOutput()) +
                           QString::fromUtf8(fleet.readAllStandardError());
    EXPECT_TRUE(output.contains("another update of alpha is running")) << output.toStdString();
    // Exactly one of the two succeeds. If the single update gets the lock, the fleet fails for
    // alpha and so as a whole; if the fleet gets it, the single update fails. beta receives its
    // file in both cases.
    EXPECT_NE(single.exitCode() == 0, fleet.exitCode() == 0) << output.toStdString();
    EXPECT_TRUE(alpha.waitForCompletedJobs(1));
    EXPECT_TRUE(beta.waitForCompletedJobs(1));
    EXPECT_EQ(alpha.completedJobs().size(), 1u) << output.toStdString();
    EXPECT_EQ(beta.completedJobs().size(), 1u) << output.toStdString();
}

TEST_F(CliEndToEnd, DownloadedFileOfTheWrongSizeIsRefusedAndDeleted) {
    auto &printer = addPrinter("QX-100", "1.00", "alpha");
    // States 12345 bytes in the catalog while the served file has its real size, so the download
    // itself succeeds and the check after it has to fail.
    serveCatalog(12345);
    const ProgramRun run = quenta({"update", "alpha", "--yes", "--json"});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    const auto objects = run.json();
    ASSERT_FALSE(objects.empty());
    EXPECT_FALSE(objects.back().value("success").toBool());
    // The status is still 0x1, the same as for an updatable printer in a search: nothing was sent,
    // so the printer remains to be updated.
    EXPECT_EQ(objects.back().value("statusType").toInt(), 0x1);
    EXPECT_FALSE(QFile::exists(downloads() + "/qx100_0110.jdl"));
    EXPECT_TRUE(printer.completedJobs().empty());
    EXPECT_TRUE(run.err.contains("other model or other size")) << run.err.toStdString();
}

// The models in the file decide which printers are looked for, so alpha, a QX-100, does not count
// as found. This gives exit code 4, as for a search without a result, and not a failed update.
TEST_F(CliEndToEnd, LocalFileForAnotherModelIsRefused) {
    auto &printer = addPrinter("QX-100", "1.00", "alpha");
    const QString file = root_.filePath("qx300.jdl");
    ASSERT_GT(writeFirmware(file, "QX-300", 1, 10), 0);
    const ProgramRun run = quenta({"update", "alpha", "--file", file, "--yes"});
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("no printer")) << run.err.toStdString();
    EXPECT_TRUE(printer.completedJobs().empty());
}

TEST_F(CliEndToEnd, DowngradePutsTheOlderFirmwareOnThePrinter) {
    auto &printer = addPrinter("QX-100", "1.10", "alpha");
    // A subfolder of the download folder is where the candidates for a downgrade are expected. No
    // catalog is served, so the older file can come only from here.
    const QString folder = downloads() + "/Data";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString older = folder + "/qx100_0090.jdl";
    // Version 0 and revision 90 appear as 0.90 in the list of candidates, which is lower than the
    // 1.10 on the printer.
    ASSERT_GT(writeFirmware(older, "QX-100", 0, 90), 0);

    const ProgramRun listed = quenta({"candidates", "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const QJsonArray candidates = listed.json().front().value("candidates").toArray();
    ASSERT_EQ(candidates.size(), 1);
    EXPECT_EQ(candidates.first().toObject().value("version").toString(), "0.90");

    // The 0 is the position in the list printed by the candidates command; with a single file in
    // the folder it is the first and last entry.
    const ProgramRun run = quenta({"downgrade", "alpha", "--candidate", "0", "--yes", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_EQ(run.json().back().value("statusType").toInt(), 0x100);
    ASSERT_TRUE(printer.waitForCompletedJobs(1));
    const auto jobs = printer.completedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(readAll(QString::fromStdString(jobs.front())), readAll(older));
}

// One way in which the printer can behave after the transfer, with what quenta must report about
// it. version is compared exactly, and an empty one also matches a missing field; reason needs to
// be only a part of the text.
struct VerifyCase {
    const char *label;
    std::vector<std::string> simArgs;
    QStringList options;
    // The new port is not known when the table is built, so the case just asks for a move and the
    // test body picks the port.
    bool movesPort;
    int exitCode;
    int statusType;
    bool verified;
    const char *version;
    const char *reason;
};

// googletest finds this overload through the argument's type and uses it in messages; otherwise it
// would print the bytes of the struct.
void PrintTo(const VerifyCase &c, std::ostream *os) {
    *os << c.label;
}

class CliVerify : public CliEndToEnd, public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(CliVerify, TheUpdateEndsWithWhatThePrinterReportsWhenItIsBack) {
    const VerifyCase &c = GetParam();
    std::vector<std::string> simArgs = c.simArgs;
    // Kept for the printer to move to after its restart.
    quenta::test::ReservedPort movedTo;
    if (c.movesPort) {
        ASSERT_GT(movedTo.port(), 0);
        simArgs.insert(simArgs.end(), {"--restart-port", std::to_string(movedTo.port())});
        extraUris_ << QStringLiteral("ipp://127.0.0.1:%1/ipp/print").arg(movedTo.port());
    }
    auto &printer = addPrinter("QX-100", "1.00", "alpha", simArgs);
    serveCatalog();
    extraEnv_.insert("QUENTA_VERIFY_TIMEOUT_SECONDS", "8");
    const ProgramRun run = quenta(QStringList{"update", "alpha", "--yes", "--json"} + c.options);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString() << run.out.toStdString();
    const auto objects = run.json();
    ASSERT_FALSE(objects.empty());
    const QJsonObject last = objects.back();
    EXPECT_EQ(last.value("exitCode").toInt(), c.exitCode);
    EXPECT_EQ(last.value("success").toBool(), c.exitCode == 0);
    EXPECT_EQ(last.value("statusType").toInt(), c.statusType);
    EXPECT_EQ(last.value("verified").toBool(), c.verified);
    EXPECT_EQ(last.value("version").toString(), QString::fromLatin1(c.version));
    EXPECT_TRUE(last.value("reason").toString().contains(QString::fromLatin1(c.reason)))
        << last.value("reason").toString().toStdString();
    // Whatever the check says, the printer got the whole file.
    ASSERT_TRUE(printer.waitForCompletedJobs(1));
    EXPECT_EQ(readAll(QString::fromStdString(printer.completedJobs().front())), readAll(firmware_));
}

// A printer that comes back on the old version gives exit code 1, one that does not come back
// gives 5, and a check that was switched off gives 0 with verified false. The labels become part
// of the test names, so they must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, CliVerify,
    ::testing::Values(
        VerifyCase{"verified", {}, {}, false, 0, 0x100, true, "1.10", "now runs firmware 1.10"},
        // Away for longer than a poll, so that the check sees it leave and come back.
        VerifyCase{"back_on_the_old_version",
                   {"--after-firmware", "old", "--restart-delay", "3000"},
                   {},
                   false,
                   1,
                   0x80,
                   false,
                   "1.00",
                   "still reports firmware 1.00"},
        VerifyCase{"still_old_when_time_is_up",
                   {"--after-firmware", "old", "--restart-mode", "busy"},
                   {},
                   false,
                   1,
                   0x80,
                   false,
                   "1.00",
                   "still reports firmware 1.00"},
        VerifyCase{"never_back",
                   {"--after-firmware", "gone"},
                   {},
                   false,
                   5,
                   0x480,
                   false,
                   "",
                   "did not come back within 8 seconds"},
        VerifyCase{"back_at_another_address", {}, {}, true, 0, 0x100, true, "1.10", "1.10"},
        VerifyCase{"not_checked",
                   {"--after-firmware", "gone"},
                   {"--no-verify"},
                   false,
                   0,
                   0x100,
                   false,
                   "",
                   "--no-verify"}),
    [](const auto &p) { return std::string(p.param.label); });

// The printer stays away after taking the firmware, so quenta is certain to be waiting in its
// check when the signal arrives. The process is driven here directly because quenta() would return
// only after the end.
TEST_F(CliEndToEnd, InterruptDuringTheCheckEndsItCancelled) {
    addPrinter("QX-100", "1.00", "alpha", {"--after-firmware", "gone"});
    serveCatalog();
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(QUENTA_PROGRAM), {"update", "alpha", "--yes", "--json"});
    ASSERT_TRUE(process.waitForStarted(5000));
    QByteArray out;
    bool sent = false;
    QElapsedTimer timer;
    timer.start();
    // The check would wait ten minutes for a printer that never comes back.
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 60000) {
        process.waitForReadyRead(50);
        out += process.readAllStandardOutput();
        // Matches the raw text, which relies on JSON being printed without spaces after the colon.
        // out keeps growing, so the marker is also found when it arrives in pieces.
        if (!sent && out.contains("\"event\":\"verify\"")) {
            ::kill(pid_t(process.processId()), SIGINT);
            sent = true;
            // The timer starts again at the signal: from here quenta has 10 seconds to end, far
            // less than the check would take by itself.
            timer.restart();
        }
        if (sent && timer.elapsed() > 10000)
            break;
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(3000);
        FAIL() << "quenta did not end after the interrupt";
    }
    out += process.readAllStandardOutput();
    ASSERT_TRUE(sent) << out.toStdString();
    EXPECT_EQ(process.exitCode(), 3);
    // The output is trimmed first, because its final newline would otherwise make the last element
    // of the split an empty string.
    const QJsonObject last = QJsonDocument::fromJson(out.trimmed().split('\n').last()).object();
    EXPECT_FALSE(last.value("verified").toBool());
    EXPECT_EQ(last.value("exitCode").toInt(), 3);
}

// A fleet: six printers of two models, each meeting another fate, updated from the web catalog.
class CliFleet : public CliEndToEnd {
protected:
    // The catalog: QX-100 at 01.10 and QX-200 at 02.10, both with real files.
    void serveTwoModels() {
        qx100_ = root_.filePath("site/fw/qx100.jdl");
        qx200_ = root_.filePath("site/fw/qx200.jdl");
        // Unlike in serveCatalog both files really exist and both sizes are the true ones, so
        // printers of either model can be updated in the same run.
        const qint64 size100 = writeFirmware(qx100_, "QX-100", 1, 10);
        const qint64 size200 = writeFirmware(qx200_, "QX-200", 2, 10);
        ASSERT_GT(size100, 0);
        ASSERT_GT(size200, 0);
        writeText(root_.filePath("site/" + kCatalogPath),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<update_info version=\"1.0\" release_note=\"%1/notes.xml\">\n"
                                 "<update_data_item><model>QX-100</model><version>01.10</version>"
                                 "<url>%1/fw/qx100.jdl</url><size>%2</size>"
                                 "<filename>qx100_0110.jdl</filename></update_data_item>\n"
                                 "<update_data_item><model>QX-200</model><version>02.10</version>"
                                 "<url>%1/fw/qx200.jdl</url><size>%3</size>"
                                 "<filename>qx200_0210.jdl</filename></update_data_item>\n"
                                 "</update_info>\n")
                      .arg(base())
                      .arg(size100)
                      .arg(size200));
        writeText(root_.filePath("site/notes.xml"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<update_info version=\"1.0\"><update_data_item>"
                                 "<model>QX-100</model><release_note_en>Better colour."
                                 "</release_note_en></update_data_item></update_info>\n"));
    }

    // The results of the last JSON line by machine name.
    static std::map<QString, QJsonObject> resultsByName(const QJsonObject &last) {
        std::map<QString, QJsonObject> byName;
        // A second result under the same name would replace the first, so the tests also compare
        // the number of entries with the number of printers.
        for (const auto &value : last.value("results").toArray())
            byName[value.toObject().value("machineName").toString()] = value.toObject();
        return byName;
    }

    // What the HTTP server logged so far, one request a line.
    QString serverLog() {
        // Reading takes the text out of the process's buffer, so each call returns what has
        // arrived since the previous one. A test can use this to count the requests of a second
        // run by themselves. The last read after the loop picks up what came in during the final
        // wait.
        QString log;
        while (server_->waitForReadyRead(300))
            log += QString::fromUtf8(server_->readAllStandardError());
        return log + QString::fromUtf8(server_->readAllStandardError());
    }

    QString qx100_;
    QString qx200_;
};

TEST_F(CliFleet, EveryPrinterEndsWithItsOwnResultAndTheOthersGetTheFile) {
    // Kept for beta to move to after its restart.
    const quenta::test::ReservedPort movedTo;
    ASSERT_GT(movedTo.port(), 0);
    extraUris_ << QStringLiteral("ipp://127.0.0.1:%1/ipp/print").arg(movedTo.port());
    auto &alpha = addPrinter("QX-100", "1.00", "alpha");
    auto &beta =
        addPrinter("QX-200", "2.00", "beta", {"--restart-port", std::to_string(movedTo.port())});
    auto &gamma = addPrinter("QX-100", "1.00", "gamma", {"--fail-after", "40000"});
    auto &delta = addPrinter("QX-200", "2.00", "delta", {"--offline"});
    auto &epsilon = addPrinter("QX-100", "1.00", "epsilon", {"--after-firmware", "gone"});
    auto &zeta = addPrinter("QX-200", "2.00", "zeta",
                            {"--after-firmware", "old", "--restart-delay", "3000"});
    serveTwoModels();
    extraEnv_.insert("QUENTA_VERIFY_TIMEOUT_SECONDS", "8");
    const ProgramRun run = quenta({"update", "--all", "--jobs", "6", "--yes", "--json"});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString() << run.out.toStdString();
    const auto objects = run.json();
    ASSERT_FALSE(objects.empty());
    const QJsonObject last = objects.back();
    EXPECT_FALSE(last.value("success").toBool());
    EXPECT_EQ(last.value("exitCode").toInt(), 1);
    auto results = resultsByName(last);
    ASSERT_EQ(results.size(), 6u) << run.out.toStdString();
    struct Expected {
        const char *name;
        int statusType;
        bool verified;
        const char *from;
        const char *to;
    };
    const Expected expected[] = {
        {"alpha", 0x100, true, "1.00", "1.10"},    {"beta", 0x100, true, "2.00", "2.10"},
        {"gamma", 0x80, false, "1.00", "1.10"},    {"delta", 0x9, false, "2.00", "2.10"},
        {"epsilon", 0x480, false, "1.00", "1.10"}, {"zeta", 0x80, false, "2.00", "2.10"},
    };
    for (const Expected &e : expected) {
        const QJsonObject r = results[QString::fromLatin1(e.name)];
        EXPECT_EQ(r.value("statusType").toInt(), e.statusType) << e.name;
        EXPECT_EQ(r.value("verified").toBool(), e.verified) << e.name;
        EXPECT_EQ(r.value("fromVersion").toString(), e.from) << e.name;
        EXPECT_EQ(r.value("toVersion").toString(), e.to) << e.name;
        EXPECT_FALSE(r.value("message").toString().isEmpty()) << e.name;
        EXPECT_FALSE(r.value("printerUniqId").toString().isEmpty()) << e.name;
    }
    EXPECT_TRUE(results["zeta"].value("message").toString().contains("2.00"));
    EXPECT_TRUE(results["epsilon"].value("message").toString().contains("8 seconds"));
    // Every printer that took the whole job got the file of its model, byte for byte.
    for (auto *printer : {&alpha, &epsilon}) {
        ASSERT_TRUE(printer->waitForCompletedJobs(1));
        EXPECT_EQ(readAll(QString::fromStdString(printer->completedJobs().front())),
                  readAll(qx100_));
    }
    for (auto *printer : {&beta, &zeta}) {
        ASSERT_TRUE(printer->waitForCompletedJobs(1));
        EXPECT_EQ(readAll(QString::fromStdString(printer->completedJobs().front())),
                  readAll(qx200_));
    }
    EXPECT_TRUE(gamma.completedJobs().empty());
    EXPECT_TRUE(delta.completedJobs().empty());
    // Each model's firmware was fetched once.
    const QString log = serverLog();
    EXPECT_EQ(log.count("/fw/qx100.jdl"), 1) << log.toStdString();
    EXPECT_EQ(log.count("/fw/qx200.jdl"), 1) << log.toStdString();
    // Progress lines name their printer.
    bool taggedProgress = false;
    for (const QJsonObject &object : objects) {
        if (object.value("event").toString() == "progress" &&
            object.value("task").toString() == "transfer")
            taggedProgress = object.contains("index") && object.contains("printerUniqId");
    }
    EXPECT_TRUE(taggedProgress);
}

struct FleetCodeCase {
    const char *label;
    // Each inner list needs at least the version, since the test reads its first element without
    // checking. For example, 1.00 followed by --after-firmware and gone is a printer on 1.00 that
    // stays away after the update.
    std::vector<std::vector<std::string>> printers; // per printer: version, then sim arguments
    QStringList arguments;
    int exitCode;
    int results;
};

void PrintTo(const FleetCodeCase &c, std::ostream *os) {
    *os << c.label;
}

class CliFleetCode : public CliFleet, public ::testing::WithParamInterface<FleetCodeCase> {};

// Builds a fleet of QX-100 printers named p0, p1 and so on from the table, runs one update over it
// and compares the exit code of the process, the one in the last JSON line and the number of
// results.
TEST_P(CliFleetCode, TheExitCodeFollowsTheWorstResult) {
    const FleetCodeCase &c = GetParam();
    QStringList names;
    for (size_t i = 0; i < c.printers.size(); ++i) {
        const std::string name = "p" + std::to_string(i);
        const std::vector<std::string> args(c.printers[i].begin() + 1, c.printers[i].end());
        addPrinter("QX-100", c.printers[i].front(), name, args);
        names << QString::fromStdString(name);
    }
    serveTwoModels();
    extraEnv_.insert("QUENTA_VERIFY_TIMEOUT_SECONDS", "6");
    QStringList arguments = c.arguments;
    // An empty list means that the command names every printer itself, as in update p0 p1; a case
    // that brings its own arguments is run with those instead.
    if (arguments.isEmpty())
        arguments = QStringList{"update"} + names;
    const ProgramRun run = quenta(arguments + QStringList{"--yes", "--json"});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString() << run.out.toStdString();
    const auto objects = run.json();
    ASSERT_FALSE(objects.empty());
    EXPECT_EQ(objects.back().value("exitCode").toInt(), c.exitCode);
    EXPECT_EQ(objects.back().value("results").toArray().size(), c.results) << run.out.toStdString();
}

// One printer that does not come back is enough for 5 although the other was verified. When all
// printers already run 1.10 there is nothing to update: the code is 2 and the list of results is
// empty, but a last JSON line is still printed.
INSTANTIATE_TEST_SUITE_P(
    Codes, CliFleetCode,
    ::testing::Values(
        FleetCodeCase{"all_verified", {{"1.00"}, {"1.00"}}, {}, 0, 2},
        FleetCodeCase{"one_not_back", {{"1.00"}, {"1.00", "--after-firmware", "gone"}}, {}, 5, 2},
        FleetCodeCase{"one_job_at_a_time",
                      {{"1.00"}, {"1.00"}, {"1.00"}},
                      {"update", "--all", "--jobs", "1"},
                      0,
                      3},
        FleetCodeCase{"nothing_to_do", {{"1.10"}, {"1.10"}}, {"update", "--all"}, 2, 0}),
    [](const auto &p) { return std::string(p.param.label); });

TEST_F(CliFleet, InterruptLetsTheTransferFinishAndStartsNoFurtherPrinter) {
    auto &first = addPrinter("QX-100", "1.00", "p0");
    auto &second = addPrinter("QX-100", "1.00", "p1");
    // Large enough that the transfer lasts about a second (a 20 ms pause per piece).
    serveTwoModels();
    // Written over the small file from serveTwoModels, so the catalog's size no longer fits and
    // has to be corrected below, or the download would be refused.
    quenta::fwformat::FirmwareSpec spec;
    spec.models = {"QX-100"};
    spec.version = 1;
    spec.revision = 10;
    spec.payloadSize = 1600000;
    std::string error;
    ASSERT_TRUE(quenta::fwformat::writeFirmwareFile(qx100_.toStdString(), spec, &error)) << error;
    QString catalog = QString::fromUtf8(readAll(root_.filePath("site/" + kCatalogPath)));
    // Replaces the size in both entries. The one for QX-200 becomes wrong by this, which does not
    // matter here because both printers are QX-100.
    catalog.replace(QRegularExpression("<size>\\d+</size>"),
                    QStringLiteral("<size>%1</size>").arg(QFile(qx100_).size()));
    writeText(root_.filePath("site/" + kCatalogPath), catalog);

    QProcess process;
    process.setProcessEnvironment(environment());
    process.setStandardInputFile(QProcess::nullDevice());
    // With --jobs 1 p1 has to wait until p0 is done, so at the first transfer event it is certain
    // that only p0 has been started.
    process.start(QStringLiteral(QUENTA_PROGRAM),
                  {"update", "p0", "p1", "--jobs", "1", "--yes", "--json"});
    ASSERT_TRUE(process.waitForStarted(5000));
    QByteArray out;
    bool sent = false;
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 60000) {
        process.waitForReadyRead(20);
        out += process.readAllStandardOutput();
        // The first progress line of a transfer triggers the interrupt, and sent keeps a second
        // one from following while the loop goes on reading until quenta has ended by itself.
        if (!sent && out.contains("\"task\":\"transfer\"")) {
            ::kill(pid_t(process.processId()), SIGINT);
            sent = true;
        }
    }
    ASSERT_EQ(process.state(), QProcess::NotRunning) << "quenta did not end";
    out += process.readAllStandardOutput();
    ASSERT_TRUE(sent) << out.toStdString();
    EXPECT_EQ(process.exitCode(), 3) << out.toStdString();
    const QJsonObject last = QJsonDocument::fromJson(out.trimmed().split('\n').last()).object();
    const auto results = resultsByName(last);
    // The printer that was not started has a result too, so the report accounts for the whole
    // fleet even after an interrupt.
    ASSERT_EQ(results.size(), 2u) << out.toStdString();
    // The printer being sent its firmware got all of it; the other was never started.
    ASSERT_TRUE(first.waitForCompletedJobs(1));
    EXPECT_EQ(readAll(QString::fromStdString(first.completedJobs().front())), readAll(qx100_));
    EXPECT_TRUE(second.completedJobs().empty());
    // p1 keeps the status of a printer with an update waiting, and its message says why nothing
    // happened.
    EXPECT_EQ(results.at("p1").value("statusType").toInt(), 0x1);
    EXPECT_TRUE(results.at("p1").value("message").toString().contains("not started"));
}

TEST_F(CliFleet, AFileAlreadyDownloadedIsUsedWhenItIsTheCatalogsFile) {
    auto &first = addPrinter("QX-100", "1.00", "p0");
    auto &second = addPrinter("QX-100", "1.00", "p1");
    serveTwoModels();
    const ProgramRun run = quenta({"update", "p0", "p1", "--yes", "--no-verify", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    // One request serves both printers. Reading the log here also empties it, so the count after
    // the second run covers that run alone.
    EXPECT_EQ(serverLog().count("/fw/qx100.jdl"), 1);
    // Both back on the old version: the second fleet update sends the kept file again.
    for (auto *printer : {&first, &second})
        ASSERT_EQ(printer->control("version 1.00"), "ok");
    const ProgramRun again = quenta({"update", "p0", "p1", "--yes", "--no-verify", "--json"});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString() << again.out.toStdString();
    EXPECT_EQ(serverLog().count("/fw/qx100.jdl"), 0);
    for (auto *printer : {&first, &second}) {
        // The list of jobs goes on from the first run, so two are expected and the last one is the
        // file sent from the download folder.
        ASSERT_TRUE(printer->waitForCompletedJobs(2));
        EXPECT_EQ(readAll(QString::fromStdString(printer->completedJobs().back())),
                  readAll(qx100_));
    }
}

// A firmware download that the server does not hand out ends with what the server wanted, and
// with no warning of Qt's on standard error.
struct RefusedDownload {
    const char *name;
    QStringList rules;
    const char *said; // in the messages on standard error
};

void PrintTo(const RefusedDownload &c, std::ostream *os) {
    *os << c.name;
}

class CliRefusedDownload : public CliEndToEnd,
                           public testing::WithParamInterface<RefusedDownload> {};

TEST_P(CliRefusedDownload, SaysWhyAndNothingElse) {
    const RefusedDownload &c = GetParam();
    startServer(c.rules);
    auto &printer = addPrinter("QX-100", "1.00", "alpha");
    serveCatalog();
    // Standard input is not a terminal: credentials cannot be asked for.
    const ProgramRun run = quenta({"update", "alpha", "--yes"});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("QNetworkReply")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("Internal problem")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(downloads() + "/qx100_0110.jdl"));
    EXPECT_TRUE(printer.completedJobs().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CliRefusedDownload,
                         testing::Values(
                             RefusedDownload{
                                 "Credentials",
                                 {"--auth", "/fw/*=quenta:s3cret"},
                                 "asks for a user name and password; none can be asked for here"},
                             RefusedDownload{"NotFound", {"--status", "/fw/*=404"}, "404"},
                             RefusedDownload{"ServerError", {"--status", "/fw/*=500"}, "500"}),
                         [](const testing::TestParamInfo<RefusedDownload> &param) {
                             return std::string(param.param.name);
                         });

// A download folder on a disk that fills up: the download fails with the system's reason and
// leaves nothing under the file's name. The folder is a small tmpfs mounted in a mount namespace
// of quenta's own (root only).
TEST_F(CliEndToEnd, AFullDiskFailsTheDownloadWithTheSystemsReason) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    if (QProcess::execute(QStringLiteral("unshare"), {"-m", "true"}) != 0)
        GTEST_SKIP() << "unshare -m is not available here";
    auto &printer = addPrinter("QX-100", "1.00", "alpha");
    serveCatalog(-1, 1024 * 1024);
    ASSERT_TRUE(QDir().mkpath(downloads()));
    // Exit code 99: the file system could not be mounted.
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=256k quenta-full \"$0\" || exit 99\n"
                       "\"$@\"\ncode=$?\necho files:; ls -A \"$0\"\nexit $code\n");
    const ProgramRun run = this->run(QStringLiteral("unshare"),
                                     {"-m", "sh", "-c", script, downloads(),
                                      QStringLiteral(QUENTA_PROGRAM), "update", "alpha", "--yes"});
    if (run.exitCode == 99)
        GTEST_SKIP() << "no tmpfs could be mounted: " << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("No space left on device")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("Unknown error")) << run.err.toStdString();
    const qsizetype listed = run.out.indexOf("files:");
    ASSERT_GE(listed, 0) << run.out.toStdString();
    const QString files = run.out.mid(listed + 6);
    EXPECT_FALSE(files.contains("qx100_0110.jdl")) << files.toStdString();
    EXPECT_TRUE(printer.completedJobs().empty());
}

// A printer busy with something else is listed and refused as in use, never as stopped, and is
// sent nothing.
TEST_F(CliEndToEnd, ABusyPrinterIsCalledInUse) {
    auto &printer = addPrinter("QX-100", "1.00", "alpha", {"--state", "processing"});
    serveCatalog();
    const ProgramRun search = quenta({"search"});
    ASSERT_EQ(search.exitCode, 0) << search.err.toStdString();
    EXPECT_TRUE(search.out.contains("Printer in use")) << search.out.toStdString();
    const ProgramRun run = quenta({"update", "alpha", "--yes"});
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("quenta: Printer in use\nThe printer is in use. Try again later."))
        << run.err.toStdString();
    for (const QString &text : {search.out, run.err})
        EXPECT_FALSE(text.contains("stopped", Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(printer.completedJobs().empty());
}

// On a terminal, the final messages of a failed update start on rows of their own: never glued
// to a progress bar, and with several printers each printer's line stays on its row, also when
// the lines are wider than the terminal.
struct TerminalEnd {
    const char *name;
    int printers;
    int columns;
    bool web;              // the firmware from the catalog (its download shown), else from a file
    bool interrupt;        // Ctrl-C during the transfer: its notice is written below the lines
    const char *finalText; // a row of the screen starts with it
};

void PrintTo(const TerminalEnd &c, std::ostream *os) {
    *os << c.name;
}

class CliTerminalEnd : public CliEndToEnd, public testing::WithParamInterface<TerminalEnd> {};

TEST_P(CliTerminalEnd, FinalMessagesStartOnRowsOfTheirOwn) {
    const TerminalEnd &c = GetParam();
    QStringList arguments{"update"};
    for (int i = 0; i < c.printers; ++i) {
        const std::string name = "p" + std::to_string(i);
        addPrinter("QX-100", "1.00", name, {"--fail-after", "40000"});
        arguments << QString::fromStdString(name);
    }
    serveCatalog();
    if (!c.web)
        arguments << "--file" << firmware_;
    arguments << "--yes";
    const ProgramRun run = quentaOnTerminal(arguments, c.columns, c.interrupt);
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    const QStringList screen = screenOf(run.out, c.columns);
    const QString shown = screen.join(QLatin1Char('\n'));
    const QRegularExpression progress(QStringLiteral("(search|download|transfer)( +\\[|: \\d+%)"));
    bool finalRow = false;
    for (const QString &row : screen) {
        finalRow = finalRow || row.startsWith(QString::fromUtf8(c.finalText));
        if (row.contains(progress)) {
            EXPECT_FALSE(row.contains("failed") || row.contains("quenta:"))
                << row.toStdString() << "\n---\n"
                << shown.toStdString();
        }
    }
    EXPECT_TRUE(finalRow) << shown.toStdString();
    if (c.interrupt) {
        EXPECT_TRUE(shown.contains("being sent; stopping now could leave")) << shown.toStdString();
    }
    // With several printers: each one's end (failed, or cancelled when the interrupt came before
    // its start) is on a row of its own, once.
    for (int i = 0; c.printers > 1 && i < c.printers; ++i) {
        const QString tag = QStringLiteral("[%1 ").arg(i);
        EXPECT_EQ(
            screen.filter(QRegularExpression("^" + QRegularExpression::escape(tag) + ".*: .+ - "))
                .size(),
            1)
            << shown.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliTerminalEnd,
    testing::Values(
        TerminalEnd{"OnePrinter", 1, 80, false, false, "quenta: The firmware update failed."},
        TerminalEnd{"OnePrinterFromTheWeb", 1, 80, true, false,
                    "quenta: The firmware update failed."},
        TerminalEnd{"OnePrinterInterrupted", 1, 80, false, true,
                    "quenta: The firmware update failed."},
        TerminalEnd{"TwoPrintersOnAWideTerminal", 2, 200, false, false, "quenta: 1 p1:"},
        TerminalEnd{"TwoPrintersOnANarrowTerminal", 2, 60, false, false, "quenta: 1 p1:"},
        TerminalEnd{"TwoPrintersInterrupted", 2, 200, false, true, "quenta: 1 p1:"}),
    [](const testing::TestParamInfo<TerminalEnd> &param) { return std::string(param.param.name); });

// What the accessor writes to standard error on its own (here: that a printer's certificate
// changed, during the search) starts on a row of its own on a terminal, not after the search's
// progress bar.
TEST_F(CliEndToEnd, AnAccessorNoticeStartsOnARowOfItsOwn) {
    if (const std::string why = tlsUnavailableReason(); !why.empty())
        GTEST_SKIP() << why;
    const auto printer = startTlsPrinter();
    ASSERT_TRUE(printer);
    const QString firmware = root_.filePath("qx100.jdl");
    ASSERT_GT(writeFirmware(firmware, "QX-100", 1, 10), 0);
    ASSERT_EQ(quenta({"search", "--file", firmware}).exitCode, 0);
    quenta::test::TlsCertificate renewed;
    ASSERT_TRUE(serveNewCertificate(false, renewed));

    const ProgramRun run = quentaOnTerminal({"search", "--file", firmware}, 200);
    EXPECT_EQ(run.exitCode, 4) << run.out.toStdString();
    const QStringList screen = screenOf(run.out, 200);
    const QString shown = screen.join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains("presents another TLS certificate")) << shown.toStdString();
    for (const QString &row : screen) {
        if (row.contains("Tunnix:")) {
            EXPECT_TRUE(row.startsWith("Tunnix:")) << shown.toStdString();
        }
    }
    // The search's bar still ends once, at 100 percent.
    EXPECT_TRUE(screen.contains(QRegularExpression("^search +\\[#+\\] 100%$")))
        << shown.toStdString();
}

// A crash of quenta on a terminal (here a fatal signal sent to it) still shows what others had
// just written to its standard error: the signal's handler passes on what the pipe holds and
// gives the terminal back before the signal ends the program. quenta is stopped while the text
// is written, so that the text is in the pipe when the signal comes.
class CliFatalSignal : public CliEndToEnd, public testing::WithParamInterface<int> {
protected:
    // Whether every thread of pid is in the stopped state within 10 s.
    static bool allThreadsStopped(pid_t pid) {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            bool stopped = true;
            const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            for (const QString &thread : threads) {
                QFile stat(tasks + QLatin1Char('/') + thread + QStringLiteral("/stat"));
                if (!stat.open(QIODevice::ReadOnly))
                    continue;
                // The state follows the command name, which is in parentheses.
                const QByteArray line = stat.readAll();
                const qsizetype close = line.lastIndexOf(')');
                if (close < 0 || close + 2 >= line.size() || line.at(close + 2) != 'T')
                    stopped = false;
            }
            if (stopped && !threads.isEmpty())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

TEST_P(CliFatalSignal, TextWrittenJustBeforeReachesTheTerminal) {
#ifdef QUENTA_SANITIZED
    GTEST_SKIP() << "the sanitizers handle the fatal signals themselves";
#endif
    const int signalNumber = GetParam();
    addPrinter("QX-100", "1.00", "p0");
    serveCatalog();
    const QByteArray notice = "Tunnix: a notice that was written just before the crash\n";
    bool written = false;
    const ProgramRun run = quentaOnTerminalAtTransfer(
        {"update", "p0", "--file", firmware_, "--yes"}, 200, [&](pid_t pid) {
            ASSERT_EQ(::kill(pid, SIGSTOP), 0);
            // The stop takes each thread at its next return from the kernel; until all are
            // stopped, the relay thread could take the text in and be ended while it passes it on.
            ASSERT_TRUE(allThreadsStopped(pid)) << "quenta did not stop";
            // The same pipe as quenta's descriptor 2, opened as another writer would have it.
            const int errorPipe =
                ::open(QStringLiteral("/proc/%1/fd/2").arg(pid).toLocal8Bit().constData(),
                       O_WRONLY | O_CLOEXEC);
            written = errorPipe >= 0 && ::write(errorPipe, notice.constData(),
                                                size_t(notice.size())) == notice.size();
            if (errorPipe >= 0)
                ::close(errorPipe);
            ::kill(pid, signalNumber);
            ::kill(pid, SIGCONT);
        });
    ASSERT_TRUE(written) << run.out.toStdString();
    EXPECT_EQ(run.signalNumber, signalNumber) << run.out.toStdString();
    // Once, whole, and on a row of its own rather than after the transfer's bar.
    const QStringList screen = screenOf(run.out, 200);
    const QString text = QString::fromUtf8(notice).trimmed();
    EXPECT_EQ(screen.filter(text).size(), 1) << run.out.toStdString();
    EXPECT_TRUE(screen.contains(text)) << screen.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, CliFatalSignal, testing::Values(SIGABRT, SIGSEGV, SIGBUS),
                         [](const testing::TestParamInfo<int> &param) {
                             return std::string(sigabbrev_np(param.param));
                         });

} // namespace
