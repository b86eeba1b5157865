// Test-only seam of the update manager and its flows: shorter pauses, a substitute free-space
// reading, hooks where a worker hands over to the main thread, and a way back to the state of a
// fresh process. The product never calls these.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace quenta {

class QuentaManagerTestHooks {
public:
    // The pause between the two network address searches (10 seconds in the product).
    static void setSearchPause(std::chrono::milliseconds pause);
    // The interval at which an update polls for the end of the firmware download (1 second).
    static void setDownloadPollInterval(std::chrono::milliseconds interval);
    // Free bytes of the home folder's file system as the update flow sees them; nullopt means the
    // reading failed. An empty function restores the real reading.
    static void setFreeSpaceReader(std::function<std::optional<uint64_t>()> reader);
    // Called on a fleet update's worker once a printer of the set has ended, before the main
    // thread hears of it, with the printer's place in the set. An empty function removes it.
    static void setFleetMemberEndedHook(std::function<void(int position)> hook);
    // Called on a single update's worker at each progress report of the transfer, after the
    // report has been posted to the main thread, with the report's remaining byte count. An
    // empty function removes it.
    static void setTransferProgressHook(std::function<void(uint32_t remaining)> hook);
    // Clears the process-wide "a search has reached its local pass" flag.
    static void resetFirstLaunch();
    // Everything above back to the product's values.
    static void reset();
};

// Read by the manager and the flows; the values the hooks set, or the product's.
namespace QuentaManagerClock {
std::chrono::milliseconds searchPause();
std::chrono::milliseconds downloadPollInterval();
std::optional<uint64_t> freeSpaceOfHome();
void fleetMemberEnded(int position);
void transferProgressed(uint32_t remaining);
} // namespace QuentaManagerClock

} // namespace quenta
