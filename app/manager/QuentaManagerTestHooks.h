// Test-only seam of the update manager and its flows: shorter pauses, a substitute free-space
// reading and a way back to the state of a fresh process. The product never calls these.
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
} // namespace QuentaManagerClock

} // namespace quenta
