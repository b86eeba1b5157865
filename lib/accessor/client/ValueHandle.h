// Owns one reference of a library value and releases it when it goes out of scope.
#pragma once

#include "VOK_Value.h"

#include <utility>

namespace brivo::accessor {

class ValueHandle {
public:
    ValueHandle() = default;
    // Takes over a reference the caller owns (a value from a ...Create... or ...Copy... call).
    explicit ValueHandle(VOK_ValueRef owned) : value_(owned) {}
    ~ValueHandle() { reset(); }

    ValueHandle(const ValueHandle &) = delete;
    ValueHandle &operator=(const ValueHandle &) = delete;
    ValueHandle(ValueHandle &&other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
    ValueHandle &operator=(ValueHandle &&other) noexcept {
        if (this != &other) {
            reset();
            value_ = std::exchange(other.value_, nullptr);
        }
        return *this;
    }

    static ValueHandle string(const char *utf8) { return ValueHandle(VOK_ValStringCreate(utf8)); }

    VOK_ValueRef get() const { return value_; }
    VOK_ValueRef *out() {
        reset();
        return &value_;
    }
    VOK_ValueRef release() { return std::exchange(value_, nullptr); }
    explicit operator bool() const { return value_ != nullptr; }

    void reset() {
        if (value_ != nullptr) {
            VOK_ValRelease(value_);
            value_ = nullptr;
        }
    }

private:
    VOK_ValueRef value_ = nullptr;
};

} // namespace brivo::accessor
