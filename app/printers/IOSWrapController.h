// The printer access controller: address searches, attribute reading and status, firmware jobs.
#pragma once

#include "binding/ACSIOSHandles.h"
#include "binding/ACSIOSProcTypes.h"
#include "platform/OpenedFile.h"
#include "printers/IOSWrapControllerNames.h"
#include "printers/PrinterInfo.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace quenta {

// One firmware job: its handle in the library, whether it is open, and where its progress goes.
// The controller holds one for the manager's update; a fleet update makes one per printer, each
// on its own accessor, used by one thread at a time.
struct FirmwareJob {
    ACS_IOSConnection *context = nullptr;
    std::atomic<bool> started{false};
    // Called for every chunk handed over (bytes not yet sent, state) and once at the end (0,
    // 64); without it the job posts JobSendNotification.
    std::function<void(uint32_t remaining, int32_t state)> progress;
};

// The one object through which the update manager reaches printers. Creating it starts the I/O
// service binding and destroying it ends the binding, so at most one exists at a time. Firmware
// entries are string-keyed maps ("kProductName", "kFirmVersion", ...).
class IOSWrapController {
public:
    // Starts the binding; null when its result is negative (outStartResult receives it).
    static std::unique_ptr<IOSWrapController> create(int32_t *outStartResult = nullptr);
    ~IOSWrapController();
    IOSWrapController(const IOSWrapController &) = delete;
    IOSWrapController &operator=(const IOSWrapController &) = delete;

    // Address searches over "Rendezvous" (port type 2) and "USB" (port type 1) with the
    // entries' product names as keys. NO on a failure of the I/O service (out left untouched).
    bool searchNetworkPrinterAddresses(const QList<QVariantMap> &firmList,
                                       QList<PrinterInfoPtr> &outNetworkAddresses);
    bool searchLocalPrinterAddresses(const QList<QVariantMap> &firmList,
                                     QList<PrinterInfoPtr> &outLocalAddresses);
    class AddressSearch;
    // One network listing of a search, kept in search as its latest when it succeeds (NO on a
    // failure of the I/O service: the earlier one stays); and the address records of the latest
    // listing kept, read when asked for (empty without one). Only the latest listing's records
    // are used, so the entries of an earlier one are never read.
    bool listNetworkPrinters(AddressSearch &search);
    static QList<PrinterInfoPtr> networkAddressRecords(AddressSearch &search);

    // Attribute passes: read every address record's printer, match it with its firmware
    // entries and keep the result (NetworkPrinterInfoArray / LocalPrinterInfoArray).
    void obtainNetworkPrinterInfo(const QList<PrinterInfoPtr> &addresses,
                                  const QList<QVariantMap> &firmList, bool isFromWeb);
    void obtainLocalPrinterInfo(const QList<PrinterInfoPtr> &addresses,
                                const QList<QVariantMap> &firmList, bool isFromWeb);
    // Reads one printer again into record and matches it with the first entry of its model.
    bool onePrinterAttribute(const IOSPrinterAddressRef &address,
                             const QList<QVariantMap> &firmList, const PrinterInfoPtr &record);

    // Searches the connection of portType (1 USB, else network) again for the printer whose
    // unique id is uniqId, read as the search reads it; null when it is not found. The addresses
    // of the other printers found are disposed of.
    PrinterInfoPtr findPrinterByUniqId(const QString &uniqId, int32_t portType,
                                       const QList<QVariantMap> &firmList);

    // Every printer of the connection that answers, whatever its model, read but matched with no
    // firmware entry and kept in no list (their addresses are released): what a search that
    // found nothing did see.
    QList<PrinterInfoPtr> surveyPrinters(const char *connection, int32_t portType);

    // The address searches of one search: the key list of the firmware entries' product names,
    // made once and used by every listing, so that the listings after the first pass over the
    // addresses that kept an earlier one waiting for the whole timeout (the I/O service keeps
    // them with the key list). A new AddressSearch asks every address again.
    class AddressSearch {
    public:
        explicit AddressSearch(const QList<QVariantMap> &firmList);
        // One listing of the connection, kept as the latest: NO on a failure of the I/O
        // service (the latest stays what it was).
        bool list(const char *connection);
        // The entries of the latest listing as address records; empty without one.
        QList<PrinterInfoPtr> latestRecords(int32_t portType) const;
        // A listing and its records: NO on a failure (out untouched).
        bool run(const char *connection, int32_t portType, QList<PrinterInfoPtr> &outAddresses);

