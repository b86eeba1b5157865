// The quenta commands run in process against the fake I/O library and a local HTTP server: the
// option checks, the exit codes, the JSON shapes and the plain-words errors.
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "FakeIOS.h"
#include "TestSupport.h"
#include "cli/CliOptions.h"
#include "cli/DisplayWidth.h"
#include "cli/QuentaCli.h"
#include "cli/ShownText.h"
#include "firmware/DownloadFileManager.h"
#include "manager/QuentaManagerTestHooks.h"
#include "printers/IOSWrapControllerTestHooks.h"

using namespace std::chrono_literals;

namespace quenta::test {
namespace {

struct ParseCase {
    QStringList arguments;
    bool ok;
    const char *errorPart; // part of the error text, or the command's name when ok
};

TEST(CliOptionsTest, ParsesCommandsAndNamesEveryFault) {
    const ParseCase cases[] = {
        {{"search"}, true, "search"},
        {{"search", "--json", "--file", "a.jdl"}, true, "search"},
        {{"--catalog-base", "http://127.0.0.1:8/", "update", "0", "--yes"}, true, "update"},
        {{"downgrade", "alpha", "--candidate=2"}, true, "downgrade"},
        {{"analyze", "a", "b"}, true, "analyze"},
        {{"--help"}, true, ""},
        {{}, false, "no command"},
        {{"frobnicate"}, false, "unknown command \"frobnicate\""},
        {{"search", "--colour"}, false, "unknown option \"--colour\""},
        {{"update"}, false, "needs a printer"},
        {{"update", "0", "1"}, true, "update"},
        {{"update", "--all", "--jobs", "8"}, true, "update"},
        {{"update", "--all", "--jobs=64", "--file", "a.jdl", "--no-verify"}, true, "update"},
        {{"downgrade", "0", "1"}, false, "unexpected argument \"1\""},
        {{"update", "--all", "0"}, false, "--all and a PRINTER cannot be used together"},
        {{"update", "0", "--jobs", "0"}, false, "--jobs needs a number from 1 to 64"},
        {{"update", "0", "--jobs", "65"}, false, "--jobs needs a number from 1 to 64"},
        {{"search", "--all"}, false, "takes no --all"},
        {{"downgrade", "0", "--jobs", "2"}, false, "takes no --jobs"},
        {{"history", "0", "--no-verify"}, false, "takes no --no-verify"},
        {{"search", "--web", "--file", "a"}, false, "cannot be used together"},
        {{"search", "--file"}, false, "--file needs a value"},
        {{"search", "--yes"}, false, "takes no --yes"},
        {{"candidates", "--file", "a"}, false, "takes no --web or --file"},
        {{"update", "0", "--candidate", "1"}, false, "takes no --candidate"},
        {{"downgrade", "0", "--candidate", "-1"}, false, "0 or above"},
        {{"downgrade", "0", "--candidate", "x"}, false, "0 or above"},
        {{"analyze"}, false, "at least one file"},
    };
    for (const auto &c : cases) {
        QString error;
        const auto options = CliOptions::parse(c.arguments, error);
        const std::string label = c.arguments.join(' ').toStdString();
        ASSERT_EQ(options.has_value(), c.ok) << label << ": " << error.toStdString();
        if (c.ok) {
            EXPECT_EQ(CliOptions::commandName(options->command), QString::fromLatin1(c.errorPart))
                << label;
        } else {
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.errorPart)))
                << label << ": " << error.toStdString();
        }
    }
    QString error;
    const auto update = CliOptions::parse({"update", "7", "--file", "x.jdl", "--yes"}, error);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->printer, "7");
    EXPECT_FALSE(update->web);
    EXPECT_EQ(update->firmwareFile, "x.jdl");
    EXPECT_TRUE(update->yes);
}

