// The texts and alerts that the flows show, looked up by key in the localized strings.
#include "manager/FlowTexts.h"

#include <mutex>

#include "manager/UpdateFlow.h"
#include "platform/LocalizedStrings.h"
#include "printers/PrinterInfo.h"

// The flows' texts live in this library's resources; referencing them here keeps the linker
// from dropping them from the static library.
static void initFlowTextResources() {
    // The macro declares a function where it is used and so cannot stand inside a namespace; that
    // is why this helper sits at file scope.
    Q_INIT_RESOURCE(quenta_manager_translations);
}

namespace quenta {

namespace {
// A QString::arg that leaves percent signs and placeholders inside the argument untouched.
QString fill(const QString &format, const QString &value) {
    QString result = format;
    // Only the first "%@" is replaced, and the inserted value is not scanned again: "Update %@
    // now" with "50%1" gives "Update 50%1 now". A format without the placeholder comes back
    // unchanged and the value is dropped.
    const qsizetype at = result.indexOf(QStringLiteral("%@"));
    if (at < 0)
        return result;
    return result.replace(at, 2, value);
}

// One line of the table that maps a status bit to an alert. The strings are keys for text(),
// except an explanation marked as fixed, which is shown literally; joiner matters only when there
// is a second key.
struct OutcomeRow {
    StatusFlag bit;
    const char *message;     // key, or empty for an empty message
    const char *explanation; // key, or a fixed text when fixedExplanation
    const char *secondKey;   // a second explanatory key, or null
    const char *joiner;
    bool fixedExplanation;
    FlowPrompter::AlertStyle style;
};

using Style = FlowPrompter::AlertStyle;
// Earlier rows win when a status carries several bits.
const OutcomeRow kOutcomeRows[] = {
    {StatusFlag::NotReachable, "WID196", "WID197", nullptr, "", false, Style::Critical},
    {StatusFlag::Transferring, "", "Translating", nullptr, "", true, Style::Informational},
    {StatusFlag::FileSent, "", "Completed to translate", nullptr, "", true, Style::Informational},
    {StatusFlag::UpdateFailed, "WID190", "WID191", nullptr, "", false, Style::Critical},
    {StatusFlag::UpdateFinished, "WID186", "WID116", nullptr, "", false, Style::Informational},
    {StatusFlag::FinishedState, "WID182", "WID183", nullptr, "", false, Style::Critical},
    {StatusFlag::UpToDate, "WID133", "WID116", nullptr, "", false, Style::Informational},
    {StatusFlag::PrinterStopped, "WID192", "WID193", nullptr, "", false, Style::Informational},
    {StatusFlag::PrinterError, "WID196", "WID197", nullptr, "", false, Style::Critical},
    {StatusFlag::Offline, "WID128", "WID194", "WID195", "\n", false, Style::Informational},
};
} // namespace

// Every lookup in this class goes through here, so the resources are registered before the first
// text is read, exactly once even when several threads ask together.
QString FlowTexts::text(const QString &key) {
    static std::once_flag once;
    std::call_once(once, initFlowTextResources);
    return LocalizedStrings::localizedString(key);
}

QString FlowTexts::filled(const QString &key, const QString &value) {
    return fill(text(key), value);
}

QString FlowTexts::versionText(long version, long revision) {
    // Version 3 with revision 7 gives "3.07"; a longer revision is not cut, so 12 and 345 give
    // "12.345".
    return QString::asprintf("%ld.%02ld", version, revision);
}

FlowPrompter::Alert FlowTexts::alert(FlowPrompter::AlertStyle style, const QString &message,
                                     const QString &informativeText, const QString &detail) {
    FlowPrompter::Alert result;
    result.style = style;
    result.message = message;
    result.informativeText = informativeText;
    result.buttonTitle = text(QStringLiteral("WID143"));
    result.detail = detail;
    return result;
}

QString FlowTexts::searchingMessage() {
    return text(QStringLiteral("WID102")) + QLatin1Char('\n') + text(QStringLiteral("WID311"));
}

FlowPrompter::Alert FlowTexts::downloadFailureAlert(const QString &detail) {
    return alert(FlowPrompter::AlertStyle::Critical,
                 fill(text(QStringLiteral("WID305")), text(QStringLiteral("WID304"))), QString(),
                 detail);
}

FlowPrompter::Alert FlowTexts::catalogErrorAlert(int code) {
    // Code 2 has a message of its own; another code, such as 1, shows the general download failure
    // and appears only as the number in the detail text.
    if (code == 2)
        return alert(FlowPrompter::AlertStyle::Critical, text(QStringLiteral("WID316")), QString(),
                     text(QStringLiteral("quenta.flow.catalogNewer")));
    return downloadFailureAlert(text(QStringLiteral("quenta.flow.catalogUnreadable")).arg(code));
}

std::optional<FlowPrompter::Alert> FlowTexts::updateOutcomeAlert(const QVariantMap &result) {
    if (result.isEmpty())
        return std::nullopt;
    // A missing key reads as false here and as 0 for the status, so a partly filled dictionary is
    // still evaluated.
    const bool succeeded = result.value(UpdateMessageDictKey).toBool();
    const StatusFlags status = StatusFlags::fromInt(result.value(StatusTypeDictKey).toUInt());
    // The success flag decides before the status bits are looked at, so the table serves only
    // updates that did not succeed.
    if (succeeded) {
        const QString explanation = text(QStringLiteral("WID188")) + QStringLiteral("\n\n") +
                                    text(QStringLiteral("WID216"));
        return alert(Style::Informational, text(QStringLiteral("WID186")), explanation);
    }
    // The first row whose bit is set decides: a status with both NotReachable and Offline gives
    // the critical "WID196" alert, not the informational one of the last row.
    for (const auto &row : kOutcomeRows) {
        if (!status.testFlag(row.bit))
            continue;
        QString explanation = row.fixedExplanation ? QString::fromLatin1(row.explanation)
                                                   : text(QString::fromLatin1(row.explanation));
        // The Offline row is the one that uses this: its explanation becomes the text of "WID194",
        // a line break and the text of "WID195".
        if (row.secondKey)
            explanation +=
                QString::fromLatin1(row.joiner) + text(QString::fromLatin1(row.secondKey));
        // An explanation that comes out empty ends the search without an alert; later rows are not
        // tried, even if their bits are set.
        if (explanation.isEmpty())
            return std::nullopt;
        // An empty key stands for an empty message and is not looked up; the rows for Transferring
        // and FileSent rely on it.
        const QString message = *row.message ? text(QString::fromLatin1(row.message)) : QString();
        return alert(row.style, message, explanation);
    }
    return std::nullopt;
}

// Both outcomes put the reason first and a standing text after a blank line. The verified one has
// the same message and closing text as the success alert of updateOutcomeAlert().
FlowPrompter::Alert FlowTexts::verificationOutcomeAlert(bool verified, const QString &reason) {
    if (verified)
        return alert(Style::Informational, text(QStringLiteral("WID186")),
                     reason + QStringLiteral("\n\n") + text(QStringLiteral("WID216")));
    return alert(Style::Critical, text(QStringLiteral("WID414")),
                 reason + QStringLiteral("\n\n") + text(QStringLiteral("WID191")));
}

} // namespace quenta
