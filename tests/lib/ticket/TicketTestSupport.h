// Small helpers for the ticket tests: owned value handles and ticket builders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "CFWrapTicket.h"
#include "VOK_Value.h"

namespace tickettest {

// Owns one reference to a value handle.
class Owned {
public:
    Owned() = default;
    explicit Owned(VOK_ValueRef v) : v_(v) {}
    // Leaves o holding null, so only one of the two objects releases the reference.
    Owned(Owned &&o) noexcept : v_(std::exchange(o.v_, nullptr)) {}
    // Swapping hands the old handle to o, which releases it when o itself is destroyed, so a
    // reassigned object does not leak.
    Owned &operator=(Owned &&o) noexcept {
        std::swap(v_, o.v_);
        return *this;
    }
    ~Owned() { VOK_ValRelease(v_); }
    VOK_ValueRef get() const { return v_; }
    operator VOK_ValueRef() const { return v_; }
    // Drops the current reference first, so a callee can store a new one through the pointer
    // without losing the old one.
    VOK_ValueRef *out() {
        VOK_ValRelease(v_);
        v_ = nullptr;
        return &v_;
    }

private:
    VOK_ValueRef v_ = nullptr;
};

inline Owned str(const std::string &s) {
    return Owned(VOK_ValStringCreate(s.c_str()));
}

inline Owned ticket(const std::string &type) {
    Owned t;
    Owned ty = str(type);
    // EXPECT_EQ is used because ASSERT_EQ compiles only in functions that return void. After a
    // failed create the test still gets the handle back.
    EXPECT_EQ(CFWrapTicketCreate(nullptr, ty, t.out()), 0);
    return t;
}

inline void setString(VOK_ValueRef t, const std::string &key, const std::string &value) {
    Owned k = str(key), v = str(value);
    ASSERT_EQ(CFWrapTicketSetCFString(t, nullptr, k, v, 0), 0);
}

inline void setInt(VOK_ValueRef t, const std::string &key, int32_t value) {
    Owned k = str(key);
    ASSERT_EQ(CFWrapTicketSetSInt32(t, nullptr, k, value, 0), 0);
}

// An empty result can mean stored empty text or a failed read; pass code to tell them apart.
inline std::string getString(VOK_ValueRef t, const std::string &key, int32_t *code = nullptr) {
    Owned k = str(key);
    VOK_ValueRef v = nullptr;
    int32_t err = CFWrapTicketGetCFString(t, 0, 0, k, &v);
    if (code)
        *code = err;
    const char *text = VOK_ValStringGetUTF8(v);
    return err == 0 && text ? text : "";
}

inline std::string typeOf(VOK_ValueRef t) {
    const char *s = VOK_ValStringGetUTF8(VOK_ValDictGet(t, "com.apple.print.ticket.type"));
    return s ? s : "";
}

} // namespace tickettest
