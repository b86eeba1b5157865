// Whole-buffer reads and writes on the accessor's pipes and reading or writing one framed message.
#include "accessor/codec/AccessorFrame.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <pthread.h>
#include <sys/uio.h>
#include <unistd.h>

namespace brivo::accessor {
namespace {

// How many end-of-file reads one socket_read call tolerates before giving up.
constexpr int kZeroReadsTolerated = 10;

// Keeps SIGPIPE away from the process while a write runs on this thread: the signal is blocked
// for this thread only, and one that the write raised is taken off the pending set before the
// old mask comes back. A SIGPIPE that was already pending before is left for its owner.
class SigpipeGuard {
public:
    SigpipeGuard() {
        sigemptyset(&pipeSet_);
        sigaddset(&pipeSet_, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        if (sigpending(&pending) == 0) {
            wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        }
        blocked_ = pthread_sigmask(SIG_BLOCK, &pipeSet_, &oldMask_) == 0;
    }

    ~SigpipeGuard() {
        if (!blocked_) {
            return;
        }
        if (raised_ && !wasPending_) {
            const timespec zero{0, 0};
            while (sigtimedwait(&pipeSet_, nullptr, &zero) == -1 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
    }

    SigpipeGuard(const SigpipeGuard &) = delete;
    SigpipeGuard &operator=(const SigpipeGuard &) = delete;

    // After a failed write: true when it was only interrupted and should run again. A broken
    // pipe is remembered, so that the signal it raised is taken back.
    bool retryAfterFailure() {
        if (errno == EINTR) {
            return true;
        }
        if (errno == EPIPE) {
            raised_ = true;
        }
        return false;
    }

private:
    sigset_t pipeSet_{};
    sigset_t oldMask_{};
    bool blocked_ = false;
    bool wasPending_ = false;
    bool raised_ = false;
};

} // namespace

int writeMessage(int fd, const FrameHeader &header, const void *payload) {
    std::uint8_t bytes[kHeaderSize];
    encodeHeader(header, bytes);
    if (header.length > 0 && payload == nullptr) {
        return -1;
    }
    // Header and payload leave in one gathered write where the pipe takes them, so that the
    // reader wakes once per message instead of twice.
    iovec parts[2] = {{bytes, kHeaderSize}, {const_cast<void *>(payload), header.length}};
    int count = header.length > 0 ? 2 : 1;
    iovec *cursor = parts;
    SigpipeGuard guard;
    while (count > 0) {
        const ssize_t written = ::writev(fd, cursor, count);
        if (written < 0) {
            if (guard.retryAfterFailure()) {
                continue;
            }
            return -1;
        }
        if (written == 0) {
            return -1;
        }
        auto done = static_cast<std::size_t>(written);
        while (count > 0 && done >= cursor->iov_len) {
            done -= cursor->iov_len;
            ++cursor;
            --count;
        }
        if (count > 0) {
            cursor->iov_base = static_cast<std::uint8_t *>(cursor->iov_base) + done;
            cursor->iov_len -= done;
        }
    }
    return 0;
}

int readMessage(int fd, FrameHeader &header, void **payload) {
    *payload = nullptr;
    std::uint8_t bytes[kHeaderSize];
    if (socket_read(fd, bytes, kHeaderSize) != 0) {
        return -1;
    }
    const FrameHeader read = decodeHeader(bytes);
    if (!isAcceptablePayloadLength(read.length)) {
        return -1;
    }
    void *buffer = nullptr;
    if (read.length > 0) {
        buffer = std::malloc(read.length);
        if (buffer == nullptr) {
            return -1;
        }
        if (socket_read(fd, buffer, read.length) != 0) {
            std::free(buffer);
            return -1;
        }
    }
    header = read;
    *payload = buffer;
    return 0;
}

} // namespace brivo::accessor

using namespace brivo::accessor;

extern "C" int32_t socket_write(int fd, const void *bytes, size_t count) {
    if (count > 0 && bytes == nullptr) {
        return -1;
    }
    SigpipeGuard guard;
    const auto *cursor = static_cast<const std::uint8_t *>(bytes);
    while (count > 0) {
        const ssize_t written = ::write(fd, cursor, count);
        if (written < 0) {
            if (guard.retryAfterFailure()) {
                continue;
            }
            return -1;
        }
        cursor += written;
        count -= static_cast<size_t>(written);
    }
    return 0;
}

extern "C" int32_t socket_read(int fd, void *buffer, size_t count) {
    if (count > 0 && buffer == nullptr) {
        return -1;
    }
    auto *cursor = static_cast<std::uint8_t *>(buffer);
    int zeroReads = 0;
    while (count > 0) {
        const ssize_t got = ::read(fd, cursor, count);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            if (++zeroReads > kZeroReadsTolerated) {
                return -1;
            }
            continue;
        }
        cursor += got;
        count -= static_cast<size_t>(got);
    }
    return 0;
}

extern "C" int32_t readAccessorMessage(int fd, uint32_t *outCommand, void **outPayload,
                                       uint32_t *outLength) {
    if (outCommand == nullptr || outPayload == nullptr || outLength == nullptr) {
        return -1;
    }
    FrameHeader header;
    void *payload = nullptr;
    if (readMessage(fd, header, &payload) != 0) {
        return -1;
    }
    *outCommand = header.command;
    *outPayload = payload;
    *outLength = header.length;
    return 0;
}
