// The exported memory wrappers: which allocation goes with which release, over our memory
// manager and the C allocator.
#include "VOK_Errors.h"
#include "VOK_Mem.h"

#include "platform/VokMemory.h"

#include <cstdlib>
#include <cstring>

namespace mem = brivo::mem;

namespace {

// Gives out the data pointer instead of the handle. VOK_Mem_FreeMem later recovers the handle from
// that pointer.
void *allocateLocked(VOK_Size size, bool clear) {
    VokHandle h = mem::newHandle(size, clear);
    if (h == nullptr) {
        return nullptr;
    }
    // The caller keeps a bare pointer, which would go stale if the block moved, so the block stays
    // locked for its whole life.
    mem::hLock(h);
    return *h;
}

// Replaces the block rather than resizing it: the old one is freed first, its contents are not
// carried over and the new bytes are not cleared. On VOK_kErrMemFull *block is null and the old
// block is gone. A null *block simply allocates.
VOK_Status setMemSize(void **block, VOK_Size size) {
    if (block == nullptr) {
        return VOK_kErrParam;
    }
    if (*block != nullptr) {
        VOK_Mem_FreeMem(*block);
    }
    *block = allocateLocked(size, false);
    return *block != nullptr ? 0 : VOK_kErrMemFull;
}

} // namespace

