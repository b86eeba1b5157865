// A string value holding UTF-8 text.
#pragma once

#include <string>
#include <string_view>

#include "platform/Value.h"

namespace brivo::platform {

// Immutable text: the string is moved in without a UTF-8 check and lent out by reference or view,
// valid while the value lives.
class StringValue final : public VOK_Value {
public:
    explicit StringValue(std::string utf8)
        : VOK_Value(VOK_kValueKindString), utf8_(std::move(utf8)) {}
    const std::string &utf8() const { return utf8_; }
    std::string_view view() const { return utf8_; }

private:
    std::string utf8_;
};

} // namespace brivo::platform
