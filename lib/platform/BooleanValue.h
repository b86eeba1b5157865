// A Boolean value.
#pragma once

#include "platform/Value.h"

namespace brivo::platform {

// Holds one bool, set on construction and readable through value(), under the Boolean value kind.
class BooleanValue final : public VOK_Value {
public:
    explicit BooleanValue(bool v) : VOK_Value(VOK_kValueKindBoolean), value_(v) {}
    bool value() const { return value_; }

private:
    bool value_;
};

} // namespace brivo::platform
