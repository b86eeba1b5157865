// The download manager against a real HTTP server on loopback.
#include "download/FetraManager.h"
#include "TestHttpServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <set>

using namespace quenta;
using quenta::test::TestHttpServer;

namespace {

enum class End { None, Finished, Error, CancelledAuth };

// Records every callback; a terminal one ends the wait.
class Recorder : public FetraDelegate {
public:
    void startProgress(qint64 expectedLength) override {
        ++starts;
        announced = expectedLength;
        if (onStart)
            onStart();
    }
    void updateProgressIndex(quint32 receivedBytes) override {
        ++updates;
        if (starts == 0)
            progressBeforeStart = true;
        received += receivedBytes;
        if (onProgress)
            onProgress();
    }
    void finishedDownloading() override { terminal(End::Finished); }
    void showURLError(const FetraError &e) override {
        error = e;
        terminal(End::Error);
    }
    void cancelledAuth() override { terminal(End::CancelledAuth); }
    bool authenticationRequired(const FetraAuthRequest &request, QString &user,
                                QString &password) override {
        requests.push_back(request);
        return auth ? auth(request, user, password) : false;
    }

    // Runs the event loop until a terminal callback or the timeout; false on timeout.
    bool wait(int milliseconds = 15000) {
        if (end != End::None)
            return true;
        QEventLoop loop;
        loop_ = &loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
        loop_ = nullptr;
        return end != End::None;
    }

