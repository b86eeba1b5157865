// Calls on the application's main thread, with or without waiting for them.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace quenta {

// True on the thread of the QCoreApplication (or when there is none).
bool isMainThread();

// Runs call on the main thread through the application object's event queue, so that it is also
// delivered while a modal loop runs. With waitUntilDone the caller blocks until the call has run;
// a waiting call made on the main thread itself runs directly. Without an application object the
// call runs directly on the calling thread.
void performOnMainThread(std::function<void()> call, bool waitUntilDone);

// The same, but the call is dropped when alive has turned false by the time it would run (the
// object that asked for it has been destroyed meanwhile).
void performOnMainThreadWhileAlive(const std::shared_ptr<std::atomic<bool>> &alive,
                                   std::function<void()> call, bool waitUntilDone);

} // namespace quenta
