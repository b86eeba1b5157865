// The printer access controller: address searches, attribute reading and status, firmware jobs.
#include "printers/IOSWrapController.h"

#include "binding/ACSIOSWrapInterface.h"
#include "binding/ACSTicketTextConversion.h"
#include "platform/BoundedParallel.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/PreferredLanguages.h"
#include "printers/IOSWrapControllerTestHooks.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <sys/prctl.h>

namespace quenta {

namespace {

// Firmware entry keys read here.
const QString kProductNameKey = QStringLiteral("kProductName");
const QString kFirmVersionKey = QStringLiteral("kFirmVersion");
const QString kFirmRevisionKey = QStringLiteral("kFirmRevision");
const QString kURLKey = QStringLiteral("kURL");
const QString kFirmSizeKey = QStringLiteral("kFirmSize");
const QString kWebFirmFileNameKey = QStringLiteral("kWebFirmFileName");
const QString kDowngradeKey = QStringLiteral("kDowngrade");

// Printer attribute keys.
constexpr const char *kComponentModel = "ostrel.ComponentModel";
constexpr const char *kPrinterOnline = "ostrel.PrinterOnline";
constexpr const char *kPrinterStateAndReason = "ostrel.PrinterStateAndReason";
constexpr const char *kPrinterDetailCode = "ostrel.PrinterDetailCode";
constexpr const char *kManagerName = "ostrel.ManagerName";
constexpr const char *kDeviceName = "ostrel.DeviceName";
constexpr const char *kDeviceLocations = "ostrel.DeviceLocations";
constexpr const char *kFirmVersion = "ostrel.FirmVersion";
constexpr const char *kUpdateAvailableState = "ostrel.XelpGetUpdateAvailableState";
constexpr const char *kIgnoreOffLine = "ostrel.IgnoreOffLine";
// Not one of the status attributes: the printer's address as text, so that a person can tell
// printers of the same name apart.
constexpr const char *kDeviceURI = "ostrel.DeviceURI";
constexpr uint32_t kURIBufferSize = 1024;

// The network connection's name and the port type its records get.
constexpr const char *kNetworkConnection = "Rendezvous";
constexpr int32_t kNetworkPortType = 2;

// startUpdate() and endUpdate() answer this code with the separate printer status when there is
// one. While sending, this code and the warning code below do not end the transfer.
constexpr int32_t kPrinterErrorState = 10501;
constexpr int32_t kPrinterWarningState = 10502;
// The last byte is set to zero after a successful read, so a text taken from such a buffer has at
// most 255 bytes.
constexpr uint32_t kNameBufferSize = 256;

// Converted status codes: printer state 7, alert classes 3 and 4, anything else; and bit 0x8000
// of a raw state word (kept when no detail code was read), which counts as an error state too.
constexpr int32_t kStatusCodeStopped = 0x100;
constexpr int32_t kStatusCodeOther = 0x1000;
constexpr int32_t kStatusCodeAlert = 0x4000;
constexpr uint32_t kStateWordError = 0x8000;

// Replacements for sleeping and for the clock, shared by the whole process and guarded by the
// mutex. An empty function stands for the real one.
struct Seams {
    std::mutex mutex;
    testhooks::SleepFunction sleep;
    testhooks::ClockFunction clock;
};

// A function-local static is built on first use and its initialisation is thread-safe, so the
// setters do not depend on the order in which static objects are set up.
Seams &seams() {
    static Seams s;
    return s;
}

void pause(std::chrono::milliseconds duration) {
    testhooks::SleepFunction sleep;
    {
        // The function is copied under the lock and called after its release, so a replacement may
        // itself use the setters and a long sleep blocks nobody.
        std::lock_guard lock(seams().mutex);
        sleep = seams().sleep;
    }
    if (sleep)
        sleep(duration);
    else
        std::this_thread::sleep_for(duration);
}

// The pause after a chunk: it ends at a deadline taken when the chunk's send returned, so the
// work done meanwhile (progress, reading the next chunk) is part of the pause, not added to it.
// The thread's timer slack is kept to a microsecond while it sleeps, so the wake-up comes
// at the deadline rather than up to 50 us after it. The test seam is given the pause's length.
void pauseUntil(std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds length) {
    testhooks::SleepFunction sleep;
    {
        std::lock_guard lock(seams().mutex);
        sleep = seams().sleep;
    }
    // The deadline is a time of the real clock, which a replaced clock need not follow, so the
    // replacement gets the plain length instead.
    if (sleep) {
        sleep(length);
        return;
    }
    // Timer slack is counted in nanoseconds and belongs to the calling thread. A failed query
    // returns -1, which is not above 1000, so the slack is then neither changed nor restored.
    const int slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    if (slack > 1000)
        prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
    std::this_thread::sleep_until(deadline);
    if (slack > 1000)
        prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slack), 0, 0, 0);
}

// Measures the time limit of a transfer. The pauses between chunks take their deadlines from the
// real steady clock instead.
std::chrono::steady_clock::time_point now() {
    testhooks::ClockFunction clock;
    {
        std::lock_guard lock(seams().mutex);
        clock = seams().clock;
    }
    return clock ? clock() : std::chrono::steady_clock::now();
}

