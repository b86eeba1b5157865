// Handles and non-relocatable blocks over the C allocator, with a registry that leads from a
// block back to its handle and tells live handles from dead ones.
#include "platform/VokMemory.h"
#include "platform/AbiGuard.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>

namespace brivo::mem {
namespace {

// Larger blocks are refused: nothing in the library needs them, and refusing is cleaner than
// asking the allocator for gigabytes on a bad size.
constexpr VOK_Size kMaxBlockSize = 0x7FFFFFFF;

// A handle is the address of `block`, the record's first member.
struct HandleRecord {
    char *block;
    VOK_Size size;
    size_t capacity;
    uint8_t state;
};

struct BlockInfo {
    HandleRecord *owner; // null for a non-relocatable block
    VOK_Size size;
};

// Every live handle and block, behind one lock: handles are made and freed from any thread.
struct Registry {
    std::mutex lock;
    std::unordered_set<HandleRecord *> handles;
    std::unordered_map<const void *, BlockInfo> blocks;
};

// Never destroyed (blocks may be freed during exit), and kept in the library's own storage.
Registry &registry() {
    alignas(Registry) static unsigned char storage[sizeof(Registry)];
    static Registry *r = new (storage) Registry;
    return *r;
}

// When the library is unloaded (or the process ends) with no handle or block alive, the
// registry's tables give their memory back; a later call fills them again. Live blocks are left
// as they are, so that a leak of them stays visible.
struct RegistryTrim {
    ~RegistryTrim() {
        Registry &r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        if (r.handles.empty() && r.blocks.empty()) {
            std::unordered_set<HandleRecord *>().swap(r.handles);
            std::unordered_map<const void *, BlockInfo>().swap(r.blocks);
        }
    }
} registryTrim;

thread_local VokMemErr tLastError = VOK_kNoErr;

VokMemErr setError(VokMemErr err) {
    tLastError = err;
    return err;
}

HandleRecord *recordOf(VokHandle handle) {
    return reinterpret_cast<HandleRecord *>(handle);
}

// The live record for handle, or null after noting VOK_kErrNilHandle; the caller holds the registry
// lock.
HandleRecord *liveRecord(Registry &r, VokHandle handle) {
    auto *rec = handle != nullptr ? recordOf(handle) : nullptr;
    if (rec == nullptr || r.handles.count(rec) == 0) {
        setError(VOK_kErrNilHandle);
        return nullptr;
    }
    return rec;
}

// Zero-size blocks still get one byte so that every block has its own address.
char *allocateBlock(VOK_Size size, bool clear) {
    size_t bytes = size > 0 ? static_cast<size_t>(size) : 1;
    void *p = clear ? std::calloc(1, bytes) : std::malloc(bytes);
    return static_cast<char *>(p);
}

bool sizeAcceptable(VOK_Size size) {
    if (size < 0) {
        setError(VOK_kErrParam);
        return false;
    }
    if (size > kMaxBlockSize) {
        setError(VOK_kErrMemFull);
        return false;
    }
    return true;
}

} // namespace

VokHandle newHandle(VOK_Size size, bool clear) {
    if (!sizeAcceptable(size)) {
        return nullptr;
    }
    auto *rec = new (std::nothrow) HandleRecord{};
    char *block = allocateBlock(size, clear);
    if (rec == nullptr || block == nullptr) {
        delete rec;
        std::free(block);
        setError(VOK_kErrMemFull);
        return nullptr;
    }
    rec->block = block;
    rec->size = size;
    rec->capacity = size > 0 ? static_cast<size_t>(size) : 1;
    rec->state = 0;
    Registry &r = registry();
    const bool registered = brivo::guard(false, [&] {
        std::lock_guard<std::mutex> guard(r.lock);
        r.handles.insert(rec);
        const bool placed = brivo::guard(false, [&] {
            r.blocks.emplace(block, BlockInfo{rec, size});
            return true;
        });
        if (!placed) {
            r.handles.erase(rec);
        }
        return placed;
    });
    if (!registered) {
        delete rec;
        std::free(block);
        setError(VOK_kErrMemFull);
        return nullptr;
    }
    setError(VOK_kNoErr);
    return &rec->block;
}

void disposeHandle(VokHandle handle) {
    Registry &r = registry();
    HandleRecord *rec = nullptr;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        rec = liveRecord(r, handle);
        if (rec == nullptr) {
            return;
        }
        r.handles.erase(rec);
        r.blocks.erase(rec->block);
    }
    std::free(rec->block);
    delete rec;
    setError(VOK_kNoErr);
}

namespace {
// One field of a live handle's record, read under the registry lock; zero for a dead handle.
template <class T> T recordField(VokHandle handle, T HandleRecord::*field) {
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    HandleRecord *rec = liveRecord(r, handle);
    if (rec == nullptr) {
        return T{};
    }
    setError(VOK_kNoErr);
    return rec->*field;
}
} // namespace

