// The firmware the program knows about: catalog entries, chosen and downgrade firmware files.
#include "FirmAnalyzer.h"

#include "DownloadFileManager.h"
#include "NumberText.h"
#include "PrinterXML.h"
#include "ReleaseNoteXML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace quenta {

namespace {

// The two bytes a file must begin with before gatherFirmDataFromHeader looks at anything else.
constexpr unsigned char MagicFirst = 0xCD;
constexpr unsigned char MagicSecond = 0xCA;
// Offsets from the start of the file for the two layouts deviceNameLength knows. In the fixed one
// a single length byte is followed directly by the name; in the other a two-byte item count is
// followed directly by the first item.
constexpr qint64 FixedLengthOffset = 57;
constexpr qint64 FixedNameOffset = 58;
constexpr qint64 ItemCountOffset = 20;
constexpr qint64 FirstItemOffset = 22;

bool isSkippedSpace(QChar c) {
    return c.isSpace();
}

// The version and revision of a firmware entry; a missing number counts as 0.
int numberOf(const QVariantMap &entry, const QString &key) {
    return entry.value(key).toInt();
}

// Strict order, version before revision: 2.0 is newer than 1.99. Equal numbers give false in both
// directions, which is what lets NewFirmDataArray keep the first of equals.
bool isNewer(const QVariantMap &candidate, const QVariantMap &current) {
    const int candidateVersion = numberOf(candidate, FM_FirmVersion);
    const int currentVersion = numberOf(current, FM_FirmVersion);
    if (candidateVersion != currentVersion)
        return candidateVersion > currentVersion;
    return numberOf(candidate, FM_FirmRevision) > numberOf(current, FM_FirmRevision);
}

} // namespace

// Rebuilds the list from the catalog in two passes: the first picks an index per model, the second
// builds the entries. Returns the reader's code, with the reason in problem_ when the catalog
// could not be read.
int FirmAnalyzer::changeFirmDictFromPrinterXML(const QString &path) {
    releseNoteURL_ = QString();
    problem_.clear();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        problem_ = QStringLiteral("no catalog file at %1").arg(path);
        return PrinterXML::XMLUnusable;
    }
    // Cleared after the existence test, so a missing file leaves the previous list in place, while
    // a file that exists but cannot be read leaves an empty one.
    allFirmDictArray_.clear();
    PrinterXML reader;
    const int code = reader.loadCatalogEntries(path);
    if (code != PrinterXML::XMLRead) {
        problem_ = reader.problem();
        return code;
    }
    releseNoteURL_ = reader.ReleaseNoteURL();

    // The newest entry of each model is chosen on the version numbers first, and only the chosen
    // ones are turned into firmware entries: the same result as converting every entry and then
    // reducing the list (NewFirmDataArray), without building entries that are dropped.
    struct Choice {
        qsizetype index;
        int version;
        int revision;
    };
    const std::vector<CatalogEntry> &entries = reader.entries();
    std::vector<Choice> chosen;
    // Kept optional so that a version that cannot be split, such as "1.2.3", differs from a real
    // 0.0. Both compare as 0.0 below, but the unsplit one gets no version or revision key in its
    // entry.
    std::vector<std::optional<std::pair<int, int>>> numbers(entries.size());
    QHash<QString, size_t> slotOfModel;
    slotOfModel.reserve(qsizetype(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        int versionNo = 0;
        int revisionNo = 0;
        if (splitFirmVer(entries[i].version, versionNo, revisionNo))
            numbers[i] = std::pair(versionNo, revisionNo);
        const auto [v, r] = numbers[i].value_or(std::pair(0, 0));
        const auto found = slotOfModel.constFind(entries[i].model);
        if (found == slotOfModel.constEnd()) {
            // The slot is the size of chosen before the push, so the insert has to come first.
            slotOfModel.insert(entries[i].model, chosen.size());
            chosen.push_back({qsizetype(i), v, r});
        } else {
            Choice &current = chosen[*found];
            // The numbers are compared as integers, so version 1 revision 10 beats version 1
            // revision 9. Overwriting the slot keeps models in the order of their first
            // appearance.
            if (v > current.version || (v == current.version && r > current.revision))
                current = {qsizetype(i), v, r};
        }
    }

    allFirmDictArray_.reserve(qsizetype(chosen.size()));
    for (const Choice &choice : chosen) {
        const CatalogEntry &item = entries[size_t(choice.index)];
        FirmDict entry;
        entry.insert(FM_ProductName, item.model);
        entry.insert(FM_FirmName, item.model);
        if (const auto &pair = numbers[size_t(choice.index)]) {
            entry.insert(FM_FirmVersion, pair->first);
            entry.insert(FM_FirmRevision, pair->second);
        }
        entry.insert(FM_FirmPath, QStringLiteral(""));
        entry.insert(FM_Downgrade, false);
        entry.insert(FM_FirmSize, qint64(item.size ? longLongValueOfText(*item.size) : 0));
        // The address and file name keys are left out when the reader offers no safe value, so
        // code using an entry must expect them to be absent.
        if (const auto url = item.safeURL())
            entry.insert(FM_URL, *url);
        if (const auto name = item.safeFileName())
            entry.insert(FM_WebFirmFileName, *name);
        allFirmDictArray_.append(entry);
    }
    return code;
}

