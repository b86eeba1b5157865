// A data value: a block of bytes, its own or (for values that live only during one call) the
// caller's.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Bytes.h"
#include "platform/Value.h"

namespace brivo::platform {

class DataValue final : public VOK_Value {
public:
    explicit DataValue(Bytes bytes)
        : VOK_Value(VOK_kValueKindData), own_(std::move(bytes)), bytes_(own_) {}
    // The caller's bytes, not copied: they must stay valid and unchanged for as long as the
    // value lives, so only a value that never leaves the caller's call may borrow them.
    static Ref<DataValue> borrowing(const uint8_t *bytes, size_t length) {
        return Ref<DataValue>::adopt(new DataValue(bytes, length));
    }
    std::span<const uint8_t> bytes() const { return bytes_; }

private:
    DataValue(const uint8_t *bytes, size_t length)
        : VOK_Value(VOK_kValueKindData), bytes_(bytes, length) {}

    Bytes own_;
    std::span<const uint8_t> bytes_;
};

} // namespace brivo::platform
