// A byte buffer that grows without clearing what it grows by, for buffers that are written
// straight after they are sized (encoded text, decoded data, messages read from a pipe).
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace brivo::platform {

// Leaves new elements uninitialised where a plain allocator would value-initialise them (zero
// for bytes); any other construction is as usual.
template <class T> struct UninitialisedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U> &) noexcept {}
    template <class U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
    template <class U, class... Args> void construct(U *p, Args &&...args) {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};

// resize() leaves the new bytes as they were in memory: write them before they are read.
using Bytes = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

} // namespace brivo::platform
