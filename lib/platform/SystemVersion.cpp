// The system version query: one fixed answer standing for a current system, which tests may
// replace to reach the branches meant for older systems.
#include "platform/SystemVersion.h"

#include "VOK_Errors.h"

#include <atomic>

namespace brivo::platform {

namespace {

// Mode 0 answers the fixed version, 1 the substituted version, 2 the substituted failure.
// Packed into one word so that a reader never sees a mode with another mode's number.
std::atomic<int64_t> g_substitute{0};

int64_t pack(int32_t mode, int32_t number) {
    return (static_cast<int64_t>(mode) << 32) | static_cast<uint32_t>(number);
}

} // namespace

int32_t querySystemVersion(int32_t *version) {
    int64_t s = g_substitute.load(std::memory_order_acquire);
    int32_t mode = static_cast<int32_t>(s >> 32);
    int32_t number = static_cast<int32_t>(static_cast<uint32_t>(s & 0xFFFFFFFF));
    if (mode == 2)
        return number;
    if (!version)
        return VOK_kErrParam;
    *version = mode == 1 ? number : kCurrentSystemVersion;
    return 0;
}

void setSystemVersionForTesting(int32_t version) {
    g_substitute.store(pack(1, version), std::memory_order_release);
}

void setSystemVersionFailureForTesting(int32_t errorCode) {
    g_substitute.store(pack(2, errorCode), std::memory_order_release);
}

void resetSystemVersionForTesting() {
    g_substitute.store(0, std::memory_order_release);
}

} // namespace brivo::platform
