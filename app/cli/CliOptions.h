// The command line of quenta: commands, options and their checks.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quenta {

// Exit codes of quenta.
enum CliExitCode {
    ExitDone = 0,
    ExitFailed = 1,
    ExitNothingToDo = 2,
    ExitCancelled = 3,
    ExitNoPrinter = 4,
    ExitUnverified = 5,
    ExitUsage = 64,
};

struct CliOptions {
    enum class Command { None, Search, Update, Downgrade, Candidates, History, Analyze, Trust };

    Command command = Command::None;
    bool help = false;
    bool version = false;
    bool json = false;
    bool yes = false;
    // Skip the check that the printer came back on the new firmware.
    bool noVerify = false;
    // Firmware source: the web catalog unless a file is given.
    bool web = true;
    QString firmwareFile;
    QString catalogBase;
    QString printer;
    // update: every PRINTER given (printer is the first), or --all; several make a fleet update
    // running up to jobs printers at once.
    QStringList printers;
    bool all = false;
    int jobs = 4;
    bool sawJobs = false;
    std::optional<int> candidate;
    QStringList files;

    // Parses arguments (without the program name). On a usage error returns nullopt and sets
    // error to a sentence naming the fault.
    static std::optional<CliOptions> parse(const QStringList &arguments, QString &error);
    static QString usage();
    static QString commandName(Command command);
};

} // namespace quenta
