// The application's information table and its localized variant.
#include "platform/BundleInfo.h"

#include "platform/LocalizedStrings.h"
#include "platform/PreferredLanguages.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#ifndef QUENTA_VERSION_STRING
// Reads the bundled information tables from JSON resources and answers single keys from them. The
// general key lookup asks the localized table first and falls back to the base table, while the
// two version reads go straight to the base table, where the build's values are set. Nothing is
// cached here, so each call parses the JSON again.
#define QUENTA_VERSION_STRING "0.0"
#endif
#ifndef QUENTA_BUILD_VERSION
#define QUENTA_BUILD_VERSION "0.0.0"
#endif

namespace quenta {

namespace {

QVariantMap readMap(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object().toVariantMap() : QVariantMap();
}

void ensureResources() {
    // The string tables' resource file also holds the information tables.
    LocalizedStrings::tableLanguages();
}

} // namespace

QVariantMap BundleInfo::infoDictionary() {
    ensureResources();
    QVariantMap info = readMap(":/quenta/bundle/Info.json");
    // Inserted after the read, so the build's values replace those in the JSON and are present
    // even when it cannot be read.
    info.insert("CFBundleShortVersionString", QString::fromUtf8(QUENTA_VERSION_STRING));
    info.insert("CFBundleVersion", QString::fromUtf8(QUENTA_BUILD_VERSION));
    return info;
}

QVariantMap BundleInfo::localizedInfoDictionary() {
    ensureResources();
    // With "fr-CA" preferred alone this tries fr-CA, fr, then en. The first file that exists
    // decides, even if it parses to an empty map.
    for (const QString &language : LocalizedStrings::lookupOrder(preferredLanguages())) {
        const QString path = QString(":/quenta/bundle/InfoPlist.%1.json").arg(language);
        if (QFile::exists(path))
            return readMap(path);
    }
    return {};
}

QVariant BundleInfo::objectForInfoDictionaryKey(const QString &key) {
    const QVariantMap localized = localizedInfoDictionary();
    if (localized.contains(key))
        return localized.value(key);
    return infoDictionary().value(key);
}

QString BundleInfo::bundleName() {
    return objectForInfoDictionaryKey("CFBundleName").toString();
}

QString BundleInfo::shortVersionString() {
    return infoDictionary().value("CFBundleShortVersionString").toString();
}

QString BundleInfo::bundleVersion() {
    return infoDictionary().value("CFBundleVersion").toString();
}

} // namespace quenta
