// The firmware the program knows about: catalog entries, chosen and downgrade firmware files.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

#include "platform/OpenedFile.h"

namespace quenta {

// Keys of a firmware entry (a QVariantMap describing one firmware for one printer model).
inline const QString FM_ProductName = QStringLiteral("kProductName");
inline const QString FM_FirmName = QStringLiteral("kFirmName");
inline const QString FM_FirmVersion = QStringLiteral("kFirmVersion");
inline const QString FM_FirmRevision = QStringLiteral("kFirmRevision");
inline const QString FM_FirmPath = QStringLiteral("kFirmPath");
inline const QString FM_FirmSize = QStringLiteral("kFirmSize");
inline const QString FM_Downgrade = QStringLiteral("kDowngrade");
inline const QString FM_URL = QStringLiteral("kURL");
inline const QString FM_UpdateHistory = QStringLiteral("kUpdateHistory");
inline const QString FM_WebFirmFileName = QStringLiteral("kWebFirmFileName");

// Values: kProductName, kFirmName, kFirmPath, kURL, kUpdateHistory, kWebFirmFileName are
// QString; kFirmVersion and kFirmRevision int; kFirmSize qint64; kDowngrade bool.
using FirmDict = QVariantMap;
using FirmDictArray = QList<QVariantMap>;

// The bytes of a firmware file as the header walk reads them: only the bytes asked for are read,
// so a huge file costs no more than a small one.
class HeaderBytes {
public:
    virtual ~HeaderBytes() = default;
    virtual qint64 size() const = 0;
    // Copies length bytes at offset into out; false when they are not all there or unreadable.
    virtual bool read(qint64 offset, unsigned char *out, int length) const = 0;
};

// Bytes already in memory.
class MemoryHeaderBytes : public HeaderBytes {
public:
    explicit MemoryHeaderBytes(const QByteArray &bytes) : bytes_(bytes) {}
    qint64 size() const override { return bytes_.size(); }
    bool read(qint64 offset, unsigned char *out, int length) const override;

private:
    const QByteArray &bytes_;
};

// Bytes of an open file, read through a small window as the walk moves on.
class FileHeaderBytes : public HeaderBytes {
public:
    explicit FileHeaderBytes(const OpenedFile &file) : file_(file) {}
    qint64 size() const override { return file_.size(); }
    bool read(qint64 offset, unsigned char *out, int length) const override;

private:
    static constexpr qint64 WindowSize = 4096;
    const OpenedFile &file_;
    mutable QByteArray window_;
    mutable qint64 windowOffset_ = -1;
};

// Not thread-safe: one caller at a time. The list accessors return copies.
class FirmAnalyzer {
public:
    FirmAnalyzer() = default;

    // --- Catalog and release notes ---

    // Reads the downloaded catalog at path into the all-firmware list (newest entry per model).
    // Returns the catalog reader's code (0 read, 1 unusable, 2 too new), or 1 when no file is at
    // path, in which case the list stays as it was.
    int changeFirmDictFromPrinterXML(const QString &path);
    // One entry per model, the newest (greater version, then greater revision; the first of
    // equals wins), in the order the models first appear.
    static FirmDictArray NewFirmDataArray(const FirmDictArray &firmDataArray);
    // Merges the release-note texts of the file at path into the all-firmware list as
    // kUpdateHistory. Returns the release-note reader's code; on non-zero the list is unchanged.
    int arrangeAllFirmArrayWithHistory(const QString &path);
    int arrangeAllFirmArrayWithHistory(const QString &path, const QStringList &preferredLanguages);

    FirmDictArray AllFirmDataArray() const { return allFirmDictArray_; }
    FirmDictArray DownloadFirmDataArray() const {
        return downFirmDictArray_.value_or(FirmDictArray());
    }
    // YES when an entry for the model names an existing file (catalog entries never do).
    bool isExistFirmDataFile(const QString &productName) const;
    // The first entry for the model, or nothing.
    std::optional<FirmDict> TargetFirmDict(const QString &productName) const;
    // The kUpdateHistory text of the first entry for the model; null when absent.
    QString updateHistoryFromXML(const QString &productName) const;
    // Replaces the all-firmware list by copies of firmDict, one per "/"-separated piece of its
    // kFirmName (empty pieces included) as kProductName (a downgrade choice).
    void changeNewFirmDictArray(const FirmDict &firmDict);
    // The release-note address of the last catalog read; null when none.
    QString ReleaseNoteURL() const { return releseNoteURL_; }

    // Why the last catalog or release-note read failed, in plain words.
    QString problem() const { return problem_; }

    // --- Firmware files ---

    // Larger files are refused before anything is read.
    static constexpr qint64 MaxFirmwareSize = MaxFirmwareFileSize;

    // Analyses the firmware file at path; YES with one entry per model it names, else NO. Only
    // the header's bytes are read.
    bool gatherFirmData(const QString &path, FirmDictArray &outPrinterArray) const;
    // The same on a file already open (opened with MaxFirmwareSize), so that what is checked is
    // the file that is then sent.
    static bool gatherFirmData(const OpenedFile &file, FirmDictArray &outPrinterArray);
    // YES when the file exists and is usable; its entries are then appended to the all-firmware
    // list.
    bool findFirmInfo(const QString &path);
    // Rebuilds the downloaded-firmware list from the files directly inside the downgrade folder.
    void findFirmDir();

    // Locates the device name in a firmware file's bytes. YES with its length and offset when the
    // header (fixed layout 0x0011 or item list 0x006B) leads to one; the length and the bytes
    // after the name are checked by the caller.
    static bool deviceNameLength(const QByteArray &bytes, int &outDeviceNameLen, qint64 &outOffset);
    static bool deviceNameLength(const HeaderBytes &bytes, int &outDeviceNameLen,
                                 qint64 &outOffset);
    // Entries of the device name text for path and size N; NO when it is not usable.
    static bool entriesFromDeviceName(const QString &deviceName, const QString &path,
                                      qint64 fileSize, FirmDictArray &outPrinterArray);
    // The whole analysis (magic, header, name, version) on the file's content in memory.
    static bool gatherFirmDataFromBytes(const QByteArray &bytes, const QString &path,
                                        FirmDictArray &outPrinterArray);
    static bool gatherFirmDataFromHeader(const HeaderBytes &bytes, const QString &path,
                                         FirmDictArray &outPrinterArray);
    // YES when the text has one or two "."-separated pieces: (first, second or 0).
    static bool splitFirmVer(const QString &firmVer, int &outFirmVerNo, int &outFirmRevNo);
    // YES for version numbers 0 to 9, 20 to 29 and 80 to 99.
    static bool checkFirmVer(int firmVerNo);

private:
    void mergeHistory(const QList<QVariantMap> &notes);

    FirmDictArray allFirmDictArray_;
    std::optional<FirmDictArray> downFirmDictArray_;
    QString releseNoteURL_;
    QString problem_;
};

} // namespace quenta
