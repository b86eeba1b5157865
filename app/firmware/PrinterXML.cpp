// Reader of the firmware catalog: one entry per printer model, and the release-note address.
#include "PrinterXML.h"

#include "DownloadFileManager.h"
#include "FirmwareXMLDocument.h"
#include "NumberText.h"

#include <cstring>
#include <string>

namespace quenta {

namespace {

const QString VersionAttribute = QStringLiteral("version");
const QString ReleaseNoteAttribute = QStringLiteral("release_note");

// Goes by length because the text is not zero-terminated; a piece of length 0 counts as blank.
bool isBlank(const char *text, int length) {
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    }
    return true;
}

// The catalog's rules, applied to the document as the reader hands it over. The root is an
// unprefixed "update_info" with attributes; of those, the first "version" and the first
// "release_note" count, in their order (a version newer than ours ends the reading). Its child
// elements "update_data_item" are the items; anything but blank text inside the root counts as a
// child. Inside an item blank text is skipped, and a text, CDATA section or comment ends the
// item's reading; the first "model", "version", "url", "size" and "filename" elements each give
// their whole text (all text inside them). Names with a namespace prefix are other names.
class CatalogBuilder final : public FirmwareXMLReader::Handler {
public:
    // Missing holds until a root element starts. In every state but Catalog, the callbacks after
    // the root only keep depth_ up to date.
    enum class Root { Missing, NotCatalog, TooNew, Incomplete, Catalog };

    // The builder fills the caller's vector directly, so that vector must outlive it.
    explicit CatalogBuilder(std::vector<CatalogEntry> &entries) : entries_(entries) {}

    Root root() const { return root_; }
    // The release-note address, when the root gave a web address.
    const QString &releaseNote() const { return releaseNote_; }
    // Something but blank text inside the root.
    bool haveChild() const { return haveChild_; }

    // A streamed read that is abandoned for the tree calls this a second time, so entries from the
    // first pass must go or they would appear twice. item_ and text_ need no reset here: each is
    // renewed when an item or a field starts.
    void startDocument() override {
        entries_.clear();
        root_ = Root::Missing;
        releaseNote_ = QString();
        haveChild_ = false;
        depth_ = 0;
        inItem_ = false;
        field_ = Field::None;
    }

    void startElement(const char *localName, bool prefixed,
                      const FirmwareXMLReader::Attributes &attributes) override {
        // level is the number of elements already open: 0 for the root, 1 for an item, 2 for a
        // field. The count is kept even under a refused root; otherwise the next element would
        // look like a new root and readRoot would run again.
        const int level = depth_++;
        if (level == 0) {
            readRoot(localName, prefixed, attributes);
        } else if (root_ != Root::Catalog) {
            return;
        } else if (level == 1) {
            haveChild_ = true;
            if (!prefixed && std::strcmp(localName, "update_data_item") == 0) {
                inItem_ = true;
                item_ = Item();
            }
        } else if (level == 2 && inItem_ && !item_.ended) {
            // Elements at level 3 and deeper leave field_ and text_ alone, so their text joins the
            // field around them: <model>A<b>B</b></model> gives "AB".
            field_ = prefixed ? Field::None : fieldNamed(localName);
            text_.clear();
        }
    }

    void endElement() override {
        // After the decrement, level equals the value startElement computed for the same element.
        const int level = --depth_;
        if (root_ != Root::Catalog)
            return;
        if (level == 2 && field_ != Field::None) {
            storeField();
            field_ = Field::None;
        } else if (level == 1 && inItem_) {
            // Also runs for an item whose reading ended early; the fields stored up to that point
            // still count.
            finishItem();
            inItem_ = false;
        }
    }

    void characters(const char *text, int length) override {
        if (root_ != Root::Catalog)
            return;
        // Here depth_ counts the open elements around the text: 1 is directly inside the root, 2
        // directly inside an item, 3 or more inside a field.
        if (depth_ == 1) {
            if (!isBlank(text, length))
                haveChild_ = true;
        } else if (depth_ == 2) {
            if (inItem_ && !isBlank(text, length))
                item_.ended = true;
        } else if (field_ != Field::None) {
            // Pieces are gathered as bytes and converted once in storeField, so the result does
            // not depend on where the parser cut the text.
            text_.append(text, size_t(length));
        }
    }