FirmDictArray FirmAnalyzer::NewFirmDataArray(const FirmDictArray &firmDataArray) {
    // The newest entry of each model, found in one pass: an entry replaces the model's current
    // choice only when strictly newer, so the first of equal entries stays. Entries without a
    // product name are never merged with others.
    FirmDictArray output;
    QHash<QString, qsizetype> slotOfModel;
    for (const QVariantMap &entry : firmDataArray) {
        const QVariant name = entry.value(FM_ProductName);
        if (!name.isValid()) {
            output.append(entry);
            continue;
        }
        const QString model = name.toString();
        const auto found = slotOfModel.constFind(model);
        if (found == slotOfModel.constEnd()) {
            slotOfModel.insert(model, output.size());
            output.append(entry);
        } else if (isNewer(entry, output.at(*found))) {
            // Replaced in place, so the order of first appearance holds: A 1.2, B 1.0, A 1.3
            // becomes A 1.3, B 1.0.
            output[*found] = entry;
        }
    }
    return output;
}

int FirmAnalyzer::arrangeAllFirmArrayWithHistory(const QString &path) {
    ReleaseNoteXML reader;
    int code = ReleaseNoteXML::XMLUnusable;
    const QList<QVariantMap> notes = reader.AllReleaseNoteArray(path, code);
    problem_ = reader.problem();
    // The list changes only after a successful read; with any other code it stays as it was,
    // though problem_ has already been replaced.
    if (code == ReleaseNoteXML::XMLRead)
        mergeHistory(notes);
    return code;
}

int FirmAnalyzer::arrangeAllFirmArrayWithHistory(const QString &path,
                                                 const QStringList &preferredLanguages) {
    ReleaseNoteXML reader;
    int code = ReleaseNoteXML::XMLUnusable;
    const QList<QVariantMap> notes = reader.AllReleaseNoteArray(path, code, preferredLanguages);
    problem_ = reader.problem();
    if (code == ReleaseNoteXML::XMLRead)
        mergeHistory(notes);
    return code;
}

void FirmAnalyzer::mergeHistory(const QList<QVariantMap> &notes) {
    // The first note of each model decides, even when it has no text.
    QHash<QString, qsizetype> firstNoteOfModel;
    // Walking backwards lets an earlier note overwrite a later one: for notes A, B, A the index
    // stored for A is first 2 and finally 0.
    for (qsizetype i = notes.size() - 1; i >= 0; --i)
        firstNoteOfModel[notes.at(i).value(ReleaseNoteXML::ModelKey).toString()] = i;
    FirmDictArray merged;
    merged.reserve(allFirmDictArray_.size());
    for (const FirmDict &entry : std::as_const(allFirmDictArray_)) {
        FirmDict copy = entry;
        const QVariant product = entry.value(FM_ProductName);
        if (product.isValid()) {
            const auto found = firstNoteOfModel.constFind(product.toString());
            if (found != firstNoteOfModel.constEnd()) {
                const QVariantMap &note = notes.at(*found);
                // A note without text adds nothing, and a history the entry got from an earlier
                // merge stays.
                if (note.contains(ReleaseNoteXML::ReleaseNoteKey))
                    copy.insert(FM_UpdateHistory,
                                note.value(ReleaseNoteXML::ReleaseNoteKey).toString());
            }
        }
        merged.append(copy);
    }
    allFirmDictArray_ = merged;
}

