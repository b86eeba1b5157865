// A mutable dictionary with UTF-8 string keys, kept sorted by key.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Value.h"

namespace brivo::platform {

class DictValue final : public VOK_Value {
public:
    using Entry = std::pair<std::string, ValuePtr>;

    DictValue() : VOK_Value(VOK_kValueKindDictionary) {}

    // The stored value, borrowed; null when the key is missing.
    VOK_Value *get(std::string_view key) const;
    // Stores v under key, replacing an entry with the same key.
    void set(std::string_view key, ValuePtr v);
    // Removes the entry; true when there was one.
    bool remove(std::string_view key);
    const std::vector<Entry> &entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    void reserve(size_t n) { entries_.reserve(n); }

private:
    std::vector<Entry>::const_iterator find(std::string_view key) const;
    std::vector<Entry> entries_;
};

} // namespace brivo::platform
