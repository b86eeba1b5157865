// One download of a flow on the download layer, with its byte counts and expected size.
#include "manager/FlowDownload.h"

#include "manager/FlowTexts.h"

#include <QMetaObject>
#include <QPointer>

#include "download/FetraManager.h"

namespace quenta {

// Relays the events of the download layer to one download and turns them into its callbacks.
// start() resets the counters and hands address and destination to the manager, whose delegate
// calls come back through this class to onStart(), onProgress() and then onFinished() or
// onFailed(). Those last two clear running_ before they call out, so a callback already sees
// isRunning() as false.
class FlowDownload::Delegate : public FetraDelegate {
public:
    explicit Delegate(FlowDownload &owner) : owner_(owner) {}
    void startProgress(qint64 expectedLength) override { owner_.onStart(expectedLength); }
    void updateProgressIndex(quint32 receivedBytes) override { owner_.onProgress(receivedBytes); }
    void finishedDownloading() override { owner_.onFinished(); }
    void showURLError(const FetraError &error) override {
        QString reason = error.message;
        // A status number that the message already holds is not added again: with status 404, "Not
        // Found" is wrapped in the text, while "Error 404" stays as it is.
        if (error.kind == FetraError::Kind::HttpStatus &&
            !reason.contains(QString::number(error.httpStatus)))
            reason = FlowTexts::text(QStringLiteral("quenta.flow.httpStatus"))
                         .arg(error.httpStatus)
                         .arg(reason);
        owner_.onFailed(reason);
    }
    void cancelledAuth() override {
        owner_.onFailed(
            FlowTexts::text(QStringLiteral("quenta.flow.noCredentials")).arg(owner_.url_));
    }
    bool authenticationRequired(const FetraAuthRequest &request, QString &user,
                                QString &password) override {
        return owner_.onCredentials(request.url.toDisplayString(), request.realm, user, password);
    }

private:
    FlowDownload &owner_;
};

FlowDownload::FlowDownload(Callbacks callbacks)
    : callbacks_(std::move(callbacks)), delegate_(std::make_unique<Delegate>(*this)),
      manager_(std::make_unique<FetraManager>()) {
    // The manager gets a bare pointer; delegate_ keeps the ownership and, being declared before
    // manager_, is destroyed after it.
    manager_->setDelegate(delegate_.get());
}

FlowDownload::~FlowDownload() {
    if (running_)
        manager_->cancelDownloading();
    manager_->setDelegate(nullptr);
}

int64_t FlowDownload::expectedSize(int64_t knownSize, int64_t announced) {
    // Known 500 and announced 800 give 800; known 500 and announced -1 give 500; known 0 and
    // announced -1 give 0, which still means unknown.
    if (knownSize > announced || announced == UNKNOWNSIZE)
        return knownSize;
    return announced;
}

void FlowDownload::start(const QString &url, const QString &destination, int64_t knownSize) {
    url_ = url;
    knownSize_ = knownSize;
    expected_ = knownSize;
    received_ = 0;
    // Set before the destination is checked, because the queued failure is reported only while
    // running_ holds; a cancel() in between silences it.
    running_ = true;
    if (destination.isEmpty()) {
        // Reported from the event loop like every other outcome.
        QPointer<FetraManager> guard(manager_.get());
        // With manager_ as the context object, Qt drops the queued call if the manager is
        // destroyed first, so the captured this is not used after its end.
        QMetaObject::invokeMethod(
            manager_.get(),
            [this, guard] {
                if (guard && running_)
                    onFailed(FlowTexts::text(QStringLiteral("quenta.flow.noFileName")).arg(url_));
            },
            Qt::QueuedConnection);
        return;
    }
    manager_->startDownloading(url, destination);
}

void FlowDownload::cancel() {
    if (!running_)
        return;
    running_ = false;
    manager_->cancelDownloading();
}

void FlowDownload::onStart(int64_t announced) {
    expected_ = expectedSize(knownSize_, announced);
}

void FlowDownload::onProgress(uint32_t bytes) {
    // Each event brings an increment, not a total: 1000 and then 500 make 1500.
    received_ += bytes;
    if (callbacks_.progress)
        callbacks_.progress(received_, expected_);
}

void FlowDownload::onFinished() {
    running_ = false;
    if (callbacks_.finished)
        callbacks_.finished();
}

void FlowDownload::onFailed(const QString &reason) {
    running_ = false;
    // A missing address outranks whatever reason came in; an empty reason falls back to the
    // general failure text with the address.
    const QString text =
        url_.isEmpty() ? FlowTexts::text(QStringLiteral("quenta.flow.noAddress")) : reason;
    if (callbacks_.failed)
        callbacks_.failed(
            text.isEmpty() ? FlowTexts::text(QStringLiteral("quenta.flow.downloadFailed")).arg(url_)
                           : text);
}

bool FlowDownload::onCredentials(const QString &url, const QString &realm, QString &user,
                                 QString &password) {
    return callbacks_.credentials && callbacks_.credentials(url, realm, user, password);
}

} // namespace quenta