bool FirmAnalyzer::isExistFirmDataFile(const QString &productName) const {
    if (productName.isNull())
        return false;
    for (const FirmDict &entry : allFirmDictArray_) {
        // A missing key reads as a null string, which compares equal to an empty productName; the
        // contains() test keeps such entries from matching.
        if (entry.value(FM_ProductName).toString() != productName ||
            !entry.contains(FM_ProductName))
            continue;
        const QString path = entry.value(FM_FirmPath).toString();
        // A match without an existing file does not end the search, since a later entry of the
        // same model may have one. TargetFirmDict, by contrast, stops at the first match.
        if (!path.isEmpty() && QFileInfo::exists(path))
            return true;
    }
    return false;
}

std::optional<FirmDict> FirmAnalyzer::TargetFirmDict(const QString &productName) const {
    if (productName.isNull())
        return std::nullopt;
    for (const FirmDict &entry : allFirmDictArray_) {
        if (entry.contains(FM_ProductName) && entry.value(FM_ProductName).toString() == productName)
            return entry;
    }
    return std::nullopt;
}

QString FirmAnalyzer::updateHistoryFromXML(const QString &productName) const {
    const std::optional<FirmDict> entry = TargetFirmDict(productName);
    if (!entry || !entry->contains(FM_UpdateHistory))
        return QString();
    return entry->value(FM_UpdateHistory).toString();
}

// Replaces the whole list with one entry per model in the firmware name. "A/B" gives products A
// and B, both still carrying "A/B" as FM_FirmName; a name without "/" gives a single entry.
void FirmAnalyzer::changeNewFirmDictArray(const FirmDict &firmDict) {
    allFirmDictArray_.clear();
    const QStringList pieces = firmDict.value(FM_FirmName).toString().split(u'/');
    for (const QString &piece : pieces) {
        FirmDict copy = firmDict;
        copy.insert(FM_ProductName, piece);
        allFirmDictArray_.append(copy);
    }
}

bool MemoryHeaderBytes::read(qint64 offset, unsigned char *out, int length) const {
    // The whole range is delivered or nothing is: a request reaching past the end fails and leaves
    // out untouched.
    if (offset < 0 || length < 0 || offset + length > bytes_.size())
        return false;
    std::memcpy(out, bytes_.constData() + offset, size_t(length));
    return true;
}

// Serves small reads from a cached window of the file, so that walking the header item by item
// does not cost a file access for each step.
bool FileHeaderBytes::read(qint64 offset, unsigned char *out, int length) const {
    if (offset < 0 || length < 0 || offset + length > file_.size())
        return false;
    if (length > WindowSize)
        return file_.readAt(offset, out, length);
    // A negative windowOffset_ means that nothing is loaded. Otherwise the request must lie
    // entirely inside the window, or the window is reloaded to begin at the requested offset.
    if (windowOffset_ < 0 || offset < windowOffset_ ||
        offset + length > windowOffset_ + window_.size()) {
        // Near the end of the file the window is shorter than WindowSize, yet it still covers the
        // request, because the range and length were checked above.
        const qint64 count = std::min(WindowSize, file_.size() - offset);
        window_.resize(count);
        // Marked as not loaded until the read succeeds; otherwise a failed read would leave an
        // offset that vouches for wrong bytes.
        windowOffset_ = -1;
        if (!file_.readAt(offset, window_.data(), count))
            return false;
        windowOffset_ = offset;
    }
    std::memcpy(out, window_.constData() + (offset - windowOffset_), size_t(length));
    return true;
}

bool FirmAnalyzer::deviceNameLength(const QByteArray &bytes, int &outDeviceNameLen,
                                    qint64 &outOffset) {
    return deviceNameLength(MemoryHeaderBytes(bytes), outDeviceNameLen, outOffset);
}

