// The updater's model object: owns the printer access controller, the firmware list reader and the
// printers of the last search; runs a search and an update and reports their progress by
// notifications.
#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "manager/QuentaManagerNames.h"
#include "manager/UpdateVerifier.h"
#include "platform/OpenedFile.h"
#include "printers/PrinterInfo.h"

namespace quenta {

class IOSWrapController;
class FirmAnalyzer;
struct FirmwareJob;

class QuentaManager : public QObject {
    Q_OBJECT
public:
    // Network address searches per search and the pause in seconds between them.
    static constexpr int TRYCOUNT = 2;
    static constexpr int SLEEPSEC = 10;

    // Creation fails (nullptr) when the printer access controller cannot start the I/O binding;
    // outStartResult then receives the binding's result.
    static std::unique_ptr<QuentaManager> create(QObject *parent = nullptr,
                                                 int32_t *outStartResult = nullptr);
    ~QuentaManager() override;

    // Search pipeline.
    void searchPrinters();
    bool analyzePrinterXML();
    void setCancelSearching(bool value);
    void calcSearchingProgress();
    void disposeIOSPrinterAddress(ACS_IOSPrinterAddress *address);

    // Update evaluation.
    bool checkUpdateDevice(const PrinterInfoPtr &record);
    bool onePrinterAttribute(const PrinterInfoPtr &record);
    void changePrinterInfoArray(const PrinterInfoPtr &record);
    void changeNewFirmDictArray(const QVariantMap &firmDict);
    QList<PrinterInfoPtr> PrinterInfoArray() const;
    QList<PrinterInfoPtr> NeedUpdatePrinterInfoArray() const;
    QList<PrinterInfoPtr> UpdatedPrinterInfoArray() const;
    QList<QVariantMap> AllArrangedFirmDictArray();
    bool translateWithFirm(const PrinterInfoPtr &record, uint32_t &outStatusId);
    // The job of an update: opens it, sends the file at path and closes it (aborting when the
    // sending failed). outStatusId is Transferring while sending, then UpdateFinished when all
    // three succeeded, else UpdateFailed (the answer is then NO). job null: the manager's own job,
    // whose progress is posted as JobSendNotification; otherwise the caller's, one per printer.
    bool sendFirmware(const PrinterInfoPtr &record, const QString &path, bool downgrade,
                      FirmwareJob *job, uint32_t &outStatusId);
    // The same with the file already open (the one that was checked).
    bool sendFirmware(const PrinterInfoPtr &record, const OpenedFile &firmware, bool downgrade,
                      FirmwareJob *job, uint32_t &outStatusId);
    // The firmware entry for a model (empty when there is none).
    QVariantMap targetFirmDict(const QString &productName) const;
    // The size of the firmware file at path when it is a firmware file for productName of
    // expectedSize bytes and of the version the firmware list gives for the model; nothing
    // otherwise.
    std::optional<int64_t> checkFirmFile(const QString &path, const QString &productName,
                                         int64_t expectedSize) const;

    // After a transfer: waits until the printer of record reports the version it was sent,
    // reading it every interval and searching for it again by its unique id when it does not
    // answer. A verified record takes the version it reports (and a new address when it moved).
    UpdateVerifier::Result
    verifyFirmware(const PrinterInfoPtr &record, std::chrono::milliseconds timeout,
                   VerifyStop &stop,
                   std::chrono::milliseconds interval = UpdateVerifier::kPollInterval);

    // Update execution and progress.
    int32_t JobProgressIndex(uint32_t bytesNotYetSent) const;
    void setFirmUpdating(bool value);
    QString UpdateHistory(const QString &modelName) const;
    QString ReleaseNoteURL() const;

    // The firmware list as the reader holds it now (empty without a reader).
    QList<QVariantMap> AllFirmDataArray() const;
    // Every printer that answers on the network and on USB, whatever its model, read but kept
    // in no list; for telling a person what a search that found nothing saw. Blocks (run it on
    // a worker, not while a search or an update runs).
    QList<PrinterInfoPtr> surveyPrinters();

    bool isFirmUpdating() const { return isFirmUpdating_.load(); }
    void setIsFirmUpdating(bool value) { isFirmUpdating_.store(value); }
    bool isSearching() const { return isSearching_.load(); }
    void setIsSearching(bool value) { isSearching_.store(value); }
    bool isDownloadFirm() const { return isDownloadFirm_.load(); }
    void setIsDownloadFirm(bool value) { isDownloadFirm_.store(value); }
    bool isExistDownloadErr() const { return isExistDownloadErr_.load(); }
    void setIsExistDownloadErr(bool value) { isExistDownloadErr_.store(value); }
    bool isSkipDownload() const { return isSkipDownload_.load(); }
    void setIsSkipDownload(bool value) { isSkipDownload_.store(value); }
    QString firmPath() const;
    void setFirmPath(const QString &path);
    QString xmlPath() const;
    void setXmlPath(const QString &path);
    QString historyPath() const;
    void setHistoryPath(const QString &path);
    uint32_t firmLocationType() const { return firmLocationType_.load(); }
    void setFirmLocationType(uint32_t type) { firmLocationType_.store(type); }

    // Whether a search has got as far as its local attribute pass in this process.
    static bool isFirstLaunch();

private:
    explicit QuentaManager(std::unique_ptr<IOSWrapController> controller, QObject *parent);

    void pauseBetweenSearches();
    void runAddressSearchesAndPasses(const QList<QVariantMap> &firmList, bool fromWeb);
    QList<PrinterInfoPtr> recordsWithStatusText(const QStringList &keys) const;
    // The entry the open firmware file gives for the model, or nothing.
    static std::optional<QVariantMap> entryOfFile(const OpenedFile &file,
                                                  const QString &productName);
    // Whether a file's entry for a model is the firmware of the model's entry in the list.
    static bool isFirmOfTarget(const QVariantMap &model, const QVariantMap &target,
                               int64_t expectedSize);
    bool testDownloadedFirm(const PrinterInfoPtr &record, const QVariantMap &target,
                            OpenedFile &outFile, uint32_t &outStatusId);
    void failDownloadedFirm(uint32_t &outStatusId);
    void deleteJDL();
    void postXMLError(int code);

    // Guards frmMgr_ and printerInfoArray_, which the search worker replaces while the main
    // thread may read them; never held while a notification is posted.
    mutable QMutex stateLock_;
    std::mutex pauseLock_;
    std::condition_variable pauseWake_;
    std::unique_ptr<IOSWrapController> iosCon_;
    std::unique_ptr<FirmAnalyzer> frmMgr_;
    QList<PrinterInfoPtr> printerInfoArray_;
    std::atomic<int64_t> firmSize_{0};
    std::atomic<bool> isSearchingCancel_{false};
    std::atomic<bool> isFirmUpdating_{false};
    std::atomic<bool> isSearching_{false};
    std::atomic<bool> isDownloadFirm_{false};
    std::atomic<bool> isExistDownloadErr_{false};
    std::atomic<bool> isSkipDownload_{false};
    // The three paths are written on the main thread and read by the worker; one lock guards them.
    mutable QMutex pathLock_;
    QString firmPath_;
    QString xmlPath_;
    QString historyPath_;
    std::atomic<uint32_t> firmLocationType_{0};
    std::atomic<uint32_t> networkAddressCnt_{0};
    std::atomic<uint32_t> localAddressCnt_{0};
    std::atomic<uint32_t> searchProgressIdx_{0};
    quint64 observerToken_ = 0;
};

} // namespace quenta
