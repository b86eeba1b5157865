// The user-interface module: alerts and the "Get Info ..." window on Qt Widgets, handed to the
// library's core as a table of plain functions. Every call runs on the application's thread.
#include "services/UiHooks.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QUiLoader>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Also null when the application object is a plain QCoreApplication, since the cast succeeds only
// for a QApplication, which widgets need.
QApplication *widgetApplication() {
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

// Runs f on the application's thread, waiting for it.
template <typename F> void onMainThread(F f) {
    // Without a widget application f is skipped silently, so callers that return something preset
    // it to 0 or null.
    QApplication *app = widgetApplication();
    if (app == nullptr) {
        return;
    }
    // A blocking queued call to one's own thread would deadlock, hence the direct call. From
    // another thread the caller waits until f has run, which is what lets the lambdas capture
    // locals by reference; the application's event loop must be running to serve it.
    if (QThread::currentThread() == app->thread()) {
        f();
    } else {
        QMetaObject::invokeMethod(app, f, Qt::BlockingQueuedConnection);
    }
}

int available() {
    return widgetApplication() != nullptr ? 1 : 0;
}

// Returns 1 once the user has closed the dialog and 0 when there was no application to show it.
// exec() keeps the calling thread waiting for the answer.
int showAlert(const char *title, const char *message, const char *button) {
    int shown = 0;
    onMainThread([&] {
        QMessageBox box;
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QString::fromUtf8(title));
        box.setTextFormat(Qt::PlainText);
        box.setText(QString::fromUtf8(title));
        box.setInformativeText(QString::fromUtf8(message));
        // The message is shown exactly as it stands, never as markup.
        if (auto *info = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
            // The label exists only after setInformativeText has received some text, so this
            // search must come after that call. It relies on the object name Qt gives the label
            // internally.
            info->setTextFormat(Qt::PlainText);
        }
        QPushButton *ok = box.addButton(QString::fromUtf8(button), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.exec();
        shown = 1;
    });
    return shown;
}

// Loads a widget tree from the resources: the name "Info" would open ":/brivo/Info.ui". The view
// comes back without a parent and belongs to the caller until createWindow takes it. If the file,
// the tree or the label is missing, the result is null and *outTextField is left unwritten.
void *loadLayout(const char *name, void **outTextField) {
    QWidget *view = nullptr;
    onMainThread([&] {
        QFile file(QStringLiteral(":/brivo/") + QString::fromUtf8(name) + QStringLiteral(".ui"));
        if (!file.open(QIODevice::ReadOnly)) {
            return;
        }
        QUiLoader loader;
        view = loader.load(&file);
        if (view == nullptr) {
            return;
        }
        auto *field = view->findChild<QLabel *>(QStringLiteral("_infoTextField"));
        if (field == nullptr) {
            delete view;
            view = nullptr;
            return;
        }
        *outTextField = field;
    });
    return view;
}

void *createWindow(void *viewHandle) {
    QWidget *window = nullptr;
    onMainThread([&] {
        auto *view = static_cast<QWidget *>(viewHandle);
        // The view's own frame, centred on the main screen, is the window's content.
        QRect frame(QPoint(0, 0), view->size());
        // Without a screen the frame stays at (0, 0). With one, a 400 by 200 view on a 1920 by
        // 1080 screen starting at (0, 0) gets its top left corner at (760, 440).
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            frame.moveCenter(screen->geometry().center());
        }
        window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window->setObjectName(QStringLiteral("_getInfoWindow"));
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes the view a child of the window, so from here on deleting the window
        // deletes the view too.
        layout->addWidget(view);
        auto *shadow = new QGraphicsDropShadowEffect(view);
        shadow->setBlurRadius(16);
        shadow->setOffset(0, 3);
        view->setGraphicsEffect(shadow);
        window->setFixedSize(frame.size());
        window->setGeometry(frame);
    });
    return window;
}

void setText(void *textField, const char *text) {
    onMainThread([&] { static_cast<QLabel *>(textField)->setText(QString::fromUtf8(text)); });
}

// Unlike exec(), show() returns at once, so the caller can go on working while the window is up.
// Events are processed once to let the window appear first. The session handle is simply the
// window, or null without an application.
void *beginSession(void *windowHandle) {
    void *session = nullptr;
    onMainThread([&] {
        auto *window = static_cast<QWidget *>(windowHandle);
        // Modality has to be set before the window is shown to take effect.
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
        QCoreApplication::processEvents();
        session = window;
    });
    return session;
}

// Closing only hides the window; destroy deletes it. The session argument is ignored because it is
// the same window.
void endSession(void *windowHandle, void *) {
    onMainThread([&] {
        auto *window = static_cast<QWidget *>(windowHandle);
        window->close();
        QCoreApplication::processEvents();
    });
}

// Both handles may be passed together: the view is deleted directly only when no window was made
// for it.
void destroy(void *windowHandle, void *viewHandle) {
    onMainThread([&] {
        if (windowHandle != nullptr) {
            delete static_cast<QWidget *>(windowHandle); // the view is its child
        } else {
            delete static_cast<QWidget *>(viewHandle);
        }
    });
}

// The entries are positional and must follow the member order of BrivoUiHooks. endSession and
// destroy have the same signature, so swapping them would still compile.
const BrivoUiHooks kHooks = {kBrivoUiHooksVersion, available,    showAlert,
                             loadLayout,           createWindow, setText,
                             beginSession,         endSession,   destroy};

} // namespace

// C linkage and default visibility keep the name plain and findable from outside the module. The
// table is static, so the caller must not free it.
extern "C" __attribute__((visibility("default"))) const BrivoUiHooks *BrivoUiGetHooks(void) {
    return &kHooks;
}
