// Reader of the firmware catalog: one entry per printer model, and the release-note address.
#include "PrinterXML.h"

#include "DownloadFileManager.h"
#include "FirmwareXMLDocument.h"
#include "NumberText.h"

namespace quenta {

namespace {

const QString VersionAttribute = QStringLiteral("version");
const QString ReleaseNoteAttribute = QStringLiteral("release_note");

} // namespace

// The address is handed out only when isWebAddress accepts it. A missing address and a refused one
// look the same to the caller, while url itself keeps the text as read.
std::optional<QString> CatalogEntry::safeURL() const {
    if (url && DownloadFileManager::isWebAddress(*url))
        return url;
    return std::nullopt;
}

// Works like safeURL, with isPlainFileName deciding; the entry stays in the list even when its
// file name is refused.
std::optional<QString> CatalogEntry::safeFileName() const {
    if (fileName && DownloadFileManager::isPlainFileName(*fileName))
        return fileName;
    return std::nullopt;
}

// Model and version are always set. The other keys are left out when there is no usable value, so
// a reader of the map must test for them. The size stays the catalog's text and is not converted
// to a number here.
QVariantMap PrinterXML::dictionaryOf(const CatalogEntry &entry) {
    QVariantMap map;
    map.insert(ModelKey, entry.model);
    map.insert(VersionKey, entry.version);
    if (const auto url = entry.safeURL())
        map.insert(URLKey, *url);
    if (entry.size)
        map.insert(SizeKey, *entry.size);
    if (const auto name = entry.safeFileName())
        map.insert(FileNameKey, *name);
    return map;
}

QList<QVariantMap> PrinterXML::dictionaries() const {
    QList<QVariantMap> list;
    list.reserve(qsizetype(printerInfoArray_.size()));
    for (const CatalogEntry &entry : printerInfoArray_)
        list.append(dictionaryOf(entry));
    return list;
}

// The result code goes out through ourXMLError; on any code but XMLRead the returned list is
// empty.
QList<QVariantMap> PrinterXML::AllPrinterInfoArray(const QString &path, int &ourXMLError) {
    ourXMLError = loadXML(path);
    return dictionaries();
}

QList<QVariantMap> PrinterXML::AllPrinterInfoArrayFromData(const QByteArray &bytes,
                                                           int &ourXMLError) {
    printerInfoArray_.clear();
    releaseNoteURL_ = QString();
    problem_.clear();
    ourXMLError = loadDocument(FirmwareXMLDocument::fromData(bytes));
    // Only the entries are dropped on failure. The problem text stays for the caller, and so does
    // a release-note address accepted before the failure.
    if (ourXMLError != XMLRead)
        printerInfoArray_.clear();
    return dictionaries();
}

int PrinterXML::loadCatalogEntries(const QString &path) {
    return loadXML(path);
}

int PrinterXML::loadXML(const QString &path) {
    printerInfoArray_.clear();
    releaseNoteURL_ = QString();
    problem_.clear();
    const int code = loadDocument(FirmwareXMLDocument::fromFile(path));
    if (code != XMLRead)
        printerInfoArray_.clear();
    return code;
}

// Appends to printerInfoArray_ and sets the address without resetting either, so callers clear the
// state first; otherwise entries of two catalogs would mix.
int PrinterXML::loadDocument(const FirmwareXMLDocument &document) {
    if (!document.isUsable()) {
        problem_ = document.problem();
        return XMLUnusable;
    }
    const xmlNode *root = document.rootElement();
    if (!FirmwareXMLDocument::isElementNamed(root, FirmwareXMLDocument::RootName) ||
        !root->properties) {
        problem_ = QStringLiteral("the root element is not an \"update_info\" with attributes");
        return XMLUnusable;
    }

    bool haveVersion = false;
    bool haveReleaseNote = false;
    // Names are compared with their prefix included, so "x:version" does not count as "version".
    for (const xmlAttr *attr = root->properties; attr; attr = attr->next) {
        const QString name = FirmwareXMLDocument::attributeName(attr);
        if (name == ReleaseNoteAttribute && !haveReleaseNote) {
            haveReleaseNote = true;
            // An address that is refused still counts as a present attribute: the catalog is read
            // on and releaseNoteURL_ stays null.
            const QString address = FirmwareXMLDocument::attributeValue(attr);
            if (DownloadFileManager::isWebAddress(address))
                releaseNoteURL_ = address;
        } else if (name == VersionAttribute && !haveVersion) {
            haveVersion = true;
            int major = 0;
            int minor = 0;
            integerFromPointStr(FirmwareXMLDocument::attributeValue(attr), major, minor);
            // Only the first two numbers matter: "1.0.7" gives 1 and 0 and is read, "1.1" is too
            // new. A text without a point, such as "2", gives 0 and 0 and passes.
            if (isNewerThanReaderVersion(major, minor)) {
                problem_ = QStringLiteral("the catalog format is newer than this program reads");
                return XMLTooNew;
            }
        }
    }
    if (!haveVersion || !haveReleaseNote) {
        problem_ = QStringLiteral("the catalog lacks its \"version\" or \"release_note\"");
        return XMLUnusable;
    }

    // The result is true for any child that is not blank text, even a comment or another element.
    // Items that loadPrinter rejects are skipped without failing the catalog, hence the separate
    // check for an empty list below.
    const bool haveChild = FirmwareXMLDocument::visitElements(
        root, FirmwareXMLDocument::ItemName, [this](const xmlNode *item) { loadPrinter(item); });
    if (!haveChild) {
        problem_ = QStringLiteral("the catalog has no items");
        return XMLUnusable;
    }
    if (printerInfoArray_.empty()) {
        problem_ = QStringLiteral("no item of the catalog names a model and a version");
        return XMLUnusable;
    }
    return XMLRead;
}

// Adds one entry per model name in the item, or returns false and adds nothing when model or
// version is missing.
bool PrinterXML::loadPrinter(const xmlNode *item) {
    std::optional<QString> model;
    std::optional<QString> version;
    CatalogEntry shared;

    // Fields gathered before a stray text or comment are kept, so an item with model and version
    // ahead of it still yields entries, without whatever follows.
    for (const xmlNode *child = item->children; child; child = child->next) {
        if (FirmwareXMLDocument::isBlankText(child))
            continue;
        // A text or comment directly inside the item ends its reading.
        if (FirmwareXMLDocument::isNameless(child))
            break;
        // The first occurrence of each name counts.
        using Doc = FirmwareXMLDocument;
        // An empty element sets its field to an empty text, which counts as present. A repeated
        // name matches no branch and is ignored.
        if (!model && Doc::isElementNamed(child, "model"))
            model = Doc::nodeText(child);
        else if (!version && Doc::isElementNamed(child, "version"))
            version = Doc::nodeText(child);
        else if (!shared.url && Doc::isElementNamed(child, "url"))
            shared.url = Doc::nodeText(child);
        else if (!shared.size && Doc::isElementNamed(child, "size"))
            shared.size = Doc::nodeText(child);
        else if (!shared.fileName && Doc::isElementNamed(child, "filename"))
            shared.fileName = Doc::nodeText(child);
    }
    if (!model || !version)
        return false;

    shared.version = *version;
    qsizetype start = 0;
    // Pieces between commas, exactly as written; an empty piece is an empty model name.
    while (true) {
        // For "A1,B2" the first comma is at 2, giving "A1"; start becomes 3, no comma follows, and
        // a length of -1 takes the rest, "B2". "A1," ends with an entry whose model is empty.
        const qsizetype comma = model->indexOf(u',', start);
        CatalogEntry entry = shared;
        entry.model = model->mid(start, comma < 0 ? -1 : comma - start);
        printerInfoArray_.push_back(std::move(entry));
        if (comma < 0)
            break;
        start = comma + 1;
    }
    return true;
}

} // namespace quenta
