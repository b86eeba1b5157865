// What a search that found no printer of the firmware's models did look at and did see.
#include "cli/SearchReport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

#include "cli/CliTexts.h"
#include "firmware/FirmAnalyzer.h"
#include "manager/FlowTexts.h"

namespace quenta {

namespace {
// Takes a snapshot of a search and renders it as plain text or JSON. make() fills it from the
// firmware list, the environment and the printers that answered. The configured addresses come
// from BRIVO_PRINTER_URIS first and then from the printers file. Both they and the reported
// printer addresses go through normalisedAddress(), so that two spellings of one address match
// when the unanswered ones are worked out. text() and json() then read the stored fields and do no
// searching of their own.
QStringList addressList(const QString &text, bool allowComments) {
    QStringList addresses;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (allowComments)
            line = line.section(QLatin1Char('#'), 0, 0);
        for (const QString &word :
             line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            // The scheme test is case-sensitive, and words that fail it are skipped silently. A
            // repeated word keeps its first place in the list.
            if ((word.startsWith(QLatin1String("ipp://")) ||
                 word.startsWith(QLatin1String("ipps://"))) &&
                !addresses.contains(word))
                addresses << word;
        }
    }
    return addresses;
}

QString modelsText(const QStringList &models) {
    return models.join(QStringLiteral(", "));
}
} // namespace

QString SearchReport::printersFile() {
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset variable gives an empty string, which is not an absolute path, so unset and
    // relative values both fall back to HOME. With HOME=/home/u the result is
    // /home/u/.config/Velmora/Brivo/printers.
    if (!QDir::isAbsolutePath(home)) {
        const QString userHome = qEnvironmentVariable("HOME");
        if (!QDir::isAbsolutePath(userHome))
            return QString();
        home = userHome + QStringLiteral("/.config");
    }
    return home + QStringLiteral("/Velmora/Brivo/printers");
}

QStringList SearchReport::configuredAddresses() {
    QStringList addresses = addressList(qEnvironmentVariable("BRIVO_PRINTER_URIS"), false);
    QFile file(printersFile());
    // An empty path means that no location could be worked out. A file that is absent or cannot be
    // opened just adds nothing.
    if (!printersFile().isEmpty() && file.open(QIODevice::ReadOnly)) {
        for (const QString &address : addressList(QString::fromUtf8(file.readAll()), true)) {
            if (!addresses.contains(address))
                addresses << address;
        }
    }
    return addresses;
}

QString SearchReport::normalisedAddress(const QString &uri) {
    QUrl url(uri);
    // An address that does not parse, or that has no host, is still compared, but by its exact
    // text.
    if (!url.isValid() || url.host().isEmpty())
        return uri;
    const QString scheme = url.scheme().toLower();
    const int port =
        url.port(scheme == QLatin1String("ipps") || scheme == QLatin1String("ipp") ? 631 : -1);
    QString path = url.path();
    if (path.isEmpty())
        path = QStringLiteral("/");
    return QStringLiteral("%1://%2:%3%4").arg(scheme, url.host().toLower()).arg(port).arg(path);
}

SearchReport SearchReport::make(const QList<QVariantMap> &firmList,
                                const QList<PrinterInfoPtr> &answered) {
    SearchReport report;
    for (const QVariantMap &entry : firmList) {
        const QString model = entry.value(FM_ProductName).toString();
        if (!model.isEmpty() && !report.models.contains(model))
            report.models << model;
    }
    const QString seconds = qEnvironmentVariable("BRIVO_BROWSE_SECONDS");
    bool ok = false;
    const double value = seconds.toDouble(&ok);
    // An unset, unreadable or negative value keeps the default from the struct. "45" is cut to 30,
    // and "0" is accepted and turns browsing off.
    if (ok && value >= 0)
        report.browseSeconds = std::min(value, 30.0);
    report.browsing = report.browseSeconds > 0;
    report.configured = configuredAddresses();
    QStringList reached;
    for (const auto &printer : answered) {
        // A printer that reports no address cannot account for a configured one.
        if (!printer->deviceURI().isEmpty())
            reached << normalisedAddress(printer->deviceURI());
    }
    for (const QString &address : report.configured) {
        // The comparison uses the normalised form, but the list keeps the address as it was
        // configured, so the reader recognises it.
        if (!reached.contains(normalisedAddress(address)))
            report.unanswered << address;
    }
    report.answered = answered;
    return report;
}

QString SearchReport::text() const {
    QStringList lines;
    lines << (models.isEmpty() ? cliText("quenta.report.noModels")
                               : cliText("quenta.report.noPrinter").arg(modelsText(models)));
    lines << (browsing ? cliText("quenta.report.browsingOn").arg(browseSeconds)
                       : cliText("quenta.report.browsingOff"));
    // Having no addresses is told apart from having them all answered, since unanswered is empty
    // in both cases.
    if (configured.isEmpty()) {
        lines << cliText("quenta.report.noAddresses").arg(printersFile());
    } else if (unanswered.isEmpty()) {
        lines << cliText("quenta.report.allAnswered");
    } else {
        lines << cliText("quenta.report.unanswered");
        for (const QString &address : unanswered)
            lines << QStringLiteral("  %1").arg(address);
    }
    if (answered.isEmpty()) {
        lines << cliText("quenta.report.noneAnswered");
    } else {
        lines << cliText("quenta.report.answered");
        for (const auto &printer : answered) {
            const QString version =
                FlowTexts::versionText(printer->printerVerNo(), printer->printerRevNo());
            lines << cliText("quenta.report.answeredPrinter")
                         .arg(printer->machineName(), printer->productName(), version,
                              printer->deviceURI());
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QJsonObject SearchReport::json() const {
    QJsonArray printers;
    for (const auto &printer : answered) {
        printers.append(
            QJsonObject{{QStringLiteral("machineName"), printer->machineName()},
                        {QStringLiteral("productName"), printer->productName()},
                        {QStringLiteral("printerUniqId"), printer->printerUniqId()},
                        {QStringLiteral("uri"), printer->deviceURI()},
                        {QStringLiteral("currentVersion"),
                         FlowTexts::versionText(printer->printerVerNo(), printer->printerRevNo())},
                        {QStringLiteral("portType"), printer->portType()}});
    }
    // Each key is present even when its list is empty, so a reader of the JSON gets an empty array
    // and not a missing field.
    return {{QStringLiteral("models"), QJsonArray::fromStringList(models)},
            {QStringLiteral("browsing"), browsing},
            {QStringLiteral("configuredAddresses"), QJsonArray::fromStringList(configured)},
            {QStringLiteral("unansweredAddresses"), QJsonArray::fromStringList(unanswered)},
            {QStringLiteral("answeredPrinters"), printers}};
}

} // namespace quenta
