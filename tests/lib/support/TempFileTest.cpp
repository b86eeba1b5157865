// Tests of the scratch files in /tmp/ and the permission helpers: the file's life through its
// context, names that are refused, planted links and foreign files, and permission changes.
#include "VOK_Errors.h"
#include "VOK_Utl_Temp.h"
#include "VOK_Value.h"
#include "platform/SystemVersion.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The text may hold a NUL or bytes that are not UTF-8, as the refused names below need, because
// the count and not a terminator gives the length.
std::string pascal(const std::string &text) {
    return std::string(1, static_cast<char>(text.size())) + text;
}

// The pointer leads into p itself, so p has to be a named string that lives until the call
// returns.
const unsigned char *bytes(const std::string &p) {
    return reinterpret_cast<const unsigned char *>(p.data());
}

// The count includes "." and "..", and the descriptor that opendir itself uses. These appear in
// each count, so only the difference between two counts means anything. Where /proc/self/fd cannot
// be opened the answer is 0 both times.
int openDescriptorCount() {
    int n = 0;
    DIR *d = opendir("/proc/self/fd");
    while (d != nullptr && readdir(d) != nullptr) {
        ++n;
    }
    if (d != nullptr) {
        closedir(d);
    }
    return n;
}

// A fresh name in /tmp/ for each test, removed afterwards whatever it became.
class TempFileTest : public ::testing::Test {
protected:
    // The process number separates test runs going on at the same time, and the counter separates
    // tests within one process. The descriptor count taken here is the baseline for TearDown.
    void SetUp() override {
        static std::atomic<int> counter{0};
        name_ = "brivo-support-temp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        path_ = "/tmp/" + name_;
        descriptorsBefore_ = openDescriptorCount();
    }
    // Whatever is left at the path is either a file or link, or an empty folder, so at least one
    // of the two removals fails, and that is ignored. The count then demands that each test has
    // closed its context, by VOK_Utl_TempTerminate or by VOK_Utl_TempFileDelete, which the tests
    // use as the last call on a context.
    void TearDown() override {
        ::unlink(path_.c_str());
        ::rmdir(path_.c_str());
        EXPECT_EQ(openDescriptorCount(), descriptorsBefore_) << "a descriptor was left open";
    }
    // Returns null when initialization fails, so callers check it before use. The length-prefixed
    // name is gone when this returns, so the context has to keep the name itself.
    VokTempFile *init() {
        VokTempFile *ctx = nullptr;
        std::string p = pascal(name_);
        EXPECT_EQ(VOK_Utl_TempInitialize(&ctx, bytes(p)), 0);
        return ctx;
    }
    std::string name_;
    std::string path_;
    int descriptorsBefore_ = 0;
};

TEST_F(TempFileTest, InitializeRecordsTheNameAndWhetherTheFileExists) {
    VokTempFile *ctx = init();
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->exists, 0);
    // A forkRefNum of 0 means that no file is open; initializing looks at the path but opens
    // nothing.
    EXPECT_EQ(ctx->forkRefNum, 0);
    ASSERT_EQ(ctx->nameLength, name_.size());
    for (size_t i = 0; i < name_.size(); ++i) {
        EXPECT_EQ(ctx->name[i], static_cast<uint16_t>(name_[i]));
    }
    EXPECT_EQ(VOK_Utl_TempTerminate(ctx), 0);
    EXPECT_NE(::access(path_.c_str(), F_OK), 0) << "initializing must not create the file";

    int fd = ::open(path_.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Whether the file exists is noted at initialization, so a new context is needed to see the
    // file made just above.
    ctx = init();
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->exists, 1);
    VOK_Utl_TempTerminate(ctx);
}