// Zero-terminated bytes as UTF-8 text; null when they are not valid UTF-8.
QString utf8OrNull(const char *bytes) {
    // With the Stateless flag a sequence cut off at the end counts as an error instead of being
    // kept for a next call. A name truncated in the middle of a character therefore comes back as
    // null.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes, qsizetype(std::strlen(bytes))));
    if (decoder.hasError())
        return QString();
    // Valid but empty text is returned as a non-null string, so that null is left to mean
    // undecodable bytes; isEntryForModel() relies on the difference.
    return text.isNull() ? QString("") : text;
}

// An entry is for a printer when both name the same model. A missing name on either side
// matches nothing (Qt would take a null and an empty string as equal).
bool isEntryForModel(const QVariantMap &entry, const QString &productName) {
    // A missing key yields an invalid variant, whose toString() is null, so such an entry fails
    // the test below.
    const QString model = entry.value(kProductNameKey).toString();
    return !model.isNull() && !productName.isNull() && model == productName;
}

void post(const QString &name, const QVariantMap &userInfo = {}) {
    NotificationCenter::defaultCenter().post(name, userInfo);
}

// A job with its own progress function gets the report there and no notification is posted; the
// notification is for jobs without one.
void reportProgress(const FirmwareJob &job, uint32_t remaining, int32_t state) {
    if (job.progress)
        job.progress(remaining, state);
    else
        post(JobSendNotification, {{JobSendSizeKey, remaining}, {JobStateKey, state}});
}

} // namespace

namespace testhooks {

// Passing an empty function brings the real sleep back.
void setIOSWrapControllerSleep(SleepFunction sleep) {
    std::lock_guard lock(seams().mutex);
    seams().sleep = std::move(sleep);
}

void setIOSWrapControllerClock(ClockFunction clock) {
    std::lock_guard lock(seams().mutex);
    seams().clock = std::move(clock);
}

} // namespace testhooks

std::unique_ptr<IOSWrapController> IOSWrapController::create(int32_t *outStartResult) {
    // The start result reaches the caller on failure too, where the returned pointer is null. Zero
    // and positive values count as started, and the destructor makes the matching end call.
    const int32_t started = ACS_Start_IOSInterface();
    if (outStartResult)
        *outStartResult = started;
    if (started < 0)
        return nullptr;
    return std::unique_ptr<IOSWrapController>(new IOSWrapController());
}

IOSWrapController::~IOSWrapController() {
    // The records' addresses go back to the library while it is still bound.
    networkPrinterInfoArray_.clear();
    // Clearing drops just this object's share of the records; one that a caller still holds keeps
    // its address beyond this point.
    localPrinterInfoArray_.clear();
    ACS_End_IOSInterface();
}

// ---- Address search ----------------------------------------------------------------------

bool IOSWrapController::searchNetworkPrinterAddresses(const QList<QVariantMap> &firmList,
                                                      QList<PrinterInfoPtr> &outNetworkAddresses) {
    return searchPrinterAddresses(kNetworkConnection, kNetworkPortType, firmList,
                                  outNetworkAddresses);
}

bool IOSWrapController::listNetworkPrinters(AddressSearch &search) {
    return search.list(kNetworkConnection);
}

QList<PrinterInfoPtr> IOSWrapController::networkAddressRecords(AddressSearch &search) {
    return search.latestRecords(kNetworkPortType);
}

bool IOSWrapController::searchLocalPrinterAddresses(const QList<QVariantMap> &firmList,
                                                    QList<PrinterInfoPtr> &outLocalAddresses) {
    return searchPrinterAddresses("USB", 1, firmList, outLocalAddresses);
}

QList<PrinterInfoPtr> IOSWrapController::addressRecords(ACS_IOSListRef printerList,
                                                        int32_t portType) {
    const int32_t count = std::max(ACS_IOS_PrinterListGetCount(printerList), 0);
    // Every entry is read on its own accessor, several at once; each has its own name buffer,
    // cleared before its read, and its own slot, so the records keep the list's order.
    struct Entry {
        char name[kNameBufferSize];
        ACS_IOSPrinterAddress *address = nullptr;
        bool read = false;
    };
    std::vector<Entry> entries(static_cast<std::size_t>(count));
    runBoundedParallel(entries.size(), searchConcurrency(), [&](std::size_t index) {
        Entry &entry = entries[index];
        std::memset(entry.name, 0, sizeof entry.name);
        entry.read = ACS_IOS_PrinterListGetAddress(printerList, static_cast<uint32_t>(index),
                                                   entry.name, &entry.address) == 0;
    });
    QList<PrinterInfoPtr> result;
    result.reserve(count);
    for (Entry &entry : entries) {
        if (!entry.read)
            continue;
        // The record owns the address from here on; the list may go.
        IOSPrinterAddressRef owned = adoptPrinterAddress(entry.address);
        entry.name[kNameBufferSize - 1] = '\0';
        auto record = std::make_shared<quenta::PrinterInfo>();
        record->setIconId(0);
        record->setProductName(utf8OrNull(entry.name));
        record->setStatusType(0);
        record->setPortType(portType);
        record->setIsOnline(false);
        record->setStatusCode(0);
        record->setAttrObtained(false);
        record->setPrinterAddress(std::move(owned));
        result.append(record);
    }
    return result;
}

