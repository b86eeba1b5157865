// quenta: the command line of the firmware updater.
#include <QCoreApplication>

#include <cstdio>

#include "cli/CliOptions.h"
#include "cli/CliTexts.h"
#include "cli/ErrorRelay.h"
#include "cli/QuentaCli.h"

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
    // On a terminal, what the accessors and Qt write to standard error passes through the
    // command's output, so that it never lands after an open progress bar.
    quenta::ErrorRelay relay;
    FILE *terminal = relay.redirect();
    int code = 0;
    {
        quenta::QuentaCli cli(*options, stdout, terminal != nullptr ? terminal : stderr);
        relay.start(
            [&cli](const char *data, std::size_t size) { cli.output().foreignError(data, size); });
        QObject::connect(&cli, &quenta::QuentaCli::finished, &app, &QCoreApplication::exit,
                         Qt::QueuedConnection);
        cli.start();
        code = QCoreApplication::exec();
        relay.dropSink();
    }
    relay.stop();
    return code;
}
