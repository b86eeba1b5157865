// Fetches one web address at a time into a local file on Qt Network and reports to a delegate.
#pragma once

#include "download/FetraDelegate.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QAuthenticator;
class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

namespace quenta {

// The length announced by startProgress() when the server does not give one.
inline constexpr qint64 FetraUnknownLength = -1;

// Downloads over http and https with Qt's certificate checks (TLS errors are failures, never
// ignored). Redirects are followed only when they stay on http or https and do not go from
// https back to http. A response with an error status is a failure. The file is written under a
// temporary name in the destination's folder and renamed into place only once complete, so a
// failed or cancelled download leaves no file behind and an existing file at the destination
// is replaced only by a complete one. A response that announces differing lengths is refused
// before any of its body is kept. Lives on one thread (the main thread) and needs a running
// event loop there (QCoreApplication is enough).
class FetraManager : public QObject {
    Q_OBJECT

public:
    static constexpr int MaxRedirects = 10;
    static constexpr int MaxAuthAttempts = 3;
    static constexpr int DefaultTransferTimeoutMs = 60000;

    explicit FetraManager(QObject *parent = nullptr);
    ~FetraManager() override;

    void setDelegate(FetraDelegate *delegate) { delegate_ = delegate; }
    FetraDelegate *delegate() const { return delegate_; }

    // The window the delegate attaches a credentials dialog to; handed back in FetraAuthRequest.
    void setBaseWindowForAuthSheetWindow(QObject *window) { baseWindow_ = window; }
    QObject *baseWindowForAuthSheetWindow() const { return baseWindow_; }

    // How long a transfer may go without any data before it fails (milliseconds, 0 = never).
    void setTransferTimeout(int milliseconds) { transferTimeoutMs_ = milliseconds; }
    int transferTimeout() const { return transferTimeoutMs_; }

    // Starts fetching url into destPath and returns at once; a download still running is
    // cancelled first. Every outcome, also an unusable address or destination, is reported
    // through the delegate from the event loop.
    void startDownloading(const QString &url, const QString &destPath);
    // Stops the running download; its temporary file is removed and no callback follows.
    void cancelDownloading();

    bool isDownloading() const { return active_; }
    // Bytes written by the running or the last download.
    qint64 receivedBytes() const { return received_; }

private:
    void onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);
    void onResponseData();
    void onFinished();
    // True when the response may go on; false after it has been turned into a failure.
    bool beginResponseIfReady();
    bool writeAvailable();
    bool writeWhole(const QByteArray &chunk);
    void fail(FetraError::Kind kind, const QString &message, int httpStatus = 0);
    void failLater(FetraError::Kind kind, const QString &message);
    void succeed();
    void releaseTransfer();

    QNetworkAccessManager *network_ = nullptr;
    FetraDelegate *delegate_ = nullptr;
    QPointer<QObject> baseWindow_;
    int transferTimeoutMs_ = DefaultTransferTimeoutMs;

    // State of the running download.
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<QSaveFile> file_;
    QUrl url_;
    quint64 generation_ = 0;
    bool active_ = false;
    bool started_ = false;
    bool authDeclined_ = false;
    bool authExhausted_ = false;
    int authAttempts_ = 0;
    qint64 expected_ = FetraUnknownLength;
    // The reply's Content-Length values from responses before the final one (see
    // beginResponseIfReady).
    QByteArray earlierLengths_;
    qint64 received_ = 0;
};

} // namespace quenta
