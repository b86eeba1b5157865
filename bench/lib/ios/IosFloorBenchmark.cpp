// The floor under benchmark (b) of IosBenchmark: what one request-reply per 32 KiB chunk costs
// with no ticket work and no printer (pipe round trips of messages the size of a chunk's
// ticket), and what the base64 text of the chunks costs on its own.
#include "platform/Base64.h"
#include "platform/PropertyListReader.h"
#include "platform/PropertyListWriter.h"
#include "platform/ValueOps.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr std::size_t kJobSize = 64u * 1024u * 1024u;
constexpr std::size_t kChunk = 32768;

// The floor of a request-reply per chunk: the same number of messages of the size a 32 KiB chunk
// takes as XML (about 45 KB), each answered by a 12-byte reply, between this process and the
// smallest accessor, with no ticket work and no printer at all.
void BM_PipeRoundTripFloor(benchmark::State &state) {
    constexpr std::size_t kMessage = 45585;
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
        state.SkipWithError("no pipes");
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    char *argv[] = {const_cast<char *>(MINIMAL_ACCESSOR_PATH), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, MINIMAL_ACCESSOR_PATH, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    std::vector<unsigned char> message(kMessage, 'A');
    const uint32_t payload = kMessage - 12;
    message[0] = 14;
    for (int i = 0; i < 4; ++i) {
        message[8 + i] = static_cast<unsigned char>(payload >> (8 * i));
    }
    bool failed = spawned != 0;
    for (auto _ : state) {
        for (std::size_t sent = 0; sent < kJobSize && !failed; sent += kChunk) {
            std::size_t done = 0;
            while (done < message.size()) {
                const ssize_t n = write(toChild[1], message.data() + done, message.size() - done);
                if (n <= 0) {
                    failed = true;
                    break;
                }
                done += static_cast<std::size_t>(n);
            }
            unsigned char reply[12];
            std::size_t got = 0;
            while (!failed && got < sizeof reply) {
                const ssize_t n = read(fromChild[0], reply + got, sizeof reply - got);
                if (n <= 0) {
                    failed = true;
                    break;
                }
                got += static_cast<std::size_t>(n);
            }
        }
        if (failed) {
            state.SkipWithError("the minimal accessor failed");
            break;
        }
    }
    close(toChild[1]);
    close(fromChild[0]);
    if (pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kJobSize));
}
BENCHMARK(BM_PipeRoundTripFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The chunks as random bytes, and as the data lines of a ticket.
struct Chunks {
    std::vector<unsigned char> data;
    std::vector<std::string> text;
};

const Chunks &chunks() {
    static const Chunks c = [] {
        Chunks made;
        made.data.resize(kJobSize);
        std::mt19937 random(99);
        for (auto &b : made.data) {
            b = static_cast<unsigned char>(random());
        }
        for (std::size_t offset = 0; offset < kJobSize; offset += kChunk) {
            made.text.emplace_back();
            brivo::platform::appendBase64(made.text.back(), made.data.data() + offset, kChunk, 68,
                                          "\t");
        }
        return made;
    }();
    return c;
}

// The ticket text's share of the floor: 64 MiB written as a property list's data lines in 32 KiB
// chunks (the library's side), and read back (the accessor's side), each in one thread.
void BM_Base64EncodeChunks(benchmark::State &state) {
    const Chunks &c = chunks();
    std::string text;
    for (auto _ : state) {
        for (std::size_t offset = 0; offset < kJobSize; offset += kChunk) {
            text.clear();
            brivo::platform::appendBase64(text, c.data.data() + offset, kChunk, 68, "\t");
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kJobSize));
}
BENCHMARK(BM_Base64EncodeChunks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Base64DecodeChunks(benchmark::State &state) {
    const Chunks &c = chunks();
    for (auto _ : state) {
        for (const std::string &text : c.text) {
            auto back = brivo::platform::decodeBase64(text);
            benchmark::DoNotOptimize(back);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kJobSize));
}
BENCHMARK(BM_Base64DecodeChunks)->Unit(benchmark::kMillisecond)->UseRealTime();

// The property-list share: a job-send request (a 32 KiB chunk with its keys) and the reply to it,
// each written and read back as the two sides of the channel do it.
brivo::platform::ValuePtr sendTicket(bool request) {
    using namespace brivo::platform;
    auto d = makeDict();
    d->set("com.apple.print.ticket.type", makeString("com.apple.print.JobTicket"));
    d->set("com.apple.print.ticket.APIVersion", makeString("00.20"));
    d->set("cfwrappmticket.subtickets", makeArray());
    d->set("SendDataSize", makeSInt32(static_cast<int32_t>(kChunk)));
    d->set("StatusCode", makeSInt32(0));
    if (request) {
        const Chunks &c = chunks();
        d->set("eojFlag", makeBoolean(false));
        d->set("iosContext", makeData(c.data.data(), 40));
        d->set("SendData", makeData(c.data.data(), kChunk));
    }
    return d;
}

void BM_WriteAndReadTicket(benchmark::State &state) {
    using namespace brivo::platform;
    const ValuePtr ticket = sendTicket(state.range(0) != 0);
    for (auto _ : state) {
        Bytes xml;
        PropertyListWriter::write(ticket.get(), xml, nullptr);
        ValuePtr back = PropertyListReader::read(
            std::string_view(reinterpret_cast<const char *>(xml.data()), xml.size()), nullptr);
        if (!back) {
            state.SkipWithError("the ticket did not read back");
            break;
        }
    }
}
BENCHMARK(BM_WriteAndReadTicket)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
