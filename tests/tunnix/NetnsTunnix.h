// Tunnix started inside one side of a namespace pair, and a search repeated there until the
// printers a test advertised are seen.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "NetnsPair.h"
#include "ScopedNetns.h"
#include "TunnixProcess.h"

namespace tunnix::test {

// Starts Tunnix from this thread while it is in the side, so that Tunnix runs there; the
// accessor stays empty when the side cannot be entered.
inline void startInSide(std::optional<TunnixProcess> &accessor, const quenta::test::NetnsPair &pair,
                        quenta::test::NetnsSide side,
                        const std::map<std::string, std::string> &environment) {
    quenta::test::ScopedNetns in(pair, side);
    if (in.ok()) {
        accessor.emplace("en_US.", environment);
    }
}

// Runs the search (command 28) until its list holds at least count printers or the time is up
// (an announcement may still be on its way while the other daemon probes its name); the last
// list, empty when a search failed.
inline Ticket searchUntil(TunnixProcess &accessor, const Ticket &search, std::int64_t count,
                          std::chrono::seconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    Ticket list;
    while (std::chrono::steady_clock::now() < deadline) {
        auto reply = accessor.call(brivo::accessor::Command::kPrinterListCreate, &search, 40000);
        if (!reply.ok || reply.status != 0 || !reply.ticket) {
            return Ticket();
        }
        list = std::move(reply.ticket);
        if (VOK_ValArrayGetCount(list.getArray("ostrel.PrinterAddressList").get()) >= count) {
            break;
        }
    }
    return list;
}

} // namespace tunnix::test
