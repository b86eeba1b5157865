// Base of every reference-counted value of the platform layer, and the smart handle Ref.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "VOK_Types.h"

// The C handle VOK_ValueRef points at this base. The count starts at one for the creator.
struct VOK_Value {
    explicit VOK_Value(int32_t kind) : kind_(kind) {}
    VOK_Value(const VOK_Value &) = delete;
    VOK_Value &operator=(const VOK_Value &) = delete;
    virtual ~VOK_Value() = default;

    int32_t kind() const { return kind_; }
    void retain() const { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() const {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int32_t refCount() const { return refs_.load(std::memory_order_relaxed); }

private:
    mutable std::atomic<int32_t> refs_{1};
    const int32_t kind_;
};

namespace brivo::platform {

// Owns one reference to a value. adopt() takes over a reference the caller already holds;
// retain() adds one.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const Ref &o) : p_(o.p_) {
        if (p_)
            p_->retain();
    }
    Ref(Ref &&o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> Ref(const Ref<U> &o) : p_(o.get()) {
        if (p_)
            p_->retain();
    }
    template <class U> Ref(Ref<U> &&o) noexcept : p_(o.leak()) {}
    ~Ref() {
        if (p_)
            p_->release();
    }
    Ref &operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    static Ref adopt(T *p) {
        Ref r;
        r.p_ = p;
        return r;
    }
    static Ref retain(T *p) {
        if (p)
            p->retain();
        return adopt(p);
    }

    T *get() const { return p_; }
    T *operator->() const { return p_; }
    T &operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Hands the reference to the caller.
    T *leak() { return std::exchange(p_, nullptr); }

private:
    T *p_ = nullptr;
};

using ValuePtr = Ref<VOK_Value>;

} // namespace brivo::platform
