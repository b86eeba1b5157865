// A mutable dictionary with UTF-8 string keys, kept sorted by key.
#include "platform/DictValue.h"

#include <algorithm>

namespace brivo::platform {

// Finds keys by binary search, giving the first entry not less than the key. That may be the end
// or a different key, so get, set and remove each check both before using it. set inserts at that
// very position, which keeps the entries sorted and the keys unique.
std::vector<DictValue::Entry>::const_iterator DictValue::find(std::string_view key) const {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const Entry &e, std::string_view k) { return e.first < k; });
}

VOK_Value *DictValue::get(std::string_view key) const {
    auto it = find(key);
    if (it != entries_.end() && it->first == key)
        return it->second.get();
    return nullptr;
}

void DictValue::set(std::string_view key, ValuePtr v) {
    // The offset turns find's const iterator into one that can be assigned through.
    auto pos = entries_.begin() + (find(key) - entries_.cbegin());
    if (pos != entries_.end() && pos->first == key)
        pos->second = std::move(v);
    else
        entries_.emplace(pos, std::string(key), std::move(v));
}

bool DictValue::remove(std::string_view key) {
    auto it = find(key);
    if (it == entries_.end() || it->first != key)
        return false;
    entries_.erase(it);
    return true;
}

} // namespace brivo::platform
