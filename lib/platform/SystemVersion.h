// The system version query: one fixed answer standing for a current system, which tests may
// replace to reach the branches meant for older systems.
#pragma once

#include <cstdint>

namespace brivo::platform {

// The answer on this platform: above every version that had the old print-ticket functions.
inline constexpr int32_t kCurrentSystemVersion = 0x1099;

// The system version in binary-coded decimal (0x1068 for 10.6.8). Returns 0 and sets
// *version, or returns an error code and leaves *version alone.
int32_t querySystemVersion(int32_t *version);

// Test seams: answer the given version, or fail with the given code, until reset.
void setSystemVersionForTesting(int32_t version);
void setSystemVersionFailureForTesting(int32_t errorCode);
void resetSystemVersionForTesting();

} // namespace brivo::platform
