// Calls on the application's main thread, with or without waiting for them.
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace quenta {

// Hands callables to the thread that owns the application object, queued or blocking, with an
// optional flag that cancels them late.
bool isMainThread() {
    auto *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void performOnMainThread(std::function<void()> call, bool waitUntilDone) {
    if (!call)
        return;
    auto *app = QCoreApplication::instance();
    // A blocking queued call to the current thread would deadlock, so it runs directly. A
    // non-waiting call from the main thread is still queued.
    if (!app || (waitUntilDone && isMainThread())) {
        call();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(call),
                              waitUntilDone ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void performOnMainThreadWhileAlive(const std::shared_ptr<std::atomic<bool>> &alive,
                                   std::function<void()> call, bool waitUntilDone) {
    performOnMainThread(
        [alive, call = std::move(call)] {
            // Read when the call is delivered, not when it is posted.
            if (alive->load())
                call();
        },
        waitUntilDone);
}

} // namespace quenta
