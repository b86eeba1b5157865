// Several printers updated in one go: confirmation, one download per model, N jobs at a time,
// the check after each transfer, and the results in the set's order.
#include "manager/FleetUpdate.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "firmware/DownloadFileManager.h"
#include "firmware/FirmAnalyzer.h"
#include "manager/FlowDownload.h"
#include "manager/FlowTexts.h"
#include "manager/PrinterUpdateLock.h"
#include "manager/QuentaManager.h"
#include "manager/QuentaManagerTestHooks.h"
#include "manager/UpdateFlow.h"
#include "platform/MainThread.h"
#include "platform/OperationQueue.h"
#include "printers/IOSWrapController.h"

namespace quenta {

namespace {
QString alertWords(const std::optional<FlowPrompter::Alert> &alert) {
    if (!alert)
        return QString();
    // Simplifying collapses line breaks and runs of blanks, so the two alert texts become one line
    // and an empty second text leaves no trailing blank.
    return (alert->message + QLatin1Char(' ') + alert->informativeText).simplified();
}

// Puts the two values into the dictionary shape that updateOutcomeAlert takes. The result is empty
// when there is no alert for the status, and runMember falls back on the printer's own status text
// in that case.
QString outcomeWords(uint32_t statusType, bool success) {
    return alertWords(FlowTexts::updateOutcomeAlert(
        {{StatusTypeDictKey, statusType}, {UpdateMessageDictKey, success}}));
}
} // namespace

FleetUpdate::FleetUpdate(QuentaManager &manager, FlowPrompter &prompter, Prompter &fleet,
                         QObject *parent)
    : QObject(parent), manager_(manager), prompter_(prompter), fleet_(fleet),
      verifyTimeout_(UpdateVerifier::timeoutSetting()) {
    qRegisterMetaType<FleetUpdate::MemberResult>();
}

FleetUpdate::~FleetUpdate() {
    // The flag drops before anything else, because the workers may still post calls while the rest
    // of the destructor runs. stop() then ends a running download and the checks, so that clearing
    // the queues does not have to wait for a whole check.
    alive_->store(false);
    stop();
    // The workers end their transfers; events keep being delivered meanwhile.
    workers_.clear();
}

// Route from a worker to the prompters. alive_ is a shared pointer, so a posted call can still
// look at the flag after this object has gone. The workers pass wait as false and never block on
// the main thread.
void FleetUpdate::onMain(std::function<void()> call, bool wait) {
    performOnMainThreadWhileAlive(alive_, std::move(call), wait);
}

// The order of the tests is the ranking: the first outcome found decides. Results of Done,
// Cancelled and Unverified give 5, and Done with NothingToDo gives 0. An empty list, like one
// holding only NothingToDo, falls through to 2.
int FleetUpdate::exitCodeFor(const QList<MemberResult> &results) {
    const auto any = [&](Outcome outcome) {
        return std::any_of(results.begin(), results.end(),
                           [&](const MemberResult &r) { return r.outcome == outcome; });
    };
    if (any(Outcome::Failed))
        return 1;
    if (any(Outcome::Unverified))
        return 5;
    if (any(Outcome::Cancelled))
        return 3;
    if (any(Outcome::Done))
        return 0;
    return 2;
}

bool FleetUpdate::start(const QList<PrinterInfoPtr> &printers) {
    if (running_ || printers.isEmpty())
        return false;
    running_ = true;
    stopping_.store(false);
    printers_ = printers;
    members_.clear();
    results_.clear();
    firmware_.clear();
    next_ = 0;
    ended_ = 0;
    // A new stop object for each set, so that a stop asked of an earlier set does not end the
    // checks of this one.
    verifyStop_ = std::make_shared<VerifyStop>();

    Prompter::Confirmation confirmation;
    confirmation.fromWeb = manager_.firmLocationType() == 1;
    for (int i = 0; i < printers_.size(); ++i) {
        const PrinterInfoPtr &printer = printers_[i];
        Member member;
        member.position = i;
        member.index = printer->printerIdx();
        member.machineName = printer->machineName();
        member.printerUniqId = printer->printerUniqId();
        member.productName = printer->productName();
        member.fromVersion =
            FlowTexts::versionText(printer->printerVerNo(), printer->printerRevNo());
        member.toVersion = FlowTexts::versionText(printer->firmVerNo(), printer->firmRevNo());
        members_ << member;
        MemberResult waiting;
        waiting.member = member;
        // The list is filled in advance so that memberEnded can write by position, in whatever
        // order the printers end.
        results_ << waiting;
        confirmation.rows << Prompter::Row{
            member, confirmation.fromWeb ? manager_.UpdateHistory(member.productName) : QString()};
        // Each model is queued once, in order of first appearance: printers of models A, B, A
        // leave A, B here, and the file fetched for A serves both of its printers.
        if (!modelsToPrepare_.contains(member.productName))
            modelsToPrepare_ << member.productName;
    }
    confirmation.currentVersionLabel = FlowTexts::text(QStringLiteral("WID121"));
    confirmation.newVersionLabel = FlowTexts::text(QStringLiteral("WID307"));
    confirmation.releaseNoteLabel = FlowTexts::text(QStringLiteral("WID306"));
    auto &question = confirmation.question;
    question.style = FlowPrompter::AlertStyle::Informational;
    question.message =
        FlowTexts::filled(QStringLiteral("WID416"), QString::number(printers_.size()));
    question.informativeText = FlowTexts::text(QStringLiteral("WID201"));
    question.defaultButtonTitle = FlowTexts::text(QStringLiteral("WID155"));
    question.otherButtonTitle = FlowTexts::text(QStringLiteral("WID147"));
    // Nothing has been fetched or locked yet, so a refusal only has to undo the running flag and
    // the model queue.
    if (!fleet_.askFleetConfirmation(confirmation)) {
        running_ = false;
        modelsToPrepare_.clear();
        // Emitted from the event loop, so the caller has start()'s return value before the signal
        // arrives. The return is true because the set was accepted and its one finished signal
        // will follow.
        QTimer::singleShot(0, this, [this] { Q_EMIT finished({}, true); });
        return true;
    }
    // Stays off until the last printer's end has been shown, where the matching call turns it on
    // again.
    prompter_.changeEnableInView(false);
    for (const Member &member : members_)
        fleet_.fleetStep(member, Step::Waiting, -1);
    fleet_.fleetOverall(0, int(members_.size()));
    prepareNextModel();
    return true;
}

// The flag keeps workers from beginning another printer, and the stop object ends checks under
// way. A firmware transfer is not interrupted here.
void FleetUpdate::stop() {
    stopping_.store(true);
    if (verifyStop_)
        verifyStop_->stop();
    if (download_ && download_->isRunning()) {
        // A cancelled FlowDownload makes no callback, so the two things its callbacks would do
        // happen here by hand: closing the prompter's download and passing the model on to
        // modelReady. Without the second the chain would halt and finished would never come.
        download_->cancel();
        prompter_.downloadEnded(FlowPrompter::FirmwareDownload,
                                FlowPrompter::DownloadEnd::Cancelled);
        modelReady(preparing_, QString(), QStringLiteral("the firmware download was cancelled"));
    }
}

// One step of a chain on the main thread: takes the next model, finds or fetches its file, and
// ends in modelReady, which schedules the next step. Models are therefore prepared one after the
// other, and the jobs start after the last.
void FleetUpdate::prepareNextModel() {
    if (modelsToPrepare_.isEmpty() || stopping_.load()) {
        modelsToPrepare_.clear();
        // Also reached after a stop. The workers then run through the set without sending
        // anything, which gives each printer a Cancelled result and lets the set end in the usual
        // way.
        startJobs();
        return;
    }
    const QString product = modelsToPrepare_.takeFirst();
    preparing_ = product;
    const QVariantMap target = manager_.targetFirmDict(product);
    Firmware firmware;
    firmware.downgrade = target.value(FM_Downgrade).toBool();
    // Stored before the file is known, since modelReady fills in the same entry later and keeps
    // the downgrade mark.
    firmware_[product] = firmware;
    if (manager_.firmLocationType() != 1) {
        const QString path = target.value(FM_FirmPath).toString();
        modelReady(product, path,
                   path.isEmpty()
                       ? QStringLiteral("there is no firmware file for the model %1").arg(product)
                       : QString());
        return;
    }
    PrinterInfoPtr printer;
    for (const PrinterInfoPtr &candidate : printers_) {
        if (candidate->productName() == product) {
            printer = candidate;
            break;
        }
    }
    // A printer was found, because the model names were collected from this same list in start().
    // The first printer of the model stands for the others in address, file name and size.
    const QString url = printer->url();
    const QString fileName = printer->webFirmName();
    // The file name becomes part of a local path, so only a plain one goes on to DownloadFilePath.
    if (url.isEmpty() || !DownloadFileManager::isPlainFileName(fileName)) {
        modelReady(product, QString(),
                   QStringLiteral("the catalog gives no usable download address or file name "
                                  "for the model %1")
                       .arg(product));
        return;
    }
    const QString destination = DownloadFileManager::DownloadFilePath(fileName);
    // A file kept from an earlier download is used when it is the catalog's file.
    if (QFileInfo::exists(destination) &&
        manager_.checkFirmFile(destination, product, printer->firmFileSize())) {
        modelReady(product, destination, QString());
        return;
    }
    // Free space that cannot be determined counts as too little. The room asked for is the file's
    // size plus one download buffer, so space for exactly the file is not enough.
    const auto free = QuentaManagerClock::freeSpaceOfHome();
    if (!free || *free < uint64_t(printer->firmFileSize()) + UpdateFlow::downloadBufSize) {
        modelReady(product, QString(),
                   QStringLiteral("not enough free disk space in the home folder for the "
                                  "firmware of the model %1")
                       .arg(product));
        return;
    }
    FlowDownload::Callbacks callbacks;
    callbacks.progress = [this, product](int64_t received, int64_t expected) {
        prompter_.downloadProgress(FlowPrompter::FirmwareDownload, received, expected);
        // With 3,000,000 of 12,000,000 bytes received this gives 25. An expected size that is zero
        // or negative gives -1, the mark for no value, and avoids a division by zero.
        const int percent = expected > 0 ? int(received * 100 / expected) : -1;
        // One download serves several rows, so its progress goes to each printer of the model.
        for (const Member &member : members_) {
            if (member.productName == product)
                fleet_.fleetStep(member, Step::Download, percent);
        }
    };
    callbacks.finished = [this, product, destination] {
        prompter_.downloadEnded(FlowPrompter::FirmwareDownload,
                                FlowPrompter::DownloadEnd::Finished);
        modelReady(product, destination, QString());
    };
    callbacks.failed = [this, product](const QString &reason) {
        prompter_.downloadEnded(FlowPrompter::FirmwareDownload, FlowPrompter::DownloadEnd::Failed);
        modelReady(product, QString(), reason);
    };
    callbacks.credentials = [this](const QString &address, const QString &realm, QString &user,
                                   QString &password) {
        return prompter_.askCredentials(address, realm, user, password);
    };
    download_ = std::make_unique<FlowDownload>(std::move(callbacks));
    prompter_.downloadStarted(FlowPrompter::FirmwareDownload, url, destination,
                              printer->firmFileSize());
    download_->start(url, destination, printer->firmFileSize());
}

// Every way of preparing a model ends here: local file, kept file, finished or failed download,
// and stop. An empty failure means that path is to be checked; otherwise the reason is stored, and
// runMember reports it for each printer of the model.
void FleetUpdate::modelReady(const QString &productName, const QString &path,
                             const QString &failure) {
    Firmware &firmware = firmware_[productName];
    firmware.failure = failure;
    if (failure.isEmpty()) {
        int64_t expected = 0;
        for (const PrinterInfoPtr &printer : printers_) {
            if (printer->productName() == productName) {
                expected =
                    manager_.firmLocationType() == 1
                        ? printer->firmFileSize()
                        : manager_.targetFirmDict(productName).value(FM_FirmSize).toLongLong();
                break;
            }
        }
        // Checked even when the file was just downloaded or already accepted as a kept one. path
        // and size are set only on success, so an entry without a failure text has a file that
        // passed.
        const auto size = manager_.checkFirmFile(path, productName, expected);
        if (size) {
            firmware.path = path;
            firmware.size = *size;
        } else {
            firmware.failure =
                QStringLiteral("the firmware file %1 is not the file the catalog names for the "
                               "model %2 (other model or other size)")
                    .arg(path, productName);
            // Only a file from the web source is deleted, since it can be fetched again. A local
            // firmware file stays where it is.
            if (manager_.firmLocationType() == 1) {
                // A bad download goes, so that the next attempt fetches it again.
                QFile::remove(path);
                firmware.failure += QStringLiteral("; it was deleted");
            }
        }
    }
    // The download that called may not be destroyed from inside its own callback.
    QTimer::singleShot(0, this, [this] { prepareNextModel(); });
}

void FleetUpdate::startJobs() {
    // No more workers than printers: 4 jobs for 2 printers make 2 queues, and 4 jobs for 10
    // printers make 4.
    const int count = std::min<int>(jobs_, int(members_.size()));
    for (int i = 0; i < count; ++i) {
        workers_.push_back(std::make_unique<OperationQueue>(QStringLiteral("fleet-%1").arg(i)));
        // Each queue gets a single operation that loops over the set, so a worker that ends early
        // takes the next waiting printer instead of a fixed share.
        workers_.back()->addOperation([this] { runWorker(); });
    }
}

void FleetUpdate::runWorker() {
    while (true) {
        int position = 0;
        {
            // Held only while a position is taken. The update itself runs outside the lock,
            // otherwise the printers would go one at a time.
            std::lock_guard guard(lock_);
            if (next_ >= members_.size())
                return;
            position = next_++;
        }
        const MemberResult result = runMember(printers_[position], members_[position]);
        memberEnded(printers_[position], result);
    }
}

// Takes one printer through all its steps on a worker thread and returns at the first one that
// settles the outcome. It touches the prompters only through onMain.
FleetUpdate::MemberResult FleetUpdate::runMember(const PrinterInfoPtr &printer,
                                                 const Member &member) {
    MemberResult result;
    result.member = member;
    if (stopping_.load()) {
        result.outcome = Outcome::Cancelled;
        // Nothing was sent, so the printer goes back to being shown as updatable. The refusals
        // below do the same.
        result.statusType = statusBits(StatusFlag::UpdatePossible);
        result.message = QStringLiteral("not started: the update was interrupted");
        return result;
    }
    // This must come after the stop test: at() throws for a model without an entry, and a stop
    // during preparation leaves such models. Without a stop, each model was prepared before the
    // workers began.
    const Firmware firmware = firmware_.at(member.productName);
    if (!firmware.failure.isEmpty()) {
        result.outcome = Outcome::Failed;
        result.statusType = statusBits(StatusFlag::UpdatePossible);
        result.message = QStringLiteral("the update did not start: %1").arg(firmware.failure);
        return result;
    }
    // One update per printer at a time, also across processes (another quenta, the window),
    // held until this printer's update and its check have ended.
    PrinterUpdateLock lock;
    if (!lock.tryLock(printer->printerUniqId())) {
        const QString name =
            printer->machineName().isEmpty() ? printer->printerUniqId() : printer->machineName();
        result.outcome = Outcome::Failed;
        result.statusType = statusBits(StatusFlag::UpdatePossible);
        result.message = lock.refusal(name);
        return result;
    }
    // Read again, as a single update does: the printer may have changed since the search.
    if (!manager_.checkUpdateDevice(printer) ||
        printer->statusFlags().testAnyFlags(~StatusFlags(StatusFlag::UpdatePossible))) {
        result.statusType = printer->statusType();
        result.outcome = StatusFlags::fromInt(result.statusType)
                                 .testAnyFlags(StatusFlag::UpdateFailed | StatusFlag::NotReachable)
                             ? Outcome::Failed
                             : Outcome::NothingToDo;
        result.message = outcomeWords(result.statusType, false);
        if (result.message.isEmpty())
            result.message = printer->statusTypeStr();
        return result;
    }
    // Both helpers capture by value, because the posted call may run after this function has
    // returned.
    const auto status = [this, printer](QVariantMap dictionary) {
        onMain([this, printer, dictionary] { fleet_.fleetPrinterStatus(printer, dictionary); },
               false);
    };
    const auto step = [this, member](Step what, int percent) {
        onMain([this, member, what, percent] { fleet_.fleetStep(member, what, percent); }, false);
    };
    status({{StatusTypeDictKey, statusBits(StatusFlag::Transferring)},
            {IconDictKey, uint32_t(kIconTransferring)}});
    step(Step::Transfer, 0);
    FirmwareJob job;
    int lastPercent = 0;
    const int64_t size = firmware.size;
    // The job reports what remains, so the sent part is the difference: size 2,000,000 with
    // 500,000 remaining gives 75. The sum is done in 64 bits since the product with 100 can exceed
    // 32. Repeated percentages are dropped to spare the main thread a call per block.
    job.progress = [&](uint32_t remaining, int32_t) {
        const int percent = size > 0 ? int((size - int64_t(remaining)) * 100 / size) : 0;
        if (percent != lastPercent) {
            lastPercent = percent;
            step(Step::Transfer, percent);
        }
    };
    uint32_t statusId = 0;
    // A counter and not a flag, since several workers may be sending at once and the first to end
    // must not hide the others.
    transferring_.fetch_add(1);
    const bool sent =
        manager_.sendFirmware(printer, firmware.path, firmware.downgrade, &job, statusId);
    transferring_.fetch_sub(1);
    result.statusType = statusId;
    if (!sent) {
        result.outcome = Outcome::Failed;
        result.message = outcomeWords(statusId, false);
        return result;
    }
    if (!verify_) {
        result.outcome = Outcome::Done;
        result.message = outcomeWords(statusId, true);
        return result;
    }
    const QString checking = FlowTexts::text(QStringLiteral("WID410"));
    // The transfer is over but the outcome is still open, so the busy icon stays and the checking
    // text stands in for the status.
    status({{StatusTypeDictKey, statusBits(StatusFlag::UpdateFinished)},
            {IconDictKey, uint32_t(kIconTransferring)},
            {StatusTextDictKey, checking}});
    step(Step::Verify, -1);
    // Waits for the printer on this worker, with the printer's lock still held, so its job slot
    // stays taken until the check ends, times out or is stopped.
    result.verification = manager_.verifyFirmware(printer, verifyTimeout_, *verifyStop_);
    result.statusType = UpdateVerifier::statusTypeFor(*result.verification);
    result.message = result.verification->reason;
    switch (result.verification->outcome) {
    case UpdateVerifier::Outcome::Verified:
        result.outcome = Outcome::Done;
        break;
    case UpdateVerifier::Outcome::OtherVersion:
        result.outcome = Outcome::Failed;
        break;
    // The firmware was sent and no wrong version was seen, so this is kept apart from Failed and
    // has its own exit code.
    case UpdateVerifier::Outcome::NotBack:
        result.outcome = Outcome::Unverified;
        break;
    case UpdateVerifier::Outcome::Stopped:
        result.outcome = Outcome::Cancelled;
        break;
    }
    return result;
}

void FleetUpdate::memberEnded(const PrinterInfoPtr &printer, const MemberResult &result) {
    {
        std::lock_guard guard(lock_);
        // Stored before the end is posted, so when the main thread counts the last end, all
        // results are in the list.
        results_[result.member.position] = result;
    }
    QuentaManagerClock::fleetMemberEnded(result.member.position);
    const QVariantMap dictionary{
        {StatusTypeDictKey, result.statusType},
        {IconDictKey, result.outcome == Outcome::Done ? 0u : printer->iconId()}};
    // The printers done are counted here, on the main thread, as their ends arrive: two workers
    // that end together may post their ends in the opposite order, and the set is over only
    // once every end has been shown.
    onMain(
        [this, printer, dictionary, result] {
            fleet_.fleetPrinterStatus(printer, dictionary);
            fleet_.fleetStep(result.member, Step::Ended, -1);
            fleet_.fleetPrinterEnded(result);
            const int total = int(members_.size());
            fleet_.fleetOverall(++ended_, total);
            // With 3 printers the first two ends return here and the third goes on to close the
            // set.
            if (ended_ != total)
                return;
            // Called from the last worker's own operation: the queues go once it has returned.
            QTimer::singleShot(0, this, [this] {
                // The queues go before running_ falls, so a new start() cannot meet workers of the
                // old set. It is refused until this point, even though every printer has ended.
                workers_.clear();
                running_ = false;
                prompter_.changeEnableInView(true);
                QList<MemberResult> results;
                {
                    std::lock_guard guard(lock_);
                    results = results_;
                }
                Q_EMIT finished(results, false);
            });
        },
        false);
}

} // namespace quenta
