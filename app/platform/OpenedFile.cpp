// A regular file opened once for reading, with the identity it had when opened.
#include "platform/OpenedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenta {

namespace {
// Opens a path once and serves later reads from that one descriptor, so they stay with the same
// file even if the path is replaced. Opening checks the path, then checks the opened descriptor
// again and records its identity, which the later change check compares with a fresh one. The
// object owns the descriptor: the destructor, a move assignment into it and the next open each
// close it.
QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

OpenedFile::~OpenedFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

OpenedFile::OpenedFile(OpenedFile &&other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), identity_(other.identity_),
      problem_(other.problem_), problemText_(std::move(other.problemText_)) {
    // The source must give up the descriptor, or both destructors would close the same number.
    other.fd_ = -1;
}

OpenedFile &OpenedFile::operator=(OpenedFile &&other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        identity_ = other.identity_;
        problem_ = other.problem_;
        problemText_ = std::move(other.problemText_);
        other.fd_ = -1;
    }
    return *this;
}

// On return ok is false both when fstat fails and when the file is not regular; only in the second
// case is the identity filled in.
OpenedFile::Identity OpenedFile::identityOf(int fd, bool &ok) {
    struct stat info {};
    ok = ::fstat(fd, &info) == 0;
    Identity identity;
    if (!ok)
        return identity;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = int64_t(info.st_size);
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    identity.modifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    ok = S_ISREG(info.st_mode);
    return identity;
}

bool OpenedFile::open(const QString &path, int64_t maxSize) {
    // The previous file is closed first, so a failed open leaves the object without any file.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    path_ = path;
    identity_ = Identity();
    problem_ = Problem::None;
    problemText_.clear();
    const QByteArray name = path.toLocal8Bit();
    struct stat info {};
    if (path.isEmpty() || ::stat(name.constData(), &info) != 0) {
        // An empty path skips stat, so errno is stale then and the path itself is tested as well.
        problem_ = errno == ENOENT || path.isEmpty() ? Problem::Missing : Problem::Unreadable;
        problemText_ = problem_ == Problem::Missing ? QStringLiteral("no file exists at this path")
                                                    : systemText(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        problem_ = Problem::NotRegular;
        problemText_ = QStringLiteral("this is not a regular file");
        return false;
    }
    // O_NONBLOCK: a path replaced by a pipe since the check above must not hang the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        problem_ = Problem::Unreadable;
        problemText_ = systemText(errno);
        return false;
    }
    bool regular = false;
    // Asked of the descriptor, since the path may name something else than it did at the stat
    // above.
    const Identity identity = identityOf(fd, regular);
    if (!regular) {
        ::close(fd);
        problem_ = Problem::NotRegular;
        problemText_ = QStringLiteral("this is not a regular file");
        return false;
    }
    if (identity.size > maxSize) {
        ::close(fd);
        problem_ = Problem::TooLarge;
        problemText_ = QStringLiteral("the file has %1 bytes, more than the %2 bytes allowed")
                           .arg(identity.size)
                           .arg(maxSize);
        return false;
    }
    fd_ = fd;
    identity_ = identity;
    return true;
}

bool OpenedFile::readAt(int64_t offset, void *out, int64_t length) const {
    if (fd_ < 0 || offset < 0 || length < 0)
        return false;
    auto *bytes = static_cast<char *>(out);
    while (length > 0) {
        // pread leaves the file position alone and may return less than asked: if 60 of 100 bytes
        // arrive at offset 0, the next round asks for 40 at offset 60.
        const ssize_t got = ::pread(fd_, bytes, size_t(length), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before length bytes were read; out may already be partly
        // filled.
        if (got <= 0)
            return false;
        bytes += got;
        offset += got;
        length -= got;
    }
    return true;
}

bool OpenedFile::isUnchanged() const {
    if (fd_ < 0)
        return false;
    bool ok = false;
    const Identity now = identityOf(fd_, ok);
    return ok && now == identity_;
}

} // namespace quenta
