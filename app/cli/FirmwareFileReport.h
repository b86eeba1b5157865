// What a firmware file is for (models, name, version, size), or why it cannot be used, in
// plain words; for `quenta analyze` and for the error of an unusable chosen file.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace quenta {

struct FirmwareFileReport {
    QString path;
    bool usable = false;
    QString reason; // why not usable
    QList<QVariantMap> entries;

    static FirmwareFileReport analyze(const QString &path);
    QJsonObject toJson() const;
    QString toText() const;
};

} // namespace quenta
