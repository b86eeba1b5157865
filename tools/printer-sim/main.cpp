// printer-sim: a simulated IPP printer on loopback for the tests and the demo.
#include "SimAdvertiser.h"
#include "SimOptions.h"
#include "SimPrinter.h"
#include "SimServer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs the simulated printer process from option parsing to a clean stop. Setup goes in a fixed
// order: stop pipe, signal handlers, bound sockets, jobs folder, then the optional advertiser and
// control thread, after which server.run() holds the main thread. The pipe is the shared stop
// channel: a signal, the end of standard input and the end of run() each write a byte to it, and
// its read end goes to both the server and controlLoop. Output goes through say(), since the main
// and control threads can print at the same time.
int gStopPipe[2] = {-1, -1};

// Uses write() alone because a signal handler may call only async-signal-safe functions. errno is
// put back so that interrupted code, such as the EINTR tests in controlLoop, still sees its own
// error.
void onStopSignal(int) {
    int saved = errno;
    char c = 1;
    [[maybe_unused]] ssize_t n = write(gStopPipe[1], &c, 1);
    errno = saved;
}

std::mutex gOutMutex;

// Text and newline go out under one lock so that lines of two threads do not mix, and the flush
// lets a test reading through a pipe see the line at once.
void say(const std::string &line) {
    std::lock_guard lock(gOutMutex);
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Reads control commands from standard input until the simulator stops. The end of standard
// input stops the simulator too, so that one started by a test that has died does not linger.
void controlLoop(printersim::SimPrinter &printer, int stopFd) {
    std::string pending;
    char buffer[512];
    while (true) {
        pollfd fds[2] = {{0, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The stop pipe is tested before standard input, so a stop wins over waiting commands. Its
        // byte is not read here, which leaves the pipe readable.
        if (fds[1].revents)
            return;
        ssize_t n = read(0, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            onStopSignal(0);
            return;
        }
        // A read may end inside a command: after "abc\nde", "abc" runs and "de" waits in pending.
        // A last line without a newline is dropped at the end of input.
        pending.append(buffer, std::size_t(n));
        std::size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                say(printer.applyCommand(line));
        }
    }
}

std::string makeJobsDir(const std::string &wanted, std::string &error) {
    if (!wanted.empty()) {
        if (mkdir(wanted.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create " + wanted + ": " + std::strerror(errno);
            return {};
        }
        // mkdir also reports EEXIST for a plain file of that name, so the type still has to be
        // checked.
        struct stat st {};
        if (stat(wanted.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            error = wanted + " is not a folder";
            return {};
        }
        return wanted;
    }
    const char *tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/printer-sim-XXXXXX";
    // mkdtemp replaces the X letters in place, so templ holds the real path afterwards.
    if (!mkdtemp(templ.data())) {
        error = "cannot create a jobs folder: " + std::string(std::strerror(errno));
        return {};
    }
    return templ;
}

} // namespace

int main(int argc, char **argv) {
    std::string error;
    bool help = false;
    auto options = printersim::parseSimOptions(argc, argv, error, help);
    if (help) {
        std::fputs(printersim::simUsage(), stdout);
        return 0;
    }
    if (!options) {
        std::fprintf(stderr, "printer-sim: %s\nTry 'printer-sim --help'.\n", error.c_str());
        return 64;
    }

    // The pipe has to exist before the handlers are installed, because onStopSignal writes to it.
    if (pipe2(gStopPipe, O_CLOEXEC) != 0) {
        std::perror("printer-sim: pipe");
        return 1;
    }
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // A write to a connection whose client has gone then fails with EPIPE and does not end the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    // The jobs folder is made only once the sockets are bound, so that a simulator that cannot
    // start leaves no folder behind.
    printersim::SimPrinter printer(*options);
    printersim::SimServer server(printer, options->listenAddresses, options->port,
                                 options->verbose);
    if (!server.listen(error)) {
        std::fprintf(stderr, "printer-sim: %s\n", error.c_str());
        return 1;
    }
    std::string jobsDir = makeJobsDir(options->jobsDir, error);
    if (jobsDir.empty()) {
        std::fprintf(stderr, "printer-sim: %s\n", error.c_str());
        return 1;
    }
    printer.setJobsDir(jobsDir);
    auto dropMadeFolder = [&] {
        if (options->jobsDir.empty())
            rmdir(jobsDir.c_str());
    };

    std::unique_ptr<printersim::SimAdvertiser> advertiser;
    if (options->dnssd) {
        std::vector<std::string> txt = {
            "txtvers=1",
            "qtotal=1",
            "rp=ipp/print",
            "ty=" + options->make + " " + options->model,
            "product=(" + options->model + ")",
            "pdl=application/octet-stream",
            "note=" + options->location,
            "usb_MFG=" + options->make,
            "usb_MDL=" + options->model,
        };
        // The bound port is advertised, not options->port, which may be 0 to ask for a free one.
        advertiser = std::make_unique<printersim::SimAdvertiser>(options->name, server.port(), txt,
                                                                 options->verbose);
        if (!advertiser->start(error)) {
            std::fprintf(stderr, "printer-sim: %s\n", error.c_str());
            dropMadeFolder();
            return 1;
        }
    }

    server.setMovedHandler([](int port) { say("listening on " + std::to_string(port)); });
    say("listening on " + std::to_string(server.port()));
    say("jobs in " + jobsDir);

    std::thread control;
    if (options->control)
        control = std::thread(controlLoop, std::ref(printer), gStopPipe[0]);

    server.run(gStopPipe[0]);

    // Wake the control thread, which polls the same pipe.
    char c = 1;
    [[maybe_unused]] ssize_t n = write(gStopPipe[1], &c, 1);
    // The thread holds a reference to printer, so it must end before main returns and destroys it.
    if (control.joinable())
        control.join();
    advertiser.reset();
    return 0;
}