TEST(DisplayWidthTest, CountsTerminalColumns) {
    const struct {
        QString text;
        int columns;
    } cases[] = {
        {QStringLiteral("alpha"), 5},
        {QStringLiteral("プリンター名"), 12},
        {QStringLiteral("東京 Office"), 11},
        {QStringLiteral("ｱｲｳ"), 3},        // half-width katakana
        {QStringLiteral("ＡＢ"), 4},       // full-width Latin
        {QStringLiteral("e\u0301"), 1},    // a combining accent
        {QStringLiteral("a\u200Db"), 2},   // a zero-width joiner
        {QStringLiteral("\U00020B9F"), 2}, // a CJK ideograph outside the BMP
        {QString(), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(displayWidth(c.text), c.columns) << c.text.toStdString();
    EXPECT_EQ(padToWidth(QStringLiteral("東京"), 6), QStringLiteral("東京  "));
    EXPECT_EQ(padToWidth(QStringLiteral("東京"), 3), QStringLiteral("東京"));
    // Cut to a width: a wide character that would pass it is left out whole.
    const struct {
        QString text;
        int width;
        QString cut;
    } cuts[] = {
        {QStringLiteral("alpha"), 5, QStringLiteral("alpha")},
        {QStringLiteral("alphabet"), 6, QStringLiteral("alp...")},
        {QStringLiteral("東京オフィス"), 8, QStringLiteral("東京...")},
        {QStringLiteral("東京オフィス"), 9, QStringLiteral("東京オ...")},
        {QStringLiteral("alphabet"), 2, QStringLiteral("..")},
    };
    for (const auto &c : cuts) {
        EXPECT_EQ(cutToWidth(c.text, c.width), c.cut) << c.text.toStdString() << " " << c.width;
        EXPECT_LE(displayWidth(cutToWidth(c.text, c.width)), c.width);
    }
}

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
    std::vector<QJsonObject> json() const {
        std::vector<QJsonObject> objects;
        for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QJsonParseError parseError;
            const auto document = QJsonDocument::fromJson(line.toUtf8(), &parseError);
            EXPECT_EQ(parseError.error, QJsonParseError::NoError) << line.toStdString();
            objects.push_back(document.object());
        }
        return objects;
    }
};

QString readStream(FILE *stream) {
    std::fflush(stream);
    std::rewind(stream);
    QByteArray bytes;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        bytes.append(buffer, qsizetype(got));
    std::fclose(stream);
    return QString::fromUtf8(bytes);
}

class CliCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeIOS_Reset();
        QuentaManagerTestHooks::reset();
        QuentaManagerTestHooks::setSearchPause(10ms);
        QuentaManagerTestHooks::setDownloadPollInterval(2ms);
        testhooks::setIOSWrapControllerSleep([](std::chrono::milliseconds) {});
        ASSERT_TRUE(site_.isValid());
        ASSERT_TRUE(QDir().mkpath(site_.filePath("rmds/ij/ijs/lfp/quenta")));
        ASSERT_TRUE(QDir().mkpath(site_.filePath("fw")));
    }

    void TearDown() override {
        server_.reset();
        DownloadFileManager::setCatalogBase(QString());
        testhooks::setIOSWrapControllerSleep({});
        QuentaManagerTestHooks::reset();
        QDir(DownloadFileManager::DownloadFilePath()).removeRecursively();
    }

    int addPrinter(const char *model, int version, int revision, const char *machine) {
        const int p = FakeIOS_AddPrinter("Rendezvous", model);
        FakeIOS_SetString(p, "ostrel.ComponentModel", model);
        FakeIOS_SetString(p, "ostrel.DeviceName", machine);
        FakeIOS_SetSInt32(p, "ostrel.FirmVersion", versionWord(version, revision));
        FakeIOS_SetBoolean(p, "ostrel.PrinterOnline", 1);
        FakeIOS_SetSInt32(p, "ostrel.PrinterStateAndReason", 0x00030000);
        FakeIOS_SetSInt32(p, "ostrel.PrinterDetailCode", 0);
        return p;
    }

    void serve(qint64 sizeInCatalog = -1, const QStringList &rules = {}) {
        firmware_ = site_.filePath("fw/qx.jdl");
        const qint64 size = writeFirmware(firmware_, {"QX-100"}, 1, 10, 70000);
        server_ = std::make_unique<HttpServer>(site_.path(), rules);
        ASSERT_TRUE(server_->ok());
        writeCatalog(site_.filePath("rmds/ij/ijs/lfp/quenta/mxml_quenta.xml"),
                     {{"QX-100", "01.10", server_->base() + "/fw/qx.jdl",
                       sizeInCatalog >= 0 ? sizeInCatalog : size, "qx_0110.jdl"},
                      {"QX-200", "02.00", server_->base() + "/fw/b.jdl", 10, "b.jdl"}},
                     server_->base() + "/notes.xml");
        writeReleaseNotes(site_.filePath("notes.xml"), {{"QX-100", "Sharper lines."}});
    }

    CliResult run(QStringList arguments, const QByteArray &input = {}) {
        if (server_)
            arguments.prepend(server_->base()), arguments.prepend("--catalog-base");
        QString error;
        const auto options = CliOptions::parse(arguments, error);
        // Every run stands for a fresh process.
        QuentaManagerTestHooks::resetFirstLaunch();
        CliResult result;
        if (!options) {
            ADD_FAILURE() << error.toStdString();
            return result;
        }
        FILE *out = std::tmpfile();
        FILE *err = std::tmpfile();
        int fds[2] = {-1, -1};
        EXPECT_EQ(::pipe(fds), 0);
        if (!input.isEmpty()) {
            EXPECT_EQ(::write(fds[1], input.constData(), size_t(input.size())), input.size());
        }
        ::close(fds[1]);
        {
            QuentaCli cli(*options, out, err, fds[0]);
            QObject::connect(&cli, &QuentaCli::finished, [&](int code) { result.exitCode = code; });
            cli.start();
            EXPECT_TRUE(waitFor([&] { return cli.isFinished(); }, 30000));
        }
        ::close(fds[0]);
        result.out = readStream(out);
        result.err = readStream(err);
        return result;
    }

    QTemporaryDir site_;
    std::unique_ptr<HttpServer> server_;
    QString firmware_;
};

