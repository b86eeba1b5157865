// Tests of the memory wrappers and the handles beneath them: sizes, clearing, resizing, lock
// state and which release goes with which allocation.
#include "VOK_Errors.h"
#include "VOK_Mem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The four block-pointer allocators, plain and clear, with whether they must zero-fill.
struct BlockAllocator {
    const char *name;
    void *(*allocate)(VOK_Size);
    bool clears;
};

const BlockAllocator kBlockAllocators[] = {
    {"AllocateMem", VOK_Mem_AllocateMem, false},
    {"AllocateMemClear", VOK_Mem_AllocateMemClear, true},
    {"AllocateMemSys", VOK_Mem_AllocateMemSys, false},
    {"AllocateMemSysClear", VOK_Mem_AllocateMemSysClear, true},
};

// Zero is among the sizes on purpose: it must give a real block or handle that reports size 0, not
// null.
const VOK_Size kSizes[] = {0, 1, 7, 64, 4096, 100000};

// Takes each allocator through each size: allocate, ask for the size by both lookups, check the
// zeros where promised, write the whole block, free it and look it up again.
TEST(MemoryBlocks, EveryAllocatorGivesALockedHandleOfTheRequestedSize) {
    for (const auto &a : kBlockAllocators) {
        for (VOK_Size size : kSizes) {
            SCOPED_TRACE(std::string(a.name) + " size " + std::to_string(size));
            // Dirty the heap so that a missing clear shows.
            std::vector<void *> dirt;
            for (int i = 0; i < 4; ++i) {
                // The extra byte leaves something to fill even when the size under test is 0.
                void *d = VOK_Mem_AllocateMem(size + 1);
                ASSERT_NE(d, nullptr);
                std::memset(d, 0xA5, static_cast<size_t>(size + 1));
                dirt.push_back(d);
            }
            for (void *d : dirt) {
                VOK_Mem_FreeMem(d);
            }
            auto *block = static_cast<unsigned char *>(a.allocate(size));
            ASSERT_NE(block, nullptr);
            // Starts at -1 so that a lookup that leaves the value untouched cannot pass, not even
            // for size 0.
            VOK_Size got = -1;
            EXPECT_EQ(VOK_Mem_GetMemSize(block, &got), 0);
            EXPECT_EQ(got, size);
            if (a.clears) {
                for (VOK_Size i = 0; i < size; ++i) {
                    ASSERT_EQ(block[i], 0) << "byte " << i;
                }
            }
            VOK_Size ptrSize = -1;
            // The pointer lookup also knows blocks that belong to a handle, and must agree with
            // the handle lookup.
            EXPECT_EQ(VOK_Mem_GetPtrSize(block, &ptrSize), 0);
            EXPECT_EQ(ptrSize, size);
            // Writes every requested byte, so a block smaller than it claims can be noticed by a
            // memory checker.
            std::memset(block, 0x5A, static_cast<size_t>(size));
            VOK_Mem_FreeMem(block);
            // Freed: no handle owns the pointer any more.
            EXPECT_EQ(VOK_Mem_GetMemSize(block, &got), 0);
            // A pointer without a handle is not an error: the status is 0 and the size is 0. The
            // freed address is only looked up, not read through.
            EXPECT_EQ(got, 0);
        }
    }
}

TEST(MemoryBlocks, RefusedSizesGiveNull) {
    // The last value is 2147483648, one more than the largest signed 32-bit number, so sizes are
    // refused at both ends of the range.
    const VOK_Size refused[] = {-1, -4096, static_cast<VOK_Size>(0x80000000L)};
    for (VOK_Size size : refused) {
        SCOPED_TRACE(size);
        EXPECT_EQ(VOK_Mem_AllocateMem(size), nullptr);
        EXPECT_EQ(VOK_Mem_AllocateMemClear(size), nullptr);
        EXPECT_EQ(Vok_Mem_NewHandle(size), nullptr);
        EXPECT_EQ(Vok_Mem_NewPtr(size), nullptr);
        EXPECT_EQ(Vok_Mem_NewPtrClear(size), nullptr);
    }
}

