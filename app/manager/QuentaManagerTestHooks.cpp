// The pauses, the free-space reading, the hooks and the first-launch flag behind the test-only
// seam.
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
std::atomic<int64_t> g_searchPauseMs{kProductSearchPauseMs};
std::atomic<int64_t> g_downloadPollMs{kProductDownloadPollMs};
std::mutex g_readerLock;
std::function<std::optional<uint64_t>()> g_freeSpaceReader;
std::mutex g_hookLock;
std::function<void(int)> g_fleetMemberEnded;
std::function<void(uint32_t)> g_transferProgressed;

// Calls a copy of hook taken under the lock, so that a hook may set hooks itself.
template <typename Argument>
void callHook(const std::function<void(Argument)> &hook, Argument argument) {
    std::function<void(Argument)> copy;
    {
        std::lock_guard guard(g_hookLock);
        copy = hook;
    }
    if (copy)
        copy(argument);
}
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

void QuentaManagerTestHooks::setFleetMemberEndedHook(std::function<void(int position)> hook) {
    std::lock_guard guard(g_hookLock);
    g_fleetMemberEnded = std::move(hook);
}

void QuentaManagerTestHooks::setTransferProgressHook(std::function<void(uint32_t remaining)> hook) {
    std::lock_guard guard(g_hookLock);
    g_transferProgressed = std::move(hook);
}

void QuentaManagerTestHooks::resetFirstLaunch() {
    quentaManagerResetFirstLaunch();
}

void QuentaManagerTestHooks::reset() {
    setSearchPause(std::chrono::milliseconds(kProductSearchPauseMs));
    setDownloadPollInterval(std::chrono::milliseconds(kProductDownloadPollMs));
    setFreeSpaceReader({});
    setFleetMemberEndedHook({});
    setTransferProgressHook({});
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

void QuentaManagerClock::fleetMemberEnded(int position) {
    callHook(g_fleetMemberEnded, position);
}

void QuentaManagerClock::transferProgressed(uint32_t remaining) {
    callHook(g_transferProgressed, remaining);
}

} // namespace quenta
