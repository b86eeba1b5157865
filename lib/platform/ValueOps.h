// Helpers over values: checked casts, creation, deep copy, equality and UTF-8 checks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ArrayValue.h"
#include "platform/BooleanValue.h"
#include "platform/DataValue.h"
#include "platform/DateValue.h"
#include "platform/DictValue.h"
#include "platform/NumberValue.h"
#include "platform/StringValue.h"
#include "platform/Value.h"

namespace brivo::platform {

// Checked casts from a handle: null when v is null or of another kind. Containers come back
// mutable because the C API hands out const handles to mutable arrays and dictionaries.
const StringValue *asString(const VOK_Value *v);
const NumberValue *asNumber(const VOK_Value *v);
const BooleanValue *asBoolean(const VOK_Value *v);
const DataValue *asData(const VOK_Value *v);
const DateValue *asDate(const VOK_Value *v);
ArrayValue *asArray(const VOK_Value *v);
DictValue *asDict(const VOK_Value *v);

// New values (each Ref owns the first reference).
Ref<StringValue> makeString(std::string_view utf8);
Ref<NumberValue> makeSInt32(int32_t v);
Ref<NumberValue> makeSInt64(int64_t v);
Ref<NumberValue> makeDouble(double v);
Ref<BooleanValue> makeBoolean(bool v);
Ref<DataValue> makeData(const void *bytes, size_t length);
Ref<DateValue> makeDate(double secondsSince2001);
Ref<ArrayValue> makeArray();
Ref<DictValue> makeDict();

// A copy in which every array and dictionary is new; leaves are shared, as they never change.
ValuePtr deepCopy(const VOK_Value *v);

// Same kind and same contents; numbers compare by value.
bool equal(const VOK_Value *a, const VOK_Value *b);

// A double cut toward zero and clamped to the 64-bit range (NaN gives 0).
int64_t saturatingToInt64(double v);

// True when text is well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view text);

// Case-insensitive comparisons of ASCII letters, used for ticket keys and types.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);

} // namespace brivo::platform
