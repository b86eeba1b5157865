// quenta: the command line of the firmware updater.
#include <QCoreApplication>

#include <cstdio>

#include "cli/CliOptions.h"
#include "cli/CliTexts.h"
#include "cli/QuentaCli.h"

// Parses the arguments, runs the command inside Qt's event loop and returns the command's exit
// code, or ExitUsage when the arguments cannot be parsed.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quenta"));
    QString error;
    const auto options = quenta::CliOptions::parse(app.arguments().mid(1), error);
    if (!options) {
        std::fprintf(stderr, "quenta: %s\n%s\n", error.toUtf8().constData(),
                     quenta::cliText("quenta.option.seeHelp").toUtf8().constData());
        return quenta::ExitUsage;
    }
    quenta::QuentaCli cli(*options);
    // Queued, so that a finished signal sent from within start() waits for exec(); a direct exit()
    // before the loop runs would have no effect.
    QObject::connect(&cli, &quenta::QuentaCli::finished, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    cli.start();
    const int code = QCoreApplication::exec();
    return code;
}
