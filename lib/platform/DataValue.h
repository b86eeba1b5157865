// A data value: a block of bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Value.h"

namespace brivo::platform {

class DataValue final : public VOK_Value {
public:
    explicit DataValue(std::vector<uint8_t> bytes)
        : VOK_Value(VOK_kValueKindData), bytes_(std::move(bytes)) {}
    const std::vector<uint8_t> &bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace brivo::platform