TEST_F(TempFileTest, NonAsciiNamesTravelAsUtf16) {
    name_ += "-\xe6\x97\xa5\xf0\x9f\x96\xa8"; // a CJK character and one outside the BMP
    // The path has to follow the changed name, or TearDown would try to remove a file that was
    // never made.
    path_ = "/tmp/" + name_;
    VokTempFile *ctx = init();
    ASSERT_NE(ctx, nullptr);
    // The added part is 8 bytes: the hyphen, 3 for the CJK character and 4 for the other. In
    // UTF-16 the same part takes 1 + 1 + 2 = 4 units, since a character outside the BMP becomes a
    // surrogate pair, here 0xD83D and 0xDDA8. The hyphen sits at asciiPart, so the checks start
    // one unit later.
    size_t asciiPart = name_.size() - 8;
    ASSERT_EQ(ctx->nameLength, asciiPart + 1 + 1 + 2);
    EXPECT_EQ(ctx->name[asciiPart + 1], 0x65E5);
    EXPECT_EQ(ctx->name[asciiPart + 2], 0xD83D);
    EXPECT_EQ(ctx->name[asciiPart + 3], 0xDDA8);
    ASSERT_EQ(VOK_Utl_TempCreate(ctx), 0);
    EXPECT_EQ(::access(path_.c_str(), F_OK), 0);
    EXPECT_EQ(VOK_Utl_TempFileDelete(ctx), 0);
    EXPECT_NE(::access(path_.c_str(), F_OK), 0);
}

TEST_F(TempFileTest, RefusedNamesAndArguments) {
    // The name must be a single path component, so separators, "." and ".." are refused, as are an
    // embedded NUL, bad UTF-8 and an empty name. The NUL case passes its length of 8 explicitly,
    // because the string would otherwise end at "nul".
    const struct {
        std::string name;
        VOK_Status result;
    } cases[] = {
        {"", VOK_kErrBadName},
        {".", VOK_kErrBadName},
        {"..", VOK_kErrBadName},
        {"../etc-passwd", VOK_kErrBadName},
        {"sub/file", VOK_kErrBadName},
        {"/abs", VOK_kErrBadName},
        {std::string("nul\0byte", 8), VOK_kErrBadName},
        {"bad-utf8-\xff", VOK_kErrBadName},
        {std::string(129, 'n'), VOK_kErrBadName},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a pointer that is not null shows that a refusal really stores null, so a
        // caller cannot go on with a stale context.
        VokTempFile *ctx = reinterpret_cast<VokTempFile *>(0x1);
        std::string p = pascal(c.name);
        EXPECT_EQ(VOK_Utl_TempInitialize(&ctx, bytes(p)), c.result);
        EXPECT_EQ(ctx, nullptr);
    }
    // 128 units is the most a context holds.
    VokTempFile *ctx = nullptr;
    // A count of 128 is stored as the byte 0x80, so this also shows that the prefix is read as
    // unsigned.
    std::string longest = pascal(std::string(128, 'n'));
    EXPECT_EQ(VOK_Utl_TempInitialize(&ctx, bytes(longest)), 0);
    VOK_Utl_TempTerminate(ctx);
    std::string p = pascal(name_);
    EXPECT_EQ(VOK_Utl_TempInitialize(nullptr, bytes(p)), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_TempInitialize(&ctx, nullptr), VOK_kErrParam);

    uint32_t count = 1;
    char buf[1];
    EXPECT_EQ(VOK_Utl_TempCreate(nullptr), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_TempOpen(nullptr), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_TempRead(nullptr, &count, buf), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_TempFileRead(nullptr, &count, buf), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_TempWrite(nullptr, &count, buf), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_TempFileWrite(nullptr, &count, buf), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_TempFileGetSize(nullptr, &count), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_TempFileSetPos(nullptr, 0), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_TempFileRewind(nullptr), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_TempFileReset(nullptr), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_TempClose(nullptr), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_TempFileClose(nullptr), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_TempDelete(nullptr), VOK_kErrParam);
    // These two end a context and accept null as nothing to do, unlike the calls above, which
    // report a parameter error.
    EXPECT_EQ(VOK_Utl_TempFileDelete(nullptr), 0);
    EXPECT_EQ(VOK_Utl_TempTerminate(nullptr), 0);
}

// One step of a scripted life of a scratch file and what it must answer.
enum class Op { Write, Read, SetPos, Rewind, Size, Reset, Close };
struct Step {
    Op op;
    std::string data; // written, or expected to be read
    uint32_t count;   // bytes asked for
    int64_t offset;   // for SetPos; expected size for Size
    VOK_Status result;
};

