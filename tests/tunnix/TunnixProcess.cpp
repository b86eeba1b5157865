// Starts the built Tunnix program on two pipes with a chosen environment, exchanges messages
// with it and stops it by its pid.
#include "TunnixProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "accessor/codec/AccessorFrame.h"

namespace tunnix::test {

// Runs Tunnix as a child process and talks to it in frames over its standard input and output. The
// constructor spawns the program, or a wrapper given the program as an argument, and keeps one end
// of each pipe. A call turns a ticket into a frame, writes it and waits for one reply, so requests
// and replies alternate. Closing the input asks the program to end; a child still running at
// destruction is killed.
std::string TunnixProcess::programPath() {
    if (const char *env = std::getenv("TUNNIX_TEST_PROGRAM")) {
        return env;
    }
    return TUNNIX_PROGRAM_PATH;
}

TunnixProcess::TunnixProcess(const std::string &language,
                             const std::map<std::string, std::string> &environment,
                             const std::string &stderrPath,
                             const std::vector<std::string> &wrapper) {
    int in[2];
    int out[2];
    // Close-on-exec keeps these descriptors out of the child, which gets just the copies dup2
    // makes. If the child held the write end of its own input, it would not see end of file there.
    if (pipe2(in, O_CLOEXEC) != 0) {
        return;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (!stderrPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
    }
    // The child gets PATH and the given variables, nothing inherited from the test run.
    std::vector<std::string> envText;
    envText.push_back("PATH=/usr/bin:/bin:/usr/sbin:/sbin");
    for (const auto &[k, v] : environment) {
        envText.push_back(k + "=" + v);
    }
    std::vector<char *> envp;
    // Pointers are taken once the list is complete, since a growing vector would move the strings.
    for (auto &e : envText) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    // posix_spawn does not search PATH, so the first word, the wrapper's if there is one, must be
    // a path.
    std::vector<std::string> words = wrapper;
    words.push_back(programPath());
    words.push_back(language);
    std::vector<char *> argv;
    for (auto &word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        pid_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here so that its exit shows up as end of file on fromChild_.
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
}

TunnixProcess::~TunnixProcess() {
    if (toChild_ >= 0) {
        close(toChild_);
    }
    if (fromChild_ >= 0) {
        close(fromChild_);
    }
    // kill with -1 would signal every process it may reach, hence the check; waitpid then reaps
    // the child.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool TunnixProcess::writeRaw(const void *bytes, std::size_t size) {
    return toChild_ >= 0 && socket_write(toChild_, bytes, size) == 0;
}

bool TunnixProcess::sendFrame(std::uint32_t command, const std::vector<std::uint8_t> &payload) {
    brivo::accessor::FrameHeader header;
    header.command = command;
    header.length = static_cast<std::uint32_t>(payload.size());
    return toChild_ >= 0 && brivo::accessor::writeMessage(
                                toChild_, header, payload.empty() ? nullptr : payload.data()) == 0;
}

// The deadline is fixed once, so partial reads and interrupts do not extend it. If 10 of 16 bytes
// arrive, p moves on by 10 and the loop waits for the other 6 in the time left. End of file or an
// error gives false.
bool TunnixProcess::readExact(void *buffer, std::size_t size, int timeoutMs) {
    auto *p = static_cast<std::uint8_t *>(buffer);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd pfd{fromChild_, POLLIN, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        const ssize_t n = read(fromChild_, p, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Header and payload each get timeoutMs, so a reply may take up to twice that.
RawReply TunnixProcess::readReply(int timeoutMs) {
    RawReply reply;
    std::uint8_t header[brivo::accessor::kHeaderSize];
    if (fromChild_ < 0 || !readExact(header, sizeof header, timeoutMs)) {
        return reply;
    }
    const auto h = brivo::accessor::decodeHeader(header);
    // Checked before the resize, so a garbled length cannot ask for a huge buffer.
    if (!brivo::accessor::isAcceptablePayloadLength(h.length)) {
        return reply;
    }
    reply.payload.resize(h.length);
    if (h.length > 0 && !readExact(reply.payload.data(), h.length, timeoutMs)) {
        return reply;
    }
    reply.ok = true;
    reply.command = h.command;
    reply.status = static_cast<std::int32_t>(h.status);
    return reply;
}

std::vector<std::uint8_t> xmlBytes(const Ticket &ticket) {
    const Value data = ticket.toXmlData();
    if (!data) {
        return {};
    }
    const std::uint8_t *bytes = VOK_ValDataGetBytes(data.get());
    return std::vector<std::uint8_t>(bytes, bytes + VOK_ValDataGetLength(data.get()));
}

TicketReply TunnixProcess::call(brivo::accessor::Command command, const Ticket *request,
                                int timeoutMs) {
    TicketReply out;
    std::vector<std::uint8_t> payload;
    if (request != nullptr) {
        payload = xmlBytes(*request);
    }
    if (!sendFrame(brivo::accessor::wireNumber(command), payload)) {
        return out;
    }
    RawReply raw = readReply(timeoutMs);
    if (!raw.ok) {
        return out;
    }
    out.ok = true;
    out.status = raw.status;
    if (!raw.payload.empty()) {
        Status parse = 0;
        out.ticket = Ticket::fromXml(raw.payload.data(), raw.payload.size(), parse);
        out.ok = static_cast<bool>(out.ticket);
    }
    return out;
}

RawReply TunnixProcess::callEdited(brivo::accessor::Command command, const Ticket &request,
                                   const ChunkEdit &edit, int timeoutMs) {
    std::vector<std::uint8_t> xml = xmlBytes(request);
    const std::string text(xml.begin(), xml.end());
    const std::size_t key = text.find("<key>SendData</key>");
    const std::size_t data = key != std::string::npos ? text.find("<data>", key) : key;
    if (data == std::string::npos) {
        return {};
    }
    edit(xml, text.find_first_not_of("\n\t", data + 6));
    if (!sendFrame(brivo::accessor::wireNumber(command), xml)) {
        return {};
    }
    return readReply(timeoutMs);
}

void TunnixProcess::closeReplies() {
    if (fromChild_ >= 0) {
        close(fromChild_);
        fromChild_ = -1;
    }
}

// Returns the exit code, or 128 plus the signal number, such as 137 for SIGKILL (9). After a
// timeout it returns -1 and keeps pid_, so the destructor still kills the child.
int TunnixProcess::closeAndWait(int timeoutMs) {
    if (toChild_ >= 0) {
        close(toChild_);
        toChild_ = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // The system may reuse a reaped pid, so it is forgotten here and the destructor will
            // not signal it.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

} // namespace tunnix::test
