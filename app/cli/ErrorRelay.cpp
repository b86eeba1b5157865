// Standard error of quenta on a terminal, passed on through a thread.
#include "cli/ErrorRelay.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quenta {

namespace {
// For the fatal signals: the terminal and the pipe's read end while a relay runs.
volatile sig_atomic_t fatalTerminal = -1;
volatile sig_atomic_t fatalReadEnd = -1;
// Between the relay thread and a fatal signal's handler on another thread: the thread is passing
// from just before a read until what it read was passed on, and reads no more once a handler has
// begun. Both are sequentially consistent, so one of the two always sees the other.
std::atomic<int> relayPassing{0};
std::atomic<int> fatalBegun{0};
std::atomic<long> relayThread{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<long>::is_always_lock_free,
              "used in a signal handler");
// How long a handler waits at most for the relay thread to pass on what it read: it may be held
// up by the thread that crashed.
constexpr int kPassWaitMilliseconds = 1000;

long currentThread() {
    return static_cast<long>(::syscall(SYS_gettid));
}

// A crash (an abort after a fatal message, a fault) ends the process before the thread could
// pass on what was just written: the handler passes it on itself, with calls that are safe in a
// signal handler, gives descriptor 2 its terminal back and lets the signal take its course.
void onFatalSignal(int signalNumber) {
    const int terminal = fatalTerminal;
    const int readEnd = fatalReadEnd;
    if (terminal >= 0 && readEnd >= 0) {
        // What the relay thread already took from the pipe reaches the terminal through it, unless
        // the fault is its own.
        fatalBegun.store(1);
        if (relayThread.load() != currentThread()) {
            for (int waited = 0; relayPassing.load() != 0 && waited < kPassWaitMilliseconds;
                 ++waited) {
                const timespec millisecond{0, 1000000};
                ::nanosleep(&millisecond, nullptr);
            }
        }
        ::fcntl(readEnd, F_SETFL, O_NONBLOCK);
        char buffer[4096];
        ssize_t got = 0;
        bool first = true;
        while ((got = ::read(readEnd, buffer, sizeof buffer)) > 0) {
            // The output's row may be open (a progress bar): the text starts on a row of its own.
            if (first && ::write(terminal, "\n", 1) < 0)
                break;
            first = false;
            if (::write(terminal, buffer, size_t(got)) < 0)
                break;
        }
        ::dup2(terminal, STDERR_FILENO);
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

constexpr int kFatalSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Only where nothing else (a sanitizer, a debugger's helper) has taken the signal.
void catchFatalSignals() {
    for (const int signalNumber : kFatalSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO) != 0)
            continue;
        struct sigaction handler {};
        handler.sa_handler = onFatalSignal;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(signalNumber, &handler, nullptr);
    }
}

void releaseFatalSignals() {
    fatalTerminal = -1;
    fatalReadEnd = -1;
    for (const int signalNumber : kFatalSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) == 0 &&
            current.sa_handler == onFatalSignal)
            std::signal(signalNumber, SIG_DFL);
    }
}
} // namespace

FILE *ErrorRelay::redirect() {
    if (terminal_ >= 0 || isatty(STDERR_FILENO) != 1)
        return nullptr;
    int pipeEnds[2] = {-1, -1};
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return nullptr;
    if (::pipe2(wake_, O_CLOEXEC) != 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return nullptr;
    }
    terminal_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (terminal_ >= 0)
        stream_ = ::fdopen(terminal_, "w");
    // dup2 leaves the new descriptor 2 inheritable, so the accessors write into the pipe too.
    if (stream_ == nullptr || ::dup2(pipeEnds[1], STDERR_FILENO) < 0) {
        if (stream_ != nullptr)
            std::fclose(stream_);
        else if (terminal_ >= 0)
            ::close(terminal_);
        for (int fd : {pipeEnds[0], pipeEnds[1], wake_[0], wake_[1]})
            ::close(fd);
        stream_ = nullptr;
        terminal_ = wake_[0] = wake_[1] = -1;
        return nullptr;
    }
    ::close(pipeEnds[1]);
    readEnd_ = pipeEnds[0];
    fatalTerminal = terminal_;
    fatalReadEnd = readEnd_;
    catchFatalSignals();
    return stream_;
}

void ErrorRelay::start(Sink sink) {
    if (readEnd_ < 0 || thread_.joinable())
        return;
    sink_ = std::move(sink);
    thread_ = std::thread([this] { run(); });
}

void ErrorRelay::dropSink() {
    const std::lock_guard<std::mutex> lock(sinkLock_);
    sink_ = nullptr;
}

void ErrorRelay::pass(const char *data, std::size_t size) {
    const std::lock_guard<std::mutex> lock(sinkLock_);
    if (sink_) {
        sink_(data, size);
        return;
    }
    while (size > 0) {
        const ssize_t written = ::write(terminal_, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= std::size_t(written);
    }
}

void ErrorRelay::run() {
    relayThread.store(currentThread());
    for (;;) {
        pollfd ready[2] = {{readEnd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (ready[1].revents != 0 || !passSome())
            return;
    }
}

bool ErrorRelay::passSome() {
    // Once a fatal signal's handler has begun, it passes on what the pipe holds itself.
    relayPassing.store(1);
    if (fatalBegun.load() != 0) {
        relayPassing.store(0);
        return false;
    }
    char buffer[4096];
    ssize_t got = 0;
    do {
        got = ::read(readEnd_, buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    if (got > 0)
        pass(buffer, std::size_t(got));
    relayPassing.store(0);
    return got > 0;
}

void ErrorRelay::drain() {
    // What the pipe holds now; writers that are still running keep their lines to themselves.
    ::fcntl(readEnd_, F_SETFL, ::fcntl(readEnd_, F_GETFL) | O_NONBLOCK);
    while (passSome()) {
    }
}

void ErrorRelay::stop() {
    if (terminal_ < 0)
        return;
    std::fflush(stream_);
    releaseFatalSignals();
    ::dup2(terminal_, STDERR_FILENO);
    if (thread_.joinable()) {
        const char byte = 0;
        while (::write(wake_[1], &byte, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    drain();
    for (int fd : {readEnd_, wake_[0], wake_[1]})
        ::close(fd);
    std::fclose(stream_);
    stream_ = nullptr;
    terminal_ = readEnd_ = wake_[0] = wake_[1] = -1;
    dropSink();
}

} // namespace quenta