TEST(MemoryBlocks, FreeMemIgnoresNullAndForeignPointers) {
    VOK_Mem_FreeMem(nullptr);
    int onStack = 42;
    // Not a heap address at all, so it must be recognised as foreign instead of being handed to
    // the heap.
    VOK_Mem_FreeMem(&onStack);
    EXPECT_EQ(onStack, 42);
    // A plain pointer has no handle: FreeMem leaves it alone, its own release frees it.
    VokPtr p = Vok_Mem_NewPtr(16);
    ASSERT_NE(p, nullptr);
    VOK_Mem_FreeMem(p);
    VOK_Size size = -1;
    // The size of 16 shows that the block survived the FreeMem call.
    EXPECT_EQ(VOK_Mem_GetPtrSize(p, &size), 0);
    EXPECT_EQ(size, 16);
    // Unlike the pointer lookup above, this one knows only blocks owned by handles, so the same
    // live pointer gives 0 here.
    EXPECT_EQ(VOK_Mem_GetMemSize(p, &size), 0);
    EXPECT_EQ(size, 0);
    Vok_Mem_DisposePtr(p);
    // An interior pointer of a handle's block is not the block.
    auto *block = static_cast<char *>(VOK_Mem_AllocateMem(32));
    ASSERT_NE(block, nullptr);
    // The lookup must match the start address exactly. If any address inside the block counted,
    // this call would free it and the size below would be 0 instead of 32.
    VOK_Mem_FreeMem(block + 1);
    EXPECT_EQ(VOK_Mem_GetMemSize(block, &size), 0);
    EXPECT_EQ(size, 32);
    VOK_Mem_FreeMem(block);
}

TEST(MemoryBlocks, NullOutArgumentsAreBadParameters) {
    void *block = VOK_Mem_AllocateMem(8);
    VokHandle h = Vok_Mem_NewHandle(8);
    // A missing place for the result is an error even though the block itself is valid.
    EXPECT_EQ(VOK_Mem_GetMemSize(block, nullptr), VOK_kErrParam);
    EXPECT_EQ(VOK_Mem_GetHandleSize(h, nullptr), VOK_kErrParam);
    EXPECT_EQ(VOK_Mem_GetPtrSize(block, nullptr), VOK_kErrParam);
    EXPECT_EQ(VOK_Mem_SetMemSize(nullptr, 8), VOK_kErrParam);
    EXPECT_EQ(VOK_Mem_SetMemSizeSys(nullptr, 8), VOK_kErrParam);
    VOK_Size size = -1;
    // The reverse case: a null block with a valid place for the result succeeds and reports 0.
    EXPECT_EQ(VOK_Mem_GetMemSize(nullptr, &size), 0);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(VOK_Mem_GetPtrSize(nullptr, &size), 0);
    EXPECT_EQ(size, 0);
    VOK_Mem_FreeMem(block);
    Vok_Mem_DisposeHandle(h);
}

struct SetMemSizeCase {
    // Takes the address of the stored pointer, because the call replaces the block and must change
    // what the caller holds.
    VOK_Status (*setSize)(void **, VOK_Size);
    VOK_Size from;
    VOK_Size to;
    VOK_Status result;
};

// The rows grow, shrink, keep the size, start from an empty block or from null, and ask for
// negative sizes. The refused ones expect a memory error, not a parameter error.
const SetMemSizeCase kSetMemSizeCases[] = {
    {VOK_Mem_SetMemSize, 64, 128, 0},
    {VOK_Mem_SetMemSize, 128, 16, 0},
    {VOK_Mem_SetMemSize, 0, 10, 0},
    {VOK_Mem_SetMemSize, -1, 32, 0},
    {VOK_Mem_SetMemSizeSys, 64, 64, 0},
    {VOK_Mem_SetMemSizeSys, -1, 5, 0},
    {VOK_Mem_SetMemSize, 64, -1, VOK_kErrMemFull},
    {VOK_Mem_SetMemSizeSys, -1, -5, VOK_kErrMemFull},
};

