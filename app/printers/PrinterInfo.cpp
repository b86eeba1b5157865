// The record of one printer found by a search: address, identity, versions and status.
#include "printers/PrinterInfo.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace quenta {

namespace {

using Getter = std::function<QVariant(const PrinterInfo &)>;

// Maps each field name to a lambda that reads the field through its public getter and wraps it in
// a QVariant. The type fromValue stores follows the getter's return type, and compareValues picks
// its comparison from that type, so changing a getter's type can also change how the field sorts.
// A new field can't be looked up or sorted by name until it has an entry here.
const QHash<QString, Getter> &getters() {
    // Built on the first call and then kept for the life of the program, so the returned reference
    // and iterators into the table stay valid.
    static const QHash<QString, Getter> table = {
        {QStringLiteral("printerIdx"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.printerIdx()); }},
        {QStringLiteral("iconId"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.iconId()); }},
        {QStringLiteral("printerUniqId"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.printerUniqId()); }},
        {QStringLiteral("deviceURI"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.deviceURI()); }},
        {QStringLiteral("productName"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.productName()); }},
        {QStringLiteral("statusType"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.statusType()); }},
        {QStringLiteral("statusTypeStr"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.statusTypeStr()); }},
        {QStringLiteral("machineName"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.machineName()); }},
        {QStringLiteral("printerVerNo"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.printerVerNo()); }},
        {QStringLiteral("printerRevNo"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.printerRevNo()); }},
        {QStringLiteral("firmVerNo"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.firmVerNo()); }},
        {QStringLiteral("firmRevNo"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.firmRevNo()); }},
        {QStringLiteral("portType"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.portType()); }},
        {QStringLiteral("locationName"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.locationName()); }},
        {QStringLiteral("adminName"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.adminName()); }},
        {QStringLiteral("isOnline"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.isOnline()); }},
        {QStringLiteral("statusCode"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.statusCode()); }},
        {QStringLiteral("alertCode"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.alertCode()); }},
        {QStringLiteral("attrObtained"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.attrObtained()); }},
        {QStringLiteral("infoDate"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.infoDate()); }},
        {QStringLiteral("openRet"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.openRet()); }},
        {QStringLiteral("url"), [](const PrinterInfo &r) { return QVariant::fromValue(r.url()); }},
        {QStringLiteral("webFirmName"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.webFirmName()); }},
        {QStringLiteral("printerVerRev"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.printerVerRev()); }},
        {QStringLiteral("firmVerRev"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.firmVerRev()); }},
        {QStringLiteral("firmFileSize"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.firmFileSize()); }},
        {QStringLiteral("updateModeType"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.updateModeType()); }},
        {QStringLiteral("hasHistory"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.hasHistory()); }},
        {QStringLiteral("isFromWeb"),
         [](const PrinterInfo &r) { return QVariant::fromValue(r.isFromWeb()); }},
    };
    return table;
}

// Three-way comparison: negative when a goes first, positive when b does, 0 for a tie. Only a's
// type is examined, so both values must come from the same field.
int compareValues(const QVariant &a, const QVariant &b) {
    switch (a.typeId()) {
    case QMetaType::QString:
        // Case-sensitive and independent of the locale, so "Zebra" sorts before "apple".
        return QString::compare(a.toString(), b.toString());
    case QMetaType::QDateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        // A record never matched (no date) comes first.
        if (x.isNull() || y.isNull())
            return x.isNull() == y.isNull() ? 0 : (x.isNull() ? -1 : 1);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case QMetaType::Bool:
        // true minus false gives 1, which puts false first.
        return int(a.toBool()) - int(b.toBool());
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        // Unsigned values are compared rather than subtracted, because 128 - 130 would wrap to a
        // huge positive number.
        const qulonglong x = a.toULongLong(), y = b.toULongLong();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    default: {
        // Signed numbers end up here, so an updateModeType of -1 sorts before 0.
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
}

} // namespace

QVariant printerInfoValueForKey(const PrinterInfo &record, const QString &key) {
    // Works on a copy because the key is const. Only one underscore is removed: "iconId_" finds
    // iconId, while "iconId__" becomes "iconId_" and finds nothing.
    QString name = key;
    if (name.endsWith(u'_'))
        name.chop(1);
    const auto it = getters().constFind(name);
    return it == getters().constEnd() ? QVariant() : (*it)(record);
}

void sortPrinterInfoArray(QList<PrinterInfoPtr> &records,
                          const QList<PrinterInfoSortDescriptor> &descriptors) {
    // The comparator dereferences both pointers, so the list must hold no null record. With no
    // descriptors every pair ties, and the stable sort leaves the order as it was.
    std::stable_sort(records.begin(), records.end(),
                     [&descriptors](const PrinterInfoPtr &a, const PrinterInfoPtr &b) {
                         // The first descriptor that tells the two records apart decides. With
                         // iconId descending, then machineName ascending, (130, "B"), (131, "C"),
                         // (130, "A") becomes C, A, B.
                         for (const PrinterInfoSortDescriptor &d : descriptors) {
                             const QVariant x = printerInfoValueForKey(*a, d.key);
                             const QVariant y = printerInfoValueForKey(*b, d.key);
                             // Whether a value is valid depends on the key alone, so an unknown
                             // key is skipped for every pair and the ordering stays consistent.
                             if (!x.isValid() || !y.isValid())
                                 continue;
                             const int order = compareValues(x, y);
                             if (order != 0)
                                 return d.ascending ? order < 0 : order > 0;
                         }
                         // Equal records must yield false in both directions, since
                         // std::stable_sort requires a strict weak ordering. Ties therefore keep
                         // their earlier order, even under descending keys.
                         return false;
                     });
}

// A strict ordering usable as a sort predicate; both pointers must be non-null. Two records named
// "Lab" with icons 130 and 131 come out in that order, and records equal in both fields give false
// either way.
bool printerInfoLessByMachineNameThenIcon(const PrinterInfoPtr &a, const PrinterInfoPtr &b) {
    const int byName = QString::compare(a->machineName(), b->machineName());
    if (byName != 0)
        return byName < 0;
    return a->iconId() < b->iconId();
}

} // namespace quenta
