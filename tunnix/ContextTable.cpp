// The opaque context blocks handed to the library (40 bytes, 76 for agency jobs) and the table
// of open connections and jobs they lead back to inside this process.
#include "ContextTable.h"

#include <unistd.h>

#include <cstring>
#include <random>

namespace tunnix {

namespace {

// Stores the lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void put32(std::uint8_t *p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::uint32_t get32(const std::uint8_t *p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast comes before the shift because a plain byte promotes to signed int, where
        // moving 0x80 or more up by 24 would reach the sign bit.
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    }
    return v;
}

std::size_t sizeFor(ContextKind kind) {
    return kind == ContextKind::AgencyJob ? kAgencyContextSize : kContextSize;
}

} // namespace

ContextTable::ContextTable() {
    std::random_device random;
    for (auto &b : nonce_) {
        b = static_cast<std::uint8_t>(random());
    }
}

// Block layout: tag at 0, kind at 4, handle at 8, process id at 12, nonce at 16, zeros after it.
// The entry must not be null, and it is moved last because its kind is read first.
std::vector<std::uint8_t> ContextTable::add(std::unique_ptr<OpenEntry> entry) {
    const std::uint32_t handle = nextHandle_++;
    std::vector<std::uint8_t> block(sizeFor(entry->kind), 0);
    std::memcpy(block.data(), "TNX1", 4);
    put32(block.data() + 4, static_cast<std::uint32_t>(entry->kind));
    put32(block.data() + 8, handle);
    put32(block.data() + 12, static_cast<std::uint32_t>(getpid()));
    std::memcpy(block.data() + 16, nonce_, sizeof nonce_);
    entries_[handle] = std::move(entry);
    return block;
}

std::optional<std::uint32_t> ContextTable::handleOf(const std::vector<std::uint8_t> &block,
                                                    ContextKind kind) const {
    // The size test must stay first, since it keeps the later reads inside the block. The process
    // id and nonce reject blocks made by another process or another table.
    if (block.size() != sizeFor(kind) || std::memcmp(block.data(), "TNX1", 4) != 0 ||
        get32(block.data() + 4) != static_cast<std::uint32_t>(kind) ||
        get32(block.data() + 12) != static_cast<std::uint32_t>(getpid()) ||
        std::memcmp(block.data() + 16, nonce_, sizeof nonce_) != 0) {
        return std::nullopt;
    }
    // The padding must be untouched: bytes 24 to 39 of a 40-byte block, 24 to 75 of a 76-byte one.
    for (std::size_t i = 24; i < block.size(); ++i) {
        if (block[i] != 0) {
            return std::nullopt;
        }
    }
    return get32(block.data() + 8);
}

// The table keeps ownership, so the pointer is good only until remove() is called for the same
// block. A well-formed block whose entry is gone gives null.
OpenEntry *ContextTable::find(const std::vector<std::uint8_t> &block, ContextKind kind) {
    const auto handle = handleOf(block, kind);
    if (!handle) {
        return nullptr;
    }
    const auto it = entries_.find(*handle);
    if (it == entries_.end() || it->second->kind != kind) {
        return nullptr;
    }
    return it->second.get();
}

// Blocks that fail validation or were already removed are ignored.
void ContextTable::remove(const std::vector<std::uint8_t> &block, ContextKind kind) {
    if (const auto handle = handleOf(block, kind)) {
        entries_.erase(*handle);
    }
}

} // namespace tunnix
