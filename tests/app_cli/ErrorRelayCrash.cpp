// Crashes while the standard error relay is passing a text on: the relay's sink takes the text
// and is held up for a while before it writes it, and the fatal signal comes in between. Run on a
// terminal by the relay's test, with the signal to end by (SEGV or ABRT) as its argument.
#include "cli/ErrorRelay.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>
#include <unistd.h>
#include <utility>

int main(int argc, char **argv) {
    if (argc != 2)
        return 64;
    const int signalNumber = std::strcmp(argv[1], "ABRT") == 0 ? SIGABRT : SIGSEGV;
    quenta::ErrorRelay relay;
    FILE *terminal = relay.redirect();
    if (terminal == nullptr)
        return 2;
    std::promise<void> taken;
    bool first = true;
    relay.start([&](const char *data, std::size_t size) {
        if (std::exchange(first, false))
            taken.set_value();
        // The text is out of the pipe and not yet on the terminal when the crash comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::fwrite(data, 1, size, terminal);
        std::fflush(terminal);
    });
    const char notice[] = "a notice on its way to the terminal\n";
    if (::write(STDERR_FILENO, notice, sizeof notice - 1) != ssize_t(sizeof notice - 1))
        return 3;
    taken.get_future().wait();
    std::raise(signalNumber);
    return 4;
}
