// Starts tests/app_download/http_server.py on a free loopback port for one test.
#include "TestHttpServer.h"

#include "TestMain.h"

#include <QDeadlineTimer>

namespace {

// The programs that start this server send loopback traffic only, never to a proxy.
const quentatest::MainSetUp noProxies([] {
    quentatest::dropProxies();
    return true;
});

} // namespace

namespace quenta::test {

bool TestHttpServer::start(const QString &folder, const QStringList &arguments) {
    tls_ = arguments.contains(QStringLiteral("--tls-cert"));
    process_.setProgram(QStringLiteral("python3"));
    process_.setArguments(QStringList{QStringLiteral(QUENTA_TEST_HTTP_SERVER), folder,
                                      QStringLiteral("--port"), QStringLiteral("0")} +
                          arguments);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (!process_.waitForStarted(5000)) {
        problem_ = QStringLiteral("cannot start python3: %1").arg(process_.errorString());
        return false;
    }
    // The first line on standard output is the port.
    const QDeadlineTimer deadline(10000);
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running) {
            problem_ = QStringLiteral("the test server did not report its port");
            stop();
            return false;
        }
        process_.waitForReadyRead(100);
    }
    bool ok = false;
    port_ = process_.readLine().trimmed().toInt(&ok);
    if (!ok || port_ <= 0) {
        problem_ = QStringLiteral("the test server reported no port");
        stop();
        return false;
    }
    return true;
}

void TestHttpServer::stop() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill(); // SIGKILL to the server's own pid
        process_.waitForFinished(5000);
    }
}

QString TestHttpServer::url(const QString &path) const {
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port_)
        .arg(path);
}

} // namespace quenta::test