IOSWrapController::AddressSearch::AddressSearch(const QList<QVariantMap> &firmList) {
    if (ACS_IOS_SearchKeyListCreate(keyList_.out()) != 0) {
        keyList_.reset();
        return;
    }
    for (const QVariantMap &entry : firmList) {
        const QByteArray key = entry.value(kProductNameKey).toString().toUtf8();
        if (ACS_IOS_SearchKeyListAppend(keyList_.get(), key.constData()) != 0) {
            keyList_.reset();
            return;
        }
    }
    usable_ = true;
}

bool IOSWrapController::AddressSearch::list(const char *connection) {
    if (!usable_)
        return false;
    IOSPrinterListHolder printerList;
    if (ACS_IOS_PrinterListCreate(connection, nullptr, keyList_.get(), printerList.out()) != 0)
        return false;
    latest_ = std::move(printerList);
    return true;
}

QList<PrinterInfoPtr> IOSWrapController::AddressSearch::latestRecords(int32_t portType) const {
    return latest_ ? addressRecords(latest_.get(), portType) : QList<PrinterInfoPtr>();
}

bool IOSWrapController::AddressSearch::run(const char *connection, int32_t portType,
                                           QList<PrinterInfoPtr> &outAddresses) {
    if (!list(connection))
        return false;
    outAddresses = latestRecords(portType);
    return true;
}

bool IOSWrapController::searchPrinterAddresses(const char *connection, int32_t portType,
                                               const QList<QVariantMap> &firmList,
                                               QList<PrinterInfoPtr> &outAddresses) {
    AddressSearch search(firmList);
    return search.run(connection, portType, outAddresses);
}

std::size_t IOSWrapController::searchConcurrency() {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("QUENTA_SEARCH_CONCURRENCY", &ok);
    if (!ok || value < 1 || value > int(kMaxSearchConcurrency))
        return kDefaultSearchConcurrency;
    return std::size_t(value);
}

void IOSWrapController::resetDatas() {
    networkPrinterInfoArray_.clear();
    localPrinterInfoArray_.clear();
}

void IOSWrapController::disposeIOSPrinterAddress(ACS_IOSPrinterAddress *address) {
    ACS_IOS_PrinterAddressDispose(address);
}

// ---- Attribute passes --------------------------------------------------------------------

QList<PrinterInfoPtr> IOSWrapController::surveyPrinters(const char *connection, int32_t portType) {
    QList<PrinterInfoPtr> found;
    IOSPrinterListHolder printerList;
    // Without search keys the I/O service lists every printer that answers.
    if (ACS_IOS_PrinterListCreate(connection, nullptr, nullptr, printerList.out()) != 0)
        return found;
    const QList<PrinterInfoPtr> addresses = addressRecords(printerList.get(), portType);
    std::vector<PrinterInfoPtr> read(static_cast<std::size_t>(addresses.size()));
    runBoundedParallel(read.size(), searchConcurrency(), [&](std::size_t index) {
        read[index] = readAddressRecord(addresses[qsizetype(index)]);
        // The survey keeps no address: each goes back with its address record.
        read[index]->setPrinterAddress(nullptr);
    });
    found.append(QList<PrinterInfoPtr>(read.begin(), read.end()));
    return found;
}

void IOSWrapController::obtainNetworkPrinterInfo(const QList<PrinterInfoPtr> &addresses,
                                                 const QList<QVariantMap> &firmList,
                                                 bool isFromWeb) {
    networkPrinterInfoArray_.clear();
    obtainPrinterInfo(addresses, firmList, isFromWeb, networkPrinterInfoArray_, 0);
}

void IOSWrapController::obtainLocalPrinterInfo(const QList<PrinterInfoPtr> &addresses,
                                               const QList<QVariantMap> &firmList, bool isFromWeb) {
    // Numbers of local printers go on from the network records, so the network pass has to run
    // first. With three network records the first local one gets number 3.
    localPrinterInfoArray_.clear();
    obtainPrinterInfo(addresses, firmList, isFromWeb, localPrinterInfoArray_,
                      static_cast<uint32_t>(networkPrinterInfoArray_.size()));
}

