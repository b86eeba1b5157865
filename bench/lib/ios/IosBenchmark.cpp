// Costs of the I/O service: (a) a one-shot call against starting /bin/true (also taken in turns
// with it, for their ratio under the same load), (b) streaming 64 MiB in 32 KiB chunks with
// IOS_JobSend against ipptool sending the same file with Print-Job, both into the project's
// printer simulator on loopback, (c) one chunk's send after the pause an update makes before it.
// Times are wall-clock: the work happens in children.
#include "IOS.h"
#include "PrinterFixture.h"
#include "ProcessUtil.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr std::size_t kJobSize = 64u * 1024u * 1024u;
constexpr uint32_t kChunk = 32768;

struct Shared {
    std::unique_ptr<quenta::test::PrinterFixture> printer;
    std::vector<unsigned char> data;
    std::string dir;
    std::string file;
};

// The accessor measured: the one built beside the benchmark, or another build of it named by
// BRIVO_BENCH_TUNNIX (to compare two versions on one machine).
const char *tunnixPath() {
    const char *other = std::getenv("BRIVO_BENCH_TUNNIX");
    return other != nullptr && *other != '\0' ? other : TUNNIX_PATH;
}

// The benchmark's folder (with its 64 MiB file), removed when the program ends.
std::string benchDir;

void removeBenchDir() {
    if (!benchDir.empty()) {
        quenta::test::removeTree(benchDir);
    }
}

Shared &shared() {
    static Shared s = [] {
        Shared made;
        made.dir = quenta::test::makeTempDir("brivo-bench");
        benchDir = made.dir;
        std::atexit(removeBenchDir);
        setenv("XDG_CONFIG_HOME", made.dir.c_str(), 1);
        setenv("BRIVO_TUNNIX_PATH", tunnixPath(), 1);
        setenv("BRIVO_BROWSE_SECONDS", "0", 1);
        made.printer = std::make_unique<quenta::test::PrinterFixture>();
        made.data.resize(kJobSize);
        std::mt19937 random(99);
        for (auto &b : made.data) {
            b = static_cast<unsigned char>(random());
        }
        made.file = made.dir + "/job.bin";
        if (FILE *out = std::fopen(made.file.c_str(), "wb")) {
            std::fwrite(made.data.data(), 1, made.data.size(), out);
            std::fclose(out);
        }
        return made;
    }();
    return s;
}

