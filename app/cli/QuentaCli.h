// The commands of quenta: each drives the update manager through the shared search and update
// flows, the same way the window does, and ends with an exit code.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

#include <memory>

#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/FleetReport.h"
#include "cli/TerminalPrompter.h"
#include "manager/FleetUpdate.h"
#include "manager/SearchFlow.h"
#include "manager/UpdateFlow.h"

namespace quenta {

class OperationQueue;
class QuentaManager;
class StopSignals;

class QuentaCli : public QObject {
    Q_OBJECT
public:
    // Results go to out, messages to err, answers are read from the descriptor input.
    explicit QuentaCli(const CliOptions &options, FILE *out = stdout, FILE *err = stderr,
                       int input = 0, QObject *parent = nullptr);
    ~QuentaCli() override;

    // Starts the command from the event loop; finished() reports its exit code.
    void start();
    int exitCode() const { return exitCode_; }
    // Where the command writes (also what others write to standard error, ErrorRelay).
    CliOutput &output() { return out_; }
    bool isFinished() const { return finished_; }

    // The printer's row as JSON and as a table line.
    static QJsonObject printerJson(const PrinterInfo &printer);
    static QStringList printerColumns(const PrinterInfo &printer);

Q_SIGNALS:
    // Once, when the command has ended.
    void finished(int exitCode);

private:
    void run();
    void finish(int code);
    // The error on standard error and, with --json, the last line (with the extra fields).
    void fail(int code, const QString &message, const QJsonObject &extra = {});
    bool createManager();

    void runSearchCommand();
    void startSearch(std::function<void()> then);
    void onSearchFinished(SearchFlow::Outcome outcome);
    void printPrinters();
    // The printer PRINTER names, or the printers it could name when it names more than one.
    struct PrinterChoice {
        PrinterInfoPtr printer;
        QList<PrinterInfoPtr> candidates;
    };
    PrinterChoice findPrinter(const QString &wanted) const;
    // The printer wanted (PRINTER) names; when none or several, the command fails and null is
    // returned.
    PrinterInfoPtr choosePrinter(const QString &wanted);
    // Ends the command for a search that found no printer, saying what it looked at and saw
    // (a survey of every printer that answers runs on a worker first).
    void failNoPrinter();
    // The printers found, each once, in the order of their index.
    QList<PrinterInfoPtr> listedPrinters() const;

    void startUpdate(const PrinterInfoPtr &printer);
    void startFleet();
    void onFleetFinished(const QList<FleetUpdate::MemberResult> &results, bool declined);
    void onUpdateFinished(const UpdateFlow::Result &result);
    void runDowngradeCommand();
    void runCandidatesCommand();
    void runHistoryCommand();
    void runAnalyzeCommand();
    void runTrustCommand();

    void installInterruptHandler();
    void onInterrupt();

    CliOptions options_;
    CliOutput out_;
    TerminalPrompter prompter_;
    std::unique_ptr<QuentaManager> manager_;
    std::unique_ptr<SearchFlow> searchFlow_;
    std::unique_ptr<UpdateFlow> updateFlow_;
    std::unique_ptr<OperationQueue> surveyQueue_;
    std::unique_ptr<FleetConsole> fleetConsole_;
    std::unique_ptr<FleetUpdate> fleet_;
    std::function<void()> afterSearch_;
    std::unique_ptr<StopSignals> stopSignals_;
    int exitCode_ = 0;
    bool finished_ = false;
    bool interrupted_ = false;
    bool updateRunning_ = false;
};

} // namespace quenta
