// An open printer-class USB interface: bulk OUT transfers and the class's soft reset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Status.h"

namespace tunnix {

// An open printer interface for one job.
class UsbChannel {
public:
    virtual ~UsbChannel() = default;
    // A bulk OUT transfer; transferred receives the bytes the device took.
    virtual Status bulkOut(const std::uint8_t *bytes, std::size_t size,
                           std::size_t &transferred) = 0;
    // The printer class's SOFT_RESET request: drops what the device buffered.
    virtual Status softReset() = 0;
};

} // namespace tunnix
