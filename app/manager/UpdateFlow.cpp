// The update flow: confirmation, firmware download, transfer progress and outcome of one update.
#include "manager/UpdateFlow.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include "firmware/DownloadFileManager.h"
#include "manager/FlowDownload.h"
#include "manager/FlowTexts.h"
#include "manager/QuentaManager.h"
#include "manager/QuentaManagerTestHooks.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/OperationQueue.h"
#include "printers/IOSWrapController.h"

namespace quenta {

// Runs one firmware update as a blocking manager call on a worker queue, while questions, alerts
// and panels run on the main thread. The manager's notifications cross between them: confirmation
// and download failure hold the worker, transfer start and progress do not. A download reports
// back through manager flags that the worker reads. After a successful transfer the version check
// may still turn the result into a failure. closePanel then merges the flags gathered on the main
// thread into the result, releases the printer lock and emits finished. The same flow can be
// started again afterwards, so each start resets those flags.
QVariantMap UpdateFlow::Result::dictionary() const {
    return {
        {StatusTypeDictKey, statusType}, {IconDictKey, iconId}, {UpdateMessageDictKey, success}};
}

UpdateFlow::UpdateFlow(QuentaManager &manager, FlowPrompter &prompter, QObject *parent)
    : QObject(parent), quentaMgr_(manager), prompter_(prompter),
      verifyTimeout_(UpdateVerifier::timeoutSetting()) {
    qRegisterMetaType<UpdateFlow::Result>();
    auto &center = NotificationCenter::defaultCenter();
    QPointer<UpdateFlow> self(this);
    // Forwarded calls check that the flow still lives: one may be under way while it is
    // destroyed, and the destructor keeps delivering them while it waits for its worker.
    const auto alive = alive_;
    // The confirmation and the failure alert hold the worker until the main thread is done. The
    // transfer start and the progress do not: the panel stays up until the end, and a chunk's
    // progress must not hold up the next chunk (the calls still run in the order posted).
    center.addObserver(
        CheckUpdatingNotification,
        [this, alive](const Notification &) {
            performOnMainThreadWhileAlive(
                alive, [this] { checkFirmUpdatingMainthread(); }, true);
        },
        this);
    center.addObserver(
        StartUpdatingNotification,
        [self, alive](const Notification &) {
            performOnMainThreadWhileAlive(
                alive,
                [self] {
                    if (self)
                        self->receiveStartUpdatingMainthread();
                },
                false);
        },
        this);
    center.addObserver(
        JobSendNotification,
        [this, alive](const Notification &note) {
            const QVariantMap info = note.userInfo;
            performOnMainThreadWhileAlive(
                alive, [this, info] { changeProgressMainthread(info); }, false);
            QuentaManagerClock::transferProgressed(info.value(JobSendSizeKey).toUInt());
        },
        this);
    center.addObserver(
        DownloadFailErrorNotification,
        [this, alive](const Notification &) {
            performOnMainThreadWhileAlive(
                alive, [this] { receiveDownloadFailMainthread(); }, true);
        },
        this);
}

// The order matters: first the forwarded calls are switched off, then whatever may still hold the
// worker is ended (version check, download), and only then is the queue waited for. Waiting
// earlier could block on a check that lasts until its timeout.
UpdateFlow::~UpdateFlow() {
    alive_->store(false);
    stopVerification();
    NotificationCenter::defaultCenter().removeObserversOf(this);
    if (download_ && download_->isRunning()) {
        download_->cancel();
        // Same order as in downloadEndedBadly: the worker must find the error when it sees that
        // the download has ended, or it would take the partial download for a finished one.
        quentaMgr_.setIsExistDownloadErr(true);
        quentaMgr_.setIsDownloadFirm(false);
    }
    if (updatingOpQueue_) {
        // An update that has not reached its transfer is cancelled; events keep being delivered
        // while the worker ends, so that it is never left waiting for the main thread.
        quentaMgr_.setFirmUpdating(false);
        updatingOpQueue_->waitUntilAllOperationsAreFinished();
        updatingOpQueue_.reset();
    }
}

void UpdateFlow::stopVerification() {
    if (verifyStop_)
        verifyStop_->stop();
}

bool UpdateFlow::isDownloading() const {
    return download_ && download_->isRunning();
}

// Both refusals come before any state is changed, so a refused start leaves the update already
// under way as it is and sets only refusal_. A null printer takes no lock and is still queued; the
// later steps test for it.
bool UpdateFlow::startFirmUpdating(const PrinterInfoPtr &printer) {
    refusal_.clear();
    if (quentaMgr_.isFirmUpdating()) {
        refusal_ = FlowTexts::text(QStringLiteral("quenta.flow.alreadyRunning"));
        return false;
    }
    // One update per printer at a time, also across processes: held until the flow has ended.
    if (printer && !updateLock_.tryLock(printer->printerUniqId())) {
        const QString name =
            printer->machineName().isEmpty() ? printer->printerUniqId() : printer->machineName();
        refusal_ = updateLock_.refusal(name);
        return false;
    }
    printerInfo_ = printer;
    // These fields outlive an update and closePanel copies them into its result. Without the
    // reset, a declined first update would make the second one look declined too.
    declined_ = false;
    downloadCancelled_ = false;
    downloadFailed_ = false;
    failureDetail_.clear();
    prompter_.changeEnableInView(false);
    updatingOpQueue_ = std::make_unique<OperationQueue>(QStringLiteral("update"));
    // A stop stays set once it has been given, so each update needs an object of its own; a reused
    // one would end the next version check at once.
    verifyStop_ = std::make_shared<VerifyStop>();
    // Clears the choice of a kept file from an earlier update, which must not carry over to this
    // one.
    quentaMgr_.setIsSkipDownload(false);
    // The manager marks the update as running at once, so that a second start is refused even
    // before the worker has begun.
    quentaMgr_.setIsFirmUpdating(true);
    // The queue belongs to this flow and its destructor waits for the operation.
    updatingOpQueue_->addOperation([this, printer] { startTranslating(printer); });
    return true;
}

// Runs on the worker for the whole length of the update. The result is built here and copied into
// the last call, so the operation may return before the main thread has shown anything.
void UpdateFlow::startTranslating(const PrinterInfoPtr &printer) {
    uint32_t statusId = 0;
    const bool success = quentaMgr_.translateWithFirm(printer, statusId);
    Result result;
    result.success = success;
    result.statusType = statusId;
    // The printer's icon is passed on only after a failure: with icon 7 a failed update gives 7, a
    // successful one 0. Without a printer it is 0 as well.
    result.iconId = success ? 0 : (printer ? printer->iconId() : 0);
    if (success && verify_ && printer)
        verifyUpdate(printer, result);
    QPointer<UpdateFlow> self(this);
    performOnMainThreadWhileAlive(
        alive_,
        [self, result] {
            if (self)
                self->closePanel(result);
        },
        false);
}

// Runs on the worker, and only with a printer, which the caller has tested. A verified check
// leaves the result as the transfer set it; any other outcome, a stopped check included,
// overwrites success, status and icon.
void UpdateFlow::verifyUpdate(const PrinterInfoPtr &printer, Result &result) {
    // The local copy keeps the stop object alive for the length of the check, whatever happens to
    // the member meanwhile.
    const auto stop = verifyStop_;
    verifying_.store(true);
    // Waits for the main thread, so that the transfer panel has closed and the check is announced
    // before the polling starts.
    performOnMainThreadWhileAlive(
        alive_, [this] { beginVerificationMainthread(); }, true);
    result.verification = quentaMgr_.verifyFirmware(printer, verifyTimeout_, *stop);
    verifying_.store(false);
    if (!result.verification->verified()) {
        result.success = false;
        result.statusType = UpdateVerifier::statusTypeFor(*result.verification);
        result.iconId = printer->iconId();
    }
}

void UpdateFlow::beginVerificationMainthread() {
    // The transfer panel closes first: the check can take minutes.
    if (transferring_.exchange(false))
        prompter_.transferEnded(true);
    const PrinterInfoPtr printer = printerInfo_;
    const QString statusText = FlowTexts::text(QStringLiteral("WID410"));
    prompter_.updatePrinterStatus({{StatusTypeDictKey, statusBits(StatusFlag::UpdateFinished)},
                                   {IconDictKey, uint32_t(kIconTransferring)},
                                   {StatusTextDictKey, statusText}});
    // The version passed on is the one the printer is expected to report, not the one it had
    // before; without a printer it is empty.
    prompter_.verificationStarted(
        statusText,
        printer ? FlowTexts::versionText(printer->firmVerNo(), printer->firmRevNo()) : QString());
}

// Fills in the confirmation and acts on the answer while the worker waits. A web printer's update
// goes on to the download, any other one's only when firmLocationType() is 1. Declining takes the
// manager's update mark back in both cases, and declined_ lets the result tell this from a
// failure.
void UpdateFlow::checkFirmUpdatingMainthread() {
    const PrinterInfoPtr printer = printerInfo_;
    FlowPrompter::UpdateConfirmation confirmation;
    confirmation.fromWeb = printer && printer->isFromWeb();
    if (printer) {
        confirmation.productName = printer->productName();
        confirmation.machineName = printer->machineName();
        confirmation.locationName = printer->locationName();
        confirmation.currentVersion =
            FlowTexts::versionText(printer->printerVerNo(), printer->printerRevNo());
        confirmation.newVersion =
            FlowTexts::versionText(printer->firmVerNo(), printer->firmRevNo());
    }
    confirmation.currentVersionLabel = FlowTexts::text(QStringLiteral("WID121"));
    confirmation.newVersionLabel = FlowTexts::text(QStringLiteral("WID307"));
    confirmation.releaseNoteLabel = FlowTexts::text(QStringLiteral("WID306"));
    auto &question = confirmation.question;
    question.style = FlowPrompter::AlertStyle::Informational;
    question.message = FlowTexts::text(QStringLiteral("WID200"));
    if (confirmation.fromWeb) {
        confirmation.releaseNote = quentaMgr_.UpdateHistory(confirmation.productName);
        question.informativeText = FlowTexts::text(QStringLiteral("WID308"));
        question.defaultButtonTitle = FlowTexts::text(QStringLiteral("WID155"));
        question.otherButtonTitle = FlowTexts::text(QStringLiteral("WID156"));
        if (prompter_.askUpdateConfirmation(confirmation)) {
            startJdlDownloading();
        } else {
            declined_ = true;
            quentaMgr_.setFirmUpdating(false);
            prompter_.changeEnableInView(true);
        }
        return;
    }
    question.informativeText = FlowTexts::text(QStringLiteral("WID201"));
    question.defaultButtonTitle = FlowTexts::text(QStringLiteral("WID143"));
    question.otherButtonTitle = FlowTexts::text(QStringLiteral("WID147"));
    if (prompter_.askUpdateConfirmation(confirmation)) {
        quentaMgr_.setFirmUpdating(true);
        if (quentaMgr_.firmLocationType() == 1)
            startJdlDownloading();
    } else {
        declined_ = true;
        quentaMgr_.setFirmUpdating(false);
    }
}

// Ends in one of three ways: an error before anything is fetched, the reuse of a kept file, or a
// download. The first marks the error for the manager, the second sets its skip flag, and the
// third reports through the download flags.
void UpdateFlow::startJdlDownloading() {
    const PrinterInfoPtr printer = printerInfo_;
    const QString url = printer ? printer->url() : QString();
    const QString fileName = printer ? printer->webFirmName() : QString();
    // A null printer gives an empty address and so ends here too. The code below relies on this
    // when it uses printer without a test.
    if (url.isEmpty() || !DownloadFileManager::isPlainFileName(fileName)) {
        downloadFailed_ = true;
        failureDetail_ = FlowTexts::text(QStringLiteral("quenta.flow.noDownloadAddress"))
                             .arg(printer ? printer->productName() : QString());
        prompter_.showAlert(FlowTexts::downloadFailureAlert(failureDetail_));
        // The download error is marked too: the manager has passed its cancel point already and
        // would otherwise go on with whatever file an earlier update left at its path.
        quentaMgr_.setIsExistDownloadErr(true);
        quentaMgr_.setIsFirmUpdating(false);
        return;
    }
    const QString destination = DownloadFileManager::DownloadFilePath(fileName);
    // Set before the file is looked for, because the manager needs the path for a kept file as
    // well as for a new download.
    quentaMgr_.setFirmPath(destination);
    if (!QFileInfo::exists(destination)) {
        startProgressDownloading(destination);
        return;
    }
    // A kept file is offered only when it is the catalog's firmware (model, version and size);
    // any other file of that name is replaced by a fresh download.
    if (!quentaMgr_.checkFirmFile(destination, printer->productName(), printer->firmFileSize())) {
        QFile::remove(destination);
        startProgressDownloading(destination);
        return;
    }
    FlowPrompter::Question question;
    question.style = FlowPrompter::AlertStyle::Informational;
    question.message = FlowTexts::text(QStringLiteral("WID324"));
    question.defaultButtonTitle = FlowTexts::text(QStringLiteral("WID155"));
    question.otherButtonTitle = FlowTexts::text(QStringLiteral("WID156"));
    if (prompter_.askUseExistingFile(question, destination))
        quentaMgr_.setIsSkipDownload(true);
    else
        startProgressDownloading(destination);
}

// The margin comes on top of the whole file: firmware of 4000000 bytes needs 4000000 + 10485760 =
// 14485760 bytes free, and exactly that much is enough. Unknown free space counts as too little.
bool UpdateFlow::checkFreeFileSystemSize() const {
    const auto free = QuentaManagerClock::freeSpaceOfHome();
    if (!free)
        return false;
    const uint64_t needed =
        uint64_t(printerInfo_ ? printerInfo_->firmFileSize() : 0) + downloadBufSize;
    return *free >= needed;
}

void UpdateFlow::startProgressDownloading(const QString &destination) {
    if (!checkFreeFileSystemSize()) {
        downloadFailed_ = true;
        // The check above answers only yes or no, so the space is read again to tell too little
        // space, reported with both numbers, from space that could not be determined.
        const auto free = QuentaManagerClock::freeSpaceOfHome();
        failureDetail_ = free ? FlowTexts::text(QStringLiteral("quenta.flow.notEnoughSpace"))
                                    .arg(*free)
                                    .arg(uint64_t(printerInfo_ ? printerInfo_->firmFileSize() : 0) +
                                         downloadBufSize)
                              : FlowTexts::text(QStringLiteral("quenta.flow.freeSpaceUnknown"));
        prompter_.showAlert(FlowTexts::alert(FlowPrompter::AlertStyle::Critical,
                                             FlowTexts::text(QStringLiteral("WID317")), QString(),
                                             failureDetail_));
        prompter_.changeEnableInView(true);
        quentaMgr_.setIsExistDownloadErr(true);
        return;
    }
    prompter_.changeEnableInView(false);
    // Set before start(), so that a callback which clears the flag cannot be overtaken by this
    // line.
    quentaMgr_.setIsDownloadFirm(true);
    // The download object is made once and kept for later updates. Its callbacks may capture this
    // because the flow owns it, and they hold no printer data, which is passed to start() each
    // time.
    if (!download_) {
        FlowDownload::Callbacks callbacks;
        callbacks.progress = [this](int64_t received, int64_t expected) {
            prompter_.downloadProgress(FlowPrompter::FirmwareDownload, received, expected);
        };
        callbacks.finished = [this] { downloadDone(); };
        callbacks.failed = [this](const QString &reason) { downloadEndedBadly(false, reason); };
        callbacks.credentials = [this](const QString &address, const QString &realm, QString &user,
                                       QString &password) {
            return prompter_.askCredentials(address, realm, user, password);
        };
        download_ = std::make_unique<FlowDownload>(std::move(callbacks));
    }
    const int64_t knownSize = printerInfo_ ? printerInfo_->firmFileSize() : 0;
    const QString url = printerInfo_ ? printerInfo_->url() : QString();
    prompter_.downloadStarted(FlowPrompter::FirmwareDownload, url, destination, knownSize);
    download_->start(url, destination, knownSize);
}

void UpdateFlow::downloadDone() {
    prompter_.downloadEnded(FlowPrompter::FirmwareDownload, FlowPrompter::DownloadEnd::Finished);
    // Cleared without the error flag being set, which is how the worker tells a finished download
    // from a failed or cancelled one.
    quentaMgr_.setIsDownloadFirm(false);
    prompter_.changeEnableInView(true);
}

void UpdateFlow::cancelDownload() {
    // A cancel that comes after the download has ended is ignored; otherwise it would mark a
    // complete file as cancelled and set the error flag.
    if (!download_ || !download_->isRunning())
        return;
    download_->cancel();
    downloadEndedBadly(true, QString());
}

// Common end of a cancelled and a failed download. Only a failure has a reason and an alert, since
// a user who cancelled already knows why it ended.
void UpdateFlow::downloadEndedBadly(bool cancelled, const QString &reason) {
    if (cancelled) {
        downloadCancelled_ = true;
        prompter_.downloadEnded(FlowPrompter::FirmwareDownload,
                                FlowPrompter::DownloadEnd::Cancelled);
    } else {
        downloadFailed_ = true;
        failureDetail_ = reason;
        prompter_.downloadEnded(FlowPrompter::FirmwareDownload, FlowPrompter::DownloadEnd::Failed);
        // The worker ends the update as soon as the flags below are set, so they wait until the
        // user has acknowledged the alert; otherwise the list refresh would run under it.
        prompter_.showAlert(FlowTexts::downloadFailureAlert(reason));
    }
    // The error flag goes first: the worker reads it as soon as it sees the download ended.
    quentaMgr_.setIsExistDownloadErr(true);
    quentaMgr_.setIsDownloadFirm(false);
    prompter_.changeEnableInView(true);
}

void UpdateFlow::receiveStartUpdatingMainthread() {
    // Marks the transfer panel as open. Whichever comes first, the version check or closePanel,
    // takes the mark back and closes the panel.
    transferring_.store(true);
    prompter_.updatePrinterStatus({{StatusTypeDictKey, statusBits(StatusFlag::Transferring)},
                                   {IconDictKey, uint32_t(kIconTransferring)}});
    prompter_.transferStarted();
}

// Each notification moves the progress, but the printer's status changes only at exactly 100
// percent, to the state sent along with it. A missing value reads as 0.
void UpdateFlow::changeProgressMainthread(const QVariantMap &userInfo) {
    const uint32_t remaining = userInfo.value(JobSendSizeKey).toUInt();
    const int32_t percent = quentaMgr_.JobProgressIndex(remaining);
    prompter_.transferProgress(percent);
    if (percent == 100)
        prompter_.updatePrinterStatus({{StatusTypeDictKey, userInfo.value(JobStateKey).toUInt()}});
}

// The worker is held during this call, so the flag and the reason are in place before it can post
// closePanel.
void UpdateFlow::receiveDownloadFailMainthread() {
    downloadFailed_ = true;
    failureDetail_ = FlowTexts::text(QStringLiteral("quenta.flow.wrongDownload"))
                         .arg(printerInfo_ ? printerInfo_->productName() : QString());
    prompter_.showAlert(FlowTexts::downloadFailureAlert(failureDetail_));
}

// Takes the result by value because the main thread's part is added here. The flags are written on
// the main thread only, so they need no lock.
void UpdateFlow::closePanel(Result result) {
    if (transferring_.exchange(false))
        prompter_.transferEnded(
            StatusFlags::fromInt(result.statusType).testFlag(StatusFlag::UpdateFinished));
    result.declined = declined_;
    result.downloadCancelled = downloadCancelled_;
    result.downloadFailed = downloadFailed_;
    result.failureDetail = failureDetail_;
    const QVariantMap dictionary = result.dictionary();
    // A check that ran has its own alert, which replaces the general one. Without a check there
    // may be no alert at all, when updateOutcomeAlert returns nothing.
    if (result.verification) {
        prompter_.verificationEnded(result.verification->verified());
        prompter_.showUpdateMessage(FlowTexts::verificationOutcomeAlert(
            result.verification->verified(), result.verification->reason));
    } else if (const auto outcome = FlowTexts::updateOutcomeAlert(dictionary)) {
        prompter_.showUpdateMessage(*outcome);
    }
    prompter_.changeEnableInView(true);
    prompter_.updatePrinterStatus(dictionary);
    // Unlocked before the signal, so that a slot which starts the same printer again is not
    // refused because of this update's own lock.
    updateLock_.unlock();
    Q_EMIT finished(result);
}

} // namespace quenta
