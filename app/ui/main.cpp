// QuentaTool: the desktop firmware updater.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "ui/MainController.h"
#include "ui/UiLoader.h"

namespace {

void setIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("QuentaTool"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1 (build %2)")
            .arg(QStringLiteral(QUENTA_VERSION_STRING), QStringLiteral(QUENTA_BUILD_VERSION)));
}

// The program's options: the help and the version, answered as Qt programs answer them.
void addOptions(QCommandLineParser &parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Updates the firmware of Velmora large-format printers. Without options it opens its "
        "window."));
    parser.addHelpOption();
    parser.addVersionOption();
}

bool asksForHelpOrVersion(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        for (const char *option : {"-h", "--help", "-?", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

} // namespace

int main(int argc, char **argv) {
    // The help and the version need no display: a core application answers them, so that they
    // work where no window can be opened. Qt's own options (-platform and the like) are not
    // known to it and do not matter here.
    if (asksForHelpOrVersion(argc, argv)) {
        QCoreApplication app(argc, argv);
        setIdentity();
        QCommandLineParser parser;
        addOptions(parser);
        parser.parse(QCoreApplication::arguments());
        if (parser.isSet(QStringLiteral("version")))
            parser.showVersion();
        parser.showHelp(0);
    }
    QApplication app(argc, argv);
    setIdentity();
    QApplication::setDesktopFileName(QStringLiteral("ostrel.app.QuentaTool"));
    // An unknown option or an argument ends the program with a message and exit code 1, before
    // any window is made.
    QCommandLineParser parser;
    addOptions(parser);
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "QuentaTool: Unexpected argument '%s'.\n",
                     qPrintable(parser.positionalArguments().first()));
        return 1;
    }
    // Quitting follows the application's own rules, not the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    quenta::UiLoader::initResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quenta/images/QuentaTool.png")));
    quenta::MainController controller;
    controller.installStopSignals();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &controller,
                     &quenta::MainController::applicationWillTerminate);
    bool launched = false;
    QTimer::singleShot(0, &controller,
                       [&] { launched = controller.applicationDidFinishLaunching(); });
    const int code = QApplication::exec();
    return launched ? code : 1;
}
