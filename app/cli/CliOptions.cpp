// The command line of quenta: commands, options and their checks.
#include "cli/CliOptions.h"

#include <QHash>

namespace quenta {

namespace {
using Command = CliOptions::Command;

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
    return QString();
}

std::optional<CliOptions> CliOptions::parse(const QStringList &arguments, QString &error) {
    CliOptions options;
    const CommandRule *rule = nullptr;
    QStringList positional;
    bool sawWeb = false;
    bool sawFile = false;
    bool endOfOptions = false;

    const auto valueOf = [&](qsizetype &i, const QString &option, QString &out) -> bool {
        const QString argument = arguments.at(i);
        const qsizetype eq = argument.indexOf(QLatin1Char('='));
        if (argument.startsWith(QLatin1String("--")) && eq > 0) {
            out = argument.mid(eq + 1);
        } else if (i + 1 < arguments.size()) {
            out = arguments.at(++i);
        } else {
            error = QStringLiteral("the option %1 needs a value").arg(option);
            return false;
        }
        if (out.isEmpty()) {
            error = QStringLiteral("the option %1 needs a non-empty value").arg(option);
            return false;
        }
        return true;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        if (endOfOptions || !argument.startsWith(QLatin1Char('-')) ||
            argument == QLatin1String("-")) {
            if (!rule) {
                rule = findCommand(argument);
                if (!rule) {
                    error = QStringLiteral("unknown command \"%1\"").arg(argument);
                    return std::nullopt;
                }
                options.command = rule->command;
            } else {
                positional << argument;
            }
            continue;
        }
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
            if (!ok || number < 1 || number > 64) {
                error = QStringLiteral("the option --jobs needs a number from 1 to 64, not \"%1\"")
                            .arg(value);
                return std::nullopt;
            }
            options.jobs = number;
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
            if (!ok || number < 0) {
                error = QStringLiteral("the option --candidate needs a number 0 or above, not "
                                       "\"%1\"")
                            .arg(value);
                return std::nullopt;
            }
            options.candidate = number;
        } else {
            error = QStringLiteral("unknown option \"%1\"").arg(argument);
            return std::nullopt;
        }
    }

    if (options.help || options.version)
        return options;
    if (!rule) {
        error = QStringLiteral("no command given");
        return std::nullopt;
    }
    const QString command = QString::fromLatin1(rule->name);
    if (sawWeb && sawFile) {
        error = QStringLiteral("--web and --file cannot be used together");
        return std::nullopt;
    }
    if ((sawWeb || sawFile) && !rule->takesSource) {
        error = QStringLiteral("the command %1 takes no --web or --file").arg(command);
        return std::nullopt;
    }
    if (options.yes && !rule->takesYes) {
        error = QStringLiteral("the command %1 takes no --yes").arg(command);
        return std::nullopt;
    }
    if (options.noVerify && rule->command != Command::Update &&
        rule->command != Command::Downgrade) {
        error = QStringLiteral("the command %1 takes no --no-verify").arg(command);
        return std::nullopt;
    }
    if ((options.all || options.sawJobs) && rule->command != Command::Update) {
        error = QStringLiteral("the command %1 takes no %2")
                    .arg(command, options.all ? QStringLiteral("--all") : QStringLiteral("--jobs"));
        return std::nullopt;
    }
    if (options.all && !positional.isEmpty()) {
        error = QStringLiteral("--all and a PRINTER cannot be used together");
        return std::nullopt;
    }
    if (options.candidate && !rule->takesCandidate) {
        error = QStringLiteral("the command %1 takes no --candidate").arg(command);
        return std::nullopt;
    }
    options.web = !sawFile;
    if (rule->positionalMin < 0) {
        if (positional.isEmpty()) {
            error = QStringLiteral("the command %1 needs at least one file").arg(command);
            return std::nullopt;
        }
        options.files = positional;
    } else if (positional.size() < rule->positionalMin && !options.all) {
        error = QStringLiteral(
                    "the command %1 needs a printer (its index, address, machine name or unique "
                    "id)")
                    .arg(command);
        return std::nullopt;
    } else if (positional.size() > rule->positionalMax) {
        error = QStringLiteral("the command %1 got an unexpected argument \"%2\"")
                    .arg(command, positional.at(rule->positionalMax));
        return std::nullopt;
    } else if (!positional.isEmpty()) {
        options.printer = positional.first();
        options.printers = positional;
    }
    return options;
}

QString CliOptions::usage() {
    return QStringLiteral(
        "Usage: quenta [--catalog-base URL] COMMAND [OPTIONS]\n"
        "\n"
        "Finds Velmora large-format printers and updates their firmware.\n"
        "\n"
        "Commands:\n"
        "  search [--web | --file FIRMWARE] [--json]\n"
        "      Search the printers and list them with the firmware they can receive.\n"
        "  update PRINTER... [--web | --file FIRMWARE] [--yes] [--no-verify] [--json]\n"
        "      Search, then update PRINTER (its index, address, machine name or unique id)\n"
        "      and check that it comes back running the new firmware. Several printers\n"
        "      are updated together, up to --jobs at once, after one confirmation.\n"
        "  update --all [--web | --file FIRMWARE] [--jobs N] [--yes] [--no-verify] [--json]\n"
        "      Update every printer that can take the firmware.\n"
        "  downgrade PRINTER [--candidate N] [--yes] [--no-verify] [--json]\n"
        "      Put a firmware file of the downgrade folder on PRINTER.\n"
        "  candidates [--json]\n"
        "      List the firmware files of the downgrade folder.\n"
        "  history PRINTER [--json]\n"
        "      Show the release notes of the firmware PRINTER can receive from the web.\n"
        "  analyze FILE... [--json]\n"
        "      Tell the models, name, version and size of firmware files.\n"
        "  trust PRINTER [--yes] [--json]\n"
        "      Show the TLS certificate the printer at the ipps:// address PRINTER presents\n"
        "      and, once confirmed, trust it in place of the one trusted before.\n"
        "\n"
        "Options:\n"
        "  --web                 firmware from the web catalog (the default)\n"
        "  --file FIRMWARE       firmware from a file on this computer\n"
        "  --candidate N         the downgrade candidate N of `quenta candidates`\n"
        "  --yes, -y             answer every question with its default button\n"
        "  --all                 every printer that can take an update (update)\n"
        "  --jobs N              update up to N printers at once (1 to 64, default 4)\n"
        "  --no-verify           end after the transfer, without checking the version\n"
        "                        the printer reports when it is back\n"
        "  --json                machine-readable output (JSON) on standard output\n"
        "  --catalog-base URL    http or https address of the catalog server\n"
        "  --help, -h            this text\n"
        "  --version             the program's version\n"
        "\n"
        "Exit codes:\n"
        "  0   done\n"
        "  1   failed\n"
        "  2   nothing to do (up to date, or no update possible)\n"
        "  3   cancelled\n"
        "  4   no such printer, or none found\n"
        "  5   firmware sent, but the printer did not come back in time to show it\n"
        "  64  bad usage\n"
        "\n"
        "Environment:\n"
        "  QUENTA_CATALOG_BASE    catalog server address when --catalog-base is not given\n"
        "  QUENTA_COMMONLIB_PATH  path of libBrivoCommonLib64.so to load\n"
        "  QUENTA_VERIFY_TIMEOUT_SECONDS  how long to wait for an updated printer to\n"
        "                         come back (default 600)\n");
}

} // namespace quenta
