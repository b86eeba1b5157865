// The table of open-file reference numbers, shared by every thread behind one lock.
#include "support/VokForkRefs.h"
#include "platform/AbiGuard.h"

#include <mutex>
#include <unistd.h>
#include <vector>

namespace brivo::support {
namespace {

// The largest int16_t, so that every index plus one fits the return type.
constexpr int kMaxRefNum = 32767;

struct ForkTable {
    std::mutex lock;
    std::vector<int> fds; // index refNum - 1; -1 when free
};

ForkTable &table() {
    static ForkTable *t = new ForkTable; // never destroyed: files may be closed during exit
    return *t;
}

} // namespace

// Takes the first free slot: with {5, -1, 7} a new descriptor gets number 2. A closed number can
// therefore soon stand for another file. When 0 is returned, fd still belongs to the caller.
int16_t forkRefOpen(int fd) {
    ForkTable &t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    for (size_t i = 0; i < t.fds.size(); ++i) {
        if (t.fds[i] < 0) {
            t.fds[i] = fd;
            return static_cast<int16_t>(i + 1);
        }
    }
    if (t.fds.size() >= kMaxRefNum) {
        return 0;
    }
    // Growing the vector may run out of memory; that ends as a 0 result like a full table.
    const bool added = brivo::guard(false, [&] {
        t.fds.push_back(fd);
        return true;
    });
    if (!added) {
        return 0;
    }
    return static_cast<int16_t>(t.fds.size());
}

int forkRefDescriptor(int16_t refNum) {
    ForkTable &t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    if (refNum <= 0 || static_cast<size_t>(refNum) > t.fds.size()) {
        return -1;
    }
    return t.fds[static_cast<size_t>(refNum) - 1];
}

void forkRefClose(int16_t refNum) {
    int fd = -1;
    {
        ForkTable &t = table();
        std::lock_guard<std::mutex> guard(t.lock);
        if (refNum <= 0 || static_cast<size_t>(refNum) > t.fds.size()) {
            return;
        }
        fd = t.fds[static_cast<size_t>(refNum) - 1];
        t.fds[static_cast<size_t>(refNum) - 1] = -1;
    }
    // The slot was already freed under the lock, so a repeated close finds -1. The system call
    // runs outside the lock and does not hold up other threads.
    if (fd >= 0) {
        ::close(fd);
    }
}

} // namespace brivo::support
