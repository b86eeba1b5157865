// The terminal's face of a fleet update: the one confirmation, a line per printer (redrawn in
// place on a terminal, tagged lines otherwise, JSON events with --json) and the final report.
#pragma once

#include <QList>
#include <QString>

#include "cli/CliOutput.h"
#include "cli/TerminalPrompter.h"
#include "manager/FleetUpdate.h"

namespace quenta {

class FleetConsole : public FleetUpdate::Prompter {
public:
    FleetConsole(CliOutput &output, TerminalPrompter &prompter);

    bool askFleetConfirmation(const Confirmation &confirmation) override;
    void fleetStep(const FleetUpdate::Member &member, FleetUpdate::Step step, int percent) override;
    void fleetPrinterEnded(const FleetUpdate::MemberResult &result) override;

    // The table of printer, from, to, result and verified (the JSON line with --json).
    void report(const QList<FleetUpdate::MemberResult> &results, int exitCode, bool noVerify);

    // The result column's word for an outcome.
    static QString outcomeWord(FleetUpdate::Outcome outcome);

private:
    QString tag(const FleetUpdate::Member &member) const;
    void drawLine(int position);
    QString terminalLine(int position) const;

    CliOutput &out_;
    TerminalPrompter &prompter_;
    // The lines of a terminal, one per printer, once drawn.
    QStringList lines_;
    // The start of each line: the printer's tag and name.
    QStringList heads_;
    bool drawn_ = false;
    // CliOutput::writes() when the block was last drawn whole.
    quint64 drawnAt_ = 0;
    // Plain mode: the last step of ten percent written per printer.
    QList<int> lastStep_;
};

} // namespace quenta
