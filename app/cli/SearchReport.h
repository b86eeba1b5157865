// What a search that found no printer of the firmware's models did look at and did see, in plain
// words for a person and as JSON fields.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "printers/PrinterInfo.h"

namespace quenta {

struct SearchReport {
    QStringList models;
    // DNS-SD browsing and how long it ran (the accessor's BRIVO_BROWSE_SECONDS).
    bool browsing = true;
    double browseSeconds = 3;
    // The printer addresses configured for the accessor (BRIVO_PRINTER_URIS, then its printers
    // file), and those of them that no printer answered at.
    QStringList configured;
    QStringList unanswered;
    // The printers that did answer: none is of the firmware's models, or its firmware version is
    // one this program does not update.
    QList<PrinterInfoPtr> answered;

    // The report for a firmware list and every printer that answered (a keyless survey).
    static SearchReport make(const QList<QVariantMap> &firmList,
                             const QList<PrinterInfoPtr> &answered);
    // The configured printer addresses, as the accessor reads them.
    static QStringList configuredAddresses();
    // The file of configured printer addresses.
    static QString printersFile();
    // An address in one form for comparing: scheme and host in lower case, the port given.
    static QString normalisedAddress(const QString &uri);

    QString text() const;
    QJsonObject json() const;
};

} // namespace quenta
