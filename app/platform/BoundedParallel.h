// Work items run on a bounded number of threads at once, each item's end reported on the
// calling thread.
#pragma once

#include <cstddef>
#include <functional>

namespace quenta {

// Runs work(i) for every i from 0 to count - 1 on at most limit threads at once (limit 0 counts
// as 1) and waits for them. done(i) is called on the calling thread once for each item whose
// work ran, as soon as it has ended (so in the order the items end, not in index order); it may
// be empty. keepGoing, when given, is asked before each item starts: once it answers false no
// further item starts, the items already running are waited for, and the result is false. The
// first limit items start together; after that a thread starts its next item only once its last
// one was reported, so that a done() that makes keepGoing answer false starts nothing more. The
// result is true when every item ran. work runs on the calling thread when there is one item or
// limit is 1; it must not throw.
bool runBoundedParallel(std::size_t count, std::size_t limit,
                        const std::function<void(std::size_t)> &work,
                        const std::function<void(std::size_t)> &done = {},
                        const std::function<bool()> &keepGoing = {});

} // namespace quenta
