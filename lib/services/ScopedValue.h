// One reference to a value, released when the holder goes out of scope.
#pragma once

#include "VOK_Value.h"

namespace brivo::services {

class ScopedValue {
public:
    explicit ScopedValue(VOK_ValueRef value) : value_(value) {}
    // A string value of a constant text.
    static ScopedValue string(const char *text) { return ScopedValue(VOK_ValStringCreate(text)); }
    ~ScopedValue() { VOK_ValRelease(value_); }
    ScopedValue(ScopedValue &&other) noexcept : value_(other.value_) { other.value_ = nullptr; }
    ScopedValue(const ScopedValue &) = delete;
    ScopedValue &operator=(const ScopedValue &) = delete;
    ScopedValue &operator=(ScopedValue &&) = delete;
    VOK_ValueRef get() const { return value_; }

private:
    VOK_ValueRef value_;
};

} // namespace brivo::services