// from -1 means the stored pointer starts out null.
TEST(MemoryBlocks, SetMemSizeReplacesTheBlockWithoutItsContent) {
    for (const auto &c : kSetMemSizeCases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        void *block = nullptr;
        if (c.from >= 0) {
            block = VOK_Mem_AllocateMem(c.from);
            ASSERT_NE(block, nullptr);
            std::memset(block, 'x', static_cast<size_t>(c.from));
        }
        // Remembers the address only; the block behind it is gone after the call and is not read
        // again.
        void *old = block;
        EXPECT_EQ(c.setSize(&block, c.to), c.result);
        if (old != nullptr) {
            // The old block went back: no handle owns it any more (unless it came back reused).
            VOK_Size oldSize = -1;
            EXPECT_EQ(VOK_Mem_GetMemSize(old, &oldSize), 0);
            // The allocator may hand the same address out again. The lookup then finds the new
            // block, so size 0 is expected only when the addresses differ.
            if (old != block) {
                EXPECT_EQ(oldSize, 0);
            }
        }
        if (c.result != 0) {
            // A refused size still costs the caller the old block: 64 to -1 ends with a null
            // pointer and nothing left to free.
            EXPECT_EQ(block, nullptr);
            continue;
        }
        ASSERT_NE(block, nullptr);
        VOK_Size size = -1;
        EXPECT_EQ(VOK_Mem_GetMemSize(block, &size), 0);
        EXPECT_EQ(size, c.to);
        VOK_Mem_FreeMem(block);
    }
}

struct HandleCase {
    const char *name;
    VokHandle (*make)(VOK_Size);
    bool clears;
};

const HandleCase kHandleMakers[] = {
    {"NewHandle", Vok_Mem_NewHandle, false},
    {"NewHandleSys", Vok_Mem_NewHandleSys, false},
    {"NewHandleClear", Vok_Mem_NewHandleClear, true},
    {"NewHandleSysClear", Vok_Mem_NewHandleSysClear, true},
};

TEST(MemoryHandles, NewHandlesHaveTheirSizeAndStartUnlocked) {
    for (const auto &m : kHandleMakers) {
        for (VOK_Size size : kSizes) {
            SCOPED_TRACE(std::string(m.name) + " size " + std::to_string(size));
            VokHandle h = m.make(size);
            ASSERT_NE(h, nullptr);
            // Even a handle of size 0 must lead to a block that is not null.
            ASSERT_NE(*h, nullptr);
            VOK_Size got = -1;
            EXPECT_EQ(VOK_Mem_GetHandleSize(h, &got), 0);
            EXPECT_EQ(got, size);
            // Tests just the lock bit, so other state bits would not fail the check.
            EXPECT_EQ(Vok_Mem_HGetState(h) & VOK_kHandleStateLocked, 0);
            if (m.clears) {
                for (VOK_Size i = 0; i < size; ++i) {
                    ASSERT_EQ((*h)[i], 0) << "byte " << i;
                }
            }
            // FreeMem finds the handle of any block it owns and disposes of it.
            VOK_Mem_FreeMem(*h);
            // The handle died together with its block. Asking a dead handle is an error, unlike
            // asking for the size of an unknown block pointer, but the size is set to 0 all the
            // same.
            EXPECT_EQ(VOK_Mem_GetHandleSize(h, &got), VOK_kErrNilHandle);
            EXPECT_EQ(got, 0);
        }
    }
}

