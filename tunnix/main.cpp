// Tunnix, the accessor program of BrivoCommonLib64: answers the library's numbered commands on
// standard input and output.
#include <csignal>
#include <string>

#include "CommandHandler.h"
#include "CommandLoop.h"

int main(int argc, char **argv) {
    // A reply to a caller that has gone must end this process through the write error, not a
    // signal, so that it exits cleanly.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string language = argc > 1 && argv[1] != nullptr ? argv[1] : "";
    tunnix::CommandHandler handler(language, tunnix::CommandHandler::defaultModules());
    tunnix::CommandLoop loop(0, 1, handler);
    return loop.run();
}
