// The least a search of N printers can cost beyond the search of one, with one accessor process
// started per library call: reading each printer's entry of the printer list starts one, and
// reading its attributes on an administration connection starts another, which loads libcups.
// Per printer this starts the smallest accessor (which ends at once on its closed input) and then
// a program that only loads libcups, N printers at once on N threads, as the search does; no
// ticket work, no IPP, no printer. The time of N printers less that of one is the floor under
// what a search of N printers adds to the search of one. bench/app_cli/search_bench.py runs it.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// Runs the program with its input and output on /dev/null; whether it ended with status 0.
bool runQuietly(const char *path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string arg0 = path;
    char *argv[] = {arg0.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_SearchProcessFloor(benchmark::State &state) {
    const auto printers = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        std::vector<char> ok(printers, 0);
        std::vector<std::thread> threads;
        threads.reserve(printers);
        for (std::size_t i = 0; i < printers; ++i) {
            threads.emplace_back([&ok, i] {
                ok[i] = runQuietly(MINIMAL_ACCESSOR_PATH) && runQuietly(CUPS_LOADER_PATH);
            });
        }
        for (auto &thread : threads) {
            thread.join();
        }
        for (char one : ok) {
            if (one == 0) {
                state.SkipWithError("an accessor start or the libcups load failed");
                return;
            }
        }
    }
}
} // namespace

// --printers=N (default 30) sets the many printers' count; the other arguments are the
// benchmark library's.
int main(int argc, char **argv) {
    long printers = 30;
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--printers=", 0) == 0) {
            printers = std::strtol(arg.c_str() + 11, nullptr, 10);
            if (printers < 1 || printers > 1000) {
                std::fprintf(stderr, "bench_search_floor: --printers takes 1 to 1000\n");
                return 2;
            }
        } else {
            rest.push_back(argv[i]);
        }
    }
    benchmark::RegisterBenchmark("BM_SearchProcessFloor", BM_SearchProcessFloor)
        ->Arg(1)
        ->Arg(printers)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.5);
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
