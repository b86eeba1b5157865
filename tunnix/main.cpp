// Tunnix, the accessor program of BrivoCommonLib64: answers the library's numbered commands on
// standard input and output.
#include <malloc.h>

#include <csignal>
#include <string>

#include "CommandHandler.h"
#include "CommandLoop.h"

int main(int argc, char **argv) {
    // A reply to a caller that has gone must end this process through the write error, not a
    // signal, so that it exits cleanly.
    std::signal(SIGPIPE, SIG_IGN);
    // Ctrl-C and a closed terminal reach the whole foreground process group, this child too;
    // the caller decides whether to stop (it may be in the middle of a firmware job), and this
    // process ends when the caller's end of its pipes closes.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    // Every job chunk allocates and frees the same few buffers of some tens of kilobytes; keeping
    // them in the heap rather than mapping and unmapping them each time saves a system call pair
    // per buffer.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
    const std::string language = argc > 1 && argv[1] != nullptr ? argv[1] : "";
    tunnix::CommandHandler handler(language, tunnix::CommandHandler::defaultModules());
    tunnix::CommandLoop loop(0, 1, handler);
    return loop.run();
}