extern "C" {

void *VOK_Mem_AllocateMem(VOK_Size size) {
    return allocateLocked(size, false);
}
void *VOK_Mem_AllocateMemClear(VOK_Size size) {
    return allocateLocked(size, true);
}
// The Sys variants take the same path as the plain ones, so blocks from either are
// interchangeable.
void *VOK_Mem_AllocateMemSys(VOK_Size size) {
    return allocateLocked(size, false);
}
void *VOK_Mem_AllocateMemSysClear(VOK_Size size) {
    return allocateLocked(size, true);
}

// Releases blocks from the VOK_Mem_AllocateMem family and from VOK_Mem_SetMemSize. Null, and a
// pointer for which no handle is recovered, are ignored.
void VOK_Mem_FreeMem(void *block) {
    if (block == nullptr) {
        return;
    }
    VokHandle h = mem::recoverHandle(block);
    if (h == nullptr) {
        return;
    }
    mem::hUnlock(h);
    mem::disposeHandle(h);
}

VOK_Status VOK_Mem_SetMemSize(void **block, VOK_Size size) {
    return setMemSize(block, size);
}
VOK_Status VOK_Mem_SetMemSizeSys(void **block, VOK_Size size) {
    return setMemSize(block, size);
}

// Only a null outSize is an error. A null block, or one without a handle, reports size 0 with
// status 0.
VOK_Status VOK_Mem_GetMemSize(const void *block, VOK_Size *outSize) {
    if (outSize == nullptr) {
        return VOK_kErrParam;
    }
    *outSize = 0;
    if (block == nullptr) {
        return 0;
    }
    VokHandle h = mem::recoverHandle(block);
    if (h != nullptr) {
        *outSize = mem::getHandleSize(h);
    }
    return 0;
}

VOK_Status VOK_Mem_GetHandleSize(VokHandle handle, VOK_Size *outSize) {
    if (outSize == nullptr) {
        return VOK_kErrParam;
    }
    *outSize = mem::getHandleSize(handle);
    // Size 0 can mean an empty block or a failed query; the memory manager's last error tells them
    // apart.
    return *outSize == 0 ? mem::lastError() : 0;
}

// Unlike VOK_Mem_GetHandleSize, a size of 0 is returned here with status 0 and without asking for
// the last error.
VOK_Status VOK_Mem_GetPtrSize(const void *pointer, VOK_Size *outSize) {
    if (outSize == nullptr) {
        return VOK_kErrParam;
    }
    *outSize = mem::getPtrSize(pointer);
    return 0;
}

// The handle is returned without the lock that allocateLocked adds, and is released with
// Vok_Mem_DisposeHandle. The Sys variant does the same.
VokHandle Vok_Mem_NewHandle(VOK_Size size) {
    return mem::newHandle(size, false);
}
VokHandle Vok_Mem_NewHandleSys(VOK_Size size) {
    return mem::newHandle(size, false);
}
VokHandle Vok_Mem_NewHandleClear(VOK_Size size) {
    return mem::newHandle(size, true);
}
VokHandle Vok_Mem_NewHandleSysClear(VOK_Size size) {
    return mem::newHandle(size, true);
}

void Vok_Mem_DisposeHandle(VokHandle handle) {
    if (handle != nullptr) {
        mem::disposeHandle(handle);
    }
}

VokMemErr Vok_Mem_SetHandleSize(VokHandle handle, VOK_Size size) {
    // Unlocked while resizing so that the block may move, then the caller's state comes back.
    uint8_t state = mem::hGetState(handle);
    // The error is read after each call, before the next one can replace it. keepFirst holds on to
    // the earliest failure, and the sequence still runs to its end so that the saved state is put
    // back even when resizing fails.
    VokMemErr first = mem::lastError();
    auto keepFirst = [&first]() {
        if (first == 0) {
            first = mem::lastError();
        }
    };
    mem::hUnlock(handle);
    keepFirst();
    mem::setHandleSize(handle, size);
    keepFirst();
    mem::hLockHi(handle);
    keepFirst();
    // This overrides the lock just taken: a handle that came in unlocked gets its unlocked state
    // back.
    mem::hSetState(handle, state);
    keepFirst();
    return first;
}

VokMemErr Vok_Mem_HLock(VokHandle handle) {
    mem::hLock(handle);
    return mem::lastError();
}

VokMemErr Vok_Mem_HUnlock(VokHandle handle) {
    mem::hUnlock(handle);
    return mem::lastError();
}

uint8_t Vok_Mem_HGetState(VokHandle handle) {
    return mem::hGetState(handle);
}

VokMemErr Vok_Mem_HSetState(VokHandle handle, uint8_t state) {
    mem::hSetState(handle, state);
    return mem::lastError();
}

VokPtr Vok_Mem_NewPtr(VOK_Size size) {
    return mem::newPtr(size, false);
}
VokPtr Vok_Mem_NewPtrClear(VOK_Size size) {
    return mem::newPtr(size, true);
}

void Vok_Mem_DisposePtr(VokPtr pointer) {
    if (pointer != nullptr) {
        mem::disposePtr(pointer);
    }
}

// Like VOK_Mem_SetMemSize, this drops the old contents. There is no status; a failed allocation
// shows as a null *pointer.
void Vok_Mem_SetPtrSize(VokPtr *pointer, VOK_Size size) {
    if (pointer == nullptr) {
        return;
    }
    if (*pointer != nullptr) {
        mem::disposePtr(*pointer);
    }
    *pointer = mem::newPtr(size, false);
}

void Vok_Mem_Clear(void *pointer, VOK_Size count) {
    // A negative count must stop here, because the cast to size_t would turn it into an enormous
    // length.
    if (pointer == nullptr || count <= 0) {
        return;
    }
    std::memset(pointer, 0, static_cast<size_t>(count));
}

// Comes from the C allocator, so it pairs with VOK_Mem_free and VOK_Mem_realloc, not with
// VOK_Mem_FreeMem.
void *VOK_Mem_malloc(size_t size) {
    return std::malloc(size);
}

void VOK_Mem_free(void *pointer) {
    std::free(pointer);
}

// Does not write *pointer: the caller has to store the result itself. After a null result the old
// block is still valid; after success the old address must no longer be used.
void *VOK_Mem_realloc(void **pointer, size_t size) {
    if (pointer == nullptr) {
        return nullptr;
    }
    // realloc with 0 may free the block and answer null, which a caller would take for a
    // failure that left the old block alive; a one-byte block keeps null meaning failure.
    return std::realloc(*pointer, size > 0 ? size : 1);
}

} // extern "C"