// Finds where the device name starts and how long it is, in the layout chosen by the bytes at
// offsets 4 and 5. The length is reported as found and may be zero, negative or beyond the end, so
// the caller has to check it, as gatherFirmDataFromHeader does.
bool FirmAnalyzer::deviceNameLength(const HeaderBytes &bytes, int &outDeviceNameLen,
                                    qint64 &outOffset) {
    const qint64 n = bytes.size();
    unsigned char command[2];
    if (n < 7 || !bytes.read(4, command, 2) || command[0] != 0x00)
        return false;
    if (command[1] == 0x11) {
        unsigned char length = 0;
        if (n <= FixedNameOffset || !bytes.read(FixedLengthOffset, &length, 1))
            return false;
        outDeviceNameLen = int(length);
        outOffset = FixedNameOffset;
        return true;
    }
    unsigned char countBytes[2];
    if (command[1] != 0x6B || n < 23 || !bytes.read(ItemCountOffset, countBytes, 2))
        return false;
    // High byte first: 0x01 0x02 means 258 items.
    const unsigned count = (unsigned(countBytes[0]) << 8) | countBytes[1];
    qint64 p = FirstItemOffset;
    for (unsigned i = 0; i < count; ++i) {
        unsigned char item[4];
        // Asks for at least one byte after the four-byte item head, not just for the head itself.
        if (p + 4 >= n || !bytes.read(p, item, 4))
            return false;
        const unsigned length = (unsigned(item[2]) << 8) | item[3];
        if (item[0] == 0x00 && item[1] == 0x04) {
            if (p + 7 >= n)
                return false;
            // The item's length includes three bytes that stand before the name. An item at 22
            // with length 13 gives a name of 10 bytes at offset 29; a length below 3 gives a
            // negative result.
            outDeviceNameLen = int(length) - 3;
            outOffset = p + 7;
            return true;
        }
        // Steps over the head and the body: from 22 with length 6 to 32. Even a length of 0 moves
        // on by 4, and running off the end is a failure.
        p = p + 4 + length;
        if (p >= n)
            return false;
    }
    return false;
}

// Splits at the single dot; without a dot the revision is 0. A second dot gives false and leaves
// both outputs unchanged.
bool FirmAnalyzer::splitFirmVer(const QString &firmVer, int &outFirmVerNo, int &outFirmRevNo) {
    const qsizetype dot = firmVer.indexOf(u'.');
    if (dot < 0) {
        outFirmVerNo = intValueOfText(firmVer);
        outFirmRevNo = 0;
        return true;
    }
    if (firmVer.indexOf(u'.', dot + 1) >= 0)
        return false;
    const QStringView text(firmVer);
    outFirmVerNo = intValueOfText(text.left(dot));
    outFirmRevNo = intValueOfText(text.mid(dot + 1));
    return true;
}

// Accepts 0 to 9, 20 to 29 and 80 to 99, so 10 and 30 are refused. The test applies to versions
// read from firmware files; catalog versions do not pass through it.
bool FirmAnalyzer::checkFirmVer(int firmVerNo) {
    return (firmVerNo >= 0 && firmVerNo <= 9) || (firmVerNo >= 20 && firmVerNo <= 29) ||
           (firmVerNo >= 80 && firmVerNo <= 99);
}

// Turns a name such as "A/B::2.10" into entries for A and B, both with firmware name "A/B" and the
// numbers split from "2.10". outPrinterArray is assigned at the very end, so a failure leaves it
// unchanged.
bool FirmAnalyzer::entriesFromDeviceName(const QString &deviceName, const QString &path,
                                         qint64 fileSize, FirmDictArray &outPrinterArray) {
    const qsizetype separator = deviceName.indexOf(QStringLiteral("::"));
    const QString firmName = separator < 0 ? deviceName : deviceName.left(separator);

    // Pieces between "/": white space before a piece is passed over, an empty piece gives
    // nothing, a piece with "::" carries the version (a later one overrides an earlier one).
    FirmDictArray entries;
    std::optional<QString> versionText;
    const qsizetype length = deviceName.size();
    qsizetype pos = 0;
    while (pos < length) {
        while (pos < length && isSkippedSpace(deviceName.at(pos)))
            ++pos;
        if (pos >= length)
            break;
        qsizetype end = deviceName.indexOf(u'/', pos);
        if (end < 0)
            end = length;
        if (end > pos) {
            const QString piece = deviceName.mid(pos, end - pos);
            QString model = piece;
            const qsizetype mark = piece.indexOf(QStringLiteral("::"));
            // A piece that is just "::" holds no version and is kept whole as a model. "A::" does
            // count as carrying one, with an empty text.
            if (mark >= 0 && piece.size() >= 3) {
                versionText = piece.mid(mark + 2);
                model = piece.left(mark);
            }
            FirmDict entry;
            entry.insert(FM_ProductName, model);
            entry.insert(FM_FirmName, firmName);
            entries.append(entry);
        }
        pos = end;
        while (pos < length && isSkippedSpace(deviceName.at(pos)))
            ++pos;
        if (pos < length && deviceName.at(pos) == u'/')
            ++pos;
    }
    if (!versionText)
        return false;
    int versionNo = 0;
    int revisionNo = 0;
    if (!splitFirmVer(*versionText, versionNo, revisionNo) || !checkFirmVer(versionNo))
        return false;
    // The version usually follows the last model, so its numbers are known only after the loop and
    // are then given to every entry.
    for (FirmDict &entry : entries) {
        entry.insert(FM_FirmVersion, versionNo);
        entry.insert(FM_FirmRevision, revisionNo);
        entry.insert(FM_FirmPath, path);
        entry.insert(FM_Downgrade, false);
        entry.insert(FM_FirmSize, fileSize);
    }
    outPrinterArray = entries;
    return true;
}

