// Test seam of the printer access controller: the waits and the clock of the firmware job.
#pragma once

#include <chrono>
#include <functional>

namespace quenta::testhooks {

using SleepFunction = std::function<void(std::chrono::milliseconds)>;
using ClockFunction = std::function<std::chrono::steady_clock::time_point()>;

// Replaces the real sleep (the 1-second waits between job open attempts and the 20-millisecond
// pause after each chunk); an empty function restores the real one.
void setIOSWrapControllerSleep(SleepFunction sleep);
// Replaces the steady clock that measures the 7-hour transfer limit; empty restores it.
void setIOSWrapControllerClock(ClockFunction clock);

} // namespace quenta::testhooks
