// The record of one printer found by a search: address, identity, versions and status.
#pragma once

#include "binding/ACSIOSHandles.h"

#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <utility>

namespace quenta {

// The bits of a record's status type. The record keeps them as one 32-bit value.
enum class StatusFlag : uint32_t {
    UpdatePossible = 0x1, // the printer can take the firmware (also an update that did not happen)
    UpToDate = 0x2,       // alone: every other bit is dropped when it is set
    PrinterStopped = 0x4,
    Offline = 0x8,
    PrinterError = 0x10,
    Transferring = 0x20, // a firmware transfer is under way
    FileSent = 0x40,     // the whole firmware file was sent
    UpdateFailed = 0x80,
    UpdateFinished = 0x100,
    FinishedState = 0x200, // treated like UpdateFinished; nothing sets it
    NotReachable = 0x400,  // the printer cannot be opened, or its firmware file is missing
};
Q_DECLARE_FLAGS(StatusFlags, StatusFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(StatusFlags)

// The 32-bit value of a set of status bits, as records, dictionaries and the JSON output carry it.
constexpr uint32_t statusBits(StatusFlags flags) {
    return flags.toInt();
}

// Statuses after which a printer is not offered an update: up to date, failed or finished.
inline constexpr StatusFlags kStatusNoUpdate = StatusFlag::UpToDate | StatusFlag::UpdateFailed |
                                               StatusFlag::UpdateFinished |
                                               StatusFlag::FinishedState;

// The icon of a record's row.
enum PrinterIconId : uint32_t {
    kIconNone = 0,
    kIconTransferring = 128,
    kIconUpdatePossible = 130,
    kIconUpToDate = 131,
};

// A plain record: every field has a getter of its name and a setter set<Name>. Strings and the
// date start null, numbers 0, Booleans false, the address null. Records are shared between
// lists (PrinterInfoPtr); nothing is synchronized. The record shares the ownership of its
// address: a copy of the record shares it too, and the last owner disposes of it.
class PrinterInfo {
public:
    // Position number in the manager's printer list.
    uint32_t printerIdx() const { return printerIdx_; }
    void setPrinterIdx(uint32_t value) { printerIdx_ = value; }
    // Icon of the row (a PrinterIconId).
    uint32_t iconId() const { return iconId_; }
    void setIconId(uint32_t value) { iconId_ = value; }
    // The printer's name as the search's printer list reported it.
    QString printerUniqId() const { return printerUniqId_; }
    void setPrinterUniqId(const QString &value) { printerUniqId_ = value; }
    // Model name; firmware entries are matched by it.
    QString productName() const { return productName_; }
    void setProductName(const QString &value) { productName_ = value; }
    // Status bit set (StatusFlag bits).
    uint32_t statusType() const { return statusType_; }
    void setStatusType(uint32_t value) { statusType_ = value; }
    StatusFlags statusFlags() const { return StatusFlags::fromInt(statusType_); }
    void setStatusFlags(StatusFlags value) { statusType_ = statusBits(value); }
    // Localized text of the status type.
    QString statusTypeStr() const { return statusTypeStr_; }
    void setStatusTypeStr(const QString &value) { statusTypeStr_ = value; }
    // Device name, or a placeholder text.
    QString machineName() const { return machineName_; }
    void setMachineName(const QString &value) { machineName_ = value; }
    // Installed firmware version number.
    int32_t printerVerNo() const { return printerVerNo_; }
    void setPrinterVerNo(int32_t value) { printerVerNo_ = value; }
    // Installed firmware revision number.
    int32_t printerRevNo() const { return printerRevNo_; }
    void setPrinterRevNo(int32_t value) { printerRevNo_ = value; }
    // Version number of the matched firmware entry.
    int32_t firmVerNo() const { return firmVerNo_; }
    void setFirmVerNo(int32_t value) { firmVerNo_ = value; }
    // Revision number of the matched firmware entry.
    int32_t firmRevNo() const { return firmRevNo_; }
    void setFirmRevNo(int32_t value) { firmRevNo_ = value; }
    // Connection: 1 local (USB), 2 network.
    int32_t portType() const { return portType_; }
    void setPortType(int32_t value) { portType_ = value; }
    // Location text, or a placeholder text.
    QString locationName() const { return locationName_; }
    void setLocationName(const QString &value) { locationName_ = value; }
    // Administrator name, or a placeholder text.
    QString adminName() const { return adminName_; }
    void setAdminName(const QString &value) { adminName_ = value; }
    // The printer reported itself online.
    bool isOnline() const { return isOnline_; }
    void setIsOnline(bool value) { isOnline_ = value; }
    // Converted status code, or the raw state word.
    int32_t statusCode() const { return statusCode_; }
    void setStatusCode(int32_t value) { statusCode_ = value; }
    // Detail (alert) code as read.
    int32_t alertCode() const { return alertCode_; }
    void setAlertCode(int32_t value) { alertCode_ = value; }
    // The printer answered the attribute request.
    bool attrObtained() const { return attrObtained_; }
    void setAttrObtained(bool value) { attrObtained_ = value; }
    // Address made by the search, shared with the other records of the same printer.
    IOSPrinterAddressRef printerAddress() const { return printerAddress_; }
    void setPrinterAddress(IOSPrinterAddressRef value) { printerAddress_ = std::move(value); }
    // When the record was last matched (null: never).
    QDateTime infoDate() const { return infoDate_; }
    void setInfoDate(const QDateTime &value) { infoDate_ = value; }
    // Result of opening the printer for attributes.
    int32_t openRet() const { return openRet_; }
    void setOpenRet(int32_t value) { openRet_ = value; }
    // Download address of the matched firmware file.
    QString url() const { return url_; }
    void setUrl(const QString &value) { url_ = value; }
    // File name of the matched firmware file on the web server.
    QString webFirmName() const { return webFirmName_; }
    void setWebFirmName(const QString &value) { webFirmName_ = value; }
    // printerVerNo * 100 + printerRevNo.
    int32_t printerVerRev() const { return printerVerRev_; }
    void setPrinterVerRev(int32_t value) { printerVerRev_ = value; }
    // firmVerNo * 100 + firmRevNo.
    int32_t firmVerRev() const { return firmVerRev_; }
    void setFirmVerRev(int32_t value) { firmVerRev_ = value; }
    // Size in bytes of the matched firmware file.
    int64_t firmFileSize() const { return firmFileSize_; }
    void setFirmFileSize(int64_t value) { firmFileSize_ = value; }
    // Update-availability value as read, -1 when unreadable.
    int32_t updateModeType() const { return updateModeType_; }
    void setUpdateModeType(int32_t value) { updateModeType_ = value; }
    // Release notes can be shown for this printer.
    bool hasHistory() const { return hasHistory_; }
    void setHasHistory(bool value) { hasHistory_ = value; }
    // The matched firmware comes from the web catalog.
    bool isFromWeb() const { return isFromWeb_; }
    void setIsFromWeb(bool value) { isFromWeb_ = value; }
    // The address the printer was reached at (an ipp://, ipps:// or usb:// URI), as the I/O
    // service reports it; null when it did not.
    QString deviceURI() const { return deviceURI_; }
    void setDeviceURI(const QString &value) { deviceURI_ = value; }

private:
    uint32_t printerIdx_ = 0;
    uint32_t iconId_ = 0;
    QString printerUniqId_;
    QString productName_;
    uint32_t statusType_ = 0;
    QString statusTypeStr_;
    QString machineName_;
    int32_t printerVerNo_ = 0;
    int32_t printerRevNo_ = 0;
    int32_t firmVerNo_ = 0;
    int32_t firmRevNo_ = 0;
    int32_t portType_ = 0;
    QString locationName_;
    QString adminName_;
    bool isOnline_ = false;
    int32_t statusCode_ = 0;
    int32_t alertCode_ = 0;
    bool attrObtained_ = false;
    IOSPrinterAddressRef printerAddress_;
    QDateTime infoDate_;
    int32_t openRet_ = 0;
    QString url_;
    QString webFirmName_;
    int32_t printerVerRev_ = 0;
    int32_t firmVerRev_ = 0;
    int64_t firmFileSize_ = 0;
    int32_t updateModeType_ = 0;
    bool hasHistory_ = false;
    bool isFromWeb_ = false;
    QString deviceURI_;
};

using PrinterInfoPtr = std::shared_ptr<PrinterInfo>;
using PrinterInfoArray = QList<PrinterInfoPtr>;

// A field's value by its name, with or without the trailing underscore ("machineName_" and
// "machineName" both name machineName); an invalid QVariant for an unknown name or for
// printerAddress.
QVariant printerInfoValueForKey(const PrinterInfo &record, const QString &key);

// One sort key of a list of records: a field name as above and the direction.
struct PrinterInfoSortDescriptor {
    QString key;
    bool ascending = true;
};

// Sorts records stably by the descriptors in turn: texts by QString::compare (a null text as
// empty), numbers numerically, Booleans NO before YES, dates in time order.
void sortPrinterInfoArray(QList<PrinterInfoPtr> &records,
                          const QList<PrinterInfoSortDescriptor> &descriptors);

// The order of the printer lists: machineName, then iconId, both ascending.
bool printerInfoLessByMachineNameThenIcon(const PrinterInfoPtr &a, const PrinterInfoPtr &b);

} // namespace quenta