void IOSWrapController::obtainPrinterInfo(const QList<PrinterInfoPtr> &addresses,
                                          const QList<QVariantMap> &firmList, bool isFromWeb,
                                          QList<PrinterInfoPtr> &result, uint32_t startNumber) {
    // The printers are read several at once, each on its own accessor, into slots in the
    // address records' order; each read is counted (for the progress) as it ends. A cancel
    // starts no further read, and the pass ends without a result once the running ones are done.
    std::vector<PrinterInfoPtr> read(static_cast<std::size_t>(addresses.size()));
    const bool all = runBoundedParallel(
        read.size(), searchConcurrency(),
        [&](std::size_t index) { read[index] = readAddressRecord(addresses[qsizetype(index)]); },
        [](std::size_t) { post(SearchDidInfoNotification); },
        [this] { return isSearching_.load(); });
    if (!all)
        return;
    const QList<PrinterInfoPtr> working(read.begin(), read.end());

    uint32_t number = startNumber;
    for (const PrinterInfoPtr &record : working) {
        if (!isSearching_.load())
            break;
        if (!isSupportVersion(record->printerVerNo()))
            continue;
        for (const QVariantMap &entry : firmList) {
            if (!isEntryForModel(entry, record->productName()))
                continue;
            arrangePrinterInfo(entry, record);
            record->setPrinterIdx(number);
            record->setIsFromWeb(isFromWeb);
            if (isFromWeb)
                record->setHasHistory(true);
            result.append(record);
            ++number;
        }
    }
    sortPrinterInfoArray(
        result, {{QStringLiteral("machineName_"), true}, {QStringLiteral("iconId_"), true}});
}

PrinterInfoPtr IOSWrapController::readAddressRecord(const PrinterInfoPtr &addressRecord) {
    // The result is a new record and is never null, even for a printer that did not answer;
    // openRet tells whether its session could be opened.
    auto record = std::make_shared<quenta::PrinterInfo>();
    gatherAttributeFromPrinterAddress(addressRecord ? addressRecord->printerAddress() : nullptr,
                                      record);
    if (addressRecord) {
        // The address record's product name is the name from the printer list. It becomes the
        // unique id here, while the new record's own product name comes from the printer's model
        // attribute.
        record->setPrinterUniqId(addressRecord->productName());
        record->setPortType(addressRecord->portType());
    }
    return record;
}

PrinterInfoPtr IOSWrapController::findPrinterByUniqId(const QString &uniqId, int32_t portType,
                                                      const QList<QVariantMap> &firmList) {
    // An empty id would also equal the id of a printer whose list name could not be decoded, so it
    // is refused before a search is made.
    if (uniqId.isEmpty())
        return nullptr;
    QList<PrinterInfoPtr> addresses;
    // Port type 1 searches USB; each other value searches the network.
    const bool searched = portType == 1 ? searchLocalPrinterAddresses(firmList, addresses)
                                        : searchNetworkPrinterAddresses(firmList, addresses);
    if (!searched)
        return nullptr;
    // The addresses of the other printers go back to the library with their records.
    for (const PrinterInfoPtr &addressRecord : addresses) {
        // Each candidate is opened and asked in turn until one matches, so the printers after it
        // are not contacted.
        PrinterInfoPtr record = readAddressRecord(addressRecord);
        // A printer that answered but gave no firmware version is still found, since PrinterInfo()
        // marks its attributes as obtained in that case too.
        if (record->attrObtained() && record->printerUniqId() == uniqId)
            return record;
    }
    return nullptr;
}

bool IOSWrapController::onePrinterAttribute(const IOSPrinterAddressRef &address,
                                            const QList<QVariantMap> &firmList,
                                            const PrinterInfoPtr &record) {
    // An address without a record passes this test, but then the session is merely opened and
    // closed and the result is false, because PrinterInfo() needs a record to fill.
    if (!address && !record)
        return false;
    // The status is worked out below even when reading failed, from what the record already held,
    // such as the product name of an earlier read. The return value reports the reading alone.
    const bool result = gatherAttributeFromPrinterAddress(address, record);
    if (record) {
        for (const QVariantMap &entry : firmList) {
            if (isEntryForModel(entry, record->productName())) {
                arrangePrinterInfo(entry, record);
                break;
            }
        }
    }
    return result;
}

bool IOSWrapController::gatherAttributeFromPrinterAddress(const IOSPrinterAddressRef &address,
                                                          const PrinterInfoPtr &record) {
    ACS_IOSConnection *session = nullptr;
    // The session is opened and closed within this call, so none stays open between reads.
    const int32_t opened = ACS_IOS_AdminOpen(&session, address.get(), nullptr);
    if (record) {
        // Stored before the outcome is looked at, so that a failed open leaves its code in the
        // record; arrangePrinterInfo() reads it as not reachable.
        record->setPrinterAddress(address);
        record->setOpenRet(opened);
    }
    bool result = false;
    if (opened == 0)
        result = PrinterInfo(session, record) == 0;
    // Decided by the handle and not by the open result, so a handle that came with an error code
    // is closed as well.
    if (session)
        ACS_IOS_AdminClose(session);
    return result;
}

