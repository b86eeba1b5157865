// A regular file opened once for reading: read at any offset from the one descriptor, with the
// identity it had when opened, so that a reader can tell whether it changed since.
#pragma once

#include <QString>

#include <cstdint>
#include <sys/types.h>

namespace quenta {

// The largest firmware file taken anywhere (4 GiB less one byte): the job's progress counts the
// bytes not yet sent in 32 bits, and no firmware comes near it.
inline constexpr int64_t MaxFirmwareFileSize = 0xFFFFFFFFLL;

class OpenedFile {
public:
    enum class Problem { None, Missing, NotRegular, Unreadable, TooLarge };

    // Device, inode, size and modification time: what tells one file's content from another's.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        int64_t size = -1;
        int64_t modifiedNs = 0;
        bool operator==(const Identity &) const = default;
    };

    OpenedFile() = default;
    ~OpenedFile();
    OpenedFile(OpenedFile &&other) noexcept;
    OpenedFile &operator=(OpenedFile &&other) noexcept;
    OpenedFile(const OpenedFile &) = delete;
    OpenedFile &operator=(const OpenedFile &) = delete;

    // Opens path read-only; only a regular file of at most maxSize bytes is taken (a pipe would
    // wait for a writer, a device may never end). False with problem() and problemText() set.
    bool open(const QString &path, int64_t maxSize);
    bool isOpen() const { return fd_ >= 0; }
    const QString &path() const { return path_; }
    Problem problem() const { return problem_; }
    // Why the file could not be opened, in plain words (the system's text for errors).
    const QString &problemText() const { return problemText_; }

    int64_t size() const { return identity_.size; }
    const Identity &identity() const { return identity_; }
    // Reads exactly length bytes at offset; false when fewer are there or the read fails.
    bool readAt(int64_t offset, void *out, int64_t length) const;
    // True while the open file still has the identity it had when opened (size and modification
    // time included): nothing was written to it or cut from it since.
    bool isUnchanged() const;

private:
    static Identity identityOf(int fd, bool &ok);

    int fd_ = -1;
    QString path_;
    Identity identity_;
    Problem problem_ = Problem::None;
    QString problemText_;
};

} // namespace quenta
