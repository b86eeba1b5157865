// The update manager: search pipeline, update evaluation and execution, transfer progress.
#include "manager/QuentaManager.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <chrono>

#include "firmware/FirmAnalyzer.h"
#include "manager/QuentaManagerTestHooks.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "printers/IOSWrapController.h"

namespace quenta {

namespace {
// Shared by every manager in the process. It turns true once a search has finished its local
// attribute pass, and from then on searchPrinters and analyzePrinterXML keep the reader they have
// instead of starting from a new or freshly arranged one.
std::atomic<bool> g_isFirstLaunch{false};

// Call this without stateLock_ held: QMutex is not recursive, so an observer that runs inside the
// post and asks the manager for its printers or firmware list would block forever.
void post(const QString &name, const QVariantMap &userInfo = {}) {
    NotificationCenter::defaultCenter().post(name, userInfo);
}
} // namespace

// After this the next search prepares the firmware list again, as the first one in the process
// does.
void quentaManagerResetFirstLaunch() {
    g_isFirstLaunch.store(false);
}

bool QuentaManager::isFirstLaunch() {
    return g_isFirstLaunch.load();
}

// The constructor is private, so std::make_unique cannot reach it and the object is made with new.
// A manager exists only with a working controller, which is why the other methods use iosCon_
// without a null check.
std::unique_ptr<QuentaManager> QuentaManager::create(QObject *parent, int32_t *outStartResult) {
    auto controller = IOSWrapController::create(outStartResult);
    if (!controller)
        return nullptr;
    return std::unique_ptr<QuentaManager>(new QuentaManager(std::move(controller), parent));
}

QuentaManager::QuentaManager(std::unique_ptr<IOSWrapController> controller, QObject *parent)
    : QObject(parent), iosCon_(std::move(controller)) {
    isSearchingCancel_.store(false);
    // Each SearchDidInfoNotification counts as one finished record. Registering with this as the
    // owner lets the destructor remove the observer again.
    observerToken_ = NotificationCenter::defaultCenter().addObserver(
        SearchDidInfoNotification, [this](const Notification &) { calcSearchingProgress(); }, this);
}

// Observers go first, so that no later notification calls into a manager whose members are being
// released.
QuentaManager::~QuentaManager() {
    NotificationCenter::defaultCenter().removeObserversOf(this);
    // The records give their addresses back before the controller ends the binding; a record
    // kept elsewhere after that no longer reaches the library.
    printerInfoArray_.clear();
    frmMgr_.reset();
    iosCon_.reset();
}

// The path is copied out under the lock. Callers may hold stateLock_ while asking for it (the
// search does), so stateLock_ must never be taken while pathLock_ is held.
QString QuentaManager::firmPath() const {
    QMutexLocker lock(&pathLock_);
    return firmPath_;
}

void QuentaManager::setFirmPath(const QString &path) {
    QMutexLocker lock(&pathLock_);
    firmPath_ = path;
}

QString QuentaManager::xmlPath() const {
    QMutexLocker lock(&pathLock_);
    return xmlPath_;
}

void QuentaManager::setXmlPath(const QString &path) {
    QMutexLocker lock(&pathLock_);
    xmlPath_ = path;
}

QString QuentaManager::historyPath() const {
    QMutexLocker lock(&pathLock_);
    return historyPath_;
}

void QuentaManager::setHistoryPath(const QString &path) {
    QMutexLocker lock(&pathLock_);
    historyPath_ = path;
}

void QuentaManager::postXMLError(int code) {
    post(ShowXMLErrorNotification, {{XMLErrorKey, code}});
}

// Loads the firmware list from the printer XML. Before the first complete search each call starts
// with an empty reader; later calls change the list of the existing one. Code 0 means success, and
// any other code is posted after the lock is released.
bool QuentaManager::analyzePrinterXML() {
    int code = 1;
    {
        QMutexLocker lock(&stateLock_);
        if (!g_isFirstLaunch.load() || !frmMgr_)
            frmMgr_ = std::make_unique<FirmAnalyzer>();
        code = frmMgr_->changeFirmDictFromPrinterXML(xmlPath());
    }
    if (code == 0)
        return true;
    postXMLError(code);
    return false;
}

// Cancelling is cooperative: the flag is read between the steps of runAddressSearchesAndPasses,
// and the controller gets the opposite value as its searching state. searchPrinters clears the
// flag when it ends.
void QuentaManager::setCancelSearching(bool value) {
    isSearchingCancel_.store(value);
    iosCon_->setIsSearching(!value);
    if (value) {
        // Wakes the pause between the network searches; the second search still runs.
        std::lock_guard guard(pauseLock_);
        // The flag is stored before pauseLock_ is taken. A waiter that had just read the old value
        // holds that lock until it really sleeps, so this notify cannot fall into the gap and get
        // lost.
        pauseWake_.notify_all();
    }
}

// The predicate makes the wait return at once when the cancel came before the pause, and keeps a
// spurious wake-up from cutting the pause short.
void QuentaManager::pauseBetweenSearches() {
    std::unique_lock guard(pauseLock_);
    pauseWake_.wait_for(guard, QuentaManagerClock::searchPause(),
                        [this] { return isSearchingCancel_.load(); });
}

// The attribute passes fill the first half of the scale. With 6 network and 2 local records, the
// fourth finished record gives 4 / 8 * 100 * 0.5 = 25, and the eighth gives 50.
void QuentaManager::calcSearchingProgress() {
    // fetch_add returns the value before the addition, so the 1 added here makes the first record
    // count as 1, and calls that overlap still get different numbers.
    const uint32_t index = searchProgressIdx_.fetch_add(1) + 1;
    const uint32_t total = networkAddressCnt_.load() + localAddressCnt_.load();
    // A count of zero cannot come from a pass over address records; it must not post a NaN.
    const double value = total == 0 ? 0.0 : double(index) / double(total) * 100.0 * 0.5;
    post(SearchPrintersNotification, {{SearchProgressIndexKey, value}});
}

void QuentaManager::disposeIOSPrinterAddress(ACS_IOSPrinterAddress *address) {
    iosCon_->disposeIOSPrinterAddress(address);
}

QList<QVariantMap> QuentaManager::AllFirmDataArray() const {
    QMutexLocker lock(&stateLock_);
    return frmMgr_ ? frmMgr_->AllFirmDataArray() : QList<QVariantMap>();
}

QList<PrinterInfoPtr> QuentaManager::surveyPrinters() {
    return iosCon_->surveyPrinters("Rendezvous", 2) + iosCon_->surveyPrinters("USB", 1);
}

// Runs a whole search on the calling thread, including the pause between the listings, so it
// belongs on a worker. When the firmware list cannot be prepared, the search stops with an error
// notification and SearchEndNotification is not posted.
void QuentaManager::searchPrinters() {
    searchProgressIdx_.store(0);
    networkAddressCnt_.store(0);
    localAddressCnt_.store(0);
    post(StartSearchingNotification);
    const bool fromWeb = firmLocationType_.load() == 1;

    // Type 1 arranges the list that analyzePrinterXML loaded, type 0 analyses the single file at
    // firmPath(), and any other type uses the reader as it stands. After a complete search all
    // types do the latter.
    if (!g_isFirstLaunch.load()) {
        const uint32_t type = firmLocationType_.load();
        if (type == 1) {
            // Starts as an error, so that a missing reader is reported like a list that could not
            // be arranged.
            int code = 1;
            {
                QMutexLocker lock(&stateLock_);
                if (frmMgr_)
                    code = frmMgr_->arrangeAllFirmArrayWithHistory(historyPath());
            }
            if (code != 0) {
                postXMLError(code);
                return;
            }
        } else if (type == 0) {
            bool found = false;
            {
                QMutexLocker lock(&stateLock_);
                // A new reader, so that no entry of an earlier list remains beside those of the
                // chosen file.
                frmMgr_ = std::make_unique<FirmAnalyzer>();
                found = frmMgr_->findFirmInfo(firmPath());
            }
            if (!found) {
                post(ShowFirmErrorNotification);
                return;
            }
        }
    }

    // The whole search works on this copy, whatever happens to the reader meanwhile. With an empty
    // list there is nothing to match printers against: the search goes straight to its end and the
    // printers of the last search stay listed.
    const QList<QVariantMap> firmList = AllFirmDataArray();
    if (!firmList.isEmpty()) {
        isSearching_.store(true);
        iosCon_->setIsSearching(true);
        {
            QMutexLocker lock(&stateLock_);
            printerInfoArray_.clear();
        }
        runAddressSearchesAndPasses(firmList, fromWeb);
    }

    iosCon_->resetDatas();
    // Posted before the flags below are cleared, so an observer that runs inside the post still
    // sees isSearching() as true.
    post(SearchEndNotification);
    isSearchingCancel_.store(false);
    isSearching_.store(false);
}

// Lists network addresses, then local ones, and then reads the attributes of each group. A cancel
// takes effect between these steps, so a cancelled search may leave the network printers in the
// list without the local ones.
void QuentaManager::runAddressSearchesAndPasses(const QList<QVariantMap> &firmList, bool fromWeb) {
    // One key list for every network listing of this search: an address that kept the first
    // listing waiting for the whole timeout is not waited for again until the next search. The
    // records come from the latest listing that succeeded.
    IOSWrapController::AddressSearch networkSearch(firmList);
    for (int attempt = 0; attempt < TRYCOUNT; ++attempt) {
        iosCon_->listNetworkPrinters(networkSearch);
        if (isSearchingCancel_.load())
            return;
        if (attempt == 0) {
            post(SearchPrintersNotification);
            pauseBetweenSearches();
        }
    }
    const QList<PrinterInfoPtr> network = IOSWrapController::networkAddressRecords(networkSearch);
    // Both counts are set before the first attribute pass, because calcSearchingProgress divides
    // by their sum; a count that arrived later would make the progress jump back.
    networkAddressCnt_.store(uint32_t(network.size()));

    QList<PrinterInfoPtr> local;
    iosCon_->searchLocalPrinterAddresses(firmList, local);
    localAddressCnt_.store(uint32_t(local.size()));
    post(SearchPrintersNotification);

    if (isSearchingCancel_.load())
        return;
    iosCon_->obtainNetworkPrinterInfo(network, firmList, fromWeb);
    {
        // The result is fetched before the lock is taken, so that readers on other threads wait
        // only for the append.
        const auto result = iosCon_->NetworkPrinterInfoArray();
        QMutexLocker lock(&stateLock_);
        printerInfoArray_.append(result);
    }
    if (isSearchingCancel_.load())
        return;
    iosCon_->obtainLocalPrinterInfo(local, firmList, fromWeb);
    {
        const auto result = iosCon_->LocalPrinterInfoArray();
        QMutexLocker lock(&stateLock_);
        printerInfoArray_.append(result);
    }
    // Reached only when the local pass has run. A search cancelled at an earlier check leaves the
    // flag alone, and the next search then prepares its firmware list again if none had completed
    // before.
    g_isFirstLaunch.store(true);
}

// The record is both the source of the address and the place the answer goes to, so it is
// refreshed in place.
bool QuentaManager::onePrinterAttribute(const PrinterInfoPtr &record) {
    const QList<QVariantMap> firmList = AllFirmDataArray();
    if (firmList.isEmpty() || !record)
        return false;
    return iosCon_->onePrinterAttribute(record->printerAddress(), firmList, record);
}

// A printer that is finished or up to date is refused without being contacted. For the others the
// record is read afresh, so after a true answer its status is current.
bool QuentaManager::checkUpdateDevice(const PrinterInfoPtr &record) {
    if (!record)
        return false;
    const StatusFlags status = record->statusFlags();
    if (status == StatusFlag::UpdateFinished || status == StatusFlag::FinishedState ||
        status == StatusFlag::UpToDate)
        return false;
    return iosCon_->onePrinterAttribute(record->printerAddress(), AllFirmDataArray(), record);
}

// Swaps the pointer in the first entry with the same index. A record without a counterpart is not
// added, and lists handed out earlier keep the old record.
void QuentaManager::changePrinterInfoArray(const PrinterInfoPtr &record) {
    if (!record)
        return;
    QMutexLocker lock(&stateLock_);
    for (auto &entry : printerInfoArray_) {
        if (entry && entry->printerIdx() == record->printerIdx()) {
            entry = record;
            return;
        }
    }
}

void QuentaManager::changeNewFirmDictArray(const QVariantMap &firmDict) {
    QMutexLocker lock(&stateLock_);
    if (!frmMgr_)
        frmMgr_ = std::make_unique<FirmAnalyzer>();
    frmMgr_->changeNewFirmDictArray(firmDict);
}

// The list is a copy but its records are shared: a change made to a record through it is seen by
// the manager too.
QList<PrinterInfoPtr> QuentaManager::PrinterInfoArray() const {
    QMutexLocker lock(&stateLock_);
    return printerInfoArray_;
}

// Records are chosen by the status text they show, not by their status bits. This works only while
// that text comes from the same localized strings that the keys are looked up in here.
QList<PrinterInfoPtr> QuentaManager::recordsWithStatusText(const QStringList &keys) const {
    QStringList texts;
    for (const auto &key : keys)
        texts << LocalizedStrings::localizedString(key);
    QList<PrinterInfoPtr> result;
    QMutexLocker lock(&stateLock_);
    for (const auto &record : printerInfoArray_) {
        if (record && texts.contains(record->statusTypeStr()))
            result.append(record);
    }
    return result;
}

QList<PrinterInfoPtr> QuentaManager::NeedUpdatePrinterInfoArray() const {
    return recordsWithStatusText({QStringLiteral("WID126")});
}

QList<PrinterInfoPtr> QuentaManager::UpdatedPrinterInfoArray() const {
    return recordsWithStatusText({QStringLiteral("WID133"), QStringLiteral("WID134")});
}

// Gives one entry per firmware file. Entries for files A, B, A become A, B, each the first found
// for its path. The downgrade mark goes on copies, so the reader's own entries do not carry it.
QList<QVariantMap> QuentaManager::AllArrangedFirmDictArray() {
    QList<QVariantMap> work;
    {
        QMutexLocker lock(&stateLock_);
        if (!frmMgr_)
            frmMgr_ = std::make_unique<FirmAnalyzer>();
        frmMgr_->findFirmDir();
        work = frmMgr_->DownloadFirmDataArray();
    }
    QList<QVariantMap> result;
    while (!work.isEmpty()) {
        QVariantMap taken = work.takeFirst();
        const QString path = taken.value(FM_FirmPath).toString();
        work.removeIf(
            [&](const QVariantMap &entry) { return entry.value(FM_FirmPath).toString() == path; });
        taken.insert(FM_Downgrade, true);
        result.append(taken);
    }
    return result;
}

void QuentaManager::deleteJDL() {
    const QString path = firmPath();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        QFile::remove(path);
}

// The file is deleted so that the next attempt cannot pick it up again, and the status stays one
// from which an update can be retried. isFirmUpdating_ falls before the post, so observers see no
// update running.
void QuentaManager::failDownloadedFirm(uint32_t &outStatusId) {
    deleteJDL();
    outStatusId = statusBits(StatusFlag::UpdatePossible);
    isFirmUpdating_.store(false);
    post(DownloadFailErrorNotification);
}

// One file can describe several models; the product name must match exactly, including case. An
// unreadable file and a file without the model give the same empty answer.
std::optional<QVariantMap> QuentaManager::entryOfFile(const OpenedFile &file,
                                                      const QString &productName) {
    QList<QVariantMap> models;
    if (!FirmAnalyzer::gatherFirmData(file, models))
        return std::nullopt;
    const auto model = std::find_if(models.begin(), models.end(), [&](const QVariantMap &entry) {
        return entry.value(FM_ProductName).toString() == productName;
    });
    if (model == models.end())
        return std::nullopt;
    return *model;
}

bool QuentaManager::testDownloadedFirm(const PrinterInfoPtr &record, const QVariantMap &target,
                                       OpenedFile &outFile, uint32_t &outStatusId) {
    // The file is opened once: what is checked here is what the transfer then reads.
    std::optional<QVariantMap> model;
    if (outFile.open(firmPath(), MaxFirmwareFileSize))
        model = entryOfFile(outFile, record->productName());
    // Without a list entry target is empty and the expected size reads as 0, so the size
    // comparison refuses any file whose entry has a real size.
    if (!model || !isFirmOfTarget(*model, target, target.value(FM_FirmSize).toLongLong())) {
        // Lets go of the open file before failDownloadedFirm deletes it from the disk.
        outFile = OpenedFile();
        failDownloadedFirm(outStatusId);
        return false;
    }
    firmSize_.store(model->value(FM_FirmSize).toLongLong());
    return true;
}

// Checks the printer, asks the observers, waits for a download if there is one, checks the file
// and sends it. It blocks throughout, so it belongs on a worker. Every way out clears
// isFirmUpdating_ or finds it already cleared.
bool QuentaManager::translateWithFirm(const PrinterInfoPtr &record, uint32_t &outStatusId) {
    isFirmUpdating_.store(true);
    isExistDownloadErr_.store(false);
    isDownloadFirm_.store(false);
    firmSize_.store(0);

    // Posts nothing: the caller learns of a refusal only from the return value and outStatusId.
    const auto refuse = [&](uint32_t id) {
        outStatusId = id;
        isFirmUpdating_.store(false);
        return false;
    };
    // A null record ends here as well, so the code below may use record without checking it.
    if (!checkUpdateDevice(record))
        return refuse(record ? record->statusType() : statusBits(StatusFlag::UpdatePossible));
    const uint32_t locationType = firmLocationType_.load();
    // For type 1 the file may still have to be downloaded, so its presence is not required yet.
    bool fileAtHand = true;
    if (locationType != 1) {
        QMutexLocker lock(&stateLock_);
        fileAtHand = frmMgr_ && frmMgr_->isExistFirmDataFile(record->productName());
    }
    if (!fileAtHand)
        return refuse(statusBits(StatusFlag::NotReachable));
    // checkUpdateDevice has just read the printer again. Status values 0 and 1 go on; a higher one
    // is handed back unchanged.
    if (record->statusType() >= 2)
        return refuse(record->statusType());

    post(CheckUpdatingNotification);
    // An observer of the notification declines the update by clearing this flag before the post
    // returns. One that starts a download must likewise set isDownloadFirm_ by then, or the wait
    // below ends at once.
    if (!isFirmUpdating_.load()) {
        outStatusId = statusBits(StatusFlag::UpdatePossible);
        return false;
    }

    // Read after the post, so an entry that an observer changed through changeNewFirmDictArray is
    // the one used.
    QVariantMap target;
    {
        QMutexLocker lock(&stateLock_);
        if (frmMgr_)
            target = frmMgr_->TargetFirmDict(record->productName()).value_or(FirmDict());
    }

    OpenedFile firmware;
    if (locationType != 1) {
        // The chosen or downgrade file was analysed by the search; it is sent only while it is
        // still that file (same model, version and size).
        const std::optional<QVariantMap> model =
            firmware.open(target.value(FM_FirmPath).toString(), MaxFirmwareFileSize)
                ? entryOfFile(firmware, record->productName())
                : std::nullopt;
        // Stricter than isFirmOfTarget: a key missing from target counts as 0 and must be 0 in the
        // file too, and a file that gave no entry never matches.
        const auto same = [&](const QString &key) {
            return model && model->value(key).toLongLong() == target.value(key).toLongLong();
        };
        if (!same(FM_FirmSize) || !same(FM_FirmVersion) || !same(FM_FirmRevision))
            return refuse(statusBits(StatusFlag::NotReachable));
        firmSize_.store(target.value(FM_FirmSize).toLongLong());
    } else {
        while (isDownloadFirm_.load())
            QThread::msleep(uint64_t(QuentaManagerClock::downloadPollInterval().count()));
        if (isExistDownloadErr_.load())
            return refuse(statusBits(StatusFlag::UpdatePossible));
        // A file kept from an earlier download is checked like a fresh one before it is sent:
        // it may be of another model or of an older catalog that used the same file name.
        if (!testDownloadedFirm(record, target, firmware, outStatusId))
            return false;
    }

    post(StartUpdatingNotification);
    const bool sent =
        sendFirmware(record, firmware, target.value(FM_Downgrade).toBool(), nullptr, outStatusId);
    isFirmUpdating_.store(false);
    return sent;
}

bool QuentaManager::sendFirmware(const PrinterInfoPtr &record, const QString &path, bool downgrade,
                                 FirmwareJob *job, uint32_t &outStatusId) {
    OpenedFile firmware;
    // A file that cannot be opened fails like one that cannot be read while sending.
    firmware.open(path, MaxFirmwareFileSize);
    return sendFirmware(record, firmware, downgrade, job, outStatusId);
}

// With a job the static controller functions are used and all state lives in that job, so several
// printers can each have their own; without one the controller's own job is used.
bool QuentaManager::sendFirmware(const PrinterInfoPtr &record, const OpenedFile &firmware,
                                 bool downgrade, FirmwareJob *job, uint32_t &outStatusId) {
    const auto open = [&] {
        return job ? IOSWrapController::startUpdate(record, downgrade, *job)
                   : iosCon_->startUpdate(record, downgrade);
    };
    const int32_t opened = open();
    int32_t sent = 0;
    if (opened == 0) {
        outStatusId = statusBits(StatusFlag::Transferring);
        sent = job ? IOSWrapController::transferUpdate(firmware, *job)
                   : iosCon_->transferUpdate(firmware);
    }
    // Aborts only a job that was opened and then failed to send. If opening failed, sent is still
    // 0 and the job is closed without an abort. The close runs in every case, and its failure
    // alone also makes the update a failed one.
    const bool abort = opened == 0 && sent != 0;
    const int32_t closed =
        job ? IOSWrapController::endUpdate(abort, *job) : iosCon_->endUpdate(abort);
    if (opened == 0 && sent == 0 && closed == 0) {
        outStatusId = statusBits(StatusFlag::UpdateFinished);
        return true;
    }
    outStatusId = statusBits(StatusFlag::UpdateFailed);
    return false;
}

QVariantMap QuentaManager::targetFirmDict(const QString &productName) const {
    QMutexLocker lock(&stateLock_);
    return frmMgr_ ? frmMgr_->TargetFirmDict(productName).value_or(FirmDict()) : QVariantMap();
}

// A version key that target lacks is not compared. With version 2 and revision 5 in the list, a
// file of the same size with revision 4 is refused.
bool QuentaManager::isFirmOfTarget(const QVariantMap &model, const QVariantMap &target,
                                   int64_t expectedSize) {
    // A kept file with the right name and size may still hold another version (an older
    // catalog used the same name): the header's version must be the firmware list's too.
    const auto same = [&](const QString &key) {
        return !target.contains(key) || model.value(key).toInt() == target.value(key).toInt();
    };
    return model.value(FM_FirmSize).toLongLong() == expectedSize && same(FM_FirmVersion) &&
           same(FM_FirmRevision);
}

// Only looks: unlike testDownloadedFirm it deletes nothing, posts nothing and leaves firmSize_
// alone. For a model without a list entry, the product name and the size alone decide.
std::optional<int64_t> QuentaManager::checkFirmFile(const QString &path, const QString &productName,
                                                    int64_t expectedSize) const {
    OpenedFile file;
    if (!file.open(path, MaxFirmwareFileSize))
        return std::nullopt;
    const std::optional<QVariantMap> model = entryOfFile(file, productName);
    if (!model || !isFirmOfTarget(*model, targetFirmDict(productName), expectedSize))
        return std::nullopt;
    return model->value(FM_FirmSize).toLongLong();
}

// Blocks until the verifier gives its result; record must not be null. The lambdas hold references
// to locals of this call, which works because the verifier runs and ends inside it.
UpdateVerifier::Result QuentaManager::verifyFirmware(const PrinterInfoPtr &record,
                                                     std::chrono::milliseconds timeout,
                                                     VerifyStop &stop,
                                                     std::chrono::milliseconds interval) {
    const QList<QVariantMap> firmList = AllFirmDataArray();
    // The reads go into a copy, so that the record keeps the status the update gave it.
    auto probe = std::make_shared<PrinterInfo>(*record);
    UpdateVerifier::Printer printer;
    // An empty answer means the printer could not be read; otherwise the pair is the version and
    // revision it reports now.
    printer.read = [&]() -> std::optional<std::pair<int, int>> {
        if (!iosCon_->onePrinterAttribute(probe->printerAddress(), firmList, probe))
            return std::nullopt;
        return std::pair{int(probe->printerVerNo()), int(probe->printerRevNo())};
    };
    // Only the probe gets the new address here, and the next read then goes there.
    printer.findAgain = [&] {
        const PrinterInfoPtr found =
            iosCon_->findPrinterByUniqId(record->printerUniqId(), record->portType(), firmList);
        if (!found)
            return false;
        probe->setPrinterAddress(found->printerAddress());
        return true;
    };
    UpdateVerifier verifier(std::move(printer), record->firmVerNo(), record->firmRevNo(), timeout,
                            interval);
    UpdateVerifier::Result result = verifier.run(stop);
    // The address is taken over even when the check failed, so that the record still reaches a
    // printer that moved. The version fields change only after a verified result.
    record->setPrinterAddress(probe->printerAddress());
    if (result.verified()) {
        record->setPrinterVerNo(probe->printerVerNo());
        record->setPrinterRevNo(probe->printerRevNo());
        record->setPrinterVerRev(probe->printerVerRev());
    }
    return result;
}

// With 2,000,000 bytes in all and 500,000 left this gives 75. The division rounds down, so 100
// appears only when nothing is left; more bytes left than the size would give a negative number.
// The size comes from translateWithFirm, as sendFirmware does not set it.
int32_t QuentaManager::JobProgressIndex(uint32_t bytesNotYetSent) const {
    const int64_t size = firmSize_.load();
    if (size <= 0)
        return 0;
    return int32_t(((size - int64_t(bytesNotYetSent)) * 100) / size);
}

// Clearing the flag stops translateWithFirm only at its check after CheckUpdatingNotification; a
// transfer that has begun does not look at it.
void QuentaManager::setFirmUpdating(bool value) {
    isFirmUpdating_.store(value);
}

// The lock is held for the whole lookup, because a search may replace the reader on its worker
// meanwhile.
QString QuentaManager::UpdateHistory(const QString &modelName) const {
    QMutexLocker lock(&stateLock_);
    return frmMgr_ ? frmMgr_->updateHistoryFromXML(modelName) : QString();
}

QString QuentaManager::ReleaseNoteURL() const {
    QMutexLocker lock(&stateLock_);
    return frmMgr_ ? frmMgr_->ReleaseNoteURL() : QString();
}

} // namespace quenta