// Reads and writes share one position. After "hello, " and "world" it stands at 12, so a read
// finds nothing until it is moved back. Writing "J" at 0 replaces one byte and leaves the size at
// 12. Reset must both empty the file and return to 0: had the position stayed at 12, writing
// "again" would give a size of 17 instead of 5. After the close the operations answer that the
// file is not open, but closing a second time is accepted.
const Step kLife[] = {
    {Op::Size, "", 0, 0, 0},
    {Op::Write, "hello, ", 7, 0, 0},
    {Op::Write, "world", 5, 0, 0},
    {Op::Size, "", 0, 12, 0},
    {Op::Read, "", 4, 0, VOK_kErrEndOfFile}, // at the end: nothing left
    {Op::Rewind, "", 0, 0, 0},
    {Op::Read, "hello", 5, 0, 0},
    {Op::SetPos, "", 0, 7, 0},
    {Op::Read, "world", 10, 0, VOK_kErrEndOfFile}, // fewer bytes than asked for
    {Op::SetPos, "", 0, 100, 0},                   // past the end is a position like any other
    {Op::Read, "", 1, 0, VOK_kErrEndOfFile},
    {Op::SetPos, "", 0, -1, VOK_kErrBadPosition},
    {Op::SetPos, "", 0, 0, 0},
    {Op::Write, "J", 1, 0, 0},
    {Op::Rewind, "", 0, 0, 0},
    {Op::Read, "Jello, world", 12, 0, 0},
    {Op::Reset, "", 0, 0, 0},
    {Op::Size, "", 0, 0, 0},
    {Op::Write, "again", 5, 0, 0},
    {Op::Size, "", 0, 5, 0},
    {Op::Rewind, "", 0, 0, 0},
    {Op::Read, "again", 5, 0, 0},
    {Op::Close, "", 0, 0, 0},
    {Op::Read, "", 5, 0, VOK_kErrFileNotOpen},
    {Op::Write, "x", 1, 0, VOK_kErrFileNotOpen},
    {Op::Size, "", 0, 0, VOK_kErrFileNotOpen},
    {Op::SetPos, "", 0, 0, VOK_kErrFileNotOpen},
    {Op::Reset, "", 0, 0, VOK_kErrFileNotOpen},
    {Op::Close, "", 0, 0, 0},
};

TEST_F(TempFileTest, CreateWriteReadSeekSizeResetClose) {
    VokTempFile *ctx = init();
    ASSERT_NE(ctx, nullptr);
    ASSERT_EQ(VOK_Utl_TempCreate(ctx), 0);
    EXPECT_NE(ctx->forkRefNum, 0);
    EXPECT_EQ(ctx->fileRef.valid, 1);
    int i = 0;
    for (const auto &s : kLife) {
        // The counter moves on before the switch, so the first step runs with i = 1. Which of two
        // names is called depends on the step's place in the table: the write at step 1 uses
        // VOK_Utl_TempFileWrite and the one at step 2 VOK_Utl_TempWrite. Inserting a step swaps
        // the names for those after it.
        SCOPED_TRACE("step " + std::to_string(i++));
        // A copy is needed because the calls replace the count asked for with the count actually
        // moved.
        uint32_t count = s.count;
        switch (s.op) {
        case Op::Write:
            // The two names of each function do the same; alternate between them.
            EXPECT_EQ(
                (i % 2 ? VOK_Utl_TempWrite : VOK_Utl_TempFileWrite)(ctx, &count, s.data.data()),
                s.result);
            // A failed write must report 0 bytes, not leave the requested count in place.
            EXPECT_EQ(count, s.result == 0 ? s.count : 0u);
            break;
        case Op::Read: {
            char buf[64];
            std::memset(buf, '#', sizeof buf);
            EXPECT_EQ((i % 2 ? VOK_Utl_TempRead : VOK_Utl_TempFileRead)(ctx, &count, buf),
                      s.result);
            // The count is the number of bytes delivered even when the status is an error: asking
            // for 10 at position 7 yields 5 bytes together with the end-of-file status.
            EXPECT_EQ(count, s.data.size());
            EXPECT_EQ(std::string(buf, count), s.data);
            // Reading adds no terminator, so the byte after the data keeps its guard value.
            EXPECT_EQ(buf[count], '#');
            break;
        }
        case Op::SetPos:
            EXPECT_EQ(VOK_Utl_TempFileSetPos(ctx, s.offset), s.result);
            break;
        case Op::Rewind:
            EXPECT_EQ(VOK_Utl_TempFileRewind(ctx), s.result);
            break;
        case Op::Size: {
            uint32_t size = 999;
            EXPECT_EQ(VOK_Utl_TempFileGetSize(ctx, &size), s.result);
            if (s.result == 0) {
                EXPECT_EQ(size, static_cast<uint32_t>(s.offset));
            }
            break;
        }
        case Op::Reset:
            // Reset takes the address of the context pointer, unlike the other calls, so the later
            // steps use whatever ctx holds afterwards.
            EXPECT_EQ(VOK_Utl_TempFileReset(&ctx), s.result);
            break;
        case Op::Close:
            EXPECT_EQ((i % 2 ? VOK_Utl_TempClose : VOK_Utl_TempFileClose)(ctx), s.result);
            EXPECT_EQ(ctx->forkRefNum, 0);
            break;
        }
    }
    // The file holds what was written last, for anyone who reads it by path.
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    // The 5 bytes are "again", written after the reset; nothing of the earlier 12 may remain.
    EXPECT_EQ(st.st_size, 5);
    EXPECT_EQ(VOK_Utl_TempDelete(ctx), 0);
    EXPECT_NE(::access(path_.c_str(), F_OK), 0);
    EXPECT_EQ(VOK_Utl_TempDelete(ctx), 0) << "deleting again still answers 0";
    EXPECT_EQ(VOK_Utl_TempTerminate(ctx), 0);
}

