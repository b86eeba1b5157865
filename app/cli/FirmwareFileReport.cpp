// What a firmware file is for, or why it cannot be used, in plain words.
#include "cli/FirmwareFileReport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include "firmware/FirmAnalyzer.h"
#include "manager/FlowTexts.h"
#include "platform/OpenedFile.h"

namespace quenta {

FirmwareFileReport FirmwareFileReport::analyze(const QString &path) {
    FirmwareFileReport report;
    report.path = path;
    OpenedFile file;
    if (!file.open(path, FirmAnalyzer::MaxFirmwareSize)) {
        report.reason = file.problem() == OpenedFile::Problem::TooLarge
                            ? QStringLiteral("it is far larger than any firmware file (%1 bytes; "
                                             "at most %2 bytes, 4 GiB, are taken)")
                                  .arg(QFileInfo(path).size())
                                  .arg(FirmAnalyzer::MaxFirmwareSize)
                        : file.problem() == OpenedFile::Problem::Unreadable
                            ? QStringLiteral("the file cannot be read: %1").arg(file.problemText())
                            : file.problemText();
        return report;
    }
    if (FirmAnalyzer::gatherFirmData(file, report.entries) && !report.entries.isEmpty()) {
        report.usable = true;
        return report;
    }
    report.entries.clear();
    // The analysis only says no; look at the header again to name the first rule it breaks.
    const FileHeaderBytes bytes(file);
    unsigned char magic[2] = {0, 0};
    if (!bytes.read(0, magic, 2) || magic[0] != 0xCD || magic[1] != 0xCA) {
        report.reason = QStringLiteral("it is not a firmware file (it does not begin with the "
                                       "firmware packet header)");
        return report;
    }
    int nameLength = 0;
    qint64 offset = 0;
    if (!FirmAnalyzer::deviceNameLength(bytes, nameLength, offset)) {
        report.reason = QStringLiteral("its header names no device (unknown packet command or a "
                                       "header cut short)");
        return report;
    }
    QByteArray name(qMax(nameLength, 0), '\0');
    if (nameLength < 1 || nameLength > 255 || bytes.size() < offset + nameLength + 1 ||
        !bytes.read(offset, reinterpret_cast<unsigned char *>(name.data()), nameLength)) {
        report.reason = QStringLiteral("its device name is empty, too long or runs to the end of "
                                       "the file");
        return report;
    }
    const QString deviceName = QString::fromUtf8(name);
    int version = 0;
    int revision = 0;
    const qsizetype separator = deviceName.indexOf(QStringLiteral("::"));
    if (separator < 0) {
        report.reason =
            QStringLiteral("its device name \"%1\" carries no firmware version").arg(deviceName);
    } else if (!FirmAnalyzer::splitFirmVer(deviceName.mid(separator + 2), version, revision)) {
        report.reason = QStringLiteral("the firmware version in \"%1\" is not of the form "
                                       "VV.RR")
                            .arg(deviceName);
    } else if (!FirmAnalyzer::checkFirmVer(version)) {
        report.reason = QStringLiteral("the firmware version %1 in \"%2\" is outside the "
                                       "supported ranges (0-9, 20-29, 80-99)")
                            .arg(version)
                            .arg(deviceName);
    } else {
        report.reason = QStringLiteral("its device name \"%1\" names no model or is not valid "
                                       "UTF-8")
                            .arg(deviceName);
    }
    return report;
}

QJsonObject FirmwareFileReport::toJson() const {
    QJsonObject object{{QStringLiteral("path"), path}, {QStringLiteral("usable"), usable}};
    if (!usable) {
        object.insert(QStringLiteral("reason"), reason);
        return object;
    }
    const QVariantMap &first = entries.first();
    QJsonArray models;
    for (const auto &entry : entries)
        models.append(entry.value(FM_ProductName).toString());
    object.insert(QStringLiteral("models"), models);
    object.insert(QStringLiteral("firmName"), first.value(FM_FirmName).toString());
    object.insert(QStringLiteral("version"),
                  FlowTexts::versionText(first.value(FM_FirmVersion).toInt(),
                                         first.value(FM_FirmRevision).toInt()));
    object.insert(QStringLiteral("size"), first.value(FM_FirmSize).toLongLong());
    return object;
}

QString FirmwareFileReport::toText() const {
    if (!usable)
        return QStringLiteral("%1: not usable: %2").arg(path, reason);
    const QVariantMap &first = entries.first();
    QStringList models;
    for (const auto &entry : entries)
        models << entry.value(FM_ProductName).toString();
    return QStringLiteral("%1: firmware \"%2\" version %3, %4 bytes, for %5")
        .arg(path, first.value(FM_FirmName).toString(),
             FlowTexts::versionText(first.value(FM_FirmVersion).toInt(),
                                    first.value(FM_FirmRevision).toInt()))
        .arg(first.value(FM_FirmSize).toLongLong())
        .arg(models.join(QStringLiteral(", ")));
}

} // namespace quenta
