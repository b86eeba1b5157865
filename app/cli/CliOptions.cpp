// The command line of quenta: commands, options and their checks.
#include "cli/CliOptions.h"

#include <QHash>

#include "cli/CliTexts.h"

namespace quenta {

namespace {
using Command = CliOptions::Command;

// One row per command, holding what parse checks after all arguments are read: how many positional
// arguments may follow, and whether a firmware source, --yes or --candidate is allowed. The limits
// on --no-verify, --all and --jobs are not in the table but compared by command in parse.
struct CommandRule {
    const char *name;
    Command command;
    int positionalMin; // -1: one or more
    int positionalMax;
    bool takesSource;
    bool takesYes;
    bool takesCandidate;
};

const CommandRule kCommands[] = {
    {"search", Command::Search, 0, 0, true, false, false},
    {"update", Command::Update, 1, 1000, true, true, false},
    {"downgrade", Command::Downgrade, 1, 1, false, true, true},
    {"candidates", Command::Candidates, 0, 0, false, false, false},
    {"history", Command::History, 1, 1, false, false, false},
    {"analyze", Command::Analyze, -1, -1, false, false, false},
    {"trust", Command::Trust, 1, 1, false, true, false},
};

const CommandRule *findCommand(const QString &name) {
    for (const auto &rule : kCommands) {
        if (name == QLatin1String(rule.name))
            return &rule;
    }
    return nullptr;
}
} // namespace

QString CliOptions::commandName(Command command) {
    for (const auto &rule : kCommands) {
        if (rule.command == command)
            return QString::fromLatin1(rule.name);
    }
    // Command::None has no row, so it gives an empty name.
    return QString();
}

// Works in two passes. The loop collects options and positional arguments in any order; the checks
// after it compare them with the command's rule, because an option may stand before the command it
// belongs to. The first fault found ends the parse.
std::optional<CliOptions> CliOptions::parse(const QStringList &arguments, QString &error) {
    CliOptions options;
    const CommandRule *rule = nullptr;
    QStringList positional;
    bool sawWeb = false;
    bool sawFile = false;
    bool endOfOptions = false;

    // Reads an option's value from either form. "--jobs=8" has its "=" at index 6, so the value is
    // what follows from index 7. For "--jobs 8" the value is the next argument, and i moves onto
    // it so that the main loop does not read it again. That next argument is taken even when it
    // starts with a dash.
    const auto valueOf = [&](qsizetype &i, const QString &option, QString &out) -> bool {
        const QString argument = arguments.at(i);
        const qsizetype eq = argument.indexOf(QLatin1Char('='));
        if (argument.startsWith(QLatin1String("--")) && eq > 0) {
            out = argument.mid(eq + 1);
        } else if (i + 1 < arguments.size()) {
            out = arguments.at(++i);
        } else {
            error = cliText("quenta.option.needsValue").arg(option);
            return false;
        }
        // Catches "--file=" as well as an empty next argument.
        if (out.isEmpty()) {
            error = cliText("quenta.option.needsNonEmptyValue").arg(option);
            return false;
        }
        return true;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        // A lone "-" counts as an ordinary argument, and after "--" so does everything else. The
        // first ordinary argument has to be the command; later ones are kept as positional.
        if (endOfOptions || !argument.startsWith(QLatin1Char('-')) ||
            argument == QLatin1String("-")) {
            if (!rule) {
                rule = findCommand(argument);
                if (!rule) {
                    error = cliText("quenta.option.unknownCommand").arg(argument);
                    return std::nullopt;
                }
                options.command = rule->command;
            } else {
                positional << argument;
            }
            continue;
        }
        // Options with a value are compared by this part before "=", flags by the whole argument.
        // So "--jobs=8" is recognised, while "--json=1" ends up as an unknown option.
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        if (argument == QLatin1String("--")) {
            endOfOptions = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
        } else if (argument == QLatin1String("--version")) {
            options.version = true;
        } else if (argument == QLatin1String("--json")) {
            options.json = true;
        } else if (argument == QLatin1String("--yes") || argument == QLatin1String("-y")) {
            options.yes = true;
        } else if (argument == QLatin1String("--no-verify")) {
            options.noVerify = true;
        } else if (argument == QLatin1String("--all")) {
            options.all = true;
        } else if (name == QLatin1String("--jobs")) {
            QString value;
            if (!valueOf(i, name, value))
                return std::nullopt;
            bool ok = false;
            const int number = value.toInt(&ok);
            // Checking ok first matters because toInt returns 0 for text that is not a number or
            // does not fit an int.
            if (!ok || number < 1 || number > 64) {
                error = cliText("quenta.option.jobsNumber").arg(value);
                return std::nullopt;
            }
            options.jobs = number;
            // Recorded separately because "--jobs 4" leaves the same number as the default, yet
            // must still be refused for commands other than update.
            options.sawJobs = true;
        } else if (argument == QLatin1String("--web")) {
            sawWeb = true;
        } else if (name == QLatin1String("--file")) {
            if (!valueOf(i, name, options.firmwareFile))
                return std::nullopt;
            sawFile = true;
        } else if (name == QLatin1String("--catalog-base")) {
            if (!valueOf(i, name, options.catalogBase))
                return std::nullopt;
        } else if (name == QLatin1String("--candidate")) {
            QString value;
            if (!valueOf(i, name, value))
                return std::nullopt;
            bool ok = false;
            const int number = value.toInt(&ok);
            // 0 is a valid number here; the optional keeps it apart from an option that was not
            // given.
            if (!ok || number < 0) {
                error = cliText("quenta.option.candidateNumber").arg(value);
                return std::nullopt;
            }
            options.candidate = number;
        } else {
            error = cliText("quenta.option.unknownOption").arg(argument);
            return std::nullopt;
        }
    }

    // Help and version need no command and skip the checks below, but a fault met in the loop has
    // already ended the parse.
    if (options.help || options.version)
        return options;
    if (!rule) {
        error = cliText("quenta.option.noCommand");
        return std::nullopt;
    }
    const QString command = QString::fromLatin1(rule->name);
    if (sawWeb && sawFile) {
        error = cliText("quenta.option.webAndFile");
        return std::nullopt;
    }
    if ((sawWeb || sawFile) && !rule->takesSource) {
        error = cliText("quenta.option.noSource").arg(command);
        return std::nullopt;
    }
    if (options.yes && !rule->takesYes) {
        error = cliText("quenta.option.noYes").arg(command);
        return std::nullopt;
    }
    if (options.noVerify && rule->command != Command::Update &&
        rule->command != Command::Downgrade) {
        error = cliText("quenta.option.noNoVerify").arg(command);
        return std::nullopt;
    }
    if ((options.all || options.sawJobs) && rule->command != Command::Update) {
        // When both were given, the message names --all.
        error = cliText("quenta.option.noOption")
                    .arg(command, options.all ? QStringLiteral("--all") : QStringLiteral("--jobs"));
        return std::nullopt;
    }
    // This also makes sure that --all goes with an empty printer list further down.
    if (options.all && !positional.isEmpty()) {
        error = cliText("quenta.option.allAndPrinter");
        return std::nullopt;
    }
    if (options.candidate && !rule->takesCandidate) {
        error = cliText("quenta.option.noCandidate").arg(command);
        return std::nullopt;
    }
    // --web only restates the default; just --file changes the source.
    options.web = !sawFile;
    // A negative minimum marks a command that takes files: at least one, with no upper limit. Its
    // arguments go to files, and printer stays empty.
    if (rule->positionalMin < 0) {
        if (positional.isEmpty()) {
            error = cliText("quenta.option.needsFile").arg(command);
            return std::nullopt;
        }
        // This leaves out the count checks below, where a maximum of -1 would not make sense.
        options.files = positional;
    } else if (positional.size() < rule->positionalMin && !options.all) {
        // "update" alone stops here, while "update --all" passes with no printer named.
        error = cliText("quenta.option.needsPrinter").arg(command);
        return std::nullopt;
    } else if (positional.size() > rule->positionalMax) {
        // The argument at index positionalMax is the first one too many: for "history A B" the
        // maximum is 1, so the message names B.
        error = cliText("quenta.option.unexpectedArgument")
                    .arg(command, positional.at(rule->positionalMax));
        return std::nullopt;
    } else if (!positional.isEmpty()) {
        options.printer = positional.first();
        options.printers = positional;
    }
    return options;
}

QString CliOptions::usage() {
    return cliText("quenta.usage");
}

} // namespace quenta
