// Ticket round trip through the raw XML form (a 32 KiB data item and a dozen small entries),
// beside a plain copy and a base64 encode and decode of the same 32 KiB for comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "VOK_Utl_PMTicket.h"
#include "VOK_Value.h"
#include "platform/Base64.h"

namespace {

// Times writing a ticket and reading it back, together and apart, and sets simpler work on the
// same number of bytes beside it. Inputs are built before the timed loops: payload() yields
// identical bytes on every call, and makeTicket() puts them into a ticket that is released after
// the loop. Values made inside an iteration are also released there, so that cost is part of the
// measured time.
constexpr size_t kDataSize = 32 * 1024;

std::vector<uint8_t> payload() {
    std::vector<uint8_t> bytes(kDataSize);
    // The start value must not be zero: from 0 the three shift-and-xor steps give 0 again and the
    // whole payload would be zero bytes.
    uint32_t x = 2463534242u;
    for (auto &b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Keeps the low eight bits of the state. The first round leaves 0x2B1F4D63, so the first
        // byte is 0x63.
        b = static_cast<uint8_t>(x);
    }
    return bytes;
}

// Hands the caller a new string value, which the caller must release, as makeTicket() does after
// each set call.
VOK_ValueRef key(const char *name) {
    return VOK_ValStringCreate(name);
}

// A request ticket as the job calls send it: the data piece plus a dozen small entries.
VOK_PMTicketRef makeTicket(const std::vector<uint8_t> &bytes) {
    VOK_ValueRef type = VOK_ValStringCreate("com.apple.print.JobTicket");
    VOK_ValueRef client = VOK_ValStringCreate("ostrel.ioservice");
    VOK_PMTicketRef t = nullptr;
    VOK_Utl_PMTicketCreate(nullptr, type, &t);
    VOK_ValueRef data = VOK_ValDataCreate(bytes.data(), static_cast<int64_t>(bytes.size()));
    VOK_ValueRef k = key("JobData");
    VOK_Utl_PMTicketSetCFData(t, client, k, data, 0);
    VOK_ValRelease(k);
    VOK_ValRelease(data);
    const char *strings[][2] = {{"iomName", "VOK_LPR"},
                                {"objName", "Printer on 127.0.0.1"},
                                {"JobName", "firmware.jdl"},
                                {"ostrel.IgnoreOffLine", "true"},
                                {"Model", "PRO-2000"}};
    for (auto &s : strings) {
        VOK_ValueRef kk = key(s[0]);
        VOK_Utl_PMTicketSetCString(t, client, kk, s[1], 0);
        VOK_ValRelease(kk);
    }
    const char *ints[] = {"StatusCode", "ListIndex", "JobID", "SendSize", "Copies", "Version"};
    int32_t n = 0;
    for (const char *name : ints) {
        VOK_ValueRef kk = key(name);
        // The counter rises before it is multiplied, so StatusCode gets 1000 and Version, the
        // sixth name, gets 6000.
        VOK_Utl_PMTicketSetSInt32(t, client, kk, 1000 * ++n, 0);
        VOK_ValRelease(kk);
    }
    VOK_ValueRef kk = key("Final");
    VOK_Utl_PMTicketSetBoolean(t, client, kk, 1, 0);
    VOK_ValRelease(kk);
    // Type and client are released last because the client is an argument of every set call above.
    VOK_ValRelease(type);
    VOK_ValRelease(client);
    return t;
}

void BM_TicketRoundTrip(benchmark::State &state) {
    auto bytes = payload();
    VOK_PMTicketRef t = makeTicket(bytes);
    size_t xmlSize = 0;
    for (auto _ : state) {
        VOK_ValueRef xml = nullptr;
        if (VOK_Utl_PMTicketToXML(t, &xml) != 0) {
            // SkipWithError() does not leave a range-for loop by itself, hence the break after it.
            state.SkipWithError("ticket not written");
            break;
        }
        VOK_PMTicketRef back = nullptr;
        VOK_ValueRef error = nullptr;
        if (VOK_Utl_PMXMLToTicket(nullptr, xml, &back, &error) != 0) {
            state.SkipWithError("ticket not read");
            break;
        }
        // The length has to be taken before xml is released below; the counter reports the value
        // from the last completed iteration.
        xmlSize = static_cast<size_t>(VOK_ValDataGetLength(xml));
        benchmark::DoNotOptimize(back);
        VOK_ValRelease(back);
        VOK_ValRelease(xml);
    }
    state.counters["xml_bytes"] = static_cast<double>(xmlSize);
    // Throughput counts the raw payload, not the longer XML text: 100 iterations report 3,276,800
    // bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDataSize));
    VOK_Utl_PMTicketRelease(t);
}
BENCHMARK(BM_TicketRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_TicketToXML(benchmark::State &state) {
    auto bytes = payload();
    VOK_PMTicketRef t = makeTicket(bytes);
    for (auto _ : state) {
        VOK_ValueRef xml = nullptr;
        VOK_Utl_PMTicketToXML(t, &xml);
        benchmark::DoNotOptimize(xml);
        VOK_ValRelease(xml);
    }
    VOK_Utl_PMTicketRelease(t);
}
BENCHMARK(BM_TicketToXML)->Unit(benchmark::kMicrosecond);

// The XML is written once before the loop, so the timed part is parsing plus the release of the
// ticket it gives.
void BM_XMLToTicket(benchmark::State &state) {
    auto bytes = payload();
    VOK_PMTicketRef t = makeTicket(bytes);
    VOK_ValueRef xml = nullptr;
    VOK_Utl_PMTicketToXML(t, &xml);
    for (auto _ : state) {
        VOK_PMTicketRef back = nullptr;
        VOK_Utl_PMXMLToTicket(nullptr, xml, &back, nullptr);
        benchmark::DoNotOptimize(back);
        VOK_ValRelease(back);
    }
    VOK_ValRelease(xml);
    VOK_Utl_PMTicketRelease(t);
}
BENCHMARK(BM_XMLToTicket)->Unit(benchmark::kMicrosecond);

void BM_Memcpy32K(benchmark::State &state) {
    auto bytes = payload();
    // Allocated outside the loop so that the copy alone is timed.
    std::vector<uint8_t> copy(kDataSize);
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), kDataSize);
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as observed, so it cannot drop the memcpy as a
        // dead store.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDataSize));
}
BENCHMARK(BM_Memcpy32K)->Unit(benchmark::kMicrosecond);

void BM_Base64EncodeDecode32K(benchmark::State &state) {
    auto bytes = payload();
    for (auto _ : state) {
        // A fresh string keeps one iteration's text out of the next; its allocation is timed as
        // well.
        std::string text;
        brivo::platform::appendBase64(text, bytes.data(), bytes.size(), 68, "\t");
        auto back = brivo::platform::decodeBase64(text);
        benchmark::DoNotOptimize(back);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDataSize));
}
BENCHMARK(BM_Base64EncodeDecode32K)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
