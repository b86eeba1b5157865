// Fetches one web address at a time into a local file on Qt Network and reports to a delegate.
#include "download/FetraManager.h"

#include <QAuthenticator>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include <optional>

namespace quenta {

namespace {

// Downloads one address at a time into a QSaveFile and tells the delegate how it ends.
// startDownloading() drops whatever was running, checks its arguments and sends the request; the
// reply's signals then lead through beginResponseIfReady() and writeAvailable() to succeed() or
// fail(). Delegate callbacks may start another download, cancel or destroy the manager. Code that
// goes on after a callback therefore first checks a QPointer and generation_, which changes with
// each start and cancel. Each ending goes through releaseTransfer() before the delegate hears of
// it.
constexpr qint64 ChunkSize = 1 << 20;

bool isHttpAddress(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.isRelative() && !url.host().isEmpty() &&
           (scheme == u"http" || scheme == u"https");
}

// The address as it may be shown or logged: never with credentials in it.
QString shownAddress(const QUrl &url) {
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

// The Content-Length values of the final response alone. Qt adds each response's header fields
// to the reply's, joining repeated fields with ", ", and clears them when it follows a redirect;
// when the event loop was busy, a followed redirect's fields may still be taken in after that
// clearing. before is what the reply held at the last look while an earlier response was being
// handled (a redirect, a challenge) or right after a redirect was followed.
QByteArray finalLengthValues(const QByteArray &all, const QByteArray &before) {
    if (before.isEmpty())
        return all;
    if (all == before)
        return {};
    const QByteArray joined = before + ", ";
    return all.startsWith(joined) ? all.mid(joined.size()) : all;
}

// The length announced by a response's Content-Length values (repeated fields, or one field with
// a comma-separated list). Several values are one length only when they all are the same number;
// otherwise where the response ends is ambiguous (nullopt). A single value that is not a number
// says no length.
std::optional<qint64> announcedLength(const QByteArray &values) {
    QList<QByteArray> parts;
    for (const QByteArray &part : values.split(',')) {
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    }
    if (parts.isEmpty())
        return FetraUnknownLength;
    std::optional<qint64> length;
    for (const QByteArray &part : parts) {
        bool number = false;
        const qint64 value = part.toLongLong(&number);
        if (!number || value < 0) {
            if (parts.size() == 1)
                return FetraUnknownLength;
            return std::nullopt;
        }
        if (length && *length != value)
            return std::nullopt;
        length = value;
    }
    return length;
}

} // namespace

FetraManager::FetraManager(QObject *parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)) {
    connect(network_, &QNetworkAccessManager::authenticationRequired, this,
            &FetraManager::onAuthenticationRequired);
}

FetraManager::~FetraManager() {
    // Ends a running transfer without telling the delegate.
    releaseTransfer();
}

void FetraManager::startDownloading(const QString &url, const QString &destPath) {
    releaseTransfer();
    ++generation_;
    active_ = true;
    started_ = false;
    authDeclined_ = false;
    authExhausted_ = false;
    authAttempts_ = 0;
    expected_ = FetraUnknownLength;
    received_ = 0;
    earlierLengths_.clear();
    url_ = QUrl(url, QUrl::StrictMode);

    if (!isHttpAddress(url_)) {
        failLater(FetraError::Kind::BadAddress,
                  QStringLiteral("\"%1\" is not an http or https address").arg(url));
        return;
    }
    if (destPath.isEmpty()) {
        failLater(FetraError::Kind::BadDestination, QStringLiteral("no destination file given"));
        return;
    }
    file_ = std::make_unique<QSaveFile>(destPath);
    file_->setDirectWriteFallback(false);
    // Unbuffered: each write reaches the file at once, so that a full disk fails that write with
    // the system's reason instead of a later flush.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QString why = file_->errorString();
        file_.reset();
        failLater(FetraError::Kind::BadDestination,
                  QStringLiteral("cannot write %1: %2").arg(destPath, why));
        return;
    }

    QNetworkRequest request(url_);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setTransferTimeout(transferTimeoutMs_);
    // The bytes as the server holds them: no transparent decompression.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    QNetworkReply *reply = network_->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { beginResponseIfReady(); });
    connect(reply, &QNetworkReply::redirected, this, [this] {
        earlierLengths_ = reply_ ? reply_->rawHeader("Content-Length") : QByteArray();
    });
    connect(reply, &QNetworkReply::readyRead, this, &FetraManager::onResponseData);
    connect(reply, &QNetworkReply::finished, this, &FetraManager::onFinished);
}

void FetraManager::cancelDownloading() {
    releaseTransfer();
    // A failure queued by failLater() no longer matches and is dropped, so nothing is reported
    // after a cancel.
    ++generation_;
}

