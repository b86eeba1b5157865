// The search flow: first-search downloads, the manager's search on a worker, progress and alerts.
#include "manager/SearchFlow.h"

#include <QPointer>

#include "firmware/DownloadFileManager.h"
#include "manager/FlowDownload.h"
#include "manager/FlowTexts.h"
#include "manager/QuentaManager.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/OperationQueue.h"

namespace quenta {

namespace {

void post(const QString &name) {
    NotificationCenter::defaultCenter().post(name);
}
} // namespace

SearchFlow::SearchFlow(QuentaManager &manager, FlowPrompter &prompter, QObject *parent)
    : QObject(parent), quentaMgr_(manager), prompter_(prompter),
      catalogURL_(DownloadFileManager::DownloadXMLURL()) {
    auto &center = NotificationCenter::defaultCenter();
    QPointer<SearchFlow> self(this);
    // Forwarded calls check that the flow still lives: one may be under way while it is
    // destroyed, and the destructor keeps delivering them while it waits for its worker.
    const auto alive = alive_;
    // Start and progress go to the main thread without waiting; the end and the errors wait, so
    // that the worker finishes its search only after the user interface has reacted.
    center.addObserver(
        StartSearchingNotification,
        [self, alive](const Notification &) {
            performOnMainThreadWhileAlive(
                alive,
                [self] {
                    if (self)
                        self->receiveStartSearching();
                },
                false);
        },
        this);
    center.addObserver(
        SearchPrintersNotification,
        [self, alive](const Notification &note) {
            const QVariantMap info = note.userInfo;
            performOnMainThreadWhileAlive(
                alive,
                [self, info] {
                    if (self)
                        self->progressSearching(info);
                },
                false);
        },
        this);
    center.addObserver(
        SearchEndNotification,
        [this, alive](const Notification &) {
            performOnMainThreadWhileAlive(
                alive, [this] { endSearching(); }, true);
        },
        this);
    center.addObserver(
        ShowFirmErrorNotification,
        [this, alive](const Notification &) {
            performOnMainThreadWhileAlive(
                alive, [this] { receiveFirmError(); }, true);
        },
        this);
    center.addObserver(
        ShowXMLErrorNotification,
        [this, alive](const Notification &note) {
            const QVariantMap info = note.userInfo;
            performOnMainThreadWhileAlive(
                alive, [this, info] { receiveXMLError(info); }, true);
        },
        this);
}

SearchFlow::~SearchFlow() {
    alive_->store(false);
    NotificationCenter::defaultCenter().removeObserversOf(this);
    if (download_)
        download_->cancel();
    if (searchOpQueue_) {
        // A queued or running search is cancelled so that the wait is short (a search that has
        // not reached its searching state yet would otherwise sit through the whole pause);
        // events keep being delivered meanwhile, so a worker waiting for the main thread is let
        // go.
        if (searchRunning_->load())
            quentaMgr_.setCancelSearching(true);
        searchOpQueue_->waitUntilAllOperationsAreFinished();
        searchOpQueue_.reset();
    }
}

bool SearchFlow::isDownloading() const {
    return download_ && download_->isRunning();
}

void SearchFlow::startSearching(bool isFirstLaunch) {
    isCancel_.store(false);
    progressIndforSearching_ = 0.0;
    xmlErrorCode_ = 0;
    downloadError_.clear();
    outcome_ = Outcome::Completed;
    panelShown_ = false;
    if (quentaMgr_.isSearching()) {
        finish(Outcome::AlreadySearching);
        return;
    }
    if (isFirstLaunch && quentaMgr_.firmLocationType() == 1) {
        const QString destination =
            DownloadFileManager::DownloadFilePath(DownloadFileManager::CatalogXMLName);
        startDownload(FlowPrompter::CatalogDownload, catalogURL_, destination);
        quentaMgr_.setXmlPath(destination);
        return;
    }
    queueSearch();
}

void SearchFlow::queueSearch() {
    searchOpQueue_ = std::make_unique<OperationQueue>(QStringLiteral("search"));
    QPointer<SearchFlow> self(this);
    QuentaManager *manager = &quentaMgr_;
    const auto alive = alive_;
    const auto running = searchRunning_;
    running->store(true);
    searchOpQueue_->addOperation([self, manager, alive, running] {
        manager->searchPrinters();
        // A cancel that came too late for the search (or one that ended at the firmware list,
        // which leaves the cancel flag as it was) must not cut the next search short.
        running->store(false);
        manager->setCancelSearching(false);
        performOnMainThreadWhileAlive(
            alive,
            [self] {
                if (self)
                    self->finish(self->outcome_);
            },
            false);
    });
}

void SearchFlow::finish(Outcome outcome) {
    QPointer<SearchFlow> self(this);
    // Always delivered from the event loop, so that a receiver may start the next step at once.
    QMetaObject::invokeMethod(
        this,
        [self, outcome] {
            if (self)
                Q_EMIT self->finished(outcome);
        },
        Qt::QueuedConnection);
}

void SearchFlow::startDownload(int kind, const QString &url, const QString &destination) {
    downloadKind_ = kind;
    if (!download_) {
        FlowDownload::Callbacks callbacks;
        callbacks.progress = [this](int64_t received, int64_t expected) {
            prompter_.downloadProgress(downloadKind_, received, expected);
        };
        callbacks.finished = [this] { downloadDone(downloadKind_); };
        callbacks.failed = [this](const QString &reason) { downloadFailed(reason); };
        callbacks.credentials = [this](const QString &address, const QString &realm, QString &user,
                                       QString &password) {
            return prompter_.askCredentials(address, realm, user, password);
        };
        download_ = std::make_unique<FlowDownload>(std::move(callbacks));
    }
    prompter_.downloadStarted(kind, url, destination, 0);
    download_->start(url, destination, 0);
    post(StartXMLDownloadNotification);
}

void SearchFlow::downloadDone(int kind) {
    prompter_.downloadEnded(kind, FlowPrompter::DownloadEnd::Finished);
    if (kind == FlowPrompter::CatalogDownload) {
        if (!quentaMgr_.analyzePrinterXML()) {
            // The manager has posted the catalog error and its alert has been shown.
            finish(Outcome::XMLError);
            return;
        }
        const QString destination =
            DownloadFileManager::DownloadFilePath(DownloadFileManager::ReleaseNoteXMLName);
        startDownload(FlowPrompter::ReleaseNoteDownload, quentaMgr_.ReleaseNoteURL(), destination);
        quentaMgr_.setHistoryPath(destination);
        return;
    }
    post(EndDownloadNotification);
    queueSearch();
}

void SearchFlow::cancelDownload() {
    if (!download_ || !download_->isRunning())
        return;
    download_->cancel();
    prompter_.downloadEnded(downloadKind_, FlowPrompter::DownloadEnd::Cancelled);
    isCancel_.store(true);
    post(EndDownloadNotification);
    finish(Outcome::DownloadCancelled);
}

void SearchFlow::downloadFailed(const QString &reason) {
    downloadError_ = reason;
    prompter_.downloadEnded(downloadKind_, FlowPrompter::DownloadEnd::Failed);
    prompter_.showAlert(FlowTexts::downloadFailureAlert(reason));
    post(ChangeSelectViewStatusNotification);
    finish(Outcome::DownloadFailed);
}

void SearchFlow::cancelSearching() {
    if (!searchRunning_->load())
        return;
    quentaMgr_.setCancelSearching(true);
    progressIndforSearching_ = 0.0;
    prompter_.searchCancelling(FlowTexts::text("WID313"));
    isCancel_.store(true);
}

void SearchFlow::progressSearching(const QVariantMap &userInfo) {
    double p = progressIndforSearching_;
    if (p < 50.0)
        p += 25.0;
    else
        p = userInfo.value(SearchProgressIndexKey).toDouble() + 50.0;
    progressIndforSearching_ = p;
    prompter_.searchProgress(p);
}

void SearchFlow::receiveStartSearching() {
    panelShown_ = true;
    prompter_.searchStarted(FlowTexts::searchingMessage());
}

void SearchFlow::endSearching() {
    const bool cancelled = isCancel_.load();
    if (!cancelled)
        progressIndforSearching_ = 100.0;
    prompter_.searchEnded(cancelled);
    panelShown_ = false;
    outcome_ = cancelled ? Outcome::Cancelled : Outcome::Completed;
}

void SearchFlow::receiveFirmError() {
    if (panelShown_)
        prompter_.searchAborted();
    panelShown_ = false;
    prompter_.showAlert(
        FlowTexts::alert(FlowPrompter::AlertStyle::Critical, FlowTexts::text("WID312"), QString()));
    post(ChangeSelectViewStatusNotification);
    outcome_ = Outcome::FirmError;
}

void SearchFlow::receiveXMLError(const QVariantMap &userInfo) {
    if (panelShown_)
        prompter_.searchAborted();
    panelShown_ = false;
    xmlErrorCode_ = userInfo.value(XMLErrorKey).toInt();
    prompter_.showAlert(FlowTexts::catalogErrorAlert(xmlErrorCode_));
    post(ChangeSelectViewStatusNotification);
    outcome_ = Outcome::XMLError;
}

} // namespace quenta
