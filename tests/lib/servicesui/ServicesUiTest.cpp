// The library's alerts and information window in a QApplication host: real widgets from the
// library's toolkit module, driven offscreen.
#include "GetingInfo.h"
#include "VOK_Errors.h"
#include "VOK_Msg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs the library's alerts and information window inside a Qt host and inspects the real widgets.
// The window is found by object name among the visible top-level widgets, while alerts are met by
// a timer, because an alert call does not return until its box is closed. The fixture resets the
// environment before each test and closes the window after it. One test starts this same binary
// again, and main then takes a separate branch instead of running the tests.
QWidget *infoWindow() {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("_getInfoWindow") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// What the alert showed, read while it runs, then closed with its button.
struct SeenAlert {
    bool seen = false;
    QString text;
    QString informative;
    // Starts as a value the alert test does not expect, so the check for plain text passes only if
    // the label was really read.
    Qt::TextFormat informativeFormat = Qt::AutoText;
    QStringList buttons;
};

// Watches for the modal alert (bounded), records it and presses its only button.
void answerAlert(SeenAlert *seen) {
    // Both objects live on the heap because this function returns before the alert opens; the
    // callback disposes of them. The caller's record must outlive the callback.
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Looks again every 20 ms until a box is up or ten seconds have passed; after that the
        // record stays unseen.
        if (box == nullptr && clock->elapsed() < 10000) {
            return;
        }
        timer->stop();
        // The timer is still emitting the signal that runs this code, so its deletion has to wait
        // for the event loop.
        timer->deleteLater();
        delete clock;
        if (box == nullptr) {
            return;
        }
        seen->seen = true;
        seen->text = box->text();
        // Reads the label inside the box, so that text and format are those of the widget on
        // screen.
        if (auto *info = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
            seen->informative = info->text();
            seen->informativeFormat = info->textFormat();
        }
        for (QAbstractButton *b : box->buttons()) {
            seen->buttons << b->text();
        }
        if (!box->buttons().isEmpty()) {
            // Closing the box lets the blocked alert call return, so everything must be recorded
            // before the click.
            box->buttons().front()->click();
        }
    });
    timer->start(20);
}

class ServicesUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Overwrites any earlier value, which undoes the nonexistent path that one of the tests
        // sets.
        setenv("BRIVO_TUNNIX_PATH", SCRIPTED_ACCESSOR_PATH, 1);
        setenv("LANGUAGE", "en", 1);
        unsetenv("BRIVO_UI_PLUGIN");
    }
    // Also cleans up when a failed assertion leaves a test early with the window open.
    void TearDown() override { closeGetPrinterInfoWindow(); }
};

TEST_F(ServicesUiTest, InformationWindowIsABorderlessModalWindowCentredOnTheScreen) {
    ASSERT_EQ(infoWindow(), nullptr);
    showGetPrinterInfoWindow();
    QWidget *w = infoWindow();
    ASSERT_NE(w, nullptr) << "the toolkit module was not used";
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    auto *field = w->findChild<QLabel *>(QStringLiteral("_infoTextField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Get Info ..."));
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Centres are whole pixels, so rounding may shift each axis by one: 1 + 1 = 2 is still
    // accepted.
    QPoint offset = w->geometry().center() - screen->geometry().center();
    EXPECT_LE(offset.manhattanLength(), 2);
    closeGetPrinterInfoWindow();
    EXPECT_EQ(infoWindow(), nullptr);
    // A second close with no window open must be harmless; TearDown relies on this too.
    closeGetPrinterInfoWindow();
}

TEST_F(ServicesUiTest, ControllerClassIsUsableFromOutsideTheLibrary) {
    GetingInfo *info = GetingInfo::init();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(infoWindow(), nullptr) << "not shown before its session starts";
    info->startSession();
    EXPECT_TRUE(info->isSessionRunning());
    EXPECT_NE(infoWindow(), nullptr);
    info->endSession();
    EXPECT_EQ(infoWindow(), nullptr);
    info->dealloc();
}

