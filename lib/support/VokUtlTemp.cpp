// The exported scratch-file and permission helpers, on POSIX descriptors relative to an open
// descriptor of the temporary folder so that a name can never reach outside it.
#include "VOK_Utl_Temp.h"

#include "VOK_Errors.h"
#include "VOK_Mem.h"
#include "VOK_Value.h"
#include "platform/SystemVersion.h"
#include "platform/TextEncoding.h"
#include "support/VokForkRefs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char *kTempFolder = "/tmp/";
// Counted in 16-bit units, not bytes.
constexpr size_t kMaxNameUnits = sizeof(VokTempFile::name) / sizeof(uint16_t);

// Translates errno values into the library's codes. ELOOP counts as a permission error because
// opening a link with O_NOFOLLOW fails with it. An exceeded quota is reported like a full disk,
// and values without a case become VOK_kErrIO.
VOK_Status fsError(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return VOK_kErrFileNotFound;
    case EEXIST:
        return VOK_kErrDuplicateName;
    case EACCES:
    case EPERM:
    case ELOOP:
    case EISDIR:
        return VOK_kErrPermission;
    case ENOSPC:
    case EDQUOT:
        return VOK_kErrDiskFull;
    case EMFILE:
    case ENFILE:
        return VOK_kErrTooManyFiles;
    case ENAMETOOLONG:
        return VOK_kErrBadName;
    case ENOMEM:
        return VOK_kErrMemFull;
    case EINVAL:
        return VOK_kErrParam;
    case EBADF:
        return VOK_kErrFileNotOpen;
    case EROFS:
        return VOK_kErrWriteProtected;
    default:
        return VOK_kErrIO;
    }
}

// The context's name as UTF-8 for the file system.
std::optional<std::string> nameOf(const VokTempFile *ctx) {
    std::string utf16;
    // The second bound keeps the loop inside the array even if nameLength is too large. High bytes
    // go first because the decoder is told big-endian, whatever the machine's own order: the unit
    // 0x00E9 gives the bytes 00 E9.
    for (uint16_t i = 0; i < ctx->nameLength && i < kMaxNameUnits; ++i) {
        utf16.push_back(static_cast<char>(ctx->name[i] >> 8));
        utf16.push_back(static_cast<char>(ctx->name[i] & 0xFF));
    }
    return brivo::platform::decodeToUtf8(utf16, VOK_kStringEncodingUTF16BE);
}

