// An open job of an I/O module: the stream its chunks go out on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Status.h"
#include "platform/Bytes.h"

namespace tunnix {

// A chunk as its request brought it: base64 text at [offset, offset + length) of the request's
// whole message, which the chunk owns, so that it can be decoded where it is written.
struct EncodedChunk {
    brivo::platform::Bytes message;
    std::size_t offset = 0;
    std::size_t length = 0;

    std::string_view text() const {
        return {reinterpret_cast<const char *>(message.data()) + offset, length};
    }
};

// An open job: chunks go to the printer as they come.
class JobStream {
public:
    virtual ~JobStream() = default;
    // Writes all bytes; on success accepted = size.
    virtual Status write(const std::uint8_t *bytes, std::size_t size, std::size_t &accepted) = 0;
    // Writes the first size bytes of what the chunk decodes to (the caller has checked that it
    // decodes to at least that many, if it decodes at all). A text that does not decode is
    // VOK_kErrTicketFailed, as an unreadable request is. By default the chunk is decoded here
    // and written.
    virtual Status writeEncoded(EncodedChunk &&chunk, std::size_t size, std::size_t &accepted);
    // Ends the job's data and reads the printer's answer. On VOK_kErrPrinterError, statusCode
    // holds the printer's code.
    virtual Status finish(std::int32_t &statusCode) = 0;
    // Drops what was sent so far; the stream may be written again afterwards (a new job).
    virtual Status cancel() = 0;
    // Whether a successful write always takes every byte (never a part), so that the stream can
    // be fed through a queue.
    virtual bool writesAllOrNothing() const { return false; }
};

} // namespace tunnix
