// Tests of the notification center, the operation queue and main-thread calls.
#include "platform/BoundedParallel.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/OperationQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using quenta::Notification;
using quenta::NotificationCenter;
using quenta::OperationQueue;

// Items run at most limit at a time; every item that ran is reported once, on the calling
// thread; a stop starts no further item.
TEST(BoundedParallelTest, RunsAtMostLimitAtOnceAndReportsEachOnTheCallingThread) {
    struct Row {
        std::size_t count;
        std::size_t limit;
        std::size_t stopAfter; // keepGoing answers false once this many items started
        std::size_t mostAtOnce;
        bool all;
    };
    const Row rows[] = {{0, 4, 99, 0, true}, {1, 4, 99, 1, true}, {8, 4, 99, 4, true},
                        {8, 1, 99, 1, true}, {8, 0, 99, 1, true}, {3, 8, 99, 3, true},
                        {8, 2, 3, 2, false}, {8, 1, 3, 1, false}};
    for (const Row &row : rows) {
        std::mutex lock;
        std::condition_variable changed;
        std::size_t running = 0, most = 0, started = 0;
        std::vector<int> ranTimes(row.count, 0), doneTimes(row.count, 0);
        bool doneElsewhere = false, workElsewhere = false;
        const auto caller = std::this_thread::get_id();
        const bool all = quenta::runBoundedParallel(
            row.count, row.limit,
            [&](std::size_t i) {
                std::unique_lock guard(lock);
                workElsewhere = workElsewhere || std::this_thread::get_id() != caller;
                ++started;
                ++ranTimes[i];
                most = std::max(most, ++running);
                // Each item waits (for a while at most) until as many run as may, so that a
                // bound that is not kept shows.
                changed.notify_all();
                changed.wait_for(guard, std::chrono::milliseconds(200),
                                 [&] { return running >= row.mostAtOnce; });
                --running;
            },
            [&](std::size_t i) {
                ++doneTimes[i];
                doneElsewhere = doneElsewhere || std::this_thread::get_id() != caller;
            },
            [&] {
                std::lock_guard guard(lock);
                return started < row.stopAfter;
            });
        EXPECT_EQ(all, row.all) << row.count << "/" << row.limit;
        EXPECT_EQ(most, row.mostAtOnce) << row.count << "/" << row.limit;
        EXPECT_FALSE(doneElsewhere);
        // One thread's worth of work runs on the calling thread itself.
        EXPECT_EQ(workElsewhere, row.mostAtOnce > 1) << row.count << "/" << row.limit;
        EXPECT_EQ(ranTimes, doneTimes);
        for (std::size_t i = 0; i < row.count; ++i) {
            EXPECT_LE(ranTimes[i], 1);
            if (row.all) {
                EXPECT_EQ(ranTimes[i], 1) << i;
            }
        }
        if (!row.all) {
            EXPECT_LT(started, row.count);
        }
    }
}

// Exercises the platform layer through its public calls: observers called by name on the posting
// thread, operations run one after another on a worker, and blocks handed to the main thread.
// Results land in locals captured by reference, so a test has to wait for the queue or join its
// thread before it reads a plain variable. The queue tests hold the worker with atomic flags to
// fix the timing that matters. Several tests combine the queue with main-thread calls, since a
// worker blocked on the main thread needs that thread to keep serving it.
TEST(NotificationCenterTest, DeliversByNameInRegistrationOrderWithUserInfo) {
    NotificationCenter center;
    QStringList calls;
    center.addObserver("kA", [&](const Notification &n) {
        calls << "first:" + n.name + ":" + n.userInfo.value("k").toString();
    });
    center.addObserver("kB", [&](const Notification &n) { calls << "other:" + n.name; });
    center.addObserver("kA", [&](const Notification &n) { calls << "second:" + n.name; });
    center.addObserver("", [&](const Notification &n) { calls << "all:" + n.name; });

    center.post("kA", {{"k", "v"}});
    center.post("kC");
    EXPECT_EQ(calls, QStringList({"first:kA:v", "second:kA", "all:kA", "all:kC"}));
    // The observer that hears all posts counts towards any name: kA gives 2 + 1 = 3, and kC, with
    // no observer of its own, gives 1.
    EXPECT_EQ(center.observerCount("kA"), 3);
    EXPECT_EQ(center.observerCount("kC"), 1);
}

TEST(NotificationCenterTest, RunsOnThePostingThread) {
    NotificationCenter center;
    std::thread::id seen;
    center.addObserver("kX", [&](const Notification &) { seen = std::this_thread::get_id(); });
    std::thread poster([&] { center.post("kX"); });
    // The id has to be taken before the join, because a joined std::thread reports the id that
    // stands for no thread.
    const auto posterId = poster.get_id();
    poster.join();
    EXPECT_EQ(seen, posterId);
}

