// An owning handle of one library value (string, number, data, array, dictionary).
#pragma once

#include <string>
#include <utility>

#include "VOK_Value.h"

namespace tunnix {

// Holds one counted reference and releases it on destruction; the constructor adopts a reference
// the caller already owns, whereas retain() adds one for a borrowed reference, and mixing them up
// leaks or releases twice.
class Value {
public:
    Value() = default;
    // Takes over a new reference.
    explicit Value(VOK_ValueRef adopted) : ref_(adopted) {}
    static Value retain(VOK_ValueRef borrowed) { return Value(VOK_ValRetain(borrowed)); }
    static Value string(const std::string &text) {
        return Value(VOK_ValStringCreate(text.c_str()));
    }
    Value(const Value &) = delete;
    Value &operator=(const Value &) = delete;
    Value(Value &&other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
    Value &operator=(Value &&other) noexcept {
        // Without this test, moving a handle onto itself would release the value and then keep the
        // dangling reference.
        if (this != &other) {
            VOK_ValRelease(ref_);
            ref_ = std::exchange(other.ref_, nullptr);
        }
        return *this;
    }
    ~Value() { VOK_ValRelease(ref_); }

    VOK_ValueRef get() const { return ref_; }
    // Hands the reference to the caller, who must then release it.
    VOK_ValueRef release() { return std::exchange(ref_, nullptr); }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    VOK_ValueRef ref_ = nullptr;
};

} // namespace tunnix
