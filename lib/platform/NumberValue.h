// A number value that remembers whether it was made as a 32-bit, 64-bit or floating number.
#pragma once

#include <cstdint>

#include "platform/Value.h"

namespace brivo::platform {

class NumberValue final : public VOK_Value {
public:
    enum class Type {
        SInt32 = VOK_kNumberTypeSInt32,
        SInt64 = VOK_kNumberTypeSInt64,
        Double = VOK_kNumberTypeDouble
    };

    static NumberValue *makeSInt32(int32_t v) { return new NumberValue(Type::SInt32, v, 0.0); }
    static NumberValue *makeSInt64(int64_t v) { return new NumberValue(Type::SInt64, v, 0.0); }
    static NumberValue *makeDouble(double v) { return new NumberValue(Type::Double, 0, v); }

    Type type() const { return type_; }
    bool isFloat() const { return type_ == Type::Double; }
    int64_t integer() const { return integer_; }
    double floating() const { return floating_; }
    // The value as a double, whatever its type.
    double asDouble() const { return isFloat() ? floating_ : static_cast<double>(integer_); }

private:
    NumberValue(Type t, int64_t i, double d)
        : VOK_Value(VOK_kValueKindNumber), type_(t), integer_(i), floating_(d) {}
    Type type_;
    int64_t integer_;
    double floating_;
};

} // namespace brivo::platform
