// Starts tests/app_download/http_server.py on a free loopback port for one test.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quenta::test {

class TestHttpServer {
public:
    TestHttpServer() = default;
    TestHttpServer(const TestHttpServer &) = delete;
    TestHttpServer &operator=(const TestHttpServer &) = delete;
    ~TestHttpServer() { stop(); }

    // Serves folder with the server's extra arguments (rules); false with a message on failure.
    bool start(const QString &folder, const QStringList &arguments = {});
    void stop();

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" (or https when started with TLS arguments) followed by path.
    QString url(const QString &path) const;
    QString problem() const { return problem_; }

private:
    QProcess process_;
    int port_ = 0;
    bool tls_ = false;
    QString problem_;
};

} // namespace quenta::test
