// QuentaTool: the desktop firmware updater.
#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "ui/MainController.h"
#include "ui/UiLoader.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuentaTool"));
    QApplication::setDesktopFileName(QStringLiteral("ostrel.app.QuentaTool"));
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