TEST(NotificationCenterTest, RemovedObserversAreNotCalled) {
    NotificationCenter center;
    int owned = 0, single = 0, kept = 0;
    // Only the address of owner matters, as the key that ties registrations together; its value is
    // not read.
    const int owner = 0;
    center.addObserver(
        "kA", [&](const Notification &) { ++owned; }, &owner);
    center.addObserver(
        "kB", [&](const Notification &) { ++owned; }, &owner);
    const auto id = center.addObserver("kA", [&](const Notification &) { ++single; });
    center.addObserver("kA", [&](const Notification &) { ++kept; });
    EXPECT_NE(id, 0u);

    // One call drops the owner's observers under both names, while those registered without an
    // owner stay.
    center.removeObserversOf(&owner);
    center.removeObserver(id);
    center.post("kA");
    center.post("kB");
    EXPECT_EQ(owned, 0);
    EXPECT_EQ(single, 0);
    EXPECT_EQ(kept, 1);
}

TEST(NotificationCenterTest, ObserverMayRemoveOthersAndPostDuringAPost) {
    NotificationCenter center;
    int later = 0, nested = 0;
    NotificationCenter::ObserverId laterId = 0;
    center.addObserver("kA", [&](const Notification &) {
        // laterId is captured by reference because it gets its value after this registration. The
        // removal must take effect within the running post, and the nested post below would
        // deadlock if the center held a non-recursive lock during callbacks.
        center.removeObserver(laterId);
        center.post("kNested");
    });
    laterId = center.addObserver("kA", [&](const Notification &) { ++later; });
    center.addObserver("kNested", [&](const Notification &) { ++nested; });
    center.post("kA");
    EXPECT_EQ(later, 0);
    EXPECT_EQ(nested, 1);
}

TEST(NotificationCenterTest, ConcurrentRegistrationAndPosting) {
    NotificationCenter center;
    std::atomic<int> hits{0};
    std::atomic<bool> stop{false};
    std::thread poster([&] {
        while (!stop)
            center.post("kA");
    });
    std::vector<NotificationCenter::ObserverId> ids;
    // Observers come and go while the other thread posts, so how many hits occur is left to
    // chance; hits is atomic because callbacks run on the poster.
    for (int i = 0; i < 2000; ++i)
        ids.push_back(center.addObserver("kA", [&](const Notification &) { ++hits; }));
    for (auto id : ids)
        center.removeObserver(id);
    stop = true;
    poster.join();
    EXPECT_EQ(center.observerCount("kA"), 0);
    const int before = hits;
    center.post("kA");
    EXPECT_EQ(hits, before);
}

TEST(OperationQueueTest, RunsInOrderOnOneWorkerThread) {
    OperationQueue queue("order");
    std::vector<int> order;
    std::vector<QThread *> threads;
    for (int i = 0; i < 20; ++i) {
        // The index is copied, as the loop has moved on by the time the operation runs. The
        // vectors need no lock: operations run one at a time and the test reads them after the
        // wait.
        queue.addOperation([&, i] {
            order.push_back(i);
            threads.push_back(QThread::currentThread());
            EXPECT_TRUE(queue.isCurrentQueue());
        });
    }
    ASSERT_TRUE(queue.waitUntilAllOperationsAreFinished(5000));
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(threads[i], threads[0]);
    }
    EXPECT_NE(threads[0], QThread::currentThread());
    EXPECT_FALSE(queue.isCurrentQueue());
    EXPECT_EQ(queue.operationCount(), 0);
}

TEST(OperationQueueTest, CancelDropsPendingAndWaitTimesOut) {
    OperationQueue queue;
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    // Occupies the worker until release is set, which keeps the second operation pending. The
    // count of 2 below holds whether or not this one has started, since a running operation is
    // still counted.
    queue.addOperation([&] {
        started = true;
        while (!release)
            QThread::msleep(1);
        ++ran;
    });
    queue.addOperation([&] { ran += 100; });
    EXPECT_EQ(queue.operationCount(), 2);
    EXPECT_FALSE(queue.waitUntilAllOperationsAreFinished(50));
    // Only an operation that has started survives the cancel; a busy machine may start it late.
    while (!started)
        QThread::msleep(1);

    // Cancelling has to come before the release; otherwise the worker could take up the second
    // operation and ran would end at 101 instead of 1.
    queue.cancelAllOperations();
    release = true;
    EXPECT_TRUE(queue.waitUntilAllOperationsAreFinished(5000));
    EXPECT_EQ(ran, 1);
}

