// The accessor's message loop: one request message in, one reply message out, in order.
#pragma once

#include "CommandHandler.h"
#include "platform/Bytes.h"

namespace tunnix {

class CommandLoop {
public:
    CommandLoop(int inFd, int outFd, CommandHandler &handler);

    // Runs until the input ends before a header (0), a request cannot be read as a message (a
    // length of 2^31 or more or above 256 MiB, or a payload cut short: 2) or a reply cannot be
    // written (3).
    int run();

    // One request payload turned into a reply (the part of a round that needs no descriptor).
    // A job chunk's request may take the message over (it is then left empty).
    static Reply answer(CommandHandler &handler, std::uint32_t command,
                        brivo::platform::Bytes &message);

private:
    int in_;
    int out_;
    CommandHandler &handler_;
};

} // namespace tunnix
