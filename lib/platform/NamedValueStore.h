// A locked, reference-counted store of named values: the body of print settings and sessions.
#pragma once

#include <atomic>
#include <mutex>
#include <string_view>

#include "platform/DictValue.h"

namespace brivo::platform {

class NamedValueStore {
public:
    NamedValueStore() = default;
    NamedValueStore(const NamedValueStore &) = delete;
    NamedValueStore &operator=(const NamedValueStore &) = delete;
    virtual ~NamedValueStore() = default;

    void retain() { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    // A null value removes the name.
    void set(std::string_view name, ValuePtr value);
    // The value under name, borrowed; null when missing.
    VOK_Value *get(std::string_view name) const;
    // The value under name with a reference held for the caller.
    ValuePtr copy(std::string_view name) const;

private:
    std::atomic<int32_t> refs_{1};
    mutable std::mutex mutex_; // guards values_
    DictValue values_;
};

} // namespace brivo::platform
