// Reader of the firmware catalog: one entry per printer model, and the release-note address.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "FirmwareXMLReader.h"

#include <optional>
#include <vector>

namespace quenta {

// One catalog entry as read, before the safe forms are applied (see PrinterXML).
struct CatalogEntry {
    QString model;
    QString version;
    std::optional<QString> url;
    std::optional<QString> size;
    std::optional<QString> fileName;

    // The address when it is an http or https address, the file name when it is a plain file
    // name (DownloadFileManager::isPlainFileName); nothing otherwise.
    std::optional<QString> safeURL() const;
    std::optional<QString> safeFileName() const;
};

// A catalog entry as a dictionary is a map of strings with the keys below ("model" and
// "version" always, the others when the item has them). The address and the file name are kept
// only in their safe forms: "url" only when it is an http or https address, "filename" only when
// it is a plain file name; otherwise the key is absent.
class PrinterXML {
public:
    static inline const QString ModelKey = QStringLiteral("model");
    static inline const QString VersionKey = QStringLiteral("version");
    static inline const QString URLKey = QStringLiteral("url");
    static inline const QString SizeKey = QStringLiteral("size");
    static inline const QString FileNameKey = QStringLiteral("filename");

    // Error codes of a load.
    enum : int { XMLRead = 0, XMLUnusable = 1, XMLTooNew = 2 };

    // Loads the local catalog file at path; ourXMLError gets 0, 1 or 2. A non-zero code always
    // comes with an empty list.
    QList<QVariantMap> AllPrinterInfoArray(const QString &path, int &ourXMLError);
    // The same for a catalog already in memory.
    QList<QVariantMap> AllPrinterInfoArrayFromData(const QByteArray &bytes, int &ourXMLError);

    // Loads the file and keeps its entries as read (entries()); returns the error code. For
    // callers that convert the entries themselves.
    int loadCatalogEntries(const QString &path);
    const std::vector<CatalogEntry> &entries() const { return printerInfoArray_; }

    // The "release_note" address of the last load; null when that load did not reach the root's
    // attributes or the address is not http or https.
    QString ReleaseNoteURL() const { return releaseNoteURL_; }

    // Why the last load failed, in plain words (empty after a successful one).
    QString problem() const { return problem_; }

    // An entry as the dictionary described above.
    static QVariantMap dictionaryOf(const CatalogEntry &entry);

    // How later loads read the document. Both ways give the same result; the whole-document
    // way is there to check that.
    void setReadingMode(FirmwareXMLReader::Mode mode) { mode_ = mode; }

private:
    int loadXML(const QString &path);
    // Reads bytes as the catalog, unless the file could not be read (unreadable says why).
    int loadData(const QByteArray &bytes, const QString &unreadable = QString());
    QList<QVariantMap> dictionaries() const;

    FirmwareXMLReader::Mode mode_ = FirmwareXMLReader::Mode::Streamed;
    std::vector<CatalogEntry> printerInfoArray_;
    QString releaseNoteURL_;
    QString problem_;
};

} // namespace quenta