    // A comment inside a field changes nothing: the text before and after it is joined.
    void comment() override {
        if (root_ != Root::Catalog)
            return;
        if (depth_ == 1)
            haveChild_ = true;
        else if (depth_ == 2 && inItem_)
            item_.ended = true;
    }

    // Unlike a comment, a processing instruction inside an item does not end the item's reading.
    void processingInstruction() override {
        if (root_ == Root::Catalog && depth_ == 1)
            haveChild_ = true;
    }

private:
    enum class Field { None, Model, Version, URL, Size, FileName };

    // The optionals tell an absent element from an empty one. shared holds what all entries of the
    // item have in common; its model stays unset until finishItem copies it.
    struct Item {
        std::optional<QString> model;
        std::optional<QString> version;
        CatalogEntry shared;
        bool ended = false;
    };

    void readRoot(const char *localName, bool prefixed,
                  const FirmwareXMLReader::Attributes &attributes) {
        if (prefixed || std::strcmp(localName, FirmwareXMLDocument::RootName) != 0 ||
            attributes.size() == 0) {
            root_ = Root::NotCatalog;
            return;
        }
        bool haveVersion = false;
        bool haveReleaseNote = false;
        for (int i = 0; i < attributes.size(); ++i) {
            const QString name = attributes.name(i);
            if (name == ReleaseNoteAttribute && !haveReleaseNote) {
                // Set before the address is checked: a refused address still counts as present, so
                // the root can be a Catalog with an empty releaseNote_.
                haveReleaseNote = true;
                const QString address = attributes.value(i);
                if (DownloadFileManager::isWebAddress(address))
                    releaseNote_ = address;
            } else if (name == VersionAttribute && !haveVersion) {
                haveVersion = true;
                int major = 0;
                int minor = 0;
                // Only the first two numbers count: "1.0.7" gives 1 and 0 and is read, "1.1" gives
                // 1 and 1 and is too new. A text without a point gives 0 and 0 and is read.
                integerFromPointStr(attributes.value(i), major, minor);
                if (isNewerThanReaderVersion(major, minor)) {
                    root_ = Root::TooNew;
                    // Attributes after this one are not looked at, so a release note address is
                    // known here only if it was written before the version.
                    return;
                }
            }
        }
        root_ = haveVersion && haveReleaseNote ? Root::Catalog : Root::Incomplete;
    }

    // The first element of each name counts.
    Field fieldNamed(const char *name) const {
        // A filled optional marks the name as already seen. A repeated element gets Field::None,
        // and its text is then dropped.
        if (!item_.model && std::strcmp(name, "model") == 0)
            return Field::Model;
        if (!item_.version && std::strcmp(name, "version") == 0)
            return Field::Version;
        if (!item_.shared.url && std::strcmp(name, "url") == 0)
            return Field::URL;
        if (!item_.shared.size && std::strcmp(name, "size") == 0)
            return Field::Size;
        if (!item_.shared.fileName && std::strcmp(name, "filename") == 0)
            return Field::FileName;
        return Field::None;
    }

    // An empty element stores an empty string, not nothing, so a later element of the same name is
    // still ignored.
    void storeField() {
        QString value = text_.empty() ? QStringLiteral("")
                                      : QString::fromUtf8(text_.data(), qsizetype(text_.size()));
        switch (field_) {
        case Field::Model:
            item_.model = std::move(value);
            break;
        case Field::Version:
            item_.version = std::move(value);
            break;
        // Stored as written; the check for a web address is made in safeURL, when the value is
        // asked for.
        case Field::URL:
            item_.shared.url = std::move(value);
            break;
        case Field::Size:
            item_.shared.size = std::move(value);
            break;
        case Field::FileName:
            item_.shared.fileName = std::move(value);
            break;
        case Field::None:
            break;
        }
    }

    // An item with a model and a version gives one entry per model named in it: the pieces
    // between commas, exactly as written (an empty piece is an empty model name).
    void finishItem() {
        // Tests presence only: an empty model or version element still lets the item through.
        if (!item_.model || !item_.version)
            return;
        const QString &model = *item_.model;
        item_.shared.version = *item_.version;
        qsizetype start = 0;
        // "A,B," gives three entries: "A" (start 0, comma 1), "B" (start 2, comma 3) and "" (start
        // 4, no comma). A length of -1 makes mid take the rest, and a model without a comma gives
        // one entry.
        while (true) {
            const qsizetype comma = model.indexOf(u',', start);
            CatalogEntry entry = item_.shared;
            entry.model = model.mid(start, comma < 0 ? -1 : comma - start);
            entries_.push_back(std::move(entry));
            if (comma < 0)
                break;
            start = comma + 1;
        }
    }