TEST_F(TempFileTest, CreatedFileIsForTheOwnerOnly) {
    // With the mask cleared, a mode of 0600 can only come from the create call itself and not from
    // the process's settings. The old mask is put back straight after, since it applies to the
    // whole process.
    mode_t old = ::umask(0);
    VokTempFile *ctx = init();
    ASSERT_EQ(VOK_Utl_TempCreate(ctx), 0);
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(VOK_Utl_TempFileDelete(ctx), 0);
    EXPECT_NE(::access(path_.c_str(), F_OK), 0);
}

TEST_F(TempFileTest, CreateReplacesAnExistingFileOfOurOwnWithAnEmptyOne) {
    int fd = ::open(path_.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "old content", 11), 11);
    ::close(fd);
    struct stat before {};
    ::stat(path_.c_str(), &before);
    VokTempFile *ctx = init();
    ASSERT_EQ(ctx->exists, 1);
    // The context has seen the file, so creating may replace it. The new file must be empty and
    // have mode 0600, not the 0644 of the old one.
    ASSERT_EQ(VOK_Utl_TempCreate(ctx), 0);
    uint32_t size = 99;
    EXPECT_EQ(VOK_Utl_TempFileGetSize(ctx, &size), 0);
    EXPECT_EQ(size, 0u);
    struct stat after {};
    ::stat(path_.c_str(), &after);
    EXPECT_EQ(after.st_size, 0);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    // Creating again through the same context replaces the file once more.
    uint32_t n = 3;
    EXPECT_EQ(VOK_Utl_TempWrite(ctx, &n, "abc"), 0);
    // The file is still open from the first create, so this call also has to give up that
    // descriptor; TearDown would notice one left behind.
    ASSERT_EQ(VOK_Utl_TempCreate(ctx), 0);
    EXPECT_EQ(VOK_Utl_TempFileGetSize(ctx, &size), 0);
    EXPECT_EQ(size, 0u);
    VOK_Utl_TempFileDelete(ctx);
}

TEST_F(TempFileTest, CreateWithoutAnExistingFileRefusesOneMadeInBetween) {
    VokTempFile *ctx = init();
    ASSERT_EQ(ctx->exists, 0);
    int fd = ::open(path_.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "theirs", 6), 6);
    ::close(fd);
    // The context noted that no file existed, so creating insists on making a new one. A file that
    // turned up since then is reported as a duplicate name, and its 6 bytes stay.
    EXPECT_EQ(VOK_Utl_TempCreate(ctx), VOK_kErrDuplicateName);
    EXPECT_EQ(ctx->forkRefNum, 0);
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 6) << "the other file is left as it was";
    VOK_Utl_TempTerminate(ctx);
}

