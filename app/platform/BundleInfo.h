// The application's information table and its localized variant.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace quenta {

// The information table is ":/quenta/bundle/Info.json" with "CFBundleShortVersionString" and
// "CFBundleVersion" filled from the build (QUENTA_VERSION_STRING, QUENTA_BUILD_VERSION). The
// localized table is ":/quenta/bundle/InfoPlist.<language>.json" of the first preferred language
// that has one (then English).
class BundleInfo {
public:
    static QVariantMap infoDictionary();
    static QVariantMap localizedInfoDictionary();

    // The localized value of key, else the unlocalized one, else an invalid QVariant.
    static QVariant objectForInfoDictionaryKey(const QString &key);

    // Convenience reads of the well-known keys.
    static QString bundleName();
    static QString shortVersionString();
    static QString bundleVersion();
};

} // namespace quenta