TEST(MemoryHandles, DeadAndNullHandlesReportTheMemoryError) {
    VokHandle h = Vok_Mem_NewHandle(4);
    ASSERT_NE(h, nullptr);
    Vok_Mem_DisposeHandle(h);
    Vok_Mem_DisposeHandle(nullptr);
    // Runs the same checks on a disposed handle and on null, which must be told apart from live
    // ones without being followed.
    for (VokHandle bad : {h, static_cast<VokHandle>(nullptr)}) {
        VOK_Size size = -1;
        EXPECT_EQ(VOK_Mem_GetHandleSize(bad, &size), VOK_kErrNilHandle);
        EXPECT_EQ(size, 0);
        EXPECT_EQ(Vok_Mem_HLock(bad), VOK_kErrNilHandle);
        EXPECT_EQ(Vok_Mem_HUnlock(bad), VOK_kErrNilHandle);
        EXPECT_EQ(Vok_Mem_HSetState(bad, 0x80), VOK_kErrNilHandle);
        // The state call has no error result, so a bad handle reads as 0, the same value as a live
        // handle with no bits set.
        EXPECT_EQ(Vok_Mem_HGetState(bad), 0);
        EXPECT_EQ(Vok_Mem_SetHandleSize(bad, 10), VOK_kErrNilHandle);
    }
    // A live handle of size 0 answers 0: the last memory error is clear.
    VokHandle empty = Vok_Mem_NewHandle(0);
    VOK_Size size = -1;
    EXPECT_EQ(VOK_Mem_GetHandleSize(empty, &size), 0);
    EXPECT_EQ(size, 0);
    Vok_Mem_DisposeHandle(empty);
}

struct LockCase {
    const char *what;
    VokMemErr (*op)(VokHandle);
    uint8_t stateBefore;
    uint8_t stateAfter;
};

// The lock bit is 0x80. Locking 0x40 gives 0x40 + 0x80 = 0xC0, and unlocking 0xE0 gives 0xE0 -
// 0x80 = 0x60. Repeating an operation succeeds and changes nothing.
const LockCase kLockCases[] = {
    {"lock unlocked", Vok_Mem_HLock, 0x00, 0x80},
    {"lock locked", Vok_Mem_HLock, 0x80, 0x80},
    {"unlock locked", Vok_Mem_HUnlock, 0x80, 0x00},
    {"unlock unlocked", Vok_Mem_HUnlock, 0x00, 0x00},
    {"lock keeps other bits", Vok_Mem_HLock, 0x40, 0xC0},
    {"unlock keeps other bits", Vok_Mem_HUnlock, 0xE0, 0x60},
};

TEST(MemoryHandles, LockAndUnlockChangeOnlyTheLockBit) {
    for (const auto &c : kLockCases) {
        SCOPED_TRACE(c.what);
        VokHandle h = Vok_Mem_NewHandle(8);
        // The state must take effect exactly as given, or the comparison after the operation would
        // prove nothing.
        ASSERT_EQ(Vok_Mem_HSetState(h, c.stateBefore), 0);
        EXPECT_EQ(Vok_Mem_HGetState(h), c.stateBefore);
        EXPECT_EQ(c.op(h), 0);
        EXPECT_EQ(Vok_Mem_HGetState(h), c.stateAfter);
        Vok_Mem_DisposeHandle(h);
    }
}

struct ResizeCase {
    VOK_Size from;
    VOK_Size to;
    uint8_t state;
    VokMemErr result;
};

// Locked handles are resized like unlocked ones. The two refusals differ: -1 is a bad parameter,
// while 0x80000000 counts as a lack of memory.
const ResizeCase kResizeCases[] = {
    {16, 4096, 0x00, 0},
    {16, 4096, 0x80, 0},
    {4096, 16, 0x80, 0},
    {100, 100, 0xC0, 0},
    {0, 1000, 0x80, 0},
    {1000, 0, 0x00, 0},
    {64, 1 << 20, 0x20, 0},
    {64, -1, 0x80, VOK_kErrParam},
    {64, 0x80000000L, 0x00, VOK_kErrMemFull},
};