// A link planted at the name, before or after initialization, is never followed or removed.
TEST_F(TempFileTest, PlantedSymbolicLinkIsRefusedNotFollowed) {
    // TearDown knows only path_, so the link's target is removed at the end of the test itself.
    std::string target = path_ + "-target";
    int fd = ::open(target.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "precious", 8), 8);
    ::close(fd);
    // The two orders take different routes through create. A link present at initialization sets
    // exists, so the replacement is refused as a permission error. One added later meets the rule
    // that the name must still be free, and is a duplicate. Opening refuses the link with a
    // permission error both times.
    for (bool plantedFirst : {true, false}) {
        SCOPED_TRACE(plantedFirst ? "planted before" : "planted after");
        if (plantedFirst) {
            ASSERT_EQ(::symlink(target.c_str(), path_.c_str()), 0);
        }
        VokTempFile *ctx = init();
        EXPECT_EQ(ctx->exists, plantedFirst ? 1 : 0);
        if (!plantedFirst) {
            ASSERT_EQ(::symlink(target.c_str(), path_.c_str()), 0);
        }
        EXPECT_EQ(VOK_Utl_TempCreate(ctx),
                  plantedFirst ? VOK_kErrPermission : VOK_kErrDuplicateName);
        EXPECT_EQ(VOK_Utl_TempOpen(ctx), VOK_kErrPermission);
        EXPECT_EQ(ctx->forkRefNum, 0);
        struct stat st {};
        // lstat looks at the link itself and the stat below at the file it leads to, so together
        // they show that neither was changed.
        ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays";
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_size, 8) << "the target is untouched";
        VOK_Utl_TempTerminate(ctx);
        ::unlink(path_.c_str());
    }
    ::unlink(target.c_str());
}

TEST_F(TempFileTest, AFolderOrAnotherUsersFileAtTheNameIsRefused) {
    ASSERT_EQ(::mkdir(path_.c_str(), 0700), 0);
    VokTempFile *ctx = init();
    EXPECT_EQ(ctx->exists, 1);
    EXPECT_EQ(VOK_Utl_TempCreate(ctx), VOK_kErrPermission);
    // An answer of 0 does not mean that something was removed: the folder is left in place and the
    // call still reports success.
    EXPECT_EQ(VOK_Utl_TempDelete(ctx), 0);
    struct stat st {};
    EXPECT_EQ(::stat(path_.c_str(), &st), 0) << "a folder is never deleted";
    VOK_Utl_TempTerminate(ctx);
    ::rmdir(path_.c_str());

    // The folder checks above have already run, so skipping here gives up only the part about a
    // file with another owner.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a file of another user needs root";
    }
    int fd = ::open(path_.c_str(), O_CREAT | O_WRONLY, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "foreign", 7), 7);
    ::close(fd);
    // The owner is changed before initialization, so the context finds the file and create takes
    // its replacing route. Root is not held back by ordinary mode bits, so those do not explain
    // the refusals below.
    ASSERT_EQ(::chown(path_.c_str(), 65534, 65534), 0);
    ctx = init();
    EXPECT_EQ(VOK_Utl_TempCreate(ctx), VOK_kErrPermission);
    EXPECT_EQ(VOK_Utl_TempOpen(ctx), VOK_kErrPermission);
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 7);
    EXPECT_EQ(st.st_uid, 65534u);
    VOK_Utl_TempTerminate(ctx);
}