TEST(OperationQueueTest, CancelWaitEndsAWaitEarly) {
    OperationQueue queue;
    std::atomic<bool> release{false};
    queue.addOperation([&] {
        while (!release)
            QThread::msleep(1);
    });
    // A cancel that comes before the wait has begun is for earlier waits only, and the start of
    // the wait cannot be seen from outside: cancel again and again until the wait has ended.
    std::atomic<bool> waitEnded{false};
    std::thread canceller([&] {
        while (!waitEnded) {
            queue.cancelWait();
            QThread::msleep(5);
        }
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(queue.waitUntilAllOperationsAreFinished(10000));
    EXPECT_LT(timer.elapsed(), 5000);
    waitEnded = true;
    canceller.join();
    release = true;
    EXPECT_TRUE(queue.waitUntilAllOperationsAreFinished(5000));
}

TEST(OperationQueueTest, DestructionWaitsForTheRunningOperationAndDropsTheRest) {
    std::atomic<bool> started{false};
    std::atomic<int> ran{0};
    {
        OperationQueue queue;
        queue.addOperation([&] {
            started = true;
            QThread::msleep(50);
            ++ran;
        });
        queue.addOperation([&] { ran += 100; });
        // Without this wait the queue could be destroyed before the first operation starts, which
        // would drop it too and leave ran at 0.
        while (!started)
            QThread::msleep(1);
    }
    EXPECT_EQ(ran, 1);
}

TEST(OperationQueueTest, DestructionOnTheMainThreadLetsAWaitingOperationFinish) {
    std::atomic<bool> started{false};
    std::atomic<bool> called{false};
    {
        OperationQueue queue;
        queue.addOperation([&] {
            started = true;
            quenta::performOnMainThread([&] { called = true; }, true);
        });
        // Sleeping here runs no event loop, so the worker's blocking call is still undelivered
        // when the queue is destroyed. The destructor has to serve main-thread calls while it
        // waits, or both threads would block for good.
        while (!started)
            QThread::msleep(1);
    }
    EXPECT_TRUE(called);
}

TEST(OperationQueueTest, AnOperationThatThrowsDoesNotStopTheQueue) {
    OperationQueue queue;
    std::atomic<int> ran{0};
    // The exception has to be caught around the single operation: leaving the worker's thread
    // function would end the process, and the next operation must still run.
    queue.addOperation([] { throw std::runtime_error("boom"); });
    queue.addOperation([&] { ++ran; });
    EXPECT_TRUE(queue.waitUntilAllOperationsAreFinished(5000));
    EXPECT_EQ(ran, 1);
}

TEST(MainThreadTest, BlockingCallFromWorkerRunsOnMainThreadWhileMainWaits) {
    // The main thread waits for the queue; the worker's blocking call must still be delivered.
    OperationQueue queue;
    QThread *ranOn = nullptr;
    std::atomic<bool> returned{false};
    queue.addOperation([&] {
        EXPECT_FALSE(quenta::isMainThread());
        // ranOn can be a plain pointer because the blocking call returns after the block has run,
        // so the worker reads a finished write.
        quenta::performOnMainThread([&] { ranOn = QThread::currentThread(); }, true);
        returned = ranOn != nullptr;
    });
    ASSERT_TRUE(queue.waitUntilAllOperationsAreFinished(5000));
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(returned);
}

TEST(MainThreadTest, BlockingCallOnMainThreadRunsDirectly) {
    bool ran = false;
    // Queuing the block and waiting for it would make the main thread wait for itself, so it has
    // to run in place.
    quenta::performOnMainThread([&] { ran = true; }, true);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(quenta::isMainThread());
}

TEST(MainThreadTest, QueuedCallRunsLaterAndInsideANestedLoop) {
    // A queued call made on the main thread waits for the event loop; a modal loop delivers it.
    bool ran = false;
    quenta::performOnMainThread([&] { ran = true; }, false);
    EXPECT_FALSE(ran);

    QEventLoop modal;
    // Bounds the test: if the worker's call is not delivered, the loop ends after 5 seconds and
    // the checks fail instead of hanging.
    QTimer::singleShot(5000, &modal, &QEventLoop::quit);
    OperationQueue queue;
    std::atomic<bool> workerCallRan{false};
    queue.addOperation([&] {
        quenta::performOnMainThread(
            [&] {
                workerCallRan = true;
                modal.quit();
            },
            false);
    });
    modal.exec();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(workerCallRan);
}
