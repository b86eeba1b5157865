// Reader of the release-note file: one note per printer model in the user's language.
#include "ReleaseNoteXML.h"

#include "FirmwareXMLDocument.h"
#include "NumberText.h"
#include "platform/PreferredLanguages.h"

#include <mutex>

namespace quenta {

namespace {

// The one attribute loadDocument accepts on the root element; its text is read as a dotted format
// version.
const QString VersionAttribute = QStringLiteral("version");
const QString EnglishSuffix = QStringLiteral("en");

// The language chosen by earlier loads lasts for the whole process.
std::mutex languageMutex;
// Null, as opposed to empty, means that no load has chosen a language yet; chooseLanguage tests
// isNull() for that. The three strings are read and written under languageMutex.
QString chosenSuffix;
QString chosenElementName;
QString englishElementName;

// The suffix "fr" gives "release_note_fr", "zh" gives "release_note_zh".
QString elementNameFor(const QString &suffix) {
    return QStringLiteral("%1_%2").arg(QStringLiteral("release_note"), suffix);
}

} // namespace

// The first column is compared with the whole preferred language, case included, so "zh-Hans"
// finds the suffix "zh" while "zh" or "en-US" finds no row here.
const QList<QPair<QString, QString>> &ReleaseNoteXML::historyLangArray() {
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("en"), QStringLiteral("en")},
        {QStringLiteral("ja"), QStringLiteral("ja")},
        {QStringLiteral("fr"), QStringLiteral("fr")},
        {QStringLiteral("it"), QStringLiteral("it")},
        {QStringLiteral("de"), QStringLiteral("de")},
        {QStringLiteral("es"), QStringLiteral("es")},
        {QStringLiteral("zh-Hans"), QStringLiteral("zh")},
        {QStringLiteral("ko"), QStringLiteral("ko")},
    };
    return table;
}

QString ReleaseNoteXML::langStr() {
    std::lock_guard lock(languageMutex);
    return chosenSuffix;
}

QString ReleaseNoteXML::releaselangStr() {
    std::lock_guard lock(languageMutex);
    return chosenElementName;
}

QString ReleaseNoteXML::releaseTmplangStr() {
    std::lock_guard lock(languageMutex);
    return englishElementName;
}

// The strings go back to null rather than to "", since an empty suffix would count as a choice
// already made.
void ReleaseNoteXML::resetLanguageChoice() {
    std::lock_guard lock(languageMutex);
    chosenSuffix = QString();
    chosenElementName = QString();
    englishElementName = QString();
}

// Takes the first preferred language found in the table. On a first load {"pt", "fr"} skips "pt"
// and gives "fr". If a later load passes {"pt", "de"}, the loop ends at "pt" and "fr" stays,
// although "de" is in the table; {"de"} alone would replace it. The mutex is not recursive, so
// nothing called from here may use langStr() or the other locking accessors.
void ReleaseNoteXML::chooseLanguage(const QStringList &preferredLanguages) {
    std::lock_guard lock(languageMutex);
    for (const QString &language : preferredLanguages) {
        bool found = false;
        for (const auto &row : historyLangArray()) {
            if (row.first == language) {
                chosenSuffix = row.second;
                found = true;
                break;
            }
        }
        // An unknown language keeps what an earlier load chose.
        if (found || !chosenSuffix.isNull())
            break;
    }
    // Reached with a null suffix when the list was empty or held no known language on a first
    // load.
    if (chosenSuffix.isNull())
        chosenSuffix = EnglishSuffix;
    chosenElementName = elementNameFor(chosenSuffix);
    englishElementName = elementNameFor(EnglishSuffix);
}

QList<QVariantMap> ReleaseNoteXML::AllReleaseNoteArray(const QString &path, int &ourXMLError) {
    return AllReleaseNoteArray(path, ourXMLError, preferredLanguages());
}

QList<QVariantMap> ReleaseNoteXML::AllReleaseNoteArray(const QString &path, int &ourXMLError,
                                                       const QStringList &preferredLanguages) {
    // The list is a member that loadDocument fills item by item, so it is emptied on a non-zero
    // code to keep the promise that an error comes with no notes.
    ourXMLError = loadXML(path, preferredLanguages);
    if (ourXMLError != XMLRead)
        releaseNoteArray_.clear();
    return releaseNoteArray_;
}

QList<QVariantMap>
ReleaseNoteXML::AllReleaseNoteArrayFromData(const QByteArray &bytes, int &ourXMLError,
                                            const QStringList &preferredLanguages) {
    releaseNoteArray_.clear();
    problem_.clear();
    chooseLanguage(preferredLanguages);
    // The temporary document lives until loadDocument returns. The nodes read there must not be
    // kept beyond that, which is why the notes hold strings and no node pointers.
    ourXMLError = loadDocument(FirmwareXMLDocument::fromData(bytes));
    if (ourXMLError != XMLRead)
        releaseNoteArray_.clear();
    return releaseNoteArray_;
}

