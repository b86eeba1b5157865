// The pauses, the free-space reading and the first-launch flag behind the test-only seam.
#include "manager/QuentaManagerTestHooks.h"

#include "manager/QuentaManager.h"

#include <QDir>
#include <QStorageInfo>

#include <mutex>

namespace quenta {

namespace {
// The product's pause is the manager's own constant, so that the two cannot drift apart.
constexpr int64_t kProductSearchPauseMs = int64_t(QuentaManager::SLEEPSEC) * 1000;
constexpr int64_t kProductDownloadPollMs = 1000;
// Atomic, because a worker may read a pause while another thread sets it; each value stands alone,
// so no lock is needed.
std::atomic<int64_t> g_searchPauseMs{kProductSearchPauseMs};
std::atomic<int64_t> g_downloadPollMs{kProductDownloadPollMs};
// Guards g_freeSpaceReader, since a std::function cannot be replaced while another thread calls
// it.
std::mutex g_readerLock;
std::function<std::optional<uint64_t>()> g_freeSpaceReader;
} // namespace

// Declared here by hand, so name, signature and namespace must match the definition or linking
// fails.
void quentaManagerResetFirstLaunch();

void QuentaManagerTestHooks::setSearchPause(std::chrono::milliseconds pause) {
    g_searchPauseMs.store(pause.count());
}

void QuentaManagerTestHooks::setDownloadPollInterval(std::chrono::milliseconds interval) {
    g_downloadPollMs.store(interval.count());
}

void QuentaManagerTestHooks::setFreeSpaceReader(std::function<std::optional<uint64_t>()> reader) {
    std::lock_guard guard(g_readerLock);
    g_freeSpaceReader = std::move(reader);
}

void QuentaManagerTestHooks::resetFirstLaunch() {
    quentaManagerResetFirstLaunch();
}

void QuentaManagerTestHooks::reset() {
    setSearchPause(std::chrono::milliseconds(kProductSearchPauseMs));
    setDownloadPollInterval(std::chrono::milliseconds(kProductDownloadPollMs));
    // An empty function makes freeSpaceOfHome fall through to the real reading.
    setFreeSpaceReader({});
    resetFirstLaunch();
}

std::chrono::milliseconds QuentaManagerClock::searchPause() {
    return std::chrono::milliseconds(g_searchPauseMs.load());
}

std::chrono::milliseconds QuentaManagerClock::downloadPollInterval() {
    return std::chrono::milliseconds(g_downloadPollMs.load());
}

std::optional<uint64_t> QuentaManagerClock::freeSpaceOfHome() {
    {
        // Held while the substitute runs: once setFreeSpaceReader returns, the old reader is no
        // longer executing. A reader must therefore not call setFreeSpaceReader or reset itself,
        // as the mutex is not recursive.
        std::lock_guard guard(g_readerLock);
        if (g_freeSpaceReader)
            return g_freeSpaceReader();
    }
    QStorageInfo storage(QDir::homePath());
    // Qt reports an unknown size as -1, which the unsigned cast below would turn into
    // 18446744073709551615 free bytes; nullopt keeps a failed reading distinct from a full disk
    // (0).
    if (!storage.isValid() || !storage.isReady() || storage.bytesAvailable() < 0)
        return std::nullopt;
    return static_cast<uint64_t>(storage.bytesAvailable());
}

} // namespace quenta