void FetraManager::releaseTransfer() {
    if (reply_) {
        QNetworkReply *reply = reply_;
        reply_ = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        // A reply that has failed, or whose response has an error status (also a challenge left
        // unanswered), reports that error itself; aborting it as well would report a second one.
        // Deleting it stops its transfer all the same.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->isRunning() && reply->error() == QNetworkReply::NoError && status < 400)
            reply->abort();
        reply->deleteLater();
    }
    if (file_) {
        file_->cancelWriting();
        file_.reset(); // an uncommitted QSaveFile removes its temporary file
    }
    if (active_ && network_)
        network_->clearAccessCache(); // forget any credentials given for this download
    active_ = false;
}

void FetraManager::onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator) {
    // A challenge for a reply that has already been dropped must not prompt the user or count as
    // an attempt.
    if (reply != reply_ || !active_)
        return;
    // Counts each challenge of this download. With a limit of 3, the fourth one is not passed to
    // the delegate, and the flag makes the 401 a final answer.
    if (++authAttempts_ > MaxAuthAttempts) {
        authExhausted_ = true;
        return; // left empty: the reply ends with an authentication error
    }
    FetraAuthRequest request;
    request.url = url_.adjusted(QUrl::RemoveUserInfo);
    request.realm = authenticator->realm();
    request.attempt = authAttempts_;
    request.baseWindow = baseWindow_;
    QString user;
    QString password;
    // The delegate may destroy this object or begin another download while it asks. The pointer
    // shows the first, the generation number the second.
    const QPointer<FetraManager> self(this);
    const quint64 generation = generation_;
    const bool given = delegate_ && delegate_->authenticationRequired(request, user, password);
    // The pointer is tested first, because no member may be read once the object is gone.
    if (!self || generation != generation_ || reply != reply_)
        return;
    // The authenticator stays empty, so the request ends with a 401, which the flag turns into
    // cancelledAuth() and not into an error.
    if (!given) {
        authDeclined_ = true;
        return;
    }
    authenticator->setUser(user);
    authenticator->setPassword(password);
}

bool FetraManager::beginResponseIfReady() {
    if (started_ || !reply_)
        return true;
    const QVariant statusValue = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusValue.isValid())
        return true;
    const int status = statusValue.toInt();
    // A redirect being followed, or a challenge being answered: wait for the final response.
    if ((status >= 300 && status < 400) || (status == 401 && !authDeclined_ && !authExhausted_)) {
        earlierLengths_ = reply_->rawHeader("Content-Length");
        return true;
    }
    if (status < 200 || status >= 300) {
        if (status == 401 && authDeclined_) {
            releaseTransfer();
            if (delegate_)
                delegate_->cancelledAuth();
            return false;
        }
        const QString reason =
            reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        fail(status == 401 ? FetraError::Kind::Authentication : FetraError::Kind::HttpStatus,
             QStringLiteral("the server answered %1 %2 for %3")
                 .arg(status)
                 .arg(reason, shownAddress(url_)),
             status);
        return false;
    }
    const QByteArray lengths =
        finalLengthValues(reply_->rawHeader("Content-Length"), earlierLengths_);
    const std::optional<qint64> length = announcedLength(lengths);
    if (!length) {
        // Which of the lengths the body has cannot be told: a file taken from it may be cut
        // short or carry bytes of something else.
        fail(FetraError::Kind::AmbiguousLength,
             QStringLiteral("the server announced differing lengths (%1) for %2")
                 .arg(QString::fromLatin1(lengths.left(100)), shownAddress(url_)),
             status);
        return false;
    }
    started_ = true;
    expected_ = *length;
    const QPointer<FetraManager> self(this);
    const quint64 generation = generation_;
    if (delegate_)
        delegate_->startProgress(expected_);
    return self && generation == generation_;
}

bool FetraManager::writeAvailable() {
    while (reply_ && reply_->bytesAvailable() > 0) {
        const QByteArray chunk = reply_->read(qMin(reply_->bytesAvailable(), ChunkSize));
        if (chunk.isEmpty())
            break;
        if (!writeWhole(chunk)) {
            fail(
                FetraError::Kind::BadDestination,
                QStringLiteral("cannot write %1: %2").arg(file_->fileName(), file_->errorString()));
            return false;
        }
        received_ += chunk.size();
        const QPointer<FetraManager> self(this);
        const quint64 generation = generation_;
        if (delegate_)
            delegate_->updateProgressIndex(quint32(chunk.size()));
        if (!self || generation != generation_)
            return false;
    }
    return true;
}