int32_t IOSWrapController::PrinterInfo(ACS_IOSConnection *session, const PrinterInfoPtr &record) {
    if (!record)
        return kACS_ErrNotCallable;
    IOSTicketHolder requestTicket;
    IOSTicketHolder replyTicket;
    ACS_IOS_TicketCreate(requestTicket.out());
    ACS_IOS_TicketCreate(replyTicket.out());
    const ACS_IOSTicketRef request = requestTicket.get();
    const ACS_IOSTicketRef reply = replyTicket.get();
    // Build failures surface as the failure of the request itself.
    ACS_IOS_TicketSetAttribute(request, kComponentModel, ACS_kIOSClassCString);
    ACS_IOS_TicketSetAttribute(request, kPrinterOnline, ACS_kIOSClassBoolean);
    ACS_IOS_TicketSetAttribute(request, kPrinterStateAndReason, ACS_kIOSClassSInt32);
    ACS_IOS_TicketSetAttribute(request, kPrinterDetailCode, ACS_kIOSClassSInt32);
    ACS_ORG_IOS_TicketSetAttributeForByDataStr(request, kManagerName);
    ACS_ORG_IOS_TicketSetAttributeForByDataStr(request, kDeviceName);
    ACS_ORG_IOS_TicketSetAttributeForByDataStr(request, kDeviceLocations);
    ACS_IOS_TicketSetAttribute(request, kFirmVersion, ACS_kIOSClassSInt32);
    ACS_IOS_TicketSetAttribute(request, kUpdateAvailableState, ACS_kIOSClassSInt32);
    ACS_IOS_TicketSetAttribute(request, kDeviceURI, ACS_kIOSClassCString);

    // Passed to the conversion of the three free-text attributes below, which arrive as data and
    // not as plain C strings.
    const bool japanese = isOSLangJA();
    char buffer[kNameBufferSize];
    std::memset(buffer, 0, sizeof buffer);

    // The request must name all wanted attributes before this call. When it fails the record is
    // left as it was, and its attributes are not marked as obtained.
    const int32_t asked = ACS_IOS_AdminGetInfo(session, request, reply);
    if (asked != 0)
        return asked;

    // Each attribute is optional: one missing from the reply leaves its field unchanged and the
    // reading goes on. Of the single attributes, the firmware version alone decides the return
    // value.
    if (ACS_IOS_TicketGetCString(reply, kComponentModel, buffer, kNameBufferSize) == 0) {
        buffer[kNameBufferSize - 1] = '\0';
        record->setProductName(utf8OrNull(buffer));
    }
    ACS_Boolean online = 1;
    if (ACS_IOS_TicketGetBoolean(reply, kPrinterOnline, &online) == 0)
        record->setIsOnline(online != 0);
    int32_t stateWord = 0;
    // The raw word is stored first because the conversion below takes it back out of the record.
    // Without a detail code it stays there unconverted.
    if (ACS_IOS_TicketGetSInt32(reply, kPrinterStateAndReason, &stateWord) == 0)
        record->setStatusCode(stateWord);
    int32_t detailCode = 0;
    if (ACS_IOS_TicketGetSInt32(reply, kPrinterDetailCode, &detailCode) == 0) {
        record->setAlertCode(detailCode);
        // A state word of 0x00070003 with a detail code of 0 is stored as 0x100, and the raw word
        // is lost from the record.
        record->setStatusCode(ConvertForQuentaStatusCode(record->statusCode(), detailCode));
    }
    {
        char uri[kURIBufferSize] = {};
        if (ACS_IOS_TicketGetCString(reply, kDeviceURI, uri, kURIBufferSize) == 0) {
            uri[kURIBufferSize - 1] = '\0';
            record->setDeviceURI(utf8OrNull(uri));
        }
    }

    // Each row ties an attribute to the text shown when it is empty and to the setter that
    // receives it, so another text attribute needs a row here and a line in the request above.
    struct TextField {
        const char *key;
        const char *placeholderKey;
        void (quenta::PrinterInfo::*setter)(const QString &);
    };
    const TextField texts[] = {
        {kManagerName, "WID136", &quenta::PrinterInfo::setAdminName},
        {kDeviceName, "WID137", &quenta::PrinterInfo::setMachineName},
        {kDeviceLocations, "WID136", &quenta::PrinterInfo::setLocationName},
    };
    std::memset(buffer, 0, sizeof buffer);
    for (const TextField &field : texts) {
        if (ACS_ORG_IOS_TicketGetCStringFromData(reply, field.key, buffer, kNameBufferSize,
                                                 japanese) != 0)
            continue;
        buffer[kNameBufferSize - 1] = '\0';
        QString text = utf8OrNull(buffer);
        // True for undecodable text too, since null counts as empty. A field that is missing from
        // the reply was skipped above and gets no placeholder.
        if (text.isEmpty())
            text = LocalizedStrings::localizedString(field.placeholderKey);
        (record.get()->*field.setter)(text);
        std::memset(buffer, 0, sizeof buffer);
    }

    int32_t versionWord = 0;
    const int32_t versionRead = ACS_IOS_TicketGetSInt32(reply, kFirmVersion, &versionWord);
    // The other attributes have been read by now, so the record counts as obtained although the
    // call reports a failure. Version, revision and update mode keep their earlier values.
    if (versionRead != 0) {
        record->setAttrObtained(true);
        return versionRead;
    }
    int32_t version = 0, revision = 0;
    decodeFirmVersion(static_cast<uint32_t>(versionWord), version, revision);
    record->setPrinterVerNo(version);
    record->setPrinterRevNo(revision);
    record->setAttrObtained(true);
    int32_t updateMode = 0;
    // -1 stands for a printer that gave no answer here. The value acted on elsewhere is 1, in
    // arrangePrinterInfo() and startUpdate().
    if (ACS_IOS_TicketGetSInt32(reply, kUpdateAvailableState, &updateMode) == 0)
        record->setUpdateModeType(updateMode);
    else
        record->setUpdateModeType(-1);
    return 0;
}

