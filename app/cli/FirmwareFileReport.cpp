// What a firmware file is for, or why it cannot be used, in plain words.
#include "cli/FirmwareFileReport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include "cli/CliTexts.h"
#include "firmware/FirmAnalyzer.h"
#include "manager/FlowTexts.h"
#include "platform/OpenedFile.h"

namespace quenta {

// Turns a path into a report that either lists the models a firmware file fits or gives one reason
// for refusing it. The full analysis runs first; when it refuses, the header is read again, rule
// by rule, and the first rule that fails sets the reason. toJson and toText then render the
// finished report without touching the file again. Both rely on usable being true only together
// with a non-empty entries list, which analyze ensures.
FirmwareFileReport FirmwareFileReport::analyze(const QString &path) {
    FirmwareFileReport report;
    report.path = path;
    OpenedFile file;
    if (!file.open(path, FirmAnalyzer::MaxFirmwareSize)) {
        switch (file.problem()) {
        case OpenedFile::Problem::TooLarge:
            report.reason = cliText("quenta.analyze.tooLarge")
                                .arg(QFileInfo(path).size())
                                .arg(FirmAnalyzer::MaxFirmwareSize);
            break;
        case OpenedFile::Problem::Missing:
            report.reason = cliText("quenta.analyze.noFile");
            break;
        case OpenedFile::Problem::NotRegular:
            report.reason = cliText("quenta.analyze.notRegular");
            break;
        default:
            // The system's own words for why the file cannot be read.
            report.reason = cliText("quenta.analyze.cannotRead").arg(file.problemText());
            break;
        }
        return report;
    }
    // An analysis that succeeds but yields no entry counts as a refusal, because the renderers
    // take the first entry without asking whether there is one.
    if (FirmAnalyzer::gatherFirmData(file, report.entries) && !report.entries.isEmpty()) {
        report.usable = true;
        return report;
    }
    // A refused analysis must not hand on entries it may have gathered before it stopped.
    report.entries.clear();
    // The analysis only says no; look at the header again to name the first rule it breaks.
    const FileHeaderBytes bytes(file);
    unsigned char magic[2] = {0, 0};
    if (!bytes.read(0, magic, 2) || magic[0] != 0xCD || magic[1] != 0xCA) {
        report.reason = cliText("quenta.analyze.notFirmware");
        return report;
    }
    int nameLength = 0;
    qint64 offset = 0;
    // Fills in both the length of the device name and the offset where it starts; the checks below
    // depend on the two.
    if (!FirmAnalyzer::deviceNameLength(bytes, nameLength, offset)) {
        report.reason = cliText("quenta.analyze.noDevice");
        return report;
    }
    // The buffer is made before the length is checked, so a negative length is raised to 0 here
    // and refused just below.
    QByteArray name(qMax(nameLength, 0), '\0');
    // The name must be 1 to 255 bytes long and be followed by at least one more byte: a name of 10
    // bytes at offset 20 needs a file of 31 bytes. The size is compared first, so the read is not
    // tried on a file that is too short.
    if (nameLength < 1 || nameLength > 255 || bytes.size() < offset + nameLength + 1 ||
        !bytes.read(offset, reinterpret_cast<unsigned char *>(name.data()), nameLength)) {
        report.reason = cliText("quenta.analyze.badDeviceName");
        return report;
    }
    const QString deviceName = QString::fromUtf8(name);
    int version = 0;
    int revision = 0;
    // The version is what follows the first "::". In "AB::xyz" the separator is at 2, so mid(4)
    // hands "xyz" to splitFirmVer.
    const qsizetype separator = deviceName.indexOf(QStringLiteral("::"));
    if (separator < 0) {
        report.reason = cliText("quenta.analyze.noVersion").arg(deviceName);
    } else if (!FirmAnalyzer::splitFirmVer(deviceName.mid(separator + 2), version, revision)) {
        report.reason = cliText("quenta.analyze.badVersion").arg(deviceName);
    } else if (!FirmAnalyzer::checkFirmVer(version)) {
        report.reason = cliText("quenta.analyze.unsupportedVersion").arg(version).arg(deviceName);
    } else {
        // Each header rule looked at here holds, yet the analysis gave no entry, so the reason
        // names the device for which no model was found.
        report.reason = cliText("quenta.analyze.noModel").arg(deviceName);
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
        return cliText("quenta.analyze.notUsable").arg(path, reason);
    const QVariantMap &first = entries.first();
    QStringList models;
    for (const auto &entry : entries)
        models << entry.value(FM_ProductName).toString();
    return cliText("quenta.analyze.usable")
        .arg(path, first.value(FM_FirmName).toString(),
             FlowTexts::versionText(first.value(FM_FirmVersion).toInt(),
                                    first.value(FM_FirmRevision).toInt()))
        .arg(first.value(FM_FirmSize).toLongLong())
        .arg(models.join(QStringLiteral(", ")));
}

} // namespace quenta
