// The ticket back-end of the process: the dictionary emulation, or the system's print-ticket
// functions on systems old enough to have them. Chosen once, at the first ticket call.
#include "ticket/TicketBackend.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/SystemVersion.h"

namespace brivo::ticket {

namespace {

// 0 while no choice is made, else 1 + the back-end. The mutex only serialises the first
// callers; later calls read the word alone.
std::atomic<int> g_choice{0};
std::mutex g_choosing;

} // namespace

TicketBackend chooseTicketBackend() {
    int32_t version = 0;
    if (platform::querySystemVersion(&version) == 0 && version <= 0x106F)
        return TicketBackend::PrintCore;
    return TicketBackend::Emulation;
}

TicketBackend ticketBackend() {
    int c = g_choice.load(std::memory_order_acquire);
    if (c == 0) {
        std::lock_guard lock(g_choosing);
        c = g_choice.load(std::memory_order_relaxed);
        if (c == 0) {
            c = 1 + static_cast<int>(chooseTicketBackend());
            g_choice.store(c, std::memory_order_release);
        }
    }
    return static_cast<TicketBackend>(c - 1);
}

void resetTicketBackendForTesting() {
    std::lock_guard lock(g_choosing);
    g_choice.store(0, std::memory_order_release);
}

} // namespace brivo::ticket
