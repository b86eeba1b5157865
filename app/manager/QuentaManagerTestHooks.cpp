// The pauses, the free-space reading and the first-launch flag behind the test-only seam.
#include "manager/QuentaManagerTestHooks.h"

#include <QDir>
#include <QStorageInfo>

#include <mutex>

namespace quenta {

namespace {
std::atomic<int64_t> g_searchPauseMs{10000};
std::atomic<int64_t> g_downloadPollMs{1000};
std::mutex g_readerLock;
std::function<std::optional<uint64_t>()> g_freeSpaceReader;
} // namespace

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
    setSearchPause(std::chrono::seconds(10));
    setDownloadPollInterval(std::chrono::seconds(1));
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
        std::lock_guard guard(g_readerLock);
        if (g_freeSpaceReader)
            return g_freeSpaceReader();
    }
    QStorageInfo storage(QDir::homePath());
    if (!storage.isValid() || !storage.isReady() || storage.bytesAvailable() < 0)
        return std::nullopt;
    return static_cast<uint64_t>(storage.bytesAvailable());
}

} // namespace quenta
