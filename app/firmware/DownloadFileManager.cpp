// Where downloaded files go: the download folder, the downgrade folder and the catalog address.
#include "DownloadFileManager.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <mutex>

#ifndef QUENTA_CATALOG_BASE_DEFAULT
#define QUENTA_CATALOG_BASE_DEFAULT "https://downloads.velmora.example"
#endif

namespace quenta {

namespace {

// Guards baseOverride, which setCatalogBase writes and catalogBase reads. An empty baseOverride
// means no override is set.
std::mutex baseMutex;
QString baseOverride;

} // namespace

QString DownloadFileManager::downloadDir() {
    const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(support).filePath(QStringLiteral("Velmora/HolmQuenta"));
}

QString DownloadFileManager::DownloadFilePath(const QString &fileName) {
    // An empty name passes this test on purpose, because it asks for the folder itself.
    if (!fileName.isEmpty() && !isPlainFileName(fileName))
        return QString();
    const QString dir = downloadDir();
    if (!QFileInfo(dir).isDir())
        QDir().mkpath(dir);
    return fileName.isEmpty() ? dir : QDir(dir).filePath(fileName);
}

QString DownloadFileManager::DownloadDataDir() {
    return QDir(downloadDir()).filePath(DowngradeDir);
}

void DownloadFileManager::deleteXML(const QStringList &paths) {
    const QDir dir(downloadDir());
    for (QString path : paths) {
        // The last component of "/a/b.xml/" is "b.xml", as for "/a/b.xml".
        while (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        const QString name = QFileInfo(path).fileName();
        if (name.isEmpty() || name == u"." || name == u"..")
            continue;
        const QFileInfo target(dir.filePath(name));
        // exists() follows links and is false for a link whose target is gone, so isSymLink() is
        // asked first. A link to a folder is removed as well: the link goes, its target stays.
        if (target.isSymLink() || (target.exists() && !target.isDir()))
            QFile::remove(target.filePath());
    }
}

QString DownloadFileManager::defaultCatalogBase() {
    return QStringLiteral(QUENTA_CATALOG_BASE_DEFAULT);
}

QString DownloadFileManager::catalogBase() {
    {
        std::lock_guard lock(baseMutex);
        if (!baseOverride.isEmpty())
            return baseOverride;
    }
    const QString fromEnvironment = qEnvironmentVariable(qPrintable(CatalogBaseVariable));
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return defaultCatalogBase();
}

bool DownloadFileManager::isValidCatalogBase(const QString &base) {
    const QUrl url(base, QUrl::StrictMode);
    return isWebAddress(base) && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
}

bool DownloadFileManager::setCatalogBase(const QString &base) {
    if (!base.isEmpty() && !isValidCatalogBase(base))
        return false;
    std::lock_guard lock(baseMutex);
    baseOverride = base;
    return true;
}

QString DownloadFileManager::DownloadXMLURL() {
    QString base = catalogBase();
    // setCatalogBase has checked its value already, but the environment variable and the build
    // default arrive here unchecked.
    if (!isValidCatalogBase(base))
        return QString();
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + CatalogPath;
}

bool DownloadFileManager::isPlainFileName(const QString &name) {
    // The limit counts UTF-8 bytes, as common file systems do, not characters: 128 letters "é"
    // take 256 bytes and are refused.
    if (name.isEmpty() || name.toUtf8().size() > 255)
        return false;
    if (name == u"." || name == u".." || name.startsWith(u'.'))
        return false;
    // Code points, not UTF-16 units, so that characters beyond the first plane are judged whole;
    // format characters such as direction overrides would disguise the name.
    for (const char32_t c : name.toUcs4()) {
        if (c == U'/' || c == U'\\' || !QChar::isPrint(c) ||
            QChar::category(c) == QChar::Other_Format)
            return false;
    }
    return true;
}

bool DownloadFileManager::isWebAddress(const QString &address) {
    if (address.isEmpty())
        return false;
    const QUrl url(address, QUrl::StrictMode);
    // "//host/file" has a host but no scheme; isRelative() turns it away.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

} // namespace quenta