// ---- Decoding and status rules -------------------------------------------------------------

void IOSWrapController::decodeFirmVersion(uint32_t word, int32_t &version, int32_t &revision) {
    // Each four-bit group is one decimal digit, and the lower 16 bits are ignored. 0x21050000
    // gives version 2 * 10 + 1 = 21 and revision 0 * 10 + 5 = 5.
    version = static_cast<int32_t>((word >> 28) * 10 + ((word >> 24) & 0xF));
    revision = static_cast<int32_t>(((word >> 20) & 0xF) * 10 + ((word >> 16) & 0xF));
}

bool IOSWrapController::isSupportVersion(int32_t version) {
    // A negative version turns into a very large unsigned number and falls outside all three
    // ranges, so it is unsupported without a test of its own.
    const uint32_t v = static_cast<uint32_t>(version);
    return v <= 9 || (v >= 20 && v <= 29) || (v >= 80 && v <= 99);
}

int32_t IOSWrapController::ConvertForQuentaStatusCode(int32_t stateWord, int32_t alertCode) {
    // The upper half of the word must be exactly 7. This is tested first, so a stopped printer is
    // reported as stopped whatever its alert says.
    if ((static_cast<uint32_t>(stateWord) & 0xFFFF0000u) == 0x00070000u)
        return kStatusCodeStopped;
    // The alert class is the top byte: 0x03010005 belongs to class 3 and gives 0x4000, provided
    // the state was not 7.
    const uint32_t alertClass = static_cast<uint32_t>(alertCode) & 0xFF000000u;
    if (alertClass == 0x03000000u || alertClass == 0x04000000u)
        return kStatusCodeAlert;
    return kStatusCodeOther;
}

QString IOSWrapController::StatusKeyFromType(uint32_t statusType) {
    // The order of the rows is the priority, as the first flag found decides the text.
    // PrinterStopped together with Offline gives "WID127", and UpdatePossible shows when none of
    // the flags before it is set.
    static const struct {
        StatusFlag bit;
        const char *key;
    } order[] = {{StatusFlag::NotReachable, "WID129"},  {StatusFlag::UpToDate, "WID133"},
                 {StatusFlag::Transferring, "WID130"},  {StatusFlag::FileSent, "WID131"},
                 {StatusFlag::UpdateFailed, "WID132"},  {StatusFlag::UpdateFinished, "WID134"},
                 {StatusFlag::FinishedState, "WID135"}, {StatusFlag::PrinterStopped, "WID127"},
                 {StatusFlag::PrinterError, "WID129"},  {StatusFlag::Offline, "WID128"},
                 {StatusFlag::UpdatePossible, "WID126"}};
    const StatusFlags flags = StatusFlags::fromInt(statusType);
    for (const auto &row : order) {
        if (flags.testFlag(row.bit))
            return QString::fromLatin1(row.key);
    }
    // Reached when none of the listed flags is set; the same text serves as the placeholder for an
    // empty manager name or location.
    return QStringLiteral("WID136");
}

QString IOSWrapController::StatusStringFromType(uint32_t statusType) {
    return LocalizedStrings::localizedString(StatusKeyFromType(statusType));
}

uint32_t IOSWrapController::iconIdForStatusType(uint32_t statusType) {
    // The priorities differ from those of the text: PrinterStopped with UpdatePossible gives the
    // stopped text "WID127" but the icon for a possible update.
    const StatusFlags flags = StatusFlags::fromInt(statusType);
    if (flags.testFlag(StatusFlag::UpToDate))
        return kIconUpToDate;
    if (flags.testFlag(StatusFlag::UpdatePossible))
        return kIconUpdatePossible;
    if (flags.testFlag(StatusFlag::Transferring))
        return kIconTransferring;
    return kIconNone;
}

bool IOSWrapController::isOSLangJA() {
    // The first choice alone counts: "ja_JP.UTF-8" is normalised to "ja" and matches, while a list
    // of "en" followed by "ja" does not.
    const QStringList languages = preferredLanguages();
    return !languages.isEmpty() && languages.first() == QLatin1String("ja");
}

