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

    // Guards next, stopped, running and ended; the workers take items from next on and queue
    // them in ended when their work is over.
    std::mutex lock;
    std::condition_variable changed;
    std::size_t next = 0;
    std::size_t running = 0;
    bool stopped = false;
    std::deque<std::size_t> ended;

    auto worker = [&] {
        while (true) {
            std::size_t item = 0;
            {
                std::unique_lock guard(lock);
                if (!stopped && next < count && keepGoing && !keepGoing())
                    stopped = true;
                if (stopped || next >= count) {
                    --running;
                    changed.notify_all();
                    return;
                }
                item = next++;
            }
            work(item);
            std::lock_guard guard(lock);
            ended.push_back(item);
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) {
        {
            std::lock_guard guard(lock);
            ++running;
        }
        try {
            pool.emplace_back(worker);
        } catch (...) {
            // Fewer threads than asked for: the ones that started take every item.
            std::lock_guard guard(lock);
            --running;
            break;
        }
    }
    if (pool.empty())
        return runInOrder(count, work, done, keepGoing);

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