// The language is chosen before the document is read, because loadDocument takes the element names
// from the shared choice. A load that fails therefore still changes the language.
int ReleaseNoteXML::loadXML(const QString &path, const QStringList &preferredLanguages) {
    releaseNoteArray_.clear();
    problem_.clear();
    chooseLanguage(preferredLanguages);
    return loadDocument(FirmwareXMLDocument::fromFile(path));
}

int ReleaseNoteXML::loadDocument(const FirmwareXMLDocument &document) {
    if (!document.isUsable()) {
        problem_ = document.problem();
        return XMLUnusable;
    }
    const xmlNode *root = document.rootElement();
    // The name is tested before root->properties is touched; the later steps rely on root being
    // the expected element.
    if (!FirmwareXMLDocument::isElementNamed(root, FirmwareXMLDocument::RootName)) {
        problem_ = QStringLiteral("the root element is not \"update_info\"");
        return XMLUnusable;
    }
    const xmlAttr *attr = root->properties;
    // libxml2 chains attributes through next, so a non-null next on the first one means there are
    // at least two.
    if (!attr || attr->next || FirmwareXMLDocument::attributeName(attr) != VersionAttribute) {
        problem_ = QStringLiteral("the root must have exactly one attribute, \"version\"");
        return XMLUnusable;
    }
    int major = 0;
    int minor = 0;
    integerFromPointStr(FirmwareXMLDocument::attributeValue(attr), major, minor);
    if (isNewerThanReaderVersion(major, minor)) {
        problem_ = QStringLiteral("the release-note format is newer than this program reads");
        return XMLTooNew;
    }

    // The byte arrays are named locals because the callback passes their constData() pointers on
    // for each item; temporaries would leave those pointers dangling.
    const QByteArray chosenName = releaselangStr().toUtf8();
    const QByteArray englishName = releaseTmplangStr().toUtf8();
    const bool haveChild = FirmwareXMLDocument::visitElements(
        root, FirmwareXMLDocument::ItemName, [&](const xmlNode *item) {
            // The result is ignored on purpose of the return code: an item without a model adds no
            // note, yet it counts as an item and the load still returns XMLRead.
            loadReleaseNote(item, chosenName.constData(), englishName.constData());
        });
    if (!haveChild) {
        problem_ = QStringLiteral("the release-note file has no items");
        return XMLUnusable;
    }
    return XMLRead;
}

bool ReleaseNoteXML::loadReleaseNote(const xmlNode *item, const char *chosenName,
                                     const char *englishName) {
    QString model;
    QString chosenText;
    QString englishText;
    bool haveModel = false;
    bool haveChosen = false;
    bool haveEnglish = false;

    // The first element of each name wins and later duplicates are passed over. Stopping early
    // keeps what was read so far, so a model found before the stop still yields its notes.
    for (const xmlNode *child = item->children; child; child = child->next) {
        if (FirmwareXMLDocument::isBlankText(child))
            continue;
        // A text or comment directly inside the item ends its reading.
        if (FirmwareXMLDocument::isNameless(child))
            break;
        // With English chosen both names are the same element; it fills both texts.
        if (!haveModel && FirmwareXMLDocument::isElementNamed(child, "model")) {
            haveModel = true;
            model = FirmwareXMLDocument::nodeText(child);
        }
        if (!haveChosen && FirmwareXMLDocument::isElementNamed(child, chosenName)) {
            haveChosen = true;
            chosenText = FirmwareXMLDocument::nodeText(child);
        }
        if (!haveEnglish && FirmwareXMLDocument::isElementNamed(child, englishName)) {
            haveEnglish = true;
            englishText = FirmwareXMLDocument::nodeText(child);
        }
    }
    if (!haveModel)
        return false;

    // One item may serve several models: "A,B" gives two notes with the same text. Parts are not
    // trimmed and empty ones are kept, so "A, B" gives "A" and " B", and an empty model element
    // gives one note with an empty model.
    const QStringList models = model.split(u',');
    for (const QString &one : models) {
        QVariantMap note;
        note.insert(ModelKey, one);
        // The choice depends on the element being there, not on its text: an empty element in the
        // chosen language still hides the English one. With neither, the key is left out.
        if (haveChosen)
            note.insert(ReleaseNoteKey, chosenText);
        else if (haveEnglish)
            note.insert(ReleaseNoteKey, englishText);
        releaseNoteArray_.append(note);
    }
    return true;
}

} // namespace quenta