// Accepts only a name that is a single entry of the folder. The explicit length 2 is needed
// because the searched set contains a zero byte. Such a byte is refused since the system calls
// would see only the part of the name before it.
bool acceptableName(const std::string &name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// What stands at the context's name, without following a link; nothing when absent or unknown.
std::optional<struct stat> entryOf(const VokTempFile *ctx, const std::string &name) {
    struct stat st {};
    if (::fstatat(ctx->folderRef, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    return st;
}

// Only a regular file of our own may be replaced or opened.
bool isOwnRegularFile(const struct stat &st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Gives -1 when no file is open, because number 0 has no descriptor in the table.
int descriptorOf(const VokTempFile *ctx) {
    return brivo::support::forkRefDescriptor(ctx->forkRefNum);
}

// Resetting the number to 0 makes a second call do nothing. Otherwise it could close a file that
// had since been given the same number.
void closeFork(VokTempFile *ctx) {
    if (ctx->forkRefNum != 0) {
        brivo::support::forkRefClose(ctx->forkRefNum);
        ctx->forkRefNum = 0;
    }
}

// Hands the descriptor to the context as its open file, at position 0.
VOK_Status adoptDescriptor(VokTempFile *ctx, int fd) {
    // Takes over fd on every path: it is closed here on failure, so callers must not close it
    // themselves.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may change errno.
        int err = errno;
        ::close(fd);
        return fsError(err);
    }
    int16_t ref = brivo::support::forkRefOpen(fd);
    if (ref == 0) {
        ::close(fd);
        return VOK_kErrTooManyFiles;
    }
    // The previous file is closed only once the new one has a number, so a failure up to here
    // leaves it open.
    closeFork(ctx);
    ctx->forkRefNum = ref;
    // Device and inode together identify the file itself rather than its name. VOK_Utl_TempDelete
    // compares them before it removes anything for this context.
    ctx->fileRef.device = st.st_dev;
    ctx->fileRef.inode = st.st_ino;
    ctx->fileRef.valid = 1;
    return 0;
}

// Reading and writing both move the whole count, going on after interrupts; count ends as the
// number of bytes moved. A read that meets the end of the file stops there with VOK_kErrEndOfFile.
template <class Byte, class Move>
VOK_Status transfer(VokTempFile *ctx, uint32_t *count, Byte *buffer, Move move, bool isRead) {
    if (ctx == nullptr || count == nullptr || buffer == nullptr) {
        return VOK_kErrParam;
    }
    int fd = descriptorOf(ctx);
    if (fd < 0) {
        *count = 0;
        return VOK_kErrFileNotOpen;
    }
    // On entry count is the wish, on return the result. Asking for 100 bytes from a file with 30
    // left reads 30, then meets the end, and returns VOK_kErrEndOfFile with count 30. A wish of 0
    // succeeds without a system call.
    uint32_t wanted = *count;
    uint32_t done = 0;
    while (done < wanted) {
        ssize_t n = move(fd, buffer + done, wanted - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            *count = done;
            return fsError(errno);
        }
        if (n == 0 && isRead) {
            *count = done;
            return VOK_kErrEndOfFile;
        }
        done += static_cast<uint32_t>(n);
    }
    *count = done;
    return 0;
}

VOK_Status readFile(VokTempFile *ctx, uint32_t *count, void *buffer) {
    return transfer(ctx, count, static_cast<char *>(buffer), ::read, true);
}

VOK_Status writeFile(VokTempFile *ctx, uint32_t *count, const void *buffer) {
    return transfer(ctx, count, static_cast<const char *>(buffer), ::write, false);
}

// Closes the file but keeps the name, the folder descriptor and the file's identity, so the
// context can still open or delete it. Having no open file is no error.
VOK_Status closeFile(VokTempFile *ctx) {
    if (ctx == nullptr) {
        return VOK_kErrParam;
    }
    closeFork(ctx);
    return 0;
}

// The memory goes last because both descriptors are read from it. The context must not be used
// afterwards.
void releaseContext(VokTempFile *ctx) {
    closeFork(ctx);
    if (ctx->folderRef >= 0) {
        ::close(ctx->folderRef);
    }
    VOK_Mem_FreeMem(ctx);
}

} // namespace

extern "C" {

// Prepares a context without creating the file. The name is length-prefixed and read as UTF-8.
// After success the caller ends with VOK_Utl_TempTerminate or VOK_Utl_TempFileDelete, which free
// the context.
VOK_Status VOK_Utl_TempInitialize(VokTempFile **outContext, const unsigned char *fileName) {
    if (outContext == nullptr || fileName == nullptr) {
        return VOK_kErrParam;
    }
    *outContext = nullptr;
    std::string name(reinterpret_cast<const char *>(fileName + 1), fileName[0]);
    if (!acceptableName(name)) {
        return VOK_kErrBadName;
    }
    auto utf16 = brivo::platform::encodeFromUtf8(name, VOK_kStringEncodingUTF16BE);
    // Two bytes make one unit, so this compares units with units.
    if (!utf16 || utf16->size() / 2 > kMaxNameUnits) {
        return VOK_kErrBadName;
    }
    // The cleared memory matters: it makes forkRefNum 0, meaning no open file, and fileRef.valid
    // 0, meaning no known file.
    auto *ctx = static_cast<VokTempFile *>(VOK_Mem_AllocateMemClear(sizeof(VokTempFile)));
    if (ctx == nullptr) {
        return VOK_kErrMemFull;
    }
    // With O_PATH the descriptor serves only as a base for the calls that take a folder; it cannot
    // be used to read the folder.
    ctx->folderRef = ::open(kTempFolder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (ctx->folderRef < 0) {
        // Translated before the block is freed, which could change errno.
        VOK_Status err = fsError(errno);
        VOK_Mem_FreeMem(ctx);
        return err;
    }
    ctx->nameLength = static_cast<uint16_t>(utf16->size() / 2);
    for (size_t i = 0; i < ctx->nameLength; ++i) {
        // The casts stop sign extension: for the bytes 20 AC the result is 0x20AC, whereas a
        // negative AC would fill the high byte with ones.
        ctx->name[i] = static_cast<uint16_t>((static_cast<unsigned char>((*utf16)[2 * i]) << 8) |
                                             static_cast<unsigned char>((*utf16)[2 * i + 1]));
    }
    // This is a snapshot that VOK_Utl_TempCreate relies on. An entry that appears later is not
    // removed by it, and creation then fails with VOK_kErrDuplicateName.
    ctx->exists = entryOf(ctx, name).has_value() ? 1 : 0;
    *outContext = ctx;
    return 0;
}

// Starts with an empty file open for reading and writing, after removing an earlier one found at
// initialisation. The context's open file is closed before that, so it stays closed even if a
// later step fails.
VOK_Status VOK_Utl_TempCreate(VokTempFile *context) {
    if (context == nullptr) {
        return VOK_kErrParam;
    }
    auto name = nameOf(context);
    if (!name) {
        return VOK_kErrBadName;
    }
    closeFork(context);
    if (context->exists) {
        auto st = entryOf(context, *name);
        if (st) {
            // Whatever is not our own plain file stays where it is, untouched and unfollowed.
            if (!isOwnRegularFile(*st)) {
                return VOK_kErrPermission;
            }
            // A file that vanished in the meantime is no failure, since it was to be removed
            // anyway.
            if (::unlinkat(context->folderRef, name->c_str(), 0) != 0 && errno != ENOENT) {
                return fsError(errno);
            }
        }
    }
    // The earlier file's identity must not outlive it; adoptDescriptor records the new one.
    context->fileRef = VokFileRef{};
    // O_EXCL refuses whatever already stands at the name, links included, so the file opened is a
    // new one. Only its owner may read or write it.
    int fd = ::openat(context->folderRef, name->c_str(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        return fsError(errno);
    }
    return adoptDescriptor(context, fd);
}

// Opens a file that already exists and does not create one: a missing file gives
// VOK_kErrFileNotFound. A file this context had open is closed only after the new one has been
// accepted.
VOK_Status VOK_Utl_TempOpen(VokTempFile *context) {
    if (context == nullptr) {
        return VOK_kErrParam;
    }
    auto name = nameOf(context);
    if (!name) {
        return VOK_kErrBadName;
    }
    int fd = ::openat(context->folderRef, name->c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return fsError(errno);
    }
    struct stat st {};
    // The check looks at the open descriptor, so it concerns the very file that was opened even if
    // the name now points elsewhere.
    if (::fstat(fd, &st) != 0 || !isOwnRegularFile(st)) {
        ::close(fd);
        return VOK_kErrPermission;
    }
    return adoptDescriptor(context, fd);
}

VOK_Status VOK_Utl_TempRead(VokTempFile *context, uint32_t *count, void *buffer) {
    return readFile(context, count, buffer);
}

VOK_Status VOK_Utl_TempFileRead(VokTempFile *context, uint32_t *count, void *buffer) {
    return readFile(context, count, buffer);
}

VOK_Status VOK_Utl_TempWrite(VokTempFile *context, uint32_t *count, const void *buffer) {
    return writeFile(context, count, buffer);
}

VOK_Status VOK_Utl_TempFileWrite(VokTempFile *context, uint32_t *count, const void *buffer) {
    return writeFile(context, count, buffer);
}

// The size is reported in 32 bits. A file of 4294967296 bytes or more gives VOK_kErrIO and leaves
// *outSize unwritten.
VOK_Status VOK_Utl_TempFileGetSize(VokTempFile *context, uint32_t *outSize) {
    if (context == nullptr || outSize == nullptr) {
        return VOK_kErrParam;
    }
    int fd = descriptorOf(context);
    if (fd < 0) {
        return VOK_kErrFileNotOpen;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return fsError(errno);
    }
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > UINT32_MAX) {
        return VOK_kErrIO;
    }
    *outSize = static_cast<uint32_t>(st.st_size);
    return 0;
}

// The offset counts from the start of the file. A position past the end is accepted; the file
// grows only when something is written there.
VOK_Status VOK_Utl_TempFileSetPos(VokTempFile *context, int64_t offset) {
    if (context == nullptr) {
        return VOK_kErrParam;
    }
    if (offset < 0) {
        return VOK_kErrBadPosition;
    }
    int fd = descriptorOf(context);
    if (fd < 0) {
        return VOK_kErrFileNotOpen;
    }
    if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
        // EINVAL is handled apart because fsError would turn it into VOK_kErrParam.
        return errno == EINVAL ? VOK_kErrBadPosition : fsError(errno);
    }
    return 0;
}

VOK_Status VOK_Utl_TempFileRewind(VokTempFile *context) {
    return VOK_Utl_TempFileSetPos(context, 0);
}

// Empties the open file and keeps it open. The pointer to the context is only read, not replaced.
VOK_Status VOK_Utl_TempFileReset(VokTempFile **context) {
    if (context == nullptr || *context == nullptr) {
        return VOK_kErrParam;
    }
    int fd = descriptorOf(*context);
    if (fd < 0) {
        return VOK_kErrFileNotOpen;
    }
    if (::ftruncate(fd, 0) != 0) {
        return fsError(errno);
    }
    // Truncating does not move the position; without this step the next write would leave a gap of
    // zeros before it.
    return ::lseek(fd, 0, SEEK_SET) < 0 ? fsError(errno) : 0;
}

VOK_Status VOK_Utl_TempClose(VokTempFile *context) {
    return closeFile(context);
}

VOK_Status VOK_Utl_TempFileClose(VokTempFile *context) {
    return closeFile(context);
}

// Does its best and stays quiet: an undecodable name, a missing entry, a directory and a failed
// removal all return 0. A context that has not created or opened a file has no identity to
// compare, so the entry at its name is removed.
VOK_Status VOK_Utl_TempDelete(VokTempFile *context) {
    if (context == nullptr) {
        return VOK_kErrParam;
    }
    auto name = nameOf(context);
    if (!name) {
        return 0;
    }
    auto st = entryOf(context, *name);
    if (!st || S_ISDIR(st->st_mode)) {
        return 0;
    }
    // Once this context made the file, only that very file is deleted.
    if (context->fileRef.valid &&
        (st->st_dev != context->fileRef.device || st->st_ino != context->fileRef.inode)) {
        return 0;
    }
    ::unlinkat(context->folderRef, name->c_str(), 0);
    return 0;
}

// Deletes the file and then frees the context, so the pointer is dead afterwards. Null is accepted
// here, unlike in VOK_Utl_TempDelete.
VOK_Status VOK_Utl_TempFileDelete(VokTempFile *context) {
    if (context == nullptr) {
        return 0;
    }
    // Must come first, because it needs the name and the folder descriptor that releaseContext
    // gives up. POSIX allows removing a file that is still open.
    VOK_Utl_TempDelete(context);
    releaseContext(context);
    return 0;
}

// Frees the context but leaves the file on disk.
VOK_Status VOK_Utl_TempTerminate(VokTempFile *context) {
    if (context != nullptr) {
        releaseContext(context);
    }
    return 0;
}

// Only adds permissions: mode 0644 with the bits 0020 becomes 0664. Bits that are already set
// stay, and a link in the path is followed to its target.
VOK_Status VOK_Utl_ChangePermission(VOK_ValueRef path, uint32_t permissionBits) {
    const char *utf8 = VOK_ValStringGetUTF8(path);
    if (utf8 == nullptr) {
        return VOK_kErrParam;
    }
    struct stat st {};
    if (::stat(utf8, &st) != 0) {
        return fsError(errno);
    }
    // The mask 07777 strips the file type from st_mode and keeps the permission, set-id and sticky
    // bits.
    mode_t mode = (st.st_mode & 07777) | (permissionBits & 07777);
    return ::chmod(utf8, mode) == 0 ? 0 : fsError(errno);
}

// Sets exactly the mode given as octal text, where VOK_Utl_ChangePermission adds to the existing
// one. Bad digits and a failed chmod both return -1, while an error from the version query is
// passed on.
VOK_Status VOK_Utl_ChangeFileAccessPrivilegesAtPipe(const char *path, const char *mode) {
    if (path == nullptr || mode == nullptr) {
        return VOK_kErrParam;
    }
    int32_t version = 0;
    VOK_Status err = brivo::platform::querySystemVersion(&version);
    if (err != 0) {
        return err;
    }
    // Below this version the call succeeds without checking the mode text or touching the file.
    if (version < 0x1020) {
        return 0;
    }
    size_t digits = std::strlen(mode);
    if (digits == 0 || digits > 4) {
        return -1;
    }
    mode_t bits = 0;
    for (size_t i = 0; i < digits; ++i) {
        if (mode[i] < '0' || mode[i] > '7') {
            return -1;
        }
        // Each digit shifts the earlier ones up by three bits: "755" goes 7, 61, 493, which is
        // 0755. With at most four digits the value cannot exceed 07777.
        bits = static_cast<mode_t>(bits * 8 + static_cast<mode_t>(mode[i] - '0'));
    }
    return ::chmod(path, bits) == 0 ? 0 : -1;
}

} // extern "C"