bool FetraManager::writeWhole(const QByteArray &chunk) {
    // A write may take only part of the bytes (the disk filled up meanwhile) without an error;
    // writing the rest then fails with the reason.
    qint64 done = 0;
    while (done < chunk.size()) {
        const qint64 written = file_->write(chunk.constData() + done, chunk.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

void FetraManager::onResponseData() {
    // Until the final response has begun, the body belongs to a redirect or a challenge and must
    // not reach the file.
    if (!beginResponseIfReady() || !started_)
        return;
    writeAvailable();
}

void FetraManager::onFinished() {
    if (!reply_)
        return;
    // Status and error are read first, because the calls below may release the reply.
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply_->error();
    if (error != QNetworkReply::NoError) {
        if (error == QNetworkReply::AuthenticationRequiredError && authDeclined_) {
            releaseTransfer();
            if (delegate_)
                delegate_->cancelledAuth();
            return;
        }
        using Kind = FetraError::Kind;
        Kind kind = Kind::Network;
        QString detail = reply_->errorString();
        // Qt's text may quote the address whole; credentials in it are never shown.
        if (!url_.password().isEmpty())
            detail.replace(url_.password(), QStringLiteral("***"));
        QString message = QStringLiteral("cannot download %1: %2").arg(shownAddress(url_), detail);
        // The starting address was already checked to be http or https, so an unknown protocol
        // here can only come from a redirect.
        switch (error) {
        case QNetworkReply::InsecureRedirectError:
        case QNetworkReply::TooManyRedirectsError:
        case QNetworkReply::ProtocolUnknownError:
            kind = Kind::Redirect;
            message = QStringLiteral("refused a redirect of %1 (only http and https are followed)")
                          .arg(shownAddress(url_));
            break;
        case QNetworkReply::AuthenticationRequiredError:
            kind = Kind::Authentication;
            message =
                QStringLiteral("the server refused the credentials for %1").arg(shownAddress(url_));
            break;
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::TimeoutError:
            // Our own cancel disconnects first, so a cancel seen here is the transfer timeout.
            kind = Kind::Timeout;
            message = QStringLiteral("no data from %1 for %2 seconds")
                          .arg(shownAddress(url_))
                          .arg(transferTimeoutMs_ / 1000.0);
            break;
        default:
            // An error with a status of 400 or more is the server's answer. Without one it stays a
            // network failure with Qt's own text.
            if (status >= 400) {
                kind = Kind::HttpStatus;
                message = QStringLiteral("the server answered %1 %2 for %3")
                              .arg(status)
                              .arg(reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute)
                                       .toString(),
                                   shownAddress(url_));
            }
            break;
        }
        return fail(kind, message, status);
    }
    // For an empty file no data signal need have come, so the response may begin only here.
    if (!beginResponseIfReady())
        return;
    if (!started_) {
        // Finished without a final response (a redirect that was not followed).
        return fail(FetraError::Kind::HttpStatus,
                    QStringLiteral("the server answered %1 without the file for %2")
                        .arg(status)
                        .arg(shownAddress(url_)),
                    status);
    }
    // Bytes still buffered in the reply are written before the total is compared.
    if (!writeAvailable())
        return;
    // The request asked for unencoded bytes, so both numbers count the same thing. 900 bytes of an
    // announced 1000 fail here, and the temporary file is discarded.
    if (expected_ != FetraUnknownLength && received_ != expected_) {
        return fail(FetraError::Kind::Incomplete,
                    QStringLiteral("%1 of %2 bytes of %3 arrived")
                        .arg(received_)
                        .arg(expected_)
                        .arg(shownAddress(url_)),
                    status);
    }
    succeed();
}

void FetraManager::succeed() {
    // Only this puts the file at its destination; when it fails, the download is reported as
    // failed although all bytes arrived.
    if (!file_->commit()) {
        return fail(
            FetraError::Kind::BadDestination,
            QStringLiteral("cannot save %1: %2").arg(file_->fileName(), file_->errorString()));
    }
    // Dropped here so that releaseTransfer() does not cancel a file that is already committed.
    file_.reset();
    releaseTransfer();
    if (delegate_)
        delegate_->finishedDownloading();
}

void FetraManager::fail(FetraError::Kind kind, const QString &message, int httpStatus) {
    // Releasing first leaves the manager idle for the callback. Nothing is read from this object
    // afterwards, as the delegate may have destroyed it.
    releaseTransfer();
    FetraError error;
    error.kind = kind;
    error.httpStatus = httpStatus;
    error.message = message;
    if (delegate_)
        delegate_->showURLError(error);
}

void FetraManager::failLater(FetraError::Kind kind, const QString &message) {
    // Reported from the event loop, as every other outcome, unless a new start or a cancel
    // comes first.
    const quint64 generation = generation_;
    // The manager is the context of the queued call, so Qt discards the call if the manager is
    // destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, generation, kind, message] {
            if (generation == generation_ && active_)
                fail(kind, message);
        },
        Qt::QueuedConnection);
}

} // namespace quenta
