// Work items run on a bounded number of threads at once, each item's end reported on the
// calling thread.
#include "platform/BoundedParallel.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace quenta {

namespace {

bool runInOrder(std::size_t count, const std::function<void(std::size_t)> &work,
                const std::function<void(std::size_t)> &done,
                const std::function<bool()> &keepGoing) {
    for (std::size_t i = 0; i < count; ++i) {
        if (keepGoing && !keepGoing())
            return false;
        work(i);
        if (done)
            done(i);
    }
    return true;
}

} // namespace

bool runBoundedParallel(std::size_t count, std::size_t limit,
                        const std::function<void(std::size_t)> &work,
                        const std::function<void(std::size_t)> &done,
                        const std::function<bool()> &keepGoing) {
    const std::size_t threads = std::min(count, std::max<std::size_t>(limit, 1));
    if (threads <= 1)
        return runInOrder(count, work, done, keepGoing);

    // Guards next, stopped, running, ended and reported; the workers take items from next on
    // and queue them in ended when their work is over. A worker takes its next item only once
    // its last one was reported, so that what done() does (a cancel) is seen before it.
    std::mutex lock;
    std::condition_variable changed;
    std::size_t next = 0;
    std::size_t running = 0;
    bool stopped = false;
    std::deque<std::size_t> ended;
    std::vector<bool> reported(count, false);

    // A worker starts with the item it was given and then takes the next ones.
    auto worker = [&](std::size_t item) {
        while (true) {
            work(item);
            std::unique_lock guard(lock);
            ended.push_back(item);
            changed.notify_all();
            changed.wait(guard, [&] { return bool(reported[item]); });
            if (!stopped && next < count && keepGoing && !keepGoing())
                stopped = true;
            if (stopped || next >= count) {
                --running;
                changed.notify_all();
                return;
            }
            item = next++;
        }
    };
    // The first items are handed out here, before any item can end: they all start together.
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) {
        std::size_t item = 0;
        {
            std::lock_guard guard(lock);
            if (keepGoing && !keepGoing())
                stopped = true;
            if (stopped)
                break;
            item = next++;
            ++running;
        }
        try {
            pool.emplace_back(worker, item);
        } catch (...) {
            // Fewer threads than asked for: the ones that started take every item.
            std::lock_guard guard(lock);
            --running;
            --next;
            break;
        }
    }
    if (pool.empty())
        return stopped ? false : runInOrder(count, work, done, keepGoing);

    std::unique_lock guard(lock);
    while (true) {
        changed.wait(guard, [&] { return !ended.empty() || running == 0; });
        while (!ended.empty()) {
            const std::size_t item = ended.front();
            ended.pop_front();
            if (done) {
                guard.unlock();
                done(item);
                guard.lock();
            }
            reported[item] = true;
            changed.notify_all();
        }
        if (running == 0 && ended.empty())
            break;
    }
    const bool all = !stopped;
    guard.unlock();
    for (std::thread &thread : pool)
        thread.join();
    return all;
}

} // namespace quenta