    std::vector<CatalogEntry> &entries_;
    Root root_ = Root::Missing;
    QString releaseNote_;
    bool haveChild_ = false;
    int depth_ = 0;
    bool inItem_ = false;
    Item item_;
    Field field_ = Field::None;
    std::string text_;
};

} // namespace

// Yields nothing both when the item had no url and when isWebAddress refuses it; callers cannot
// tell the two apart, but the raw text stays in url.
std::optional<QString> CatalogEntry::safeURL() const {
    if (url && DownloadFileManager::isWebAddress(*url))
        return url;
    return std::nullopt;
}

std::optional<QString> CatalogEntry::safeFileName() const {
    if (fileName && DownloadFileManager::isPlainFileName(*fileName))
        return fileName;
    return std::nullopt;
}

// Model and version are always present. A url or file name that is absent or refused leaves its
// key out, while size is passed on as the unchecked text.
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

// The list is empty whenever the code is not XMLRead, because loadData clears the entries on
// failure.
QList<QVariantMap> PrinterXML::AllPrinterInfoArray(const QString &path, int &ourXMLError) {
    ourXMLError = loadXML(path);
    return dictionaries();
}

QList<QVariantMap> PrinterXML::AllPrinterInfoArrayFromData(const QByteArray &bytes,
                                                           int &ourXMLError) {
    ourXMLError = loadData(bytes);
    return dictionaries();
}

int PrinterXML::loadCatalogEntries(const QString &path) {
    return loadXML(path);
}

int PrinterXML::loadXML(const QString &path) {
    QByteArray bytes;
    // The bytes go on to loadData even when reading failed, so that results of an earlier load are
    // cleared in that case too.
    const QString unreadable = FirmwareXMLDocument::readFileBytes(path, bytes);
    return loadData(bytes, unreadable);
}

int PrinterXML::loadData(const QByteArray &bytes, const QString &unreadable) {
    // Results of an earlier load are dropped before anything can fail.
    printerInfoArray_.clear();
    releaseNoteURL_ = QString();
    problem_ = unreadable;
    if (!problem_.isEmpty())
        return XMLUnusable;

    CatalogBuilder builder(printerInfoArray_);
    problem_ = FirmwareXMLReader::read(bytes, builder, mode_);
    // The lambda brings every outcome after the read to one place, where entries are cleared on
    // failure.
    const int code = [&] {
        // Comes first because a document may break after the builder has already accepted its
        // root; nothing handed over counts then, the release note address included.
        if (!problem_.isEmpty())
            return XMLUnusable;
        switch (builder.root()) {
        case CatalogBuilder::Root::Missing:
        case CatalogBuilder::Root::NotCatalog:
            problem_ = QStringLiteral("the root element is not an \"update_info\" with attributes");
            return XMLUnusable;
        case CatalogBuilder::Root::TooNew:
            // The address is kept although loading fails, so it can still be offered for a catalog
            // that is too new.
            releaseNoteURL_ = builder.releaseNote();
            problem_ = QStringLiteral("the catalog format is newer than this program reads");
            return XMLTooNew;
        case CatalogBuilder::Root::Incomplete:
            releaseNoteURL_ = builder.releaseNote();
            problem_ = QStringLiteral("the catalog lacks its \"version\" or \"release_note\"");
            return XMLUnusable;
        case CatalogBuilder::Root::Catalog:
            break;
        }
        releaseNoteURL_ = builder.releaseNote();
        // Checked before the entries so that an empty root and a root without a usable item get
        // different messages.
        if (!builder.haveChild()) {
            problem_ = QStringLiteral("the catalog has no items");
            return XMLUnusable;
        }
        if (printerInfoArray_.empty()) {
            problem_ = QStringLiteral("no item of the catalog names a model and a version");
            return XMLUnusable;
        }
        return XMLRead;
    }();
    // The builder writes entries while parsing runs, so some may already be there when a later
    // part of the document proves faulty.
    if (code != XMLRead)
        printerInfoArray_.clear();
    return code;
}

} // namespace quenta
