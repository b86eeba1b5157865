// Worker queue: one thread per queue that runs its operations one after another, in order.
#include "platform/OperationQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <chrono>
#include <exception>

namespace quenta {

// Members are initialised before this body runs, so the worker can use the mutex and the deque as
// soon as it starts.
OperationQueue::OperationQueue(const QString &name) : name_(name) {
    thread_.reset(QThread::create([this] { runLoop(); }));
    // The name is set before start(), because Qt hands it to the system thread at launch.
    if (!name.isEmpty())
        thread_->setObjectName(name);
    thread_->start();
}

OperationQueue::~OperationQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        pending_.clear();
        // A wait in progress must return false here, although the cleared queue may already look
        // finished to it.
        ++waitGeneration_;
    }
    wake_.notify_all();
    idle_.notify_all();
    // On the main thread keep delivering events, so that a running operation that waits for a
    // main-thread call can finish.
    auto *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        while (!thread_->wait(QDeadlineTimer(5)))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } else {
        thread_->wait();
    }
}

void OperationQueue::addOperation(Operation operation) {
    if (!operation)
        return;
    {
        std::lock_guard lock(mutex_);
        // Tested under the same lock as the push, so nothing can join the queue after the
        // destructor has cleared it.
        if (stopping_)
            return;
        pending_.push_back(std::move(operation));
    }
    wake_.notify_one();
}

void OperationQueue::cancelAllOperations() {
    {
        std::lock_guard lock(mutex_);
        pending_.clear();
    }
    // Waiters test their condition again; with an operation still running they go on waiting until
    // runLoop() reports it done.
    idle_.notify_all();
}

void OperationQueue::cancelWait() {
    {
        std::lock_guard lock(mutex_);
        // Each wait compares this counter with the value it read at its start, so a wait that
        // begins later is not affected.
        ++waitGeneration_;
    }
    idle_.notify_all();
}

int OperationQueue::operationCount() const {
    std::lock_guard lock(mutex_);
    // The running operation has already left pending_, so two queued and one running give 3.
    return static_cast<int>(pending_.size()) + (running_ ? 1 : 0);
}

bool OperationQueue::isCurrentQueue() const {
    return QThread::currentThread() == thread_.get();
}

bool OperationQueue::waitUntilAllOperationsAreFinished(int timeoutMs) {
    if (isCurrentQueue())
        return false; // waiting for itself would never end
    QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                          : QDeadlineTimer(timeoutMs));
    auto *app = QCoreApplication::instance();
    const bool pumpEvents = app && QThread::currentThread() == app->thread();

    std::unique_lock lock(mutex_);
    const quint64 generation = waitGeneration_;
    auto finished = [&] {
        return (pending_.empty() && !running_) || generation != waitGeneration_;
    };
    while (!finished()) {
        if (deadline.hasExpired())
            return false;
        if (pumpEvents) {
            // Short slices, delivering queued main-thread calls in between.
            idle_.wait_for(lock, std::chrono::milliseconds(5), finished);
            if (finished())
                break;
            // Event handlers may call addOperation() or operationCount(), which take this
            // non-recursive mutex, and the worker needs it to finish.
            lock.unlock();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            lock.lock();
        } else if (deadline.isForever()) {
            idle_.wait(lock, finished);
        } else {
            idle_.wait_for(lock, std::chrono::milliseconds(deadline.remainingTime()), finished);
        }
    }
    // The loop also ends when the generation moved on, and that counts as a cancelled wait.
    return generation == waitGeneration_;
}

void OperationQueue::runLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (stopping_)
            break;
        // Taking the operation out and setting running_ happen under one lock, so no waiter sees
        // an empty queue with nothing running in between.
        Operation operation = std::move(pending_.front());
        pending_.pop_front();
        running_ = true;
        lock.unlock();
        // An escaping exception would end the process from inside the thread.
        try {
            operation();
        } catch (const std::exception &error) {
            qWarning("operation on queue %s failed: %s", qPrintable(name_), error.what());
        } catch (...) {
            qWarning("operation on queue %s failed", qPrintable(name_));
        }
        lock.lock();
        running_ = false;
        // While more operations are pending no wait can be satisfied, so waking the waiters would
        // be wasted.
        if (pending_.empty())
            idle_.notify_all();
    }
    running_ = false;
    idle_.notify_all();
}

} // namespace quenta