TEST(MemoryHandles, SetHandleSizeKeepsContentAndState) {
    for (const auto &c : kResizeCases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + " state " +
                     std::to_string(c.state));
        VokHandle h = Vok_Mem_NewHandle(c.from);
        ASSERT_NE(h, nullptr);
        // The pattern starts 1, 8, 15 and repeats only after 256 bytes, so zeroed or slightly
        // shifted content shows up.
        for (VOK_Size i = 0; i < c.from; ++i) {
            (*h)[i] = static_cast<char>(i * 7 + 1);
        }
        ASSERT_EQ(Vok_Mem_HSetState(h, c.state), 0);
        EXPECT_EQ(Vok_Mem_SetHandleSize(h, c.to), c.result);
        // Holds for the refused sizes as well: a failed resize must not touch the state.
        EXPECT_EQ(Vok_Mem_HGetState(h), c.state);
        VOK_Size size = -1;
        VOK_Mem_GetHandleSize(h, &size);
        // After a refusal the handle keeps its old size, so 64 to -1 still expects 64, in contrast
        // to SetMemSize, which gives up the block.
        VOK_Size expectSize = c.result == 0 ? c.to : c.from;
        EXPECT_EQ(size, expectSize);
        // Only bytes present both before and after are compared: 16 for 16 to 4096, 16 for 4096 to
        // 16, and none for 1000 to 0. Nothing is expected of the bytes added by growth.
        VOK_Size kept = std::min(c.from, expectSize);
        for (VOK_Size i = 0; i < kept; ++i) {
            ASSERT_EQ((*h)[i], static_cast<char>(i * 7 + 1)) << "byte " << i;
        }
        // The block pointer leads back to the handle after a move.
        if (expectSize > 0) {
            std::memset(*h, 0, static_cast<size_t>(expectSize));
        }
        Vok_Mem_DisposeHandle(h);
    }
}

// Keeps a plain and a cleared block alive side by side for each size, and checks the content of
// the cleared one only.
TEST(MemoryPointers, NewPtrSizesClearAndDispose) {
    for (VOK_Size size : kSizes) {
        SCOPED_TRACE(size);
        VokPtr p = Vok_Mem_NewPtr(size);
        VokPtr c = Vok_Mem_NewPtrClear(size);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(c, nullptr);
        VOK_Size got = -1;
        EXPECT_EQ(VOK_Mem_GetPtrSize(p, &got), 0);
        EXPECT_EQ(got, size);
        EXPECT_EQ(VOK_Mem_GetPtrSize(c, &got), 0);
        EXPECT_EQ(got, size);
        for (VOK_Size i = 0; i < size; ++i) {
            ASSERT_EQ(c[i], 0);
        }
        Vok_Mem_DisposePtr(p);
        Vok_Mem_DisposePtr(c);
        // Once disposed, the address is unknown to the lookup, which answers status 0 and size 0.
        EXPECT_EQ(VOK_Mem_GetPtrSize(p, &got), 0);
        EXPECT_EQ(got, 0);
    }
    // Disposing of null must do nothing.
    Vok_Mem_DisposePtr(nullptr);
}