// A password in a catalog address is never repeated: not in the error of a refused address, not
// in the messages and download events of an accepted one, on neither stream.
TEST_F(CliCommandTest, CatalogAddressCredentialsAreNeverShown) {
    const CliResult refused =
        run({"--catalog-base", "ftp://reader:s3cret@127.0.0.1", "search", "--json"});
    EXPECT_EQ(refused.exitCode, 64);
    EXPECT_TRUE(refused.err.contains("ftp://***@127.0.0.1")) << refused.err.toStdString();

    serve();
    // The address is given here, with credentials, instead of the served one run() adds.
    auto server = std::move(server_);
    QString base = server->base();
    base.replace("http://", "http://reader:s3cret@");
    const CliResult accepted = run({"--catalog-base", base, "search", "--json"});
    server_ = std::move(server);
    EXPECT_TRUE(accepted.err.contains("http://***@127.0.0.1")) << accepted.err.toStdString();
    for (const CliResult *result : {&refused, &accepted}) {
        EXPECT_FALSE(result->out.contains("s3cret")) << result->out.toStdString();
        EXPECT_FALSE(result->err.contains("s3cret")) << result->err.toStdString();
    }
}

TEST_F(CliCommandTest, SearchListsEveryFieldInJson) {
    addPrinter("QX-100", 1, 0, "alpha");
    addPrinter("QX-200", 2, 0, "beta");
    serve();
    const CliResult result = run({"search", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const auto objects = result.json();
    ASSERT_EQ(objects.size(), 1u) << result.out.toStdString();
    const QJsonArray printers = objects.front().value("printers").toArray();
    ASSERT_EQ(printers.size(), 2);
    const QStringList keys = {"index",         "machineName", "productName", "printerUniqId",
                              "statusType",    "statusText",  "iconId",      "currentVersion",
                              "updateVersion", "portType",    "location",    "admin",
                              "hasHistory",    "isFromWeb"};
    for (const auto &value : printers) {
        const QJsonObject printer = value.toObject();
        for (const QString &key : keys)
            EXPECT_TRUE(printer.contains(key)) << key.toStdString();
    }
    const QJsonObject alpha = printers.at(0).toObject().value("machineName") == "alpha"
                                  ? printers.at(0).toObject()
                                  : printers.at(1).toObject();
    EXPECT_EQ(alpha.value("statusType").toInt(), 1);
    EXPECT_EQ(alpha.value("currentVersion").toString(), "1.00");
    EXPECT_EQ(alpha.value("updateVersion").toString(), "1.10");
    EXPECT_TRUE(alpha.value("statusText").isString());
}

TEST_F(CliCommandTest, TextSearchPrintsTheTable) {
    addPrinter("QX-100", 1, 0, "alpha");
    serve();
    const CliResult result = run({"search"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << result.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("INDEX"));
    EXPECT_TRUE(lines[1].contains("alpha") && lines[1].contains("QX-100") &&
                lines[1].contains("1.00") && lines[1].contains("1.10"))
        << lines[1].toStdString();
    // Progress went to the error stream as plain lines, ending at 100.
    EXPECT_TRUE(result.err.contains("search: 100%")) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("Downloading the catalog from")) << result.err.toStdString();
    // The catalog and release notes downloaded for the search are gone when the command ends.
    EXPECT_FALSE(QFile::exists(DownloadFileManager::DownloadFilePath("mxml_quenta.xml")));
    EXPECT_FALSE(QFile::exists(DownloadFileManager::DownloadFilePath("firm_releaseinfo.xml")));
}

struct ExitCase {
    const char *name;
    QStringList arguments;
    QByteArray input;
    qint64 catalogSize; // -1: the file's own
    QStringList rules;
    int exitCode;
    const char *errorPart;
    int jobs;                      // jobs that reached the updatable printer
    const char *failing = nullptr; // a job operation of the updatable printer that fails
};

class CliExitTest : public CliCommandTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(CliExitTest, EndsWithItsCodeAndNamesWhatHappened) {
    const ExitCase &c = GetParam();
    const int alpha = addPrinter("QX-100", 1, 0, "alpha");
    addPrinter("QX-200", 2, 0, "beta");
    serve(c.catalogSize, c.rules);
    if (c.failing)
        FakeIOS_SetFailure(alpha, c.failing, -1, 0, std::strcmp(c.failing, "JobSend") == 0, -1);
    const CliResult result = run(c.arguments, c.input);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.errorPart)))
        << "stderr: " << result.err.toStdString();
    EXPECT_EQ(FakeIOS_JobCount(alpha), c.jobs);
    if (c.arguments.contains("--json")) {
        const auto objects = result.json();
        ASSERT_FALSE(objects.empty());
        const QJsonObject last = objects.back();
        EXPECT_EQ(last.value("success").toBool(), c.exitCode == 0) << result.out.toStdString();
        EXPECT_TRUE(last.value("message").isString());
        EXPECT_EQ(last.value("exitCode").toInt(), c.exitCode);
        if (c.arguments.first() == "update") {
            EXPECT_TRUE(last.value("statusType").isDouble()) << result.out.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliExitTest,
    ::testing::Values(
        ExitCase{"UpdateDone", {"update", "alpha", "--yes", "--json"}, {}, -1, {}, 0, "", 1},
        ExitCase{"UpdateAnsweredYes", {"update", "alpha"}, "y\n", -1, {}, 0, "", 1},
        ExitCase{
            "UpToDate", {"update", "beta", "--yes", "--json"}, {}, -1, {}, 2, "needs no update", 0},
        ExitCase{"Declined", {"update", "alpha", "--json"}, "n\n", -1, {}, 3, "cancelled", 0},
        ExitCase{"NoAnswer", {"update", "alpha"}, {}, -1, {}, 3, "cancelled", 0},
        ExitCase{"NoSuchPrinter",
                 {"update", "gamma", "--yes"},
                 {},
                 -1,
                 {},
                 4,
                 "no printer \"gamma\"",
                 0},
        ExitCase{"NoSuchPrinterJson",
                 {"update", "gamma", "--yes", "--json"},
                 {},
                 -1,
                 {},
                 4,
                 "no printer \"gamma\"",
                 0},
        ExitCase{
            "WrongSize", {"update", "alpha", "--yes", "--json"}, {}, 99, {}, 1, "other size", 0},
        ExitCase{"FirmwareNotFound",
                 {"update", "alpha", "--yes", "--json"},
                 {},
                 -1,
                 {"--status", "/fw/*=404"},
                 1,
                 "404",
                 0},
        // A job that cannot be opened, or that breaks off while sending, is a failed update.
        ExitCase{"OpenFails",
                 {"update", "alpha", "--yes", "--json"},
                 {},
                 -1,
                 {},
                 1,
                 "The firmware update failed.",
                 0,
                 "JobOpen"},
        ExitCase{"SendFails",
                 {"update", "alpha", "--yes", "--json"},
                 {},
                 -1,
                 {},
                 1,
                 "The firmware update failed.",
                 1,
                 "JobSend"},
        ExitCase{"CatalogNotFound",
                 {"search", "--json"},
                 {},
                 -1,
                 {"--status", "/rmds/*=404"},
                 1,
                 "404",
                 0}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(CliCommandTest, UpdateReportsProgressAsJsonLines) {
    const int alpha = addPrinter("QX-100", 1, 0, "alpha");
    serve();
    const CliResult result = run({"update", "alpha", "--yes", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QStringList tasks;
    int lastTransfer = -1;
    bool asked = false;
    for (const auto &object : result.json()) {
        const QString event = object.value("event").toString();
        if (event == "progress") {
            tasks << object.value("task").toString();
            if (object.value("task") == "transfer")
                lastTransfer = object.value("percent").toInt();
        }
        asked = asked || (event == "question" && object.value("answeredBy") == "yes");
    }
    EXPECT_TRUE(tasks.contains("search"));
    EXPECT_TRUE(tasks.contains("download"));
    EXPECT_TRUE(tasks.contains("transfer"));
    EXPECT_EQ(lastTransfer, 100);
    EXPECT_TRUE(asked);
    EXPECT_EQ(result.json().back().value("statusType").toInt(), 0x100);
    QByteArray bytes(200000, '\0');
    bytes.resize(FakeIOS_JobBytes(alpha, 0, bytes.data(), int(bytes.size())));
    QFile file(firmware_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, file.readAll());
}

struct NamingCase {
    const char *name;
    QStringList machines; // machine names of printers 0, 1, ... (all QX-100 at 1.00)
    QString argument;     // "@N" stands for the address of printer N
    int exitCode;
    int updated; // the printer that receives the firmware, -1 none
};

class CliNamingTest : public CliCommandTest, public ::testing::WithParamInterface<NamingCase> {
protected:
    static QString uriOf(int printer) {
        return QStringLiteral("ipp://127.0.0.%1:631/ipp/print").arg(printer + 1);
    }
};

TEST_P(CliNamingTest, PrinterArgumentNamesOnePrinterOrIsRefused) {
    const NamingCase &c = GetParam();
    QList<int> printers;
    for (qsizetype i = 0; i < c.machines.size(); ++i) {
        printers << addPrinter("QX-100", 1, 0, c.machines[i].toUtf8().constData());
        FakeIOS_SetString(printers.last(), "ostrel.DeviceURI", uriOf(int(i)).toUtf8().constData());
    }
    serve();
    QString argument = c.argument;
    if (argument.startsWith('@'))
        argument = uriOf(argument.mid(1).toInt());
    const CliResult result = run({"update", argument, "--yes", "--json"});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
    for (qsizetype i = 0; i < printers.size(); ++i)
        EXPECT_EQ(FakeIOS_JobCount(printers[i]), i == c.updated ? 1 : 0) << "printer " << i;
    const auto lines = result.json();
    ASSERT_FALSE(lines.empty());
    const QJsonObject last = lines.back();
    EXPECT_EQ(last.value("exitCode").toInt(), c.exitCode);
    if (c.updated >= 0) {
        // Once the search has chosen the printer, every line of the update names it by its
        // index and unique id.
        auto line = lines.begin();
        while (line != lines.end() && line->value("task") != "search")
            ++line;
        while (line != lines.end() && line->value("task") == "search")
            ++line;
        ASSERT_NE(line, lines.end()) << result.out.toStdString();
        for (; line != lines.end(); ++line) {
            EXPECT_EQ(line->value("index").toInt(-1), c.updated) << result.out.toStdString();
            EXPECT_EQ(line->value("printerUniqId").toString(), "QX-100");
        }
        return;
    }
    if (c.exitCode == 64) {
        // Every printer the argument could mean is listed with its index and address.
        const QJsonArray candidates = last.value("candidates").toArray();
        int listed = 0;
        for (qsizetype i = 0; i < c.machines.size(); ++i) {
            if (c.machines[i].compare(c.argument, Qt::CaseInsensitive) != 0)
                continue;
            ++listed;
            EXPECT_TRUE(result.err.contains(
                QStringLiteral("  %1  %2  %3").arg(i).arg(c.machines[i], uriOf(int(i)))))
                << result.err.toStdString();
        }
        EXPECT_EQ(candidates.size(), listed);
        EXPECT_TRUE(result.err.contains("nothing was sent")) << result.err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, CliNamingTest,
    ::testing::Values(
        NamingCase{"ByIndex", {"zeta", "alpha"}, "1", 0, 1},
        NamingCase{"ByAddress", {"alpha", "alpha"}, "@1", 0, 1},
        NamingCase{"ByNameInAnyCase", {"zeta", "Alpha"}, "ALPHA", 0, 1},
        NamingCase{"ExactCaseWins", {"Alpha", "alpha"}, "alpha", 0, 1},
        NamingCase{"SharedNameIsRefused", {"alpha", "alpha", "beta"}, "alpha", 64, -1},
        NamingCase{"SharedNameInAnyCaseIsRefused", {"Alpha", "ALPHA"}, "alpha", 64, -1},
        NamingCase{"UnknownName", {"alpha"}, "gamma", 4, -1}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(CliCommandTest, TableIsInIndexOrderAndShowsTheAddress) {
    // Found in this order, so zeta has index 0 although alpha sorts first by name.
    const int zeta = addPrinter("QX-100", 1, 0, "zeta");
    FakeIOS_SetString(zeta, "ostrel.DeviceURI", "ipp://127.0.0.9:631/ipp/print");
    addPrinter("QX-100", 1, 0, "alpha");
    serve();
    const CliResult table = run({"search"});
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    const QStringList lines = table.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << table.out.toStdString();
    EXPECT_TRUE(lines[1].startsWith("0 ") && lines[1].contains("zeta") &&
                lines[1].contains("ipp://127.0.0.9:631/ipp/print"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("1 ") && lines[2].contains("alpha")) << lines[2].toStdString();
    const CliResult json = run({"search", "--json"});
    const QJsonArray printers = json.json().front().value("printers").toArray();
    ASSERT_EQ(printers.size(), 2);
    EXPECT_EQ(printers.at(0).toObject().value("index").toInt(), 0);
    EXPECT_EQ(printers.at(0).toObject().value("uri").toString(), "ipp://127.0.0.9:631/ipp/print");
    EXPECT_EQ(printers.at(1).toObject().value("index").toInt(), 1);
}

struct OutcomeCase {
    const char *name;
    const char *failing; // a job operation that fails, or null
    int exitCode;
    bool onStandardOutput;
    const char *text; // the outcome as a person reads it
};

class CliOutcomeTest : public CliCommandTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(CliOutcomeTest, OutcomeIsSaidOnceWithItsLineBreaks) {
    const OutcomeCase &c = GetParam();
    const int alpha = addPrinter("QX-100", 1, 0, "alpha");
    serve();
    if (c.failing)
        FakeIOS_SetFailure(alpha, c.failing, -1, 0, 0, -1);
    const CliResult result = run({"update", "alpha", "--yes"});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
    const QString text = QString::fromUtf8(c.text);
    const QString said = c.onStandardOutput ? result.out : result.err;
    const QString other = c.onStandardOutput ? result.err : result.out;
    EXPECT_EQ(said.count(text), 1)
        << "out: " << result.out.toStdString() << "\nerr: " << result.err.toStdString();
    // Not even its first line is said a second time.
    const QString firstLine = text.section('\n', 0, 0);
    EXPECT_EQ(said.count(firstLine), 1) << said.toStdString();
    EXPECT_FALSE(other.contains(firstLine)) << other.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, CliOutcomeTest,
    ::testing::Values(OutcomeCase{"Done", nullptr, 0, true,
                                  "The firmware update is complete.\nThe printer now runs "
                                  "firmware 1.10.\n\nWait until the printer is ready before "
                                  "you use it.\n"},
                      OutcomeCase{"Failed", "JobOpen", 1, false,
                                  "quenta: The firmware update failed.\nCheck the printer and its "
                                  "connection, then try again.\n"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(CliCommandTest, TableColumnsLineUpWithWideCharacters) {
    addPrinter("QX-100", 1, 0, "東京オフィスのプリンター");
    addPrinter("QX-100", 1, 0, "alpha");
    serve();
    const CliResult result = run({"search"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << result.out.toStdString();
    // The model column starts at the same terminal column on every printer's line.
    const auto modelColumn = [](const QString &line) {
        return displayWidth(QStringView(line).left(line.indexOf(QStringLiteral("QX-100"))));
    };
    EXPECT_EQ(modelColumn(lines[1]), modelColumn(lines[2])) << result.out.toStdString();
    EXPECT_GT(modelColumn(lines[1]), displayWidth(QStringLiteral("東京オフィスのプリンター")));
}

TEST_F(CliCommandTest, JapaneseRunSpeaksJapanese) {
    addPrinter("QX-100", 1, 0, "alpha");
    serve();
    qputenv("LANGUAGE", "ja");
    const CliResult history = run({"history", "alpha"});
    const CliResult search = run({"search"});
    const CliResult unknown = run({"update", "gamma", "--yes"});
    qputenv("LANGUAGE", "en");
    ASSERT_EQ(history.exitCode, 0) << history.err.toStdString();
    EXPECT_TRUE(history.out.contains("現在のバージョン: 1.00")) << history.out.toStdString();
    EXPECT_TRUE(history.out.contains("新しいバージョン: 1.10")) << history.out.toStdString();
    EXPECT_FALSE(history.out.contains("Version")) << history.out.toStdString();
    EXPECT_TRUE(history.err.contains("カタログを")) << history.err.toStdString();
    ASSERT_EQ(search.exitCode, 0) << search.err.toStdString();
    const QString header = search.out.section('\n', 0, 0);
    EXPECT_TRUE(header.startsWith("番号") && header.contains("プリンター名") &&
                header.contains("アドレス"))
        << header.toStdString();
    EXPECT_TRUE(search.err.contains("検索: 100%")) << search.err.toStdString();
    EXPECT_EQ(unknown.exitCode, 4);
    EXPECT_TRUE(unknown.err.contains("見つかった 1 台のプリンターに「gamma」はありません"))
        << unknown.err.toStdString();
    // French has a table of its own; a language without one gets the English texts.
    qputenv("LANGUAGE", "fr");
    const CliResult french = run({"update", "gamma", "--yes"});
    qputenv("LANGUAGE", "ko");
    const CliResult korean = run({"update", "gamma", "--yes"});
    qputenv("LANGUAGE", "en");
    EXPECT_TRUE(french.err.contains("aucune imprimante « gamma » parmi les 1 imprimantes trouvées"))
        << french.err.toStdString();
    EXPECT_TRUE(korean.err.contains("no printer \"gamma\" among the 1 printers found"))
        << korean.err.toStdString();
}

struct NoPrinterCase {
    const char *name;
    const char *model;      // the one printer's model, or null for none
    const char *configured; // BRIVO_PRINTER_URIS
    const char *browse;     // BRIVO_BROWSE_SECONDS
    QStringList said;       // parts of the message, in this order
};

class CliNoPrinterTest : public CliCommandTest,
                         public ::testing::WithParamInterface<NoPrinterCase> {
protected:
    void TearDown() override {
        qunsetenv("BRIVO_PRINTER_URIS");
        qunsetenv("BRIVO_BROWSE_SECONDS");
        CliCommandTest::TearDown();
    }
};

TEST_P(CliNoPrinterTest, SaysWhatWasSearchedAndWhatAnswered) {
    const NoPrinterCase &c = GetParam();
    qputenv("BRIVO_PRINTER_URIS", c.configured);
    qputenv("BRIVO_BROWSE_SECONDS", c.browse);
    if (c.model) {
        const int printer = addPrinter(c.model, 1, 0, "zeta");
        FakeIOS_SetString(printer, "ostrel.DeviceURI", "ipp://127.0.0.7/ipp/print");
    }
    serve();
    const CliResult text = run({"search"});
    EXPECT_EQ(text.exitCode, 4);
    qsizetype at = 0;
    for (const QString &part : c.said) {
        const qsizetype found = text.err.indexOf(part, at);
        EXPECT_GE(found, at) << "\"" << part.toStdString() << "\" in " << text.err.toStdString();
        at = std::max(at, found);
    }
    const CliResult json = run({"search", "--json"});
    EXPECT_EQ(json.exitCode, 4);
    const auto lines = json.json();
    ASSERT_EQ(lines.size(), 1u) << json.out.toStdString() << json.err.toStdString();
    const QJsonObject last = lines.front();
    EXPECT_EQ(last.value("printers").toArray().size(), 0);
    EXPECT_FALSE(last.value("success").toBool(true));
    EXPECT_EQ(last.value("exitCode").toInt(), 4);
    EXPECT_TRUE(last.value("message").toString().contains(c.said.first()));
    EXPECT_EQ(last.value("browsing").toBool(), QByteArray(c.browse) != "0");
    EXPECT_EQ(last.value("answeredPrinters").toArray().size(), c.model ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Searches, CliNoPrinterTest,
    ::testing::Values(
        NoPrinterCase{"NothingAnswers",
                      nullptr,
                      "",
                      "0",
                      {"no printer of the firmware's models (QX-100, QX-200) was found.",
                       "DNS-SD browsing was off", "No printer addresses are configured",
                       "No printer answered."}},
        NoPrinterCase{"ConfiguredAddressIsSilent",
                      nullptr,
                      "ipp://127.0.0.1:9/ipp/print",
                      "2",
                      {"DNS-SD browsing was on (2 seconds).",
                       "did not answer:\n  ipp://127.0.0.1:9/ipp/print", "No printer answered."}},
        NoPrinterCase{"OtherModelAnswers",
                      "QX-300",
                      "ipp://127.0.0.7:631/ipp/print",
                      "0",
                      {"Every configured printer address answered.", "These printers answered",
                       "  zeta (QX-300, firmware 1.00) at ipp://127.0.0.7/ipp/print"}}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(CliCommandTest, UnusableChosenFileIsNamedWithItsReason) {
    addPrinter("QX-100", 1, 0, "alpha");
    const QString file = site_.filePath("notes.txt");
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    const CliResult result = run({"search", "--file", file});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("cannot be used: it is not a firmware file"))
        << result.err.toStdString();
}

TEST_F(CliCommandTest, HistoryShowsTheReleaseNotes) {
    addPrinter("QX-100", 1, 0, "alpha");
    addPrinter("QX-200", 2, 0, "beta");
    serve();
    const CliResult notes = run({"history", "alpha", "--json"});
    ASSERT_EQ(notes.exitCode, 0) << notes.err.toStdString();
    const QJsonObject object = notes.json().back();
    EXPECT_EQ(object.value("releaseNote").toString(), "Sharper lines.");
    EXPECT_EQ(object.value("currentVersion").toString(), "1.00");
    EXPECT_EQ(object.value("updateVersion").toString(), "1.10");
    const CliResult none = run({"history", "beta"});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.contains("no release notes")) << none.err.toStdString();
}

TEST_F(CliCommandTest, AnalyzeTellsWhatEachFileIs) {
    const QString good = site_.filePath("good.jdl");
    ASSERT_GT(writeFirmware(good, {"QX-100", "QX-200"}, 1, 5, 100), 0);
    const QString missing = site_.filePath("missing.jdl");
    const CliResult result = run({"analyze", good, missing, "--json"});
    EXPECT_EQ(result.exitCode, 1);
    const QJsonArray files = result.json().back().value("files").toArray();
    ASSERT_EQ(files.size(), 2);
    const QJsonObject first = files.at(0).toObject();
    EXPECT_TRUE(first.value("usable").toBool());
    EXPECT_EQ(first.value("models").toArray(), (QJsonArray{"QX-100", "QX-200"}));
    EXPECT_EQ(first.value("firmName").toString(), "QX-100/QX-200");
    EXPECT_EQ(first.value("version").toString(), "1.05");
    EXPECT_EQ(first.value("size").toInteger(), QFile(good).size());
    EXPECT_FALSE(files.at(1).toObject().value("usable").toBool());
    EXPECT_EQ(files.at(1).toObject().value("reason").toString(), "no file exists at this path");
}

TEST_F(CliCommandTest, CandidatesAndDowngradeUseTheDowngradeFolder) {
    const int alpha = addPrinter("QX-100", 1, 10, "alpha");
    const CliResult empty = run({"candidates"});
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_TRUE(empty.err.contains("no usable firmware file in the downgrade folder"));

    const QString folder = DownloadFileManager::DownloadFilePath() + "/Data";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_GT(writeFirmware(folder + "/a.jdl", {"QX-100"}, 0, 90, 40000), 0);
    ASSERT_GT(writeFirmware(folder + "/b.jdl", {"QX-100"}, 0, 80, 40000), 0);
    const CliResult listed = run({"candidates", "--json"});
    ASSERT_EQ(listed.exitCode, 0);
    const QJsonArray candidates = listed.json().back().value("candidates").toArray();
    ASSERT_EQ(candidates.size(), 2);

    const CliResult ambiguous = run({"downgrade", "alpha"});
    EXPECT_EQ(ambiguous.exitCode, 64);
    EXPECT_TRUE(ambiguous.err.contains("--candidate"));
    const CliResult outOfRange = run({"downgrade", "alpha", "--candidate", "2"});
    EXPECT_EQ(outOfRange.exitCode, 64);

    // The candidate with version 0.80, whichever order the folder lists them in.
    const int chosen = candidates.at(0).toObject().value("version") == "0.80" ? 0 : 1;
    const CliResult done =
        run({"downgrade", "alpha", "--candidate", QString::number(chosen), "--yes", "--json"});
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    ASSERT_EQ(FakeIOS_JobCount(alpha), 1);
    QByteArray bytes(100000, '\0');
    bytes.resize(FakeIOS_JobBytes(alpha, 0, bytes.data(), int(bytes.size())));
    QFile file(folder + "/b.jdl");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, file.readAll());
    // A downgrade job may go to an offline printer.
    EXPECT_EQ(FakeIOS_JobIgnoreOffline(alpha, 0), 1);
}

TEST_F(CliCommandTest, UnusableCatalogBaseIsBadUsage) {
    const CliResult result = run({"--catalog-base", "ftp://example.org", "search"});
    EXPECT_EQ(result.exitCode, 64);
    EXPECT_TRUE(result.err.contains("not an http or https address")) << result.err.toStdString();
}

} // namespace
} // namespace quenta::test

TEST(ShownTextTest, ControlsAndDirectionOverridesAreWrittenVisibly) {
    struct Case {
        const char16_t *text;
        const char *shown;
    };
    const Case cases[] = {
        {u"plain text", "plain text"},
        {u"two\nlines\tand a tab", "two\nlines\tand a tab"},
        {u"csi \x009b"
         u"2J",
         "csi \\u009B2J"},
        {u"esc \x001b[31m", "esc \\u001B[31m"},
        {u"back\rover", "back\\u000Dover"},
        {u"del \x007f", "del \\u007F"},
        {u"evil\x202etxt.exe", "evil\\u202Etxt.exe"},
        {u"isolate \x2066x\x2069", "isolate \\u2066x\\u2069"},
        {u"marks \x200e\x200f\x061c", "marks \\u200E\\u200F\\u061C"},
        {u"Gr\x00fc\x00df"
         u"e \x65e5\x672c",
         "Gr\xc3\xbc\xc3\x9f"
         "e \xe6\x97\xa5\xe6\x9c\xac"},
        {u"\xd83d\xde00 emoji", "\xf0\x9f\x98\x80 emoji"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(quenta::shownText(text).toStdString(), std::string(c.shown))
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(ShownTextTest, JsonKeepsTheCharactersAsEscapes) {
    const QJsonObject object{{"name", QString::fromUtf16(u"a\x009b"
                                                         u"b\x202e"
                                                         u"c")}};
    const QByteArray json = quenta::shownJson(QJsonDocument(object).toJson(QJsonDocument::Compact));
    EXPECT_EQ(json.toStdString(), std::string("{\"name\":\"a\\u009Bb\\u202Ec\"}"));
    EXPECT_EQ(QJsonDocument::fromJson(json).object(), object);
}
