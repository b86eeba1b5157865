// Calls on the application's main thread, with or without waiting for them.
#pragma once

#include <functional>

namespace quenta {

// True on the thread of the QCoreApplication (or when there is none).
bool isMainThread();

// Runs call on the main thread through the application object's event queue, so that it is also
// delivered while a modal loop runs. With waitUntilDone the caller blocks until the call has run;
// a waiting call made on the main thread itself runs directly. Without an application object the
// call runs directly on the calling thread.
void performOnMainThread(std::function<void()> call, bool waitUntilDone);

} // namespace quenta
