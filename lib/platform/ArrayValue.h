// A mutable array of values; it holds a reference to each element.
#pragma once

#include <vector>

#include "platform/Value.h"

namespace brivo::platform {

class ArrayValue final : public VOK_Value {
public:
    ArrayValue() : VOK_Value(VOK_kValueKindArray) {}
    std::vector<ValuePtr> &items() { return items_; }
    const std::vector<ValuePtr> &items() const { return items_; }
    size_t size() const { return items_.size(); }
    void append(ValuePtr v) { items_.push_back(std::move(v)); }

private:
    std::vector<ValuePtr> items_;
};

} // namespace brivo::platform
