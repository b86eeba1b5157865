// Starts the built Tunnix program on two pipes with a chosen environment, exchanges messages
// with it and stops it by its pid.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Ticket.h"
#include "accessor/codec/AccessorCommands.h"

namespace tunnix::test {

struct RawReply {
    bool ok = false; // a whole reply arrived
    std::uint32_t command = 0;
    std::int32_t status = 0;
    std::vector<std::uint8_t> payload;
};

// The ticket's raw XML form copied out, for requests a test edits; empty on failure.
std::vector<std::uint8_t> xmlBytes(const Ticket &ticket);

// Changes a request's XML form in place, given the offset of the first character of its
// "SendData" text.
using ChunkEdit = std::function<void(std::vector<std::uint8_t> &xml, std::size_t text)>;

struct TicketReply {
    bool ok = false;
    std::int32_t status = 0;
    Ticket ticket; // empty when the reply had no payload
};

class TunnixProcess {
public:
    // The program: $TUNNIX_TEST_PROGRAM, else the one this build made.
    static std::string programPath();

    // Starts the program with argument 1 = language and exactly the environment given (plus PATH).
    // With a path, its standard error goes to that file instead of this process's.
    // With a wrapper, the program runs as the wrapper's last arguments (the wrapper's own
    // arguments first), for example under a device emulator.
    TunnixProcess(const std::string &language,
                  const std::map<std::string, std::string> &environment,
                  const std::string &stderrPath = {}, const std::vector<std::string> &wrapper = {});
    ~TunnixProcess();
    TunnixProcess(const TunnixProcess &) = delete;
    TunnixProcess &operator=(const TunnixProcess &) = delete;

    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    bool writeRaw(const void *bytes, std::size_t size);
    bool sendFrame(std::uint32_t command, const std::vector<std::uint8_t> &payload);
    // Reads one reply within the timeout.
    RawReply readReply(int timeoutMs = 20000);
    // One request ticket (or none) in, one reply out.
    TicketReply call(brivo::accessor::Command command, const Ticket *request,
                     int timeoutMs = 20000);
    // A chunk's request in the form the library writes, its data text first changed by edit;
    // the raw reply.
    RawReply callEdited(brivo::accessor::Command command, const Ticket &request,
                        const ChunkEdit &edit, int timeoutMs = 20000);

    // Closes the reply pipe's reading end, as a caller that has gone away.
    void closeReplies();
    // Closes the request pipe and waits (bounded) for the exit status; -1 when it did not end.
    int closeAndWait(int timeoutMs = 10000);

private:
    bool readExact(void *buffer, std::size_t size, int timeoutMs);

    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
};

} // namespace tunnix::test