TEST(MemoryPointers, SetPtrSizeReplacesTheBlock) {
    const struct {
        VOK_Size from; // -1: starts null
        VOK_Size to;
        bool made;
    } cases[] = {{10, 20, true}, {20, 10, true}, {-1, 30, true}, {10, -1, false}, {-1, 0, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        VokPtr p = c.from >= 0 ? Vok_Mem_NewPtr(c.from) : nullptr;
        // The result is judged by the stored pointer alone: null means that no block was made.
        Vok_Mem_SetPtrSize(&p, c.to);
        if (!c.made) {
            // For 10 to -1 the old block is not kept, so there is nothing to dispose of. A size of
            // 0, in contrast, must make a real block.
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        VOK_Size got = -1;
        EXPECT_EQ(VOK_Mem_GetPtrSize(p, &got), 0);
        EXPECT_EQ(got, c.to);
        Vok_Mem_DisposePtr(p);
    }
    // Without a stored pointer there is nothing to replace, and the call must simply return.
    Vok_Mem_SetPtrSize(nullptr, 10);
}

TEST(MemoryClear, ClearsExactlyTheCountedBytes) {
    const struct {
        size_t offset;
        // The count is signed. A count of 0 or below must clear nothing, as in the case of offset
        // 5 with -3.
        VOK_Size count;
    } cases[] = {{1, 9}, {0, 0}, {3, 1}, {0, 16}, {5, -3}, {7, 25}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.count));
        unsigned char buf[40];
        // The nonzero fill makes a stray write on either side of the cleared range visible.
        std::memset(buf, 0xEE, sizeof buf);
        Vok_Mem_Clear(buf + c.offset, c.count);
        for (size_t i = 0; i < sizeof buf; ++i) {
            // Offset 7 with count 25 expects zeros in bytes 7 to 31; bytes 0 to 6 and 32 to 39
            // must keep 0xEE.
            bool inside = c.count > 0 && i >= c.offset && i < c.offset + size_t(c.count);
            ASSERT_EQ(buf[i], inside ? 0 : 0xEE) << "byte " << i;
        }
    }
    Vok_Mem_Clear(nullptr, 10);
}

TEST(MemoryCAllocator, ReallocHandsOutTheNewBlockAndLeavesTheStoredPointer) {
    auto *p = static_cast<char *>(VOK_Mem_malloc(4));
    ASSERT_NE(p, nullptr);
    // Four bytes take in the terminator, which the string comparison after the resize needs.
    std::memcpy(p, "abc", 4);
    void *stored = p;
    // Takes the address of the stored pointer but does not write to it. The caller must take over
    // the returned block, since the stored pointer may be stale after a success.
    void *grown = VOK_Mem_realloc(&stored, 1 << 16);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(stored, static_cast<void *>(p)); // not updated
    EXPECT_STREQ(static_cast<char *>(grown), "abc");
    EXPECT_EQ(VOK_Mem_realloc(nullptr, 8), nullptr);
    // A size of 0 still hands out a block, so a null result always means the old one is intact.
    void *tiny = VOK_Mem_realloc(&grown, 0);
    ASSERT_NE(tiny, nullptr);
    // The call left the old address in this variable, so it is updated by hand before the block is
    // freed.
    grown = tiny;
    VOK_Mem_free(grown);
    VOK_Mem_free(nullptr);
}

// Four threads do 2000 rounds each, mixing block and handle calls, so any bookkeeping the two
// families share is used concurrently.
TEST(MemoryThreads, FamiliesWorkFromManyThreadsAtOnce) {
    std::atomic<int> wrong{0};
    auto work = [&wrong](int seed) {
        for (int i = 0; i < 2000; ++i) {
            // Sizes run from 0 to 299 and differ between threads: seed 1 starts at 131, and round
            // 10 gives 301 % 300 = 1.
            VOK_Size size = (seed * 131 + i * 17) % 300;
            auto *block = static_cast<unsigned char *>(VOK_Mem_AllocateMemClear(size));
            VokHandle h = Vok_Mem_NewHandle(size);
            VOK_Size got = -1;
            if (block == nullptr || h == nullptr || VOK_Mem_GetMemSize(block, &got) != 0 ||
                got != size) {
                // Failures are counted atomically in the workers and judged once, after the
                // threads have ended.
                ++wrong;
            }
            std::memset(block, seed, static_cast<size_t>(size));
            Vok_Mem_HLock(h);
            // Grows the handle while it is locked; the resize must succeed and leave the lock bit
            // set.
            if (Vok_Mem_SetHandleSize(h, size + 64) != 0 ||
                (Vok_Mem_HGetState(h) & VOK_kHandleStateLocked) == 0) {
                ++wrong;
            }
            VOK_Mem_FreeMem(block);
            Vok_Mem_DisposeHandle(h);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back(work, t + 1);
    }
    for (auto &t : threads) {
        // All workers must be finished before the counter is read, and a thread object destroyed
        // without a join would end the program.
        t.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
