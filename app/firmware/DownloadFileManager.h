// Where downloaded files go: the download folder, the downgrade folder and the catalog address.
#pragma once

#include <QString>
#include <QStringList>

namespace quenta {

// The download folder is the user's data folder (QStandardPaths::GenericDataLocation, normally
// ~/.local/share) plus "Velmora/HolmQuenta"; the downgrade folder is "Data" inside it.
class DownloadFileManager {
public:
    DownloadFileManager() = delete;

    static inline const QString DowngradeDir = QStringLiteral("Data");
    static inline const QString ReleaseNoteXMLName = QStringLiteral("firm_releaseinfo.xml");
    // The fixed path of the catalog on the download server, and the catalog's file name.
    static inline const QString CatalogPath =
        QStringLiteral("/rmds/ij/ijs/lfp/quenta/mxml_quenta.xml");
    static inline const QString CatalogXMLName = QStringLiteral("mxml_quenta.xml");
    // The environment variable that overrides the build's catalog base address.
    static inline const QString CatalogBaseVariable = QStringLiteral("QUENTA_CATALOG_BASE");

    // The path of fileName inside the download folder, or the download folder itself when
    // fileName is empty. Creates the folder (with missing parents) when it does not exist;
    // a failure to create it is ignored. A fileName that is not a plain file name
    // (isPlainFileName) gives an empty path, so nothing can be written outside the folder.
    static QString DownloadFilePath(const QString &fileName = QString());
    // The path of the downgrade folder. Creates nothing.
    static QString DownloadDataDir();
    // For each path, deletes the file of the same last component in the download folder, if it
    // is there; the given paths themselves are not touched, folders are never deleted, failures
    // are ignored.
    static void deleteXML(const QStringList &paths);

    // The firmware catalog's address: the catalog base plus CatalogPath. Empty when the base in
    // effect is not a usable http or https address.
    static QString DownloadXMLURL();
    // The base in effect: the one set with setCatalogBase, else the environment variable
    // QUENTA_CATALOG_BASE when set and not empty, else the build default.
    static QString catalogBase();
    static QString defaultCatalogBase();
    // Sets the base for this process (the command line's --catalog-base). False, and nothing
    // changed, when base is not an http or https address with a host and without query or
    // fragment. An empty base goes back to the environment and build default.
    static bool setCatalogBase(const QString &base);
    static bool isValidCatalogBase(const QString &base);

    // A file name that stays inside its folder: not empty, at most 255 bytes in UTF-8, no "/" or
    // "\", not "." or "..", no leading ".", only printable characters.
    static bool isPlainFileName(const QString &name);
    // An absolute http or https address with a host.
    static bool isWebAddress(const QString &address);

private:
    static QString downloadDir();
};

} // namespace quenta
