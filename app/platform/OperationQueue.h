// Worker queue: one thread per queue that runs its operations one after another, in order.
#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

namespace quenta {

// Operations are plain callables run on the queue's own worker thread in the order they were
// added. The thread starts with the queue and ends with it: the destructor drops the operations
// not yet started and waits for the running one, delivering events meanwhile when it runs on the
// main thread (a queue must not be destroyed from inside one of its own operations).
class OperationQueue {
public:
    using Operation = std::function<void()>;

    explicit OperationQueue(const QString &name = QString());
    ~OperationQueue();
    OperationQueue(const OperationQueue &) = delete;
    OperationQueue &operator=(const OperationQueue &) = delete;

    void addOperation(Operation operation);

    // Drops every operation that has not started yet; the running one goes on.
    void cancelAllOperations();

    // Waits until no operation is queued or running. timeoutMs < 0 waits without limit. Returns
    // false when the time ran out or cancelWait() was called meanwhile. On the application's
    // main thread the wait keeps delivering events, so that operations may call the main thread
    // and wait for it (performOnMainThread) without a deadlock.
    bool waitUntilAllOperationsAreFinished(int timeoutMs = -1);

    // Ends every wait in progress (they return false).
    void cancelWait();

    // Operations queued or running.
    int operationCount() const;

    // True on this queue's worker thread.
    bool isCurrentQueue() const;

    QString name() const { return name_; }

private:
    void runLoop();

    QString name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Operation> pending_;
    bool running_ = false;
    bool stopping_ = false;
    quint64 waitGeneration_ = 0;
    std::unique_ptr<QThread> thread_;
};

} // namespace quenta
