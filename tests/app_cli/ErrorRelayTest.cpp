// The standard error relay on a real terminal: a crash while the relay thread is passing a text
// on still shows that text, once.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <pty.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs a helper program on a pseudo-terminal, once for each fatal signal, and collects what the
// terminal shows until it ends. Then the helper is reaped, must have died from the signal it was
// told to raise, and its notice must have been shown exactly once.
extern char **environ;

namespace {

struct Crash {
    const char *name; // the helper's argument
    int signalNumber;
};

class ErrorRelayCrash : public testing::TestWithParam<Crash> {};

TEST_P(ErrorRelayCrash, TextTheRelayHadTakenStillReachesTheTerminal) {
#ifdef QUENTA_SANITIZED
    // With a sanitizer's own handler in place, the relay's handling of the crash would not be what
    // is tested.
    GTEST_SKIP() << "the sanitizers handle the fatal signals themselves";
#endif
    const Crash crash = GetParam();
    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams go to the terminal side, so the relay finds a real terminal on standard
    // error.
    posix_spawn_file_actions_adddup2(&actions, slave, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, slave, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, master);
    std::string program = ERROR_RELAY_CRASH_PATH;
    std::string argument = crash.name;
    char *argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(slave);
    ASSERT_EQ(spawned, 0);
    // The terminal ends (EIO) once the helper is gone.
    std::string shown;
    char buffer[4096];
    for (;;) {
        // Reading comes before waitpid, so a helper that fills the terminal's buffer cannot block
        // while the test waits for it.
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        shown.append(buffer, std::size_t(got));
    }
    ::close(master);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << ", shown: " << shown;
    EXPECT_EQ(WTERMSIG(status), crash.signalNumber);
    const std::string notice = "a notice on its way to the terminal";
    const std::size_t at = shown.find(notice);
    ASSERT_NE(at, std::string::npos) << shown;
    // A second copy would mean that the crash path and the relay thread both wrote the text.
    EXPECT_EQ(shown.find(notice, at + 1), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Signals, ErrorRelayCrash,
                         testing::Values(Crash{"SEGV", SIGSEGV}, Crash{"ABRT", SIGABRT}),
                         [](const testing::TestParamInfo<Crash> &param) {
                             return std::string(param.param.name);
                         });

} // namespace