    private:
        IOSSearchKeyListHolder keyList_;
        IOSPrinterListHolder latest_;
        bool usable_ = false;
    };

    // How many printers a search reads at once (QUENTA_SEARCH_CONCURRENCY, 1 to 256, default
    // 32): the entries of a printer list, and the printers' attributes.
    static std::size_t searchConcurrency();
    static constexpr std::size_t kDefaultSearchConcurrency = 32;
    static constexpr std::size_t kMaxSearchConcurrency = 256;

    void resetDatas();
    QList<PrinterInfoPtr> NetworkPrinterInfoArray() const { return networkPrinterInfoArray_; }
    QList<PrinterInfoPtr> LocalPrinterInfoArray() const { return localPrinterInfoArray_; }
    // Frees an address that no record owns (records dispose of their own).
    void disposeIOSPrinterAddress(ACS_IOSPrinterAddress *address);

    // Keep-going flag of a search; cleared from another thread to cancel.
    bool isSearching() const { return isSearching_.load(); }
    void setIsSearching(bool value) { isSearching_.store(value); }

    // The firmware job: open (5 attempts, 1 second apart), send in 32768-byte chunks posting
    // JobSendNotification, close or abort.
    // The file is read piece by piece from one descriptor; it must keep the identity (size,
    // modification time) it had when opened, or the transfer fails before the next piece.
    int32_t startUpdate(const PrinterInfoPtr &record, bool isNeedOffline) {
        return startUpdate(record, isNeedOffline, job_);
    }
    int32_t transferUpdate(const QString &path) { return transferUpdate(path, job_); }
    int32_t transferUpdate(const OpenedFile &file) { return transferUpdate(file, job_); }
    int32_t endUpdate(bool abort) { return endUpdate(abort, job_); }
    bool isStartUpdate() const { return job_.started.load(); }
    bool hasJob() const { return job_.context != nullptr; }
    // The same steps on a job of the caller's.
    static int32_t startUpdate(const PrinterInfoPtr &record, bool isNeedOffline, FirmwareJob &job);
    static int32_t transferUpdate(const QString &path, FirmwareJob &job);
    static int32_t transferUpdate(const OpenedFile &file, FirmwareJob &job);
    static int32_t endUpdate(bool abort, FirmwareJob &job);

    // The decoding and status rules, also used by the tests.
    static void decodeFirmVersion(uint32_t word, int32_t &version, int32_t &revision);
    static bool isSupportVersion(int32_t version);
    static int32_t ConvertForQuentaStatusCode(int32_t stateWord, int32_t alertCode);
    static QString StatusStringFromType(uint32_t statusType);
    static QString StatusKeyFromType(uint32_t statusType);
    static uint32_t iconIdForStatusType(uint32_t statusType);
    static bool isOSLangJA();
    // Matches record with entry: status type, icon, text, versions, url, size, date.
    static void arrangePrinterInfo(const QVariantMap &entry, const PrinterInfoPtr &record);

    // Constants of the firmware job.
    static constexpr uint32_t kChunkSize = 32768;
    static constexpr int kOpenAttempts = 5;
    static constexpr int kChunkPauseMs = 20;
    static constexpr int kOpenRetryPauseMs = 1000;
    static constexpr int64_t kTransferLimitSeconds = 25200;

private:
    IOSWrapController() = default;

    bool searchPrinterAddresses(const char *connection, int32_t portType,
                                const QList<QVariantMap> &firmList,
                                QList<PrinterInfoPtr> &outAddresses);
    // The entries of a printer list as address records (name, port type, address), in the
    // list's order; read several at once.
    static QList<PrinterInfoPtr> addressRecords(ACS_IOSListRef printerList, int32_t portType);
    void obtainPrinterInfo(const QList<PrinterInfoPtr> &addresses,
                           const QList<QVariantMap> &firmList, bool isFromWeb,
                           QList<PrinterInfoPtr> &result, uint32_t startNumber);
    // A new record read from the printer of an address record, with its unique id and port.
    PrinterInfoPtr readAddressRecord(const PrinterInfoPtr &addressRecord);
    bool gatherAttributeFromPrinterAddress(const IOSPrinterAddressRef &address,
                                           const PrinterInfoPtr &record);
    int32_t PrinterInfo(ACS_IOSConnection *session, const PrinterInfoPtr &record);

    QList<PrinterInfoPtr> networkPrinterInfoArray_;
    QList<PrinterInfoPtr> localPrinterInfoArray_;
    FirmwareJob job_;
    std::atomic<bool> isSearching_{false};
};

} // namespace quenta