void IOSWrapController::arrangePrinterInfo(const QVariantMap &entry, const PrinterInfoPtr &record) {
    if (!record)
        return;
    // A key missing from the entry reads as 0, so an entry without a version is not newer than any
    // printer whose version is 0 or above.
    const int32_t newVersion = entry.value(kFirmVersionKey).toInt();
    const int32_t newRevision = entry.value(kFirmRevisionKey).toInt();
    const QString url = entry.value(kURLKey).toString();
    // URL, size and file name are overwritten when the entry supplies them; otherwise the record
    // keeps its earlier values.
    if (!url.isEmpty())
        record->setUrl(url);
    if (entry.contains(kFirmSizeKey))
        record->setFirmFileSize(entry.value(kFirmSizeKey).toLongLong());
    if (entry.contains(kWebFirmFileNameKey))
        record->setWebFirmName(entry.value(kWebFirmFileNameKey).toString());
    const bool downgrade = entry.value(kDowngradeKey).toBool();

    StatusFlags status;
    record->setIconId(kIconNone);
    if (record->openRet() != 0)
        status |= StatusFlag::NotReachable;
    const uint32_t code = static_cast<uint32_t>(record->statusCode());
    // With update mode 1 the stopped, error and offline flags are not looked at; startUpdate()
    // opens the job for such a printer with the option to ignore the offline state.
    if (record->updateModeType() == 1) {
        status |= StatusFlag::UpdatePossible;
    } else {
        if (code & kStatusCodeStopped)
            status |= StatusFlag::PrinterStopped;
        // An error hides the offline flag, and a downgrade entry does not raise the offline flag
        // at all.
        if (code & kStatusCodeAlert || code & kStateWordError)
            status |= StatusFlag::PrinterError;
        else if (!downgrade && !record->isOnline())
            status |= StatusFlag::Offline;
    }

    const int32_t printerVersion = record->printerVerNo();
    const int32_t printerRevision = record->printerRevNo();
    // The revision counts only between equal versions: a printer at 21.05 is behind firmware
    // 21.06, while one at 22.01 is not.
    if (printerVersion < newVersion ||
        (printerVersion == newVersion && printerRevision < newRevision)) {
        status |= StatusFlag::UpdatePossible;
    } else if (isEntryForModel(entry, record->productName()) && downgrade) {
        // A downgrade entry offers its firmware to a printer that is already at the same or a
        // newer version, such as 21.04 for a printer at 21.05. The update is added to the flags
        // collected so far.
        status |= StatusFlag::UpdatePossible;
        record->setHasHistory(false);
        record->setIsFromWeb(false);
    } else {
        status = StatusFlag::UpToDate;
    }
    record->setStatusFlags(status);
    // Icon and text are both derived from the final flags, so this must stay after the version
    // comparison.
    record->setIconId(iconIdForStatusType(statusBits(status)));
    record->setStatusTypeStr(StatusStringFromType(statusBits(status)));
    record->setFirmVerNo(newVersion);
    record->setFirmRevNo(newRevision);
    // Version 21 with revision 6 is stored as 2106, and the printer's own pair below in the same
    // form.
    record->setFirmVerRev(newVersion * 100 + newRevision);
    record->setPrinterVerRev(printerVersion * 100 + printerRevision);
    record->setInfoDate(QDateTime::currentDateTime());
}

// ---- Firmware job ------------------------------------------------------------------------

int32_t IOSWrapController::startUpdate(const PrinterInfoPtr &record, bool isNeedOffline,
                                       FirmwareJob &job) {
    if (!record || !record->printerAddress())
        return kACS_ErrNotCallable;
    IOSTicketHolder options;
    // Either the caller or the printer's update mode can ask for the offline state to be ignored;
    // otherwise the job is opened without options.
    if (isNeedOffline || record->updateModeType() == 1) {
        if (ACS_IOS_TicketCreate(options.out()) == 0 && options) {
            ACS_IOS_TicketSetAttribute(options.get(), kIgnoreOffLine, ACS_kIOSClassBoolean);
            ACS_IOS_TicketSetBoolean(options.get(), kIgnoreOffLine, 1);
        } else {
            // Without a usable ticket the job is still tried, with no options instead of
            // half-built ones.
            options.reset();
        }
    }

    int32_t opened = kACS_ErrNotCallable;
    int32_t printerStatus = 0;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        // Cleared for each attempt, so that the status and the handle judged after the loop come
        // from the last open and not from an earlier one.
        printerStatus = 0;
        job.context = nullptr;
        opened = ACS_IOS_JobOpen(&job.context, record->printerAddress().get(), options.get(),
                                 &printerStatus);
        if (opened == 0)
            break;
        pause(std::chrono::milliseconds(kOpenRetryPauseMs));
    }

    int32_t result = 0;
    if (opened == 0 && job.context) {
        // Set together with a valid handle; transferUpdate() asks for both and refuses the job
        // otherwise.
        job.started.store(true);
    } else {
        job.context = nullptr;
        // For the error state the printer's own status is preferred: open code 10501 with status 5
        // returns 5, and with status 0 it returns 10501. Other open codes are returned unchanged.
        if (opened == 0)
            result = kACS_ErrNotCallable; // success without a job is no success
        else if (opened == kPrinterErrorState)
            // An error state without a status code must not read as an open job.
            result = printerStatus != 0 ? printerStatus : opened;
        else
            result = opened;
    }
    return result;
}

int32_t IOSWrapController::transferUpdate(const QString &path, FirmwareJob &job) {
    // The job is checked before the file is touched, so a job that was never opened costs no file
    // access.
    if (!job.started.load() || !job.context)
        return kACS_ErrNotCallable;
    OpenedFile file;
    if (!file.open(path, MaxFirmwareFileSize))
        return kACS_ErrNotCallable;
    return transferUpdate(file, job);
}

