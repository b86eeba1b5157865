// A locked, reference-counted store of named values: the body of print settings and sessions.
#include "platform/NamedValueStore.h"

namespace brivo::platform {

void NamedValueStore::set(std::string_view name, ValuePtr value) {
    ValuePtr old;
    {
        std::lock_guard lock(mutex_);
        if (VOK_Value *present = values_.get(name))
            old = ValuePtr::retain(present);
        if (value)
            values_.set(name, std::move(value));
        else
            values_.remove(name);
    }
    // The replaced value is released outside the lock.
}

VOK_Value *NamedValueStore::get(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return values_.get(name);
}

ValuePtr NamedValueStore::copy(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return ValuePtr::retain(values_.get(name));
}

} // namespace brivo::platform
