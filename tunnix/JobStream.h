// An open job of an I/O module: the stream its chunks go out on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Status.h"

namespace tunnix {

// An open job: chunks go to the printer as they come.
class JobStream {
public:
    virtual ~JobStream() = default;
    // Writes all bytes; on success accepted = size.
    virtual Status write(const std::uint8_t *bytes, std::size_t size, std::size_t &accepted) = 0;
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