bool FirmAnalyzer::gatherFirmDataFromBytes(const QByteArray &bytes, const QString &path,
                                           FirmDictArray &outPrinterArray) {
    return gatherFirmDataFromHeader(MemoryHeaderBytes(bytes), path, outPrinterArray);
}

// Checks the leading bytes, locates the name, decodes it and hands it to entriesFromDeviceName.
// Both the in-memory and the file variant end up here, so they accept the same content.
bool FirmAnalyzer::gatherFirmDataFromHeader(const HeaderBytes &bytes, const QString &path,
                                            FirmDictArray &outPrinterArray) {
    unsigned char magic[2];
    if (!bytes.read(0, magic, 2) || magic[0] != MagicFirst || magic[1] != MagicSecond)
        return false;
    int nameLength = 0;
    qint64 nameOffset = 0;
    if (!deviceNameLength(bytes, nameLength, nameOffset))
        return false;
    const qint64 n = bytes.size();
    // The upper bound matches the buffer below, and at least one byte must follow the name: 10
    // bytes at offset 58 need a file of 69 bytes or more.
    if (nameLength < 1 || nameLength > 255 || n < nameOffset + nameLength + 1)
        return false;
    unsigned char name[255];
    if (!bytes.read(nameOffset, name, nameLength))
        return false;
    // Stateless makes a character cut off at the end of the name an error, instead of being held
    // back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString deviceName =
        decoder(QByteArrayView(reinterpret_cast<const char *>(name), nameLength));
    // Has to come after the conversion to QString above, which is what runs the decoder and sets
    // its error state.
    if (decoder.hasError())
        return false;
    return entriesFromDeviceName(deviceName, path, n, outPrinterArray);
}

bool FirmAnalyzer::gatherFirmData(const OpenedFile &file, FirmDictArray &outPrinterArray) {
    if (!file.isOpen())
        return false;
    // Reading through FileHeaderBytes avoids loading the whole firmware file to look at its
    // header.
    return gatherFirmDataFromHeader(FileHeaderBytes(file), file.path(), outPrinterArray);
}

bool FirmAnalyzer::gatherFirmData(const QString &path, FirmDictArray &outPrinterArray) const {
    OpenedFile file;
    if (!file.open(path, MaxFirmwareSize))
        return false;
    return gatherFirmData(file, outPrinterArray);
}

bool FirmAnalyzer::findFirmInfo(const QString &path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    FirmDictArray entries;
    if (!gatherFirmData(path, entries))
        return false;
    // Appends to the current list rather than replacing it, and one file can add several models.
    // Gathering into a local list first keeps a rejected file from changing anything.
    allFirmDictArray_.append(entries);
    return true;
}

void FirmAnalyzer::findFirmDir() {
    const QString folder = DownloadFileManager::DownloadDataDir();
    // Set to an empty list before the folder is looked at, so a missing folder yields a list
    // without entries, not an unset value or the results of an earlier scan.
    downFirmDictArray_ = FirmDictArray();
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Unsorted, so the entries follow whatever order the file system gives.
    const QStringList names = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : names) {
        const QString full = dir.filePath(name);
        // isDir() follows links, so a link to a folder is skipped as well. Files that are not
        // recognised as firmware are passed over without ending the scan.
        if (QFileInfo(full).isDir())
            continue;
        FirmDictArray entries;
        if (gatherFirmData(full, entries))
            downFirmDictArray_->append(entries);
    }
}

} // namespace quenta
