// The terminal's face of a fleet update: confirmation, per-printer progress, final report.
#include "cli/FleetReport.h"

#include "cli/CliTexts.h"
#include "cli/DisplayWidth.h"
#include "cli/ShownText.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonObject>

#include "manager/FlowTexts.h"

namespace quenta {

namespace {
// Shows a fleet update while it runs and sums it up at the end. The confirmation comes first,
// since it also sizes the per-printer lines that the later callbacks index by a member's position.
// Each step then becomes a JSON event, a redrawn terminal line or a plain line, depending on the
// output's mode, and the end of a printer replaces its line with the outcome. The final report is
// built from the results alone, not from those lines.
QString stepWord(FleetUpdate::Step step) {
    switch (step) {
    case FleetUpdate::Step::Waiting:
        return QStringLiteral("waiting");
    case FleetUpdate::Step::Download:
        return QStringLiteral("download");
    case FleetUpdate::Step::Transfer:
        return QStringLiteral("transfer");
    case FleetUpdate::Step::Verify:
        return QStringLiteral("verify");
    case FleetUpdate::Step::Ended:
        return QStringLiteral("ended");
    }
    // Without a default case the compiler can warn when a new step has no word; this line serves
    // only values outside the enumeration.
    return QString();
}

// The step as a person reads it; the JSON events keep the plain word.
QString stepLabel(FleetUpdate::Step step) {
    switch (step) {
    case FleetUpdate::Step::Waiting:
        return cliText("quenta.fleet.waiting");
    case FleetUpdate::Step::Download:
        return cliText("quenta.task.download");
    case FleetUpdate::Step::Transfer:
        return cliText("quenta.task.transfer");
    // Verify and Ended land here, but their plain words do not reach the screen: fleetStep puts
    // another text in place of the first and returns on the second.
    default:
        return stepWord(step);
    }
}

// For people only; the JSON report gives the machine name as it is, even when it is empty.
QString nameOf(const FleetUpdate::Member &member) {
    return member.machineName.isEmpty() ? FlowTexts::text(QStringLiteral("WID137"))
                                        : member.machineName;
}
} // namespace

// Both objects are held by reference and must outlive the console.
FleetConsole::FleetConsole(CliOutput &output, TerminalPrompter &prompter)
    : out_(output), prompter_(prompter) {}

QString FleetConsole::outcomeWord(FleetUpdate::Outcome outcome) {
    switch (outcome) {
    case FleetUpdate::Outcome::Done:
        return cliText("quenta.fleet.done");
    case FleetUpdate::Outcome::Failed:
        return cliText("quenta.fleet.failed");
    case FleetUpdate::Outcome::Unverified:
        return cliText("quenta.fleet.notVerified");
    case FleetUpdate::Outcome::NothingToDo:
        return cliText("quenta.fleet.nothingToDo");
    case FleetUpdate::Outcome::Cancelled:
        return cliText("quenta.fleet.cancelled");
    }
    return QString();
}

// The tag keeps lines apart when printers share a machine name. Index 3 with the id "abc" gives
// "[3 abc]".
QString FleetConsole::tag(const FleetUpdate::Member &member) const {
    return QStringLiteral("[%1 %2]").arg(member.index).arg(member.printerUniqId);
}

bool FleetConsole::askFleetConfirmation(const Confirmation &confirmation) {
    QStringList lines;
    QStringList notesShown;
    for (const Row &row : confirmation.rows) {
        lines << QStringLiteral("  %1 %2 (%3): %4 %5 -> %6 %7")
                     .arg(row.member.index)
                     .arg(nameOf(row.member), row.member.productName,
                          confirmation.currentVersionLabel, row.member.fromVersion,
                          confirmation.newVersionLabel, row.member.toVersion);
    }
    // Each model's release notes once.
    if (confirmation.fromWeb) {
        for (const Row &row : confirmation.rows) {
            if (notesShown.contains(row.member.productName))
                continue;
            notesShown << row.member.productName;
            lines << QStringLiteral("%1 %2:\n%3")
                         .arg(confirmation.releaseNoteLabel, row.member.productName,
                              row.releaseNote.isEmpty() ? QStringLiteral("(none)")
                                                        : row.releaseNote);
        }
    }
    lastStep_ = QList<int>(confirmation.rows.size(), -2);
    lines_ = QStringList(confirmation.rows.size(), QString());
    heads_ = lines_;
    for (const Row &row : confirmation.rows) {
        heads_[row.member.position] =
            QStringLiteral("%1 %2").arg(tag(row.member), nameOf(row.member));
        lines_[row.member.position] = heads_[row.member.position] + QStringLiteral(": waiting");
    }
    return prompter_.askQuestion(confirmation.question, lines.join(QLatin1Char('\n')));
}

QString FleetConsole::terminalLine(int position) const {
    // One row of the terminal each: a line that wrapped would take two, and the redraws, which
    // count rows, would then write over other lines. A line too wide loses the end of the
    // printer's tag and name first, so that its state shows.
    const auto shown = [](const QString &text) {
        return shownText(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    const QString head = shown(heads_[position]);
    const QString state = shown(lines_[position].mid(heads_[position].size()));
    const int room = out_.errColumns() - 1;
    if (room <= 0 || displayWidth(head + state) <= room)
        return head + state;
    constexpr int kShortestHead = 12;
    const int headRoom = std::max(kShortestHead, room - displayWidth(state));
    return cutToWidth(cutToWidth(head, headRoom) + state, room);
}

void FleetConsole::drawLine(int position) {
    // Every printer has its own line; the cursor sits below the block between redraws. Anything
    // else written meanwhile (a message, an alert) has moved the block up: it is drawn anew
    // below that.
    if (!drawn_ || out_.writes() != drawnAt_) {
        drawn_ = true;
        for (int i = 0; i < int(lines_.size()); ++i)
            out_.message(terminalLine(i));
        drawnAt_ = out_.writes();
        return;
    }
    const int up = int(lines_.size()) - position;
    const QByteArray text = QStringLiteral("\x1b[%1A\r\x1b[2K%2\x1b[%1B\r")
                                .arg(up)
                                .arg(terminalLine(position))
                                .toUtf8();
    out_.rawError(text);
}

void FleetConsole::fleetStep(const FleetUpdate::Member &member, FleetUpdate::Step step,
                             int percent) {
    if (member.position < 0 || member.position >= lines_.size())
        return;
    const QString word = stepWord(step);
    if (out_.jsonEvents()) {
        if (step == FleetUpdate::Step::Waiting || step == FleetUpdate::Step::Ended)
            return;
        QJsonObject event{{QStringLiteral("event"), step == FleetUpdate::Step::Verify
                                                        ? QStringLiteral("verify")
                                                        : QStringLiteral("progress")},
                          {QStringLiteral("index"), qint64(member.index)},
                          {QStringLiteral("printerUniqId"), member.printerUniqId}};
        if (step == FleetUpdate::Step::Verify)
            event.insert(QStringLiteral("version"), member.toVersion);
        else
            event.insert(QStringLiteral("task"), word);
        if (percent >= 0)
            event.insert(QStringLiteral("percent"), percent);
        out_.jsonLine(event);
        return;
    }
    QString state = stepLabel(step);
    if (step == FleetUpdate::Step::Verify)
        state = FlowTexts::text(QStringLiteral("WID410"));
    else if (percent >= 0)
        state += QStringLiteral(": %1%").arg(percent);
    if (step == FleetUpdate::Step::Ended)
        return;
    lines_[member.position] = heads_[member.position] + QStringLiteral(": ") + state;
    if (out_.errIsTerminal()) {
        drawLine(member.position);
        return;
    }
    // Plain lines: one per step of ten percent and per change of step.
    const int key = int(step) * 1000 + (percent < 0 ? 999 : percent / 10);
    if (lastStep_[member.position] == key)
        return;
    lastStep_[member.position] = key;
    out_.message(lines_[member.position]);
}

void FleetConsole::fleetPrinterEnded(const FleetUpdate::MemberResult &result) {
    const FleetUpdate::Member &member = result.member;
    if (member.position < 0 || member.position >= lines_.size() || out_.jsonEvents())
        return;
    lines_[member.position] =
        heads_[member.position] +
        QStringLiteral(": %1 - %2").arg(outcomeWord(result.outcome), result.message);
    if (out_.errIsTerminal())
        drawLine(member.position);
    else
        out_.message(lines_[member.position]);
}

void FleetConsole::report(const QList<FleetUpdate::MemberResult> &results, int exitCode,
                          bool noVerify) {
    const auto verifiedOf = [](const FleetUpdate::MemberResult &r) {
        // A missing verification counts as not verified, so the JSON field is a plain true or
        // false. The table below keeps the two cases apart.
        return r.verification && r.verification->verified();
    };
    if (out_.json()) {
        QJsonArray list;
        for (const auto &r : results) {
            list.append(QJsonObject{{QStringLiteral("index"), qint64(r.member.index)},
                                    {QStringLiteral("machineName"), r.member.machineName},
                                    {QStringLiteral("printerUniqId"), r.member.printerUniqId},
                                    {QStringLiteral("fromVersion"), r.member.fromVersion},
                                    {QStringLiteral("toVersion"), r.member.toVersion},
                                    {QStringLiteral("statusType"), qint64(r.statusType)},
                                    {QStringLiteral("verified"), verifiedOf(r)},
                                    {QStringLiteral("message"), r.message}});
        }
        // Success follows the exit code, so the object and the process status cannot disagree.
        out_.jsonLine({{QStringLiteral("success"), exitCode == 0},
                       {QStringLiteral("exitCode"), exitCode},
                       {QStringLiteral("results"), list}});
        return;
    }
    // The headings are the first row, so they take part in measuring the column widths.
    QList<QStringList> rows{{cliText("quenta.fleet.column.printer"),
                             cliText("quenta.fleet.column.from"), cliText("quenta.fleet.column.to"),
                             cliText("quenta.fleet.column.result"),
                             cliText("quenta.fleet.column.verified")}};
    for (const auto &r : results) {
        // Without a verification the cell says that the check was switched off, or "-" when it was
        // wanted but did not take place for this printer.
        const QString verified =
            !r.verification ? (noVerify ? cliText("quenta.fleet.notChecked") : QStringLiteral("-"))
            : verifiedOf(r) ? cliText("quenta.fleet.yes")
                            : cliText("quenta.fleet.no");
        rows << QStringList{QStringLiteral("%1 %2").arg(r.member.index).arg(nameOf(r.member)),
                            r.member.fromVersion, r.member.toVersion, outcomeWord(r.outcome),
                            verified};
    }
    for (const QString &line : alignedLines(rows))
        out_.result(line);
    // The table has no room for messages, so each printer whose outcome is not Done gets its
    // message on standard error. That includes cancelled printers and those with nothing to do.
    for (const auto &r : results) {
        if (r.outcome != FleetUpdate::Outcome::Done)
            out_.error(
                QStringLiteral("%1 %2: %3").arg(r.member.index).arg(nameOf(r.member), r.message));
    }
}

} // namespace quenta