VOK_Size getHandleSize(VokHandle handle) {
    return recordField(handle, &HandleRecord::size);
}

void setHandleSize(VokHandle handle, VOK_Size size) {
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    HandleRecord *rec = liveRecord(r, handle);
    if (rec == nullptr) {
        return;
    }
    if (!sizeAcceptable(size)) {
        return;
    }
    size_t needed = size > 0 ? static_cast<size_t>(size) : 1;
    if (needed <= rec->capacity) {
        rec->size = size;
        auto it = r.blocks.find(rec->block);
        if (it != r.blocks.end()) {
            it->second.size = size;
        }
        setError(VOK_kNoErr);
        return;
    }
    if ((rec->state & VOK_kHandleStateLocked) != 0) {
        setError(VOK_kErrMemLocked);
        return;
    }
    // Make room in the registry first so that no failure can leave it out of step.
    const bool reserved = brivo::guard(false, [&] {
        r.blocks.reserve(r.blocks.size() + 1);
        return true;
    });
    if (!reserved) {
        setError(VOK_kErrMemFull);
        return;
    }
    void *moved = std::realloc(rec->block, needed);
    if (moved == nullptr) {
        setError(VOK_kErrMemFull);
        return;
    }
    r.blocks.erase(rec->block);
    rec->block = static_cast<char *>(moved);
    rec->size = size;
    rec->capacity = needed;
    r.blocks.emplace(rec->block, BlockInfo{rec, size});
    setError(VOK_kNoErr);
}

namespace {
void changeState(VokHandle handle, bool setLock, bool lock, bool setAll, uint8_t state) {
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    HandleRecord *rec = liveRecord(r, handle);
    if (rec == nullptr) {
        return;
    }
    if (setAll) {
        rec->state = state;
    } else if (setLock) {
        rec->state = lock ? static_cast<uint8_t>(rec->state | VOK_kHandleStateLocked)
                          : static_cast<uint8_t>(rec->state & ~VOK_kHandleStateLocked);
    }
    setError(VOK_kNoErr);
}
} // namespace

void hLock(VokHandle handle) {
    changeState(handle, true, true, false, 0);
}

// Blocks never move on their own here, so locking high is locking.
void hLockHi(VokHandle handle) {
    changeState(handle, true, true, false, 0);
}

void hUnlock(VokHandle handle) {
    changeState(handle, true, false, false, 0);
}

void hSetState(VokHandle handle, uint8_t state) {
    changeState(handle, false, false, true, state);
}

uint8_t hGetState(VokHandle handle) {
    return recordField(handle, &HandleRecord::state);
}

bool isLocked(VokHandle handle) {
    return (hGetState(handle) & VOK_kHandleStateLocked) != 0;
}

VokHandle recoverHandle(const void *block) {
    if (block == nullptr) {
        setError(VOK_kErrNilHandle);
        return nullptr;
    }
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.blocks.find(block);
    if (it == r.blocks.end() || it->second.owner == nullptr) {
        setError(VOK_kErrNilHandle);
        return nullptr;
    }
    setError(VOK_kNoErr);
    return &it->second.owner->block;
}

VokPtr newPtr(VOK_Size size, bool clear) {
    if (!sizeAcceptable(size)) {
        return nullptr;
    }
    char *block = allocateBlock(size, clear);
    if (block == nullptr) {
        setError(VOK_kErrMemFull);
        return nullptr;
    }
    Registry &r = registry();
    const bool registered = brivo::guard(false, [&] {
        std::lock_guard<std::mutex> guard(r.lock);
        r.blocks.emplace(block, BlockInfo{nullptr, size});
        return true;
    });
    if (!registered) {
        std::free(block);
        setError(VOK_kErrMemFull);
        return nullptr;
    }
    setError(VOK_kNoErr);
    return block;
}

void disposePtr(VokPtr pointer) {
    if (pointer == nullptr) {
        setError(VOK_kNoErr);
        return;
    }
    Registry &r = registry();
    {
        std::lock_guard<std::mutex> guard(r.lock);
        auto it = r.blocks.find(pointer);
        if (it == r.blocks.end() || it->second.owner != nullptr) {
            setError(VOK_kErrParam);
            return;
        }
        r.blocks.erase(it);
    }
    std::free(pointer);
    setError(VOK_kNoErr);
}

VOK_Size getPtrSize(const void *pointer) {
    if (pointer == nullptr) {
        setError(VOK_kNoErr);
        return 0;
    }
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.blocks.find(pointer);
    if (it == r.blocks.end()) {
        setError(VOK_kErrParam);
        return 0;
    }
    setError(VOK_kNoErr);
    return it->second.size;
}

VokMemErr lastError() {
    return tLastError;
}

} // namespace brivo::mem
