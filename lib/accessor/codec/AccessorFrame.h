// Message framing on the accessor's two pipes: the 12-byte little-endian header and whole-message
// I/O. Shared by the library (sending side) and the accessor program (receiving side).
#pragma once

#include <cstddef>
#include <cstdint>

namespace brivo::accessor {

// Header layout: command, status, payload length; each an unsigned 32-bit little-endian word.
constexpr std::size_t kHeaderSize = 12;

// Largest payload either side accepts; anything larger is treated as a broken peer before any
// memory is reserved for it.
constexpr std::uint32_t kMaxPayloadLength = 256u * 1024u * 1024u;

struct FrameHeader {
    std::uint32_t command = 0;
    std::uint32_t status = 0;
    std::uint32_t length = 0;
};

// Stores value at bytes[0..3], least significant byte first, independent of the host's order.
inline void putLE32(std::uint8_t *bytes, std::uint32_t value) {
    bytes[0] = static_cast<std::uint8_t>(value & 0xFFu);
    bytes[1] = static_cast<std::uint8_t>((value >> 8) & 0xFFu);
    bytes[2] = static_cast<std::uint8_t>((value >> 16) & 0xFFu);
    bytes[3] = static_cast<std::uint8_t>((value >> 24) & 0xFFu);
}

inline std::uint32_t getLE32(const std::uint8_t *bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline void encodeHeader(const FrameHeader &header, std::uint8_t out[kHeaderSize]) {
    putLE32(out, header.command);
    putLE32(out + 4, header.status);
    putLE32(out + 8, header.length);
}

inline FrameHeader decodeHeader(const std::uint8_t in[kHeaderSize]) {
    return FrameHeader{getLE32(in), getLE32(in + 4), getLE32(in + 8)};
}

// A length the receiving side may allocate: below 2^31 and not above kMaxPayloadLength.
inline bool isAcceptablePayloadLength(std::uint32_t length) {
    return length < 0x80000000u && length <= kMaxPayloadLength;
}

// Writes one whole message (header, then payload when length > 0). 0 or -1, as socket_write.
int writeMessage(int fd, const FrameHeader &header, const void *payload);

// Reads one whole message. The payload comes from malloc (null when length is 0) and belongs to
// the caller. 0 or -1; on -1 nothing is handed out. A length that is not acceptable fails before
// anything is allocated.
int readMessage(int fd, FrameHeader &header, void **payload);

} // namespace brivo::accessor

#include "VOK_Lib.h"
