// Reader of the firmware catalog: one entry per printer model, and the release-note address.
#include "PrinterXML.h"

#include "DownloadFileManager.h"
#include "FirmwareXMLDocument.h"
#include "NumberText.h"

#include <QStringList>

namespace quenta {

namespace {

const QString RootName = QStringLiteral("update_info");
const QString ItemName = QStringLiteral("update_data_item");
const QString VersionAttribute = QStringLiteral("version");
const QString ReleaseNoteAttribute = QStringLiteral("release_note");

} // namespace

QList<QVariantMap> PrinterXML::AllPrinterInfoArray(const QString &path, int &ourXMLError) {
    ourXMLError = loadXML(path);
    if (ourXMLError != XMLRead)
        printerInfoArray_.clear();
    return printerInfoArray_;
}

QList<QVariantMap> PrinterXML::AllPrinterInfoArrayFromData(const QByteArray &bytes,
                                                           int &ourXMLError) {
    printerInfoArray_.clear();
    releaseNoteURL_.clear();
    problem_.clear();
    ourXMLError = loadDocument(FirmwareXMLDocument::fromData(bytes));
    if (ourXMLError != XMLRead)
        printerInfoArray_.clear();
    return printerInfoArray_;
}

int PrinterXML::loadXML(const QString &path) {
    printerInfoArray_.clear();
    releaseNoteURL_ = QString();
    problem_.clear();
    return loadDocument(FirmwareXMLDocument::fromFile(path));
}

int PrinterXML::loadDocument(const FirmwareXMLDocument &document) {
    if (!document.isUsable()) {
        problem_ = document.problem();
        return XMLUnusable;
    }
    const xmlNode *root = document.rootElement();
    if (!root || FirmwareXMLDocument::nodeName(root) != RootName || !root->properties) {
        problem_ = QStringLiteral("the root element is not an \"update_info\" with attributes");
        return XMLUnusable;
    }

    bool haveVersion = false;
    bool haveReleaseNote = false;
    for (const xmlAttr *attr = root->properties; attr; attr = attr->next) {
        const QString name = FirmwareXMLDocument::attributeName(attr);
        if (name == ReleaseNoteAttribute && !haveReleaseNote) {
            haveReleaseNote = true;
            const QString address = FirmwareXMLDocument::attributeValue(attr);
            if (DownloadFileManager::isWebAddress(address))
                releaseNoteURL_ = address;
        } else if (name == VersionAttribute && !haveVersion) {
            haveVersion = true;
            int major = 0;
            int minor = 0;
            integerFromPointStr(FirmwareXMLDocument::attributeValue(attr), major, minor);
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

    bool haveChild = false;
    for (const xmlNode *child = root->children; child; child = child->next) {
        if (FirmwareXMLDocument::isBlankText(child))
            continue;
        haveChild = true;
        if (FirmwareXMLDocument::nodeName(child) == ItemName)
            loadPrinter(child);
    }
    if (!haveChild) {
        problem_ = QStringLiteral("the catalog has no items");
        return XMLUnusable;
    }
    if (printerInfoArray_.isEmpty()) {
        problem_ = QStringLiteral("no item of the catalog names a model and a version");
        return XMLUnusable;
    }
    return XMLRead;
}

bool PrinterXML::loadPrinter(const xmlNode *item) {
    QString model;
    QString version;
    QString url;
    QString size;
    QString fileName;
    bool haveModel = false;
    bool haveVersion = false;
    bool haveURL = false;
    bool haveSize = false;
    bool haveFileName = false;

    for (const xmlNode *child = item->children; child; child = child->next) {
        if (FirmwareXMLDocument::isBlankText(child))
            continue;
        const QString name = FirmwareXMLDocument::nodeName(child);
        // A text or comment directly inside the item ends its reading.
        if (name.isEmpty())
            break;
        auto take = [&](bool &have, QString &value) {
            if (!have) {
                have = true;
                value = FirmwareXMLDocument::nodeText(child);
            }
        };
        if (name == ModelKey)
            take(haveModel, model);
        else if (name == VersionKey)
            take(haveVersion, version);
        else if (name == URLKey)
            take(haveURL, url);
        else if (name == SizeKey)
            take(haveSize, size);
        else if (name == FileNameKey)
            take(haveFileName, fileName);
    }
    if (!haveModel || !haveVersion)
        return false;

    QVariantMap shared;
    shared.insert(VersionKey, version);
    if (haveURL && DownloadFileManager::isWebAddress(url))
        shared.insert(URLKey, url);
    if (haveSize)
        shared.insert(SizeKey, size);
    if (haveFileName && DownloadFileManager::isPlainFileName(fileName))
        shared.insert(FileNameKey, fileName);
    const QStringList models = model.split(u',');
    for (const QString &one : models) {
        QVariantMap entry = shared;
        entry.insert(ModelKey, one);
        printerInfoArray_.append(entry);
    }
    return true;
}

} // namespace quenta