int32_t IOSWrapController::transferUpdate(const OpenedFile &file, FirmwareJob &job) {
    if (!job.started.load() || !job.context || !file.isOpen())
        return kACS_ErrNotCallable;

    // An empty file sends no chunk and goes straight to the final report.
    if (file.size() > 0) {
        const auto started = now();
        std::vector<char> chunkBuffer(kChunkSize);
        // Position and remaining always add up to the file size; they change together after a
        // chunk was accepted.
        uint64_t remaining = static_cast<uint64_t>(file.size());
        int64_t position = 0;
        // The position whose bytes are in the buffer: a chunk the printer did not take is sent
        // again as it is, one taken in part is read again from where it stopped.
        int64_t buffered = -1;
        constexpr std::chrono::milliseconds kPause(kChunkPauseMs);
        // When the pause after the chunk sent last ends; none before the first.
        std::optional<std::chrono::steady_clock::time_point> pauseEnd;
        while (remaining != 0) {
            // The flag is worked out anew each round, so it is given again when the final piece
            // has to be resent. A file of kChunkSize + 10 bytes goes out as a full chunk without
            // the flag and then 10 bytes with it.
            const bool last = remaining <= kChunkSize;
            const uint32_t offered = last ? static_cast<uint32_t>(remaining) : kChunkSize;
            // A file written to or cut since it was checked is not sent on.
            if (!file.isUnchanged())
                return kACS_ErrNotCallable;
            if (buffered != position) {
                if (!file.readAt(position, chunkBuffer.data(), offered))
                    return kACS_ErrNotCallable;
                buffered = position;
            }
            // Reading comes before this pause on purpose, so that the time it takes falls inside
            // the pause instead of lengthening the gap between two chunks.
            if (pauseEnd)
                pauseUntil(*pauseEnd, kPause);
            // Goes in as the number of bytes offered and comes back as the number taken, so it has
            // to be set again for each send.
            uint32_t chunk = offered;
            int32_t printerStatus = 0;
            const int32_t sent = ACS_IOS_JobSend(job.context, chunkBuffer.data(), &chunk,
                                                 last ? 1 : 0, &printerStatus);
            // Taken from the real clock and not from now(), because pauseUntil() sleeps against
            // the real one.
            pauseEnd = std::chrono::steady_clock::now() + kPause;
            // Never step past what was offered, whatever the library answers.
            const uint32_t accepted = std::min(chunk, offered);
            // The printer's error and warning states count as 0 here, so the loop goes on and
            // offers what was not taken again. Other non-zero codes end the transfer below, after
            // they have been reported.
            const int32_t state =
                (sent == 0 || sent == kPrinterErrorState || sent == kPrinterWarningState) ? 0
                                                                                          : sent;
            // The figure is what was left before this chunk, so the first report shows the whole
            // file size and a chunk that was not taken repeats the previous figure.
            reportProgress(job, static_cast<uint32_t>(remaining), state);
            // The time limit is looked at just when nothing was accepted: a slow transfer that
            // still moves may run longer, while a printer that keeps refusing data cannot hold the
            // loop for ever.
            if (accepted == 0 &&
                std::chrono::duration_cast<std::chrono::seconds>(now() - started).count() >=
                    kTransferLimitSeconds)
                return kACS_ErrNotCallable;
            if (state != 0)
                return state;
            // If 1000 bytes were offered and 400 taken, position moves on by 400 and no longer
            // equals buffered, so the next round reads again from there. With 0 taken both stay
            // equal and the same bytes are sent again.
            position += accepted;
            remaining -= accepted;
        }
        // The last chunk is followed by its pause too, before the job is closed.
        pauseUntil(*pauseEnd, kPause);
    }
    // Reached by completed transfers and empty files, not by the early returns above, so listeners
    // can take a remaining size of 0 as the end of the data. The job is still open until
    // endUpdate().
    reportProgress(job, 0, 64);
    return 0;
}

int32_t IOSWrapController::endUpdate(bool abort, FirmwareJob &job) {
    int32_t result = 0;
    // Without an open job nothing is closed and the result is 0, so this may also be called after
    // a failed startUpdate().
    if (job.context) {
        if (abort) {
            // The outcome of an abort is not passed on; the caller gets 0.
            ACS_IOS_JobClose(job.context, 1, nullptr);
        } else {
            int32_t printerStatus = 0;
            const int32_t closed = ACS_IOS_JobClose(job.context, 0, &printerStatus);
            result = closed;
            // Same rule as when opening: the printer's status replaces the general error code,
            // unless it is 0 and would read as success.
            if (closed == kPrinterErrorState)
                result = printerStatus != 0 ? printerStatus : closed;
            // A job that did not close stays open in the library: abort it so that it ends.
            if (closed != 0)
                ACS_IOS_JobClose(job.context, 1, nullptr);
        }
    }
    // Forgetting the handle keeps a second call from closing the job twice, and transferUpdate()
    // refuses the job until startUpdate() has opened it again.
    job.context = nullptr;
    job.started.store(false);
    return result;
}

} // namespace quenta