int spawnAndWait(const std::vector<std::string> &args) {
    std::vector<char *> argv;
    std::vector<std::string> copy = args;
    for (auto &a : copy) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_SpawnTrue(benchmark::State &state) {
    for (auto _ : state) {
        if (spawnAndWait({"/bin/true"}) != 0) {
            state.SkipWithError("/bin/true failed");
            break;
        }
    }
}
BENCHMARK(BM_SpawnTrue)->Unit(benchmark::kMillisecond)->UseRealTime();

// One module list made and thrown away, through whichever accessor is set.
bool oneShotCall() {
    IOSIOMListRef list = nullptr;
    if (IOS_IOMListCreate(&list) != 0) {
        return false;
    }
    IOS_IOMListDispose(list);
    return true;
}

void runIOMListCreate(benchmark::State &state) {
    for (auto _ : state) {
        if (!oneShotCall()) {
            state.SkipWithError("IOS_IOMListCreate failed");
            break;
        }
    }
}

void BM_IOMListCreate(benchmark::State &state) {
    shared();
    runIOMListCreate(state);
}
BENCHMARK(BM_IOMListCreate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same call against an accessor that only answers: the library's share of a one-shot call.
void BM_IOMListCreateMinimalAccessor(benchmark::State &state) {
    shared();
    setenv("BRIVO_TUNNIX_PATH", MINIMAL_ACCESSOR_PATH, 1);
    runIOMListCreate(state);
    setenv("BRIVO_TUNNIX_PATH", tunnixPath(), 1);
}
BENCHMARK(BM_IOMListCreateMinimalAccessor)->Unit(benchmark::kMillisecond)->UseRealTime();

double medianOf(std::vector<double> samples) {
    if (samples.empty()) {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The one-shot call and the start of /bin/true taken in turns (each first every other time), so
// that both meet the same load of the machine: the counters are the median of each in
// milliseconds and their ratio, the one-shot call's time over the start's.
void BM_IOMListCreateOverSpawnTrue(benchmark::State &state) {
    shared();
    using Clock = std::chrono::steady_clock;
    std::vector<double> calls;
    std::vector<double> starts;
    bool callFirst = false;
    for (auto _ : state) {
        bool ok = true;
        for (int step = 0; step < 2 && ok; ++step) {
            const bool call = (step == 0) == callFirst;
            const auto begin = Clock::now();
            ok = call ? oneShotCall() : spawnAndWait({"/bin/true"}) == 0;
            const std::chrono::duration<double, std::milli> took = Clock::now() - begin;
            (call ? calls : starts).push_back(took.count());
        }
        if (!ok) {
            state.SkipWithError("IOS_IOMListCreate or /bin/true failed");
            break;
        }
        callFirst = !callFirst;
    }
    const double call = medianOf(calls);
    const double start = medianOf(starts);
    state.counters["call_ms"] = call;
    state.counters["true_ms"] = start;
    state.counters["ratio"] = start > 0 ? call / start : 0;
}
BENCHMARK(BM_IOMListCreateOverSpawnTrue)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each iteration is one job on the simulator's printer: send(job) sends its chunks (false when
// one failed), then the job is closed.
template <class Send> void runJobs(benchmark::State &state, Send send) {
    Shared &s = shared();
    if (!s.printer->ok()) {
        state.SkipWithError(s.printer->error().c_str());
        return;
    }
    IOSPrinterAddress *address = nullptr;
    if (IOS_PrinterAddressCreate("VOK_LPR", s.printer->uri().c_str(), nullptr, nullptr, &address) !=
        0) {
        state.SkipWithError("no printer address");
        return;
    }
    for (auto _ : state) {
        IOSConnection *job = nullptr;
        int32_t status = 0;
        if (IOS_JobOpen(&job, address, nullptr, &status) != 0) {
            state.SkipWithError("IOS_JobOpen failed");
            break;
        }
        if (!send(job) || IOS_JobClose(job, 0, &status) != 0) {
            state.SkipWithError("the job failed");
            break;
        }
    }
    IOS_PrinterAddressDispose(address);
}

void BM_JobSend64MiB(benchmark::State &state) {
    const Shared &s = shared();
    std::size_t chunks = 0;
    runJobs(state, [&](IOSConnection *job) {
        int32_t status = 0;
        for (std::size_t offset = 0; offset < kJobSize;) {
            uint32_t length =
                static_cast<uint32_t>(std::min<std::size_t>(kChunk, kJobSize - offset));
            const bool last = offset + length == kJobSize;
            if (IOS_JobSend(job, s.data.data() + offset, &length, last, &status) != 0) {
                return false;
            }
            offset += length;
            ++chunks;
        }
        return true;
    });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kJobSize));
    state.counters["chunks"] = static_cast<double>(chunks);
}
BENCHMARK(BM_JobSend64MiB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Chunks as an update sends them: a pause of 20 ms after each, so that both processes sleep
// before every send. Only the sends are timed (per chunk: the time over the chunks).
void BM_JobSendAfterPauses(benchmark::State &state) {
    constexpr int kChunks = 50;
    const Shared &s = shared();
    runJobs(state, [&](IOSConnection *job) {
        std::chrono::duration<double> sending{0};
        for (int i = 0; i < kChunks; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            uint32_t length = kChunk;
            int32_t status = 0;
            const auto start = std::chrono::steady_clock::now();
            const bool failed =
                IOS_JobSend(job, s.data.data() + static_cast<std::size_t>(i) * kChunk, &length,
                            i + 1 == kChunks, &status) != 0;
            sending += std::chrono::steady_clock::now() - start;
            if (failed) {
                return false;
            }
        }
        state.SetIterationTime(sending.count() / kChunks);
        return true;
    });
}
BENCHMARK(BM_JobSendAfterPauses)->Unit(benchmark::kMicrosecond)->Iterations(3)->UseManualTime();

void BM_IpptoolPrintJob64MiB(benchmark::State &state) {
    Shared &s = shared();
    if (!s.printer->ok()) {
        state.SkipWithError(s.printer->error().c_str());
        return;
    }
    for (auto _ : state) {
        if (spawnAndWait(
                {"/usr/bin/ipptool", "-q", "-f", s.file, s.printer->uri(), PRINT_JOB_TEST}) != 0) {
            state.SkipWithError("ipptool failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kJobSize));
}
BENCHMARK(BM_IpptoolPrintJob64MiB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