    End end = End::None;
    int terminals = 0;
    int starts = 0;
    int updates = 0;
    bool progressBeforeStart = false;
    qint64 announced = -2;
    qint64 received = 0;
    std::optional<FetraError> error;
    std::vector<FetraAuthRequest> requests;
    std::function<bool(const FetraAuthRequest &, QString &, QString &)> auth;
    std::function<void()> onStart;
    std::function<void()> onProgress;
    std::function<void()> onEnd;

private:
    void terminal(End kind) {
        end = kind;
        ++terminals;
        if (onEnd)
            onEnd();
        if (loop_)
            loop_->quit();
    }
    QEventLoop *loop_ = nullptr;
};

// Lets the event loop run for a while (to see that nothing more arrives).
void spin(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

QByteArray randomBytes(qsizetype n) {
    QByteArray bytes(n, Qt::Uninitialized);
    auto *gen = QRandomGenerator::global();
    for (qsizetype i = 0; i < n; ++i)
        bytes[i] = char(gen->bounded(256));
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList namesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Qt's warnings while a test runs: a download, however it ends, gives Qt no cause for one (quenta
// would show it on the terminal).
QStringList &qtWarnings() {
    static QStringList warnings;
    return warnings;
}

void recordQtWarning(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        qtWarnings() << message;
}

class Downloads : public testing::Test {
protected:
    void TearDown() override {
        qInstallMessageHandler(previousHandler_);
        EXPECT_TRUE(qtWarnings().isEmpty()) << qtWarnings().join('\n').toStdString();
    }
    void SetUp() override {
        qtWarnings().clear();
        previousHandler_ = qInstallMessageHandler(recordQtWarning);
        ASSERT_TRUE(served_.isValid());
        ASSERT_TRUE(target_.isValid());
        content_ = randomBytes(300000);
        writeFile(served_.filePath("fw.bin"), content_);
        writeFile(served_.filePath("empty.bin"), QByteArray());
        dest_ = target_.filePath("fw.jdl");
    }
    void serve(const QStringList &rules = {}) {
        ASSERT_TRUE(server_.start(served_.path(), rules)) << server_.problem().toStdString();
    }
    void download(const QString &url, const QString &dest, int timeoutMs = 15000) {
        manager_.setDelegate(&recorder_);
        manager_.startDownloading(url, dest);
        ASSERT_TRUE(recorder_.wait(timeoutMs)) << "no outcome for " << url.toStdString();
    }

    QtMessageHandler previousHandler_ = nullptr;
    QTemporaryDir served_;
    QTemporaryDir target_;
    QByteArray content_;
    QString dest_;
    TestHttpServer server_;
    FetraManager manager_;
    Recorder recorder_;
};

TEST_F(Downloads, AFileArrivesWholeWithItsLengthAndProgress) {
    serve();
    download(server_.url("/fw.bin"), dest_);
    ASSERT_EQ(recorder_.end, End::Finished)
        << (recorder_.error ? recorder_.error->message.toStdString() : std::string());
    EXPECT_EQ(recorder_.terminals, 1);
    EXPECT_EQ(recorder_.starts, 1);
    EXPECT_FALSE(recorder_.progressBeforeStart);
    EXPECT_EQ(recorder_.announced, content_.size());
    EXPECT_EQ(recorder_.received, content_.size());
    EXPECT_EQ(manager_.receivedBytes(), content_.size());
    EXPECT_GE(recorder_.updates, 1);
    EXPECT_EQ(readFile(dest_), content_);
    EXPECT_EQ(namesIn(target_.path()), QStringList{"fw.jdl"});
    EXPECT_FALSE(manager_.isDownloading());
}

TEST_F(Downloads, UnknownLengthAndEmptyFiles) {
    serve({"--no-length", "/fw.bin"});
    download(server_.url("/fw.bin"), dest_);
    ASSERT_EQ(recorder_.end, End::Finished);
    EXPECT_EQ(recorder_.announced, FetraUnknownLength);
    EXPECT_EQ(readFile(dest_), content_);

    Recorder second;
    manager_.setDelegate(&second);
    const QString emptyDest = target_.filePath("empty.jdl");
    manager_.startDownloading(server_.url("/empty.bin"), emptyDest);
    ASSERT_TRUE(second.wait());
    ASSERT_EQ(second.end, End::Finished);
    EXPECT_EQ(second.announced, 0);
    EXPECT_EQ(second.received, 0);
    EXPECT_TRUE(QFileInfo(emptyDest).isFile());
    EXPECT_EQ(QFileInfo(emptyDest).size(), 0);
}

TEST_F(Downloads, RelativeRedirectIsFollowed) {
    serve({"--redirect", "/old.bin=/fw.bin"});
    download(server_.url("/old.bin"), dest_);
    ASSERT_EQ(recorder_.end, End::Finished)
        << (recorder_.error ? recorder_.error->message.toStdString() : std::string());
    EXPECT_EQ(readFile(dest_), content_);
}

struct FailureCase {
    const char *label;
    QStringList rules;
    QString path; // on the server, or a whole address when it has a scheme
    std::set<FetraError::Kind> kinds;
    int httpStatus; // -1: not checked
    int transferTimeoutMs;
};

void PrintTo(const FailureCase &c, std::ostream *os) {
    *os << c.label;
}

class DownloadFailures : public Downloads, public testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadFailures, FailAndLeaveTheDestinationAlone) {
    const FailureCase &c = GetParam();
    serve(c.rules);
    // A file already at the destination stays as it was.
    writeFile(dest_, "previous");
    manager_.setTransferTimeout(c.transferTimeoutMs);
    const QString url = c.path.contains(u':') ? c.path : server_.url(c.path);
    download(url, dest_);
    ASSERT_EQ(recorder_.end, End::Error);
    ASSERT_TRUE(recorder_.error.has_value());
    EXPECT_TRUE(c.kinds.count(recorder_.error->kind))
        << "kind " << int(recorder_.error->kind) << ": " << recorder_.error->message.toStdString();
    if (c.httpStatus >= 0) {
        EXPECT_EQ(recorder_.error->httpStatus, c.httpStatus);
    }
    EXPECT_FALSE(recorder_.error->message.isEmpty());
    EXPECT_EQ(recorder_.terminals, 1);
    EXPECT_EQ(readFile(dest_), QByteArray("previous"));
    EXPECT_EQ(namesIn(target_.path()), QStringList{"fw.jdl"});
    // Nothing more arrives afterwards.
    spin(200);
    EXPECT_EQ(recorder_.terminals, 1);
}

using K = FetraError::Kind;

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadFailures,
    testing::Values(
        FailureCase{"not found", {}, "/missing.bin", {K::HttpStatus}, 404, 60000},
        FailureCase{
            "server error", {"--status", "/fw.bin=500"}, "/fw.bin", {K::HttpStatus}, 500, 60000},
        FailureCase{"forbidden", {"--status", "/fw*=403"}, "/fw.bin", {K::HttpStatus}, 403, 60000},
        FailureCase{"gone", {"--status", "/fw.bin=410"}, "/fw.bin", {K::HttpStatus}, 410, 60000},
        FailureCase{"redirect to ftp",
                    {"--redirect", "/fw.bin=ftp://127.0.0.1/fw.bin"},
                    "/fw.bin",
                    {K::Redirect},
                    -1,
                    60000},
        FailureCase{"redirect to file",
                    {"--redirect", "/fw.bin=file:///etc/passwd"},
                    "/fw.bin",
                    {K::Redirect},
                    -1,
                    60000},
        FailureCase{
            "redirect loop", {"--redirect", "/loop=/loop"}, "/loop", {K::Redirect}, -1, 60000},
        FailureCase{"truncated body",
                    {"--truncate", "/fw.bin=1000"},
                    "/fw.bin",
                    {K::Incomplete, K::Network},
                    -1,
                    60000},
        FailureCase{
            "stalled transfer", {"--stall", "/fw.bin=10"}, "/fw.bin", {K::Timeout}, -1, 700},
        FailureCase{"ftp address", {}, "ftp://127.0.0.1/fw.bin", {K::BadAddress}, -1, 60000},
        FailureCase{"file address", {}, "file:///etc/passwd", {K::BadAddress}, -1, 60000},
        FailureCase{"no address", {}, "not an address", {K::BadAddress}, -1, 60000}));

// Content-Length given more than once, in fields of their own or as a list in one field: the
// same number each time is that length; differing numbers leave the body's end ambiguous and
// the download fails without keeping anything of it. N is the file's length.
struct LengthCase {
    const char *label;
    QStringList rules;
    QString path;
    bool kept;
};

void PrintTo(const LengthCase &c, std::ostream *os) {
    *os << c.label;
}

class AnnouncedLengths : public Downloads, public testing::WithParamInterface<LengthCase> {};

TEST_P(AnnouncedLengths, OneLengthOrNone) {
    const LengthCase &c = GetParam();
    serve(c.rules);
    writeFile(dest_, "previous");
    download(server_.url(c.path), dest_);
    if (c.kept) {
        ASSERT_EQ(recorder_.end, End::Finished)
            << (recorder_.error ? recorder_.error->message.toStdString() : std::string());
        EXPECT_EQ(recorder_.announced, content_.size());
        EXPECT_EQ(readFile(dest_), content_);
    } else {
        ASSERT_EQ(recorder_.end, End::Error);
        EXPECT_EQ(recorder_.error->kind, FetraError::Kind::AmbiguousLength)
            << int(recorder_.error->kind) << ": " << recorder_.error->message.toStdString();
        EXPECT_EQ(recorder_.error->httpStatus, 200);
        EXPECT_TRUE(recorder_.error->message.contains(QStringLiteral("1000")))
            << recorder_.error->message.toStdString();
        EXPECT_EQ(recorder_.starts, 0);
        EXPECT_EQ(recorder_.received, 0);
        EXPECT_EQ(readFile(dest_), QByteArray("previous"));
    }
    EXPECT_EQ(recorder_.terminals, 1);
    EXPECT_EQ(namesIn(target_.path()), QStringList{"fw.jdl"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnnouncedLengths,
    testing::Values(
        LengthCase{"one value", {"--length", "/fw.bin=N"}, "/fw.bin", true},
        LengthCase{"the same value twice", {"--length", "/fw.bin=N|N"}, "/fw.bin", true},
        LengthCase{"a list of the same value", {"--length", "/fw.bin=N, N"}, "/fw.bin", true},
        LengthCase{"the same value after a redirect",
                   {"--redirect", "/old.bin=/fw.bin", "--length", "/fw.bin=N|N"},
                   "/old.bin",
                   true},
        LengthCase{"two values", {"--length", "/fw.bin=N|1000"}, "/fw.bin", false},
        LengthCase{
            "two values, the shorter first", {"--length", "/fw.bin=1000|N"}, "/fw.bin", false},
        LengthCase{"a list of two values", {"--length", "/fw.bin=1000, N"}, "/fw.bin", false},
        LengthCase{"a list with a value that is no number",
                   {"--length", "/fw.bin=N, 1000x"},
                   "/fw.bin",
                   false},
        LengthCase{"two values after a redirect",
                   {"--redirect", "/old.bin=/fw.bin", "--length", "/fw.bin=1000, N"},
                   "/old.bin",
                   false}),
    [](const testing::TestParamInfo<LengthCase> &param) {
        std::string name;
        for (const char *p = param.param.label; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

TEST_F(Downloads, ExistingFileIsReplacedOnlyByACompleteOne) {
    serve();
    writeFile(dest_, "previous");
    download(server_.url("/fw.bin"), dest_);
    ASSERT_EQ(recorder_.end, End::Finished);
    EXPECT_EQ(readFile(dest_), content_);
}

TEST_F(Downloads, UnwritableDestinationsFail) {
    serve();
    const QString cases[] = {target_.filePath("no/such/folder/fw.jdl"), target_.path(), QString()};
    for (const QString &dest : cases) {
        Recorder r;
        manager_.setDelegate(&r);
        manager_.startDownloading(server_.url("/fw.bin"), dest);
        ASSERT_TRUE(r.wait()) << dest.toStdString();
        ASSERT_EQ(r.end, End::Error) << dest.toStdString();
        EXPECT_EQ(r.error->kind, FetraError::Kind::BadDestination) << dest.toStdString();
        EXPECT_EQ(r.starts, 0);
    }
    EXPECT_FALSE(QFileInfo::exists(target_.filePath("no")));
    EXPECT_TRUE(namesIn(target_.path()).isEmpty());
}

TEST_F(Downloads, RefusedConnectionFails) {
    // A port that was free a moment ago and has no listener now.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    download(QStringLiteral("http://someone:topsecret@127.0.0.1:%1/fw.bin").arg(port), dest_);
    ASSERT_EQ(recorder_.end, End::Error);
    EXPECT_EQ(recorder_.error->kind, FetraError::Kind::Network);
    EXPECT_TRUE(recorder_.error->message.contains(QString::number(port)))
        << recorder_.error->message.toStdString();
    EXPECT_FALSE(recorder_.error->message.contains(QStringLiteral("topsecret")))
        << recorder_.error->message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dest_));
}

TEST_F(Downloads, OutcomesAreNeverReportedFromInsideTheStart) {
    manager_.setDelegate(&recorder_);
    manager_.startDownloading(QStringLiteral("gopher://x/"), dest_);
    EXPECT_EQ(recorder_.end, End::None);
    ASSERT_TRUE(recorder_.wait());
    EXPECT_EQ(recorder_.error->kind, FetraError::Kind::BadAddress);
    // A cancel before the event loop runs drops the pending report.
    Recorder quiet;
    manager_.setDelegate(&quiet);
    manager_.startDownloading(QStringLiteral("gopher://x/"), dest_);
    manager_.cancelDownloading();
    spin(200);
    EXPECT_EQ(quiet.end, End::None);
}

TEST_F(Downloads, CancelStopsTheTransferAndRemovesThePartialFile) {
    serve({"--stall", "/fw.bin=10"});
    bool cancelled = false;
    recorder_.onProgress = [&] {
        if (!cancelled) {
            cancelled = true;
            manager_.cancelDownloading();
        }
    };
    manager_.setDelegate(&recorder_);
    manager_.startDownloading(server_.url("/fw.bin"), dest_);
    EXPECT_TRUE(manager_.isDownloading());
    EXPECT_FALSE(recorder_.wait(1500));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(recorder_.end, End::None);
    EXPECT_GT(recorder_.received, 0);
    EXPECT_FALSE(manager_.isDownloading());
    EXPECT_TRUE(namesIn(target_.path()).isEmpty());
}

TEST_F(Downloads, TheNextDownloadMayStartFromTheFinishCallback) {
    serve();
    const QString second = target_.filePath("second.jdl");
    int finishes = 0;
    recorder_.onEnd = [&] {
        if (++finishes == 1)
            manager_.startDownloading(server_.url("/fw.bin"), second);
    };
    download(server_.url("/fw.bin"), dest_);
    ASSERT_EQ(recorder_.end, End::Finished);
    recorder_.end = End::None;
    ASSERT_TRUE(recorder_.wait());
    EXPECT_EQ(recorder_.end, End::Finished);
    EXPECT_EQ(finishes, 2);
    EXPECT_EQ(readFile(second), content_);
    EXPECT_EQ(namesIn(target_.path()), (QStringList{"fw.jdl", "second.jdl"}));
}

TEST_F(Downloads, TheDelegateMayDestroyTheManagerInACallback) {
    serve();
    auto manager = std::make_unique<FetraManager>();
    Recorder r;
    r.onStart = [&] { manager.reset(); };
    manager->setDelegate(&r);
    manager->startDownloading(server_.url("/fw.bin"), dest_);
    EXPECT_FALSE(r.wait(1000));
    EXPECT_EQ(r.starts, 1);
    EXPECT_EQ(r.updates, 0);
    EXPECT_FALSE(manager);
    EXPECT_TRUE(namesIn(target_.path()).isEmpty());
}

TEST_F(Downloads, ABigFileArrivesInChunksWithExactCounts) {
    const QByteArray big = randomBytes(3 * 1024 * 1024 + 17);
    writeFile(served_.filePath("big.bin"), big);
    serve();
    download(server_.url("/big.bin"), dest_);
    ASSERT_EQ(recorder_.end, End::Finished);
    EXPECT_GT(recorder_.updates, 1);
    EXPECT_EQ(recorder_.received, big.size());
    EXPECT_EQ(QCryptographicHash::hash(readFile(dest_), QCryptographicHash::Sha256),
              QCryptographicHash::hash(big, QCryptographicHash::Sha256));
}

// Basic authentication: the delegate gives credentials, declines, or keeps giving wrong ones.
struct AuthCase {
    const char *label;
    // Empty user: decline; password "nope": a different wrong password each time.
    std::vector<std::pair<const char *, const char *>> answers;
    End end;
    size_t requests;
};

void PrintTo(const AuthCase &c, std::ostream *os) {
    *os << c.label;
}

class Authentication : public Downloads, public testing::WithParamInterface<AuthCase> {};

TEST_P(Authentication, GoesToTheDelegate) {
    const AuthCase &c = GetParam();
    serve({"--auth", "/fw.bin=quenta:s3cret"});
    QObject window;
    manager_.setBaseWindowForAuthSheetWindow(&window);
    size_t asked = 0;
    recorder_.auth = [&](const FetraAuthRequest &request, QString &user, QString &password) {
        EXPECT_EQ(request.realm, QStringLiteral("quenta-test"));
        EXPECT_EQ(request.baseWindow, &window);
        EXPECT_EQ(request.attempt, int(asked + 1));
        EXPECT_EQ(request.url.path(), QStringLiteral("/fw.bin"));
        const auto &answer = c.answers.at(std::min(asked, c.answers.size() - 1));
        ++asked;
        if (!*answer.first)
            return false;
        user = QString::fromUtf8(answer.first);
        // Wrong passwords differ each time, as a user's retries would.
        password = QString::fromUtf8(answer.second);
        if (password == u"nope")
            password += QString::number(asked);
        return true;
    };
    download(server_.url("/fw.bin"), dest_);
    EXPECT_EQ(recorder_.end, c.end);
    EXPECT_EQ(recorder_.requests.size(), c.requests);
    if (c.end == End::Finished) {
        EXPECT_EQ(readFile(dest_), content_);
    } else {
        EXPECT_FALSE(QFileInfo::exists(dest_));
        EXPECT_TRUE(namesIn(target_.path()).isEmpty());
    }
    if (c.end == End::Error) {
        EXPECT_EQ(recorder_.error->kind, FetraError::Kind::Authentication);
        EXPECT_EQ(recorder_.error->httpStatus, 401);
        EXPECT_FALSE(recorder_.error->message.contains(QStringLiteral("s3cret")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Authentication,
    testing::Values(
        AuthCase{"right credentials", {{"quenta", "s3cret"}}, End::Finished, 1},
        AuthCase{"declined", {{"", ""}}, End::CancelledAuth, 1},
        AuthCase{"wrong then right", {{"quenta", "nope"}, {"quenta", "s3cret"}}, End::Finished, 2},
        AuthCase{"wrong then declined", {{"quenta", "nope"}, {"", ""}}, End::CancelledAuth, 2},
        AuthCase{"always wrong",
                 {{"quenta", "nope"}},
                 End::Error,
                 size_t(FetraManager::MaxAuthAttempts)}));

TEST_F(Downloads, NoDelegateAnswerMeansCancelledAuthentication) {
    serve({"--auth", "/fw.bin=quenta:s3cret"});
    download(server_.url("/fw.bin"), dest_);
    EXPECT_EQ(recorder_.end, End::CancelledAuth);
    EXPECT_EQ(recorder_.requests.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(dest_));
}

TEST_F(Downloads, HttpsWithAnUntrustedCertificateFails) {
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        GTEST_SKIP() << "openssl is not installed (scripts/install-deps installs it)";
    const QString cert = target_.filePath("cert.pem");
    const QString key = target_.filePath("key.pem");
    QProcess make;
    make.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key,
                         "-out", cert});
    ASSERT_TRUE(make.waitForFinished(30000));
    ASSERT_EQ(make.exitCode(), 0);
    serve({"--tls-cert", cert, "--tls-key", key});
    const QString dest = served_.filePath("never.jdl");
    download(server_.url("/fw.bin"), dest);
    ASSERT_EQ(recorder_.end, End::Error);
    EXPECT_EQ(recorder_.error->kind, FetraError::Kind::Network);
    EXPECT_EQ(recorder_.starts, 0);
    EXPECT_FALSE(QFileInfo::exists(dest));
}

} // namespace