TEST_F(ServicesUiTest, AlertShowsTheLongTextAsPlainTextWithOneOkButton) {
    SeenAlert seen;
    // The watcher has to be armed first: its timer fires in the event loop that runs while the
    // alert is open.
    answerAlert(&seen);
    dspErrAlert_ForINFO(VOK_kErrFileNotFound);
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.text, QStringLiteral("Title 10404"));
    EXPECT_EQ(seen.informative, QStringLiteral("Message for 10404: 100% %s %d <b>x</b>"));
    EXPECT_EQ(seen.informativeFormat, Qt::PlainText);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
}

TEST_F(ServicesUiTest, CallsFromAnotherThreadRunOnTheApplicationThread) {
    bool done = false;
    QWidget *seenWindow = nullptr;
    std::thread worker([&] {
        showGetPrinterInfoWindow();
        // Looks for the window on the application thread and blocks the worker until that is done,
        // so the close below cannot come first.
        QMetaObject::invokeMethod(
            qApp, [&] { seenWindow = infoWindow(); }, Qt::BlockingQueuedConnection);
        closeGetPrinterInfoWindow();
        QMetaObject::invokeMethod(
            qApp, [&] { done = true; }, Qt::QueuedConnection);
    });
    QElapsedTimer clock;
    clock.start();
    // Events must be processed here before joining. The worker waits for this thread, so an
    // immediate join would leave both waiting forever.
    while (!done && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    worker.join();
    EXPECT_TRUE(done);
    ASSERT_NE(seenWindow, nullptr);
    EXPECT_EQ(infoWindow(), nullptr);
}

TEST_F(ServicesUiTest, AnAlertWithoutTextsShowsNothing) {
    setenv("BRIVO_TUNNIX_PATH", "/nonexistent/accessor", 1);
    // An alert that does appear is noted and closed, so that the test fails instead of waiting.
    bool appeared = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&appeared] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            appeared = true;
            // Ends the dialog without needing a button to press.
            box->done(0);
        }
    });
    watcher.start(20);
    dspErrAlert_ForINFO(VOK_kErrFileNotFound);
    watcher.stop();
    EXPECT_FALSE(appeared);
}

TEST_F(ServicesUiTest, WithoutTheModuleTextsGoToStandardError) {
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard error becomes the write end of the pipe; it has no use for the read
    // end.
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    char *args[] = {const_cast<char *>("/proc/self/exe"), nullptr};
    // Set just for the spawn, which passes this environment on, and removed again right after it.
    setenv("BRIVO_SUPPORTUI_CHILD", "1", 1);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, args, environ);
    unsetenv("BRIVO_SUPPORTUI_CHILD");
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed, or the read loop below would never see
    // the end of the output.
    close(err[1]);
    ASSERT_EQ(spawned, 0);
    std::string output;
    char buf[512];
    ssize_t n = 0;
    // Drains the pipe before waiting for the child, which could otherwise block on a full pipe and
    // never exit.
    while ((n = read(err[0], buf, sizeof buf)) > 0) {
        output.append(buf, static_cast<size_t>(n));
    }
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("Get Info ...\n"), std::string::npos) << output;
}

} // namespace

int main(int argc, char **argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        // The platform is chosen when QApplication is constructed, so this must come first. A
        // value from outside is kept.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    // The child of WithoutTheModuleTextsGoToStandardError: a Qt host whose module is missing.
    if (std::getenv("BRIVO_SUPPORTUI_CHILD") != nullptr) {
        setenv("BRIVO_UI_PLUGIN", "/nonexistent/libBrivoCommonLib64Ui.so", 1);
        showGetPrinterInfoWindow();
        bool windowShown = infoWindow() != nullptr;
        closeGetPrinterInfoWindow();
        // Exit code 3 tells the parent that a window appeared although the module could not be
        // loaded.
        return windowShown ? 3 : 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