TEST_F(TempFileTest, OpenReachesAnExistingFileOfOurOwn) {
    VokTempFile *ctx = init();
    // Opening never makes the file, so a missing one is reported as not found.
    EXPECT_EQ(VOK_Utl_TempOpen(ctx), VOK_kErrFileNotFound);
    VOK_Utl_TempTerminate(ctx);
    int fd = ::open(path_.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_EQ(::write(fd, "kept", 4), 4);
    ::close(fd);
    ctx = init();
    ASSERT_EQ(VOK_Utl_TempOpen(ctx), 0);
    // The buffer is zeroed and larger than the 4 bytes read, which makes the result a terminated
    // string. Reading exactly up to the end is a full read and answers 0, not end of file.
    char buf[8] = {};
    uint32_t n = 4;
    EXPECT_EQ(VOK_Utl_TempRead(ctx, &n, buf), 0);
    EXPECT_STREQ(buf, "kept");
    EXPECT_EQ(VOK_Utl_TempFileDelete(ctx), 0);
    EXPECT_NE(::access(path_.c_str(), F_OK), 0);
}

TEST_F(TempFileTest, DeleteLeavesAFileThatReplacedOurs) {
    VokTempFile *ctx = init();
    ASSERT_EQ(VOK_Utl_TempCreate(ctx), 0);
    // Still open, so the replacement cannot get the same inode number.
    ASSERT_EQ(::unlink(path_.c_str()), 0);
    int fd = ::open(path_.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The path now leads to a different file from the one this context created. Deleting answers 0
    // and leaves the newcomer, so the name alone does not decide what is removed; TearDown clears
    // it away.
    EXPECT_EQ(VOK_Utl_TempDelete(ctx), 0);
    EXPECT_EQ(::access(path_.c_str(), F_OK), 0);
    VOK_Utl_TempTerminate(ctx);
}

TEST_F(TempFileTest, SizeBeyond32BitsIsAnError) {
    VokTempFile *ctx = init();
    ASSERT_EQ(VOK_Utl_TempCreate(ctx), 0);
    // A sparse file: no disk space is used.
    if (::truncate(path_.c_str(), (1LL << 32) + 10) != 0) {
        VOK_Utl_TempFileDelete(ctx);
        GTEST_SKIP() << "the file system here cannot hold a sparse 4 GiB file";
    }
    uint32_t size = 0;
    // Cut to 32 bits, this size would look like 10, so an error has to be reported instead. The
    // largest size that fits, 0xFFFFFFFF, is still answered normally below.
    EXPECT_EQ(VOK_Utl_TempFileGetSize(ctx, &size), VOK_kErrIO);
    ASSERT_EQ(::truncate(path_.c_str(), 0xFFFFFFFFLL), 0);
    EXPECT_EQ(VOK_Utl_TempFileGetSize(ctx, &size), 0);
    EXPECT_EQ(size, 0xFFFFFFFFu);
    VOK_Utl_TempFileDelete(ctx);
}

// Permission changes on files in a folder of the test's own.
class PermissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array,
        // and dir_ is taken from it afterwards.
        char tmpl[] = "/tmp/brivo-support-perm-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    // The version override is shared by the whole process, so it is dropped here before it can
    // reach another test. The files go before the folder because rmdir removes only an empty one.
    void TearDown() override {
        brivo::platform::resetSystemVersionForTesting();
        for (const auto &f : files_) {
            ::unlink(f.c_str());
        }
        ::rmdir(dir_.c_str());
    }
    // The mode is set by chmod after the file is made, since a mode given to open would be reduced
    // by the umask. The path is remembered for TearDown.
    std::string makeFile(const std::string &name, mode_t mode) {
        std::string path = dir_ + "/" + name;
        int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
        EXPECT_GE(fd, 0);
        ::close(fd);
        ::chmod(path.c_str(), mode);
        files_.push_back(path);
        return path;
    }
    // The mask drops the file type and keeps the set-id and sticky bits along with the usual nine,
    // so 01777 can be told from 0777.
    static mode_t modeOf(const std::string &path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 07777;
    }
    std::string dir_;
    std::vector<std::string> files_;
};

TEST_F(PermissionTest, OctalModeIsAppliedThroughTheFileSystem) {
    // The mode text is one to four octal digits: "1777" is taken, but "07777" has five and "778"
    // has a digit that is not octal. A refused mode must leave the file's bits alone. The names
    // with spaces, quotes and $(x) show that the path is used literally. No version is set here,
    // so the test relies on the system reporting at least 0x1020.
    const struct {
        const char *name;
        mode_t before;
        const char *mode;
        VOK_Status result;
        mode_t after;
    } cases[] = {
        {"plain", 0600, "777", 0, 0777},
        {"with spaces in name", 0600, "777", 0, 0777},
        {"quote'and;semicolon $(x)", 0600, "644", 0, 0644},
        {"narrow", 0777, "600", 0, 0600},
        {"zero", 0644, "0", 0, 0},
        {"sticky", 0600, "1777", 0, 01777},
        {"bad digit", 0640, "778", -1, 0640},
        {"not a number", 0640, "rwx", -1, 0640},
        {"empty mode", 0640, "", -1, 0640},
        {"too long", 0640, "07777", -1, 0640},
        {"option-like", 0640, "-R", -1, 0640},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = makeFile(c.name, c.before);
        EXPECT_EQ(VOK_Utl_ChangeFileAccessPrivilegesAtPipe(path.c_str(), c.mode), c.result);
        EXPECT_EQ(modeOf(path), c.after);
    }
    EXPECT_EQ(VOK_Utl_ChangeFileAccessPrivilegesAtPipe((dir_ + "/missing").c_str(), "777"), -1);
    EXPECT_EQ(VOK_Utl_ChangeFileAccessPrivilegesAtPipe(nullptr, "777"), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_ChangeFileAccessPrivilegesAtPipe("/tmp", nullptr), VOK_kErrParam);
}

TEST_F(PermissionTest, OlderSystemsAndAFailedVersionQueryLeaveTheModeAlone) {
    std::string path = makeFile("f", 0600);
    // The change is made from version 0x1020 on. Below that the call answers 0 without touching
    // the file, so 0 does not prove that the mode was set. When the version query fails, its own
    // error code, here -5551, is passed on.
    const struct {
        bool fails;
        int32_t value; // version, or error code when the query fails
        VOK_Status result;
        mode_t after;
    } cases[] = {
        {false, 0x1019, 0, 0600},
        {false, 0x1000, 0, 0600},
        {true, -5551, -5551, 0600},
        {false, 0x1020, 0, 0777},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        ::chmod(path.c_str(), 0600);
        if (c.fails) {
            brivo::platform::setSystemVersionFailureForTesting(c.value);
        } else {
            brivo::platform::setSystemVersionForTesting(c.value);
        }
        EXPECT_EQ(VOK_Utl_ChangeFileAccessPrivilegesAtPipe(path.c_str(), "777"), c.result);
        EXPECT_EQ(modeOf(path), c.after);
    }
}

TEST_F(PermissionTest, ChangePermissionAddsBitsToThoseThere) {
    // The new mode is the old one with the permission bits of the argument added, so 0600 with
    // 0066 gives 0666 and nothing is ever taken away: 0644 with 0600 stays 0644.
    const struct {
        mode_t before;
        uint32_t bits;
        mode_t after;
    } cases[] = {
        {0600, 0066, 0666}, {0644, 0600, 0644},           {0400, 0777, 0777},
        {0750, 0, 0750},    {0600, 0170000 | 0004, 0604}, // file-type bits are not permission bits
    };
    for (const auto &c : cases) {
        // The mode appears in the name as a decimal number, so the two cases starting from 0600
        // share "file with space 384". The second finds the file already there with mode 0666, and
        // its mode is set back before the call.
        std::string path = makeFile("file with space " + std::to_string(c.before), c.before);
        ::chmod(path.c_str(), c.before);
        VOK_ValueRef p = VOK_ValStringCreate(path.c_str());
        EXPECT_EQ(VOK_Utl_ChangePermission(p, c.bits), 0);
        EXPECT_EQ(modeOf(path), c.after);
        VOK_ValRelease(p);
    }
    VOK_ValueRef missing = VOK_ValStringCreate((dir_ + "/none").c_str());
    EXPECT_EQ(VOK_Utl_ChangePermission(missing, 0777), VOK_kErrFileNotFound);
    VOK_ValRelease(missing);
    VOK_ValueRef number = VOK_ValNumberCreateSInt32(1);
    EXPECT_EQ(VOK_Utl_ChangePermission(number, 0777), VOK_kErrParam);
    EXPECT_EQ(VOK_Utl_ChangePermission(nullptr, 0777), VOK_kErrParam);
    VOK_ValRelease(number);
}

} // namespace
