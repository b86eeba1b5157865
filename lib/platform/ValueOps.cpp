// Helpers over values: checked casts, creation, deep copy, equality and UTF-8 checks.
#include "platform/ValueOps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace brivo::platform {

// Checks, builds, copies and compares values through the kind tag that each carries. The casts
// test that tag before a static_cast, and the make functions wrap new objects in a Ref. deepCopy
// and equal walk nested containers recursively under one shared depth limit, which ends the walk
// even when a value contains itself. The UTF-8 check and the ASCII comparisons work on plain text
// and need no value.
const StringValue *asString(const VOK_Value *v) {
    return v && v->kind() == VOK_kValueKindString ? static_cast<const StringValue *>(v) : nullptr;
}
const NumberValue *asNumber(const VOK_Value *v) {
    return v && v->kind() == VOK_kValueKindNumber ? static_cast<const NumberValue *>(v) : nullptr;
}
const BooleanValue *asBoolean(const VOK_Value *v) {
    return v && v->kind() == VOK_kValueKindBoolean ? static_cast<const BooleanValue *>(v) : nullptr;
}
const DataValue *asData(const VOK_Value *v) {
    return v && v->kind() == VOK_kValueKindData ? static_cast<const DataValue *>(v) : nullptr;
}
const DateValue *asDate(const VOK_Value *v) {
    return v && v->kind() == VOK_kValueKindDate ? static_cast<const DateValue *>(v) : nullptr;
}
ArrayValue *asArray(const VOK_Value *v) {
    return v && v->kind() == VOK_kValueKindArray
               ? static_cast<ArrayValue *>(const_cast<VOK_Value *>(v))
               : nullptr;
}
DictValue *asDict(const VOK_Value *v) {
    return v && v->kind() == VOK_kValueKindDictionary
               ? static_cast<DictValue *>(const_cast<VOK_Value *>(v))
               : nullptr;
}

Ref<StringValue> makeString(std::string_view utf8) {
    return Ref<StringValue>::adopt(new StringValue(std::string(utf8)));
}
Ref<NumberValue> makeSInt32(int32_t v) {
    return Ref<NumberValue>::adopt(NumberValue::makeSInt32(v));
}
Ref<NumberValue> makeSInt64(int64_t v) {
    return Ref<NumberValue>::adopt(NumberValue::makeSInt64(v));
}
Ref<NumberValue> makeDouble(double v) {
    return Ref<NumberValue>::adopt(NumberValue::makeDouble(v));
}
Ref<BooleanValue> makeBoolean(bool v) {
    return Ref<BooleanValue>::adopt(new BooleanValue(v));
}
Ref<DataValue> makeData(const void *bytes, size_t length) {
    Bytes copy(length);
    if (length)
        std::memcpy(copy.data(), bytes, length);
    return Ref<DataValue>::adopt(new DataValue(std::move(copy)));
}
Ref<DateValue> makeDate(double secondsSince2001) {
    return Ref<DateValue>::adopt(new DateValue(secondsSince2001));
}
Ref<ArrayValue> makeArray() {
    return Ref<ArrayValue>::adopt(new ArrayValue());
}
Ref<DictValue> makeDict() {
    return Ref<DictValue>::adopt(new DictValue());
}

namespace {

// Deeper than any property list can be read; reached only by a value that holds itself.
constexpr int kMaxCopyDepth = 512;

ValuePtr deepCopyAt(const VOK_Value *v, int depth, bool &tooDeep) {
    // The root is at depth 0, so depth 512 is still copied and 513 gives up. The flag is shared by
    // the whole recursion and tells every level above to stop.
    if (depth > kMaxCopyDepth) {
        tooDeep = true;
        return nullptr;
    }
    if (const ArrayValue *a = asArray(v)) {
        auto copy = makeArray();
        copy->items().reserve(a->size());
        for (const ValuePtr &item : a->items()) {
            ValuePtr c = deepCopyAt(item.get(), depth + 1, tooDeep);
            // Returning here drops the half-built copy: its Ref releases it together with the
            // items copied so far.
            if (tooDeep)
                return nullptr;
            copy->append(std::move(c));
        }
        return copy;
    }
    if (const DictValue *d = asDict(v)) {
        auto copy = makeDict();
        copy->reserve(d->size());
        for (const auto &[key, item] : d->entries()) {
            ValuePtr c = deepCopyAt(item.get(), depth + 1, tooDeep);
            if (tooDeep)
                return nullptr;
            copy->set(key, std::move(c));
        }
        return copy;
    }
    // Anything that is not a container is shared by adding a reference. The const_cast is needed
    // because ValuePtr holds a non-const pointer.
    return ValuePtr::retain(const_cast<VOK_Value *>(v));
}

bool equalAt(const VOK_Value *a, const VOK_Value *b, int depth);

} // namespace

ValuePtr deepCopy(const VOK_Value *v) {
    if (!v)
        return nullptr;
    bool tooDeep = false;
    ValuePtr copy = deepCopyAt(v, 0, tooDeep);
    return tooDeep ? nullptr : copy;
}

bool equal(const VOK_Value *a, const VOK_Value *b) {
    return equalAt(a, b, 0);
}

namespace {

bool equalAt(const VOK_Value *a, const VOK_Value *b, int depth) {
    if (a == b)
        return true;
    if (!a || !b || a->kind() != b->kind() || depth > kMaxCopyDepth)
        return false;
    switch (a->kind()) {
    case VOK_kValueKindString:
        return asString(a)->utf8() == asString(b)->utf8();
    case VOK_kValueKindNumber: {
        const NumberValue *x = asNumber(a), *y = asNumber(b);
        if (!x->isFloat() && !y->isFloat())
            return x->integer() == y->integer();
        return x->asDouble() == y->asDouble();
    }
    case VOK_kValueKindBoolean:
        return asBoolean(a)->value() == asBoolean(b)->value();
    case VOK_kValueKindData:
        return std::ranges::equal(asData(a)->bytes(), asData(b)->bytes());
    case VOK_kValueKindDate:
        return asDate(a)->secondsSince2001() == asDate(b)->secondsSince2001();
    case VOK_kValueKindArray: {
        const auto &x = asArray(a)->items(), &y = asArray(b)->items();
        if (x.size() != y.size())
            return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!equalAt(x[i].get(), y[i].get(), depth + 1))
                return false;
        return true;
    }
    case VOK_kValueKindDictionary: {
        const auto &x = asDict(a)->entries(), &y = asDict(b)->entries();
        if (x.size() != y.size())
            return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i].first != y[i].first ||
                !equalAt(x[i].second.get(), y[i].second.get(), depth + 1))
                return false;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

int64_t saturatingToInt64(double v) {
    // Only NaN differs from itself. It must be caught first, as it fails both range tests and
    // casting it to an integer is undefined.
    if (v != v)
        return 0;
    // As a double this constant rounds up to 2^63, the first value that does not fit, hence >=
    // rather than >.
    if (v >= 9223372036854775807.0)
        return INT64_MAX;
    if (v <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(v);
}

// Decodes each sequence to its code point and then checks the range. For C3 A9 the lead byte gives
// 3, and (3 << 6) | 0x29 gives 0xE9. Empty text is valid.
bool isValidUtf8(std::string_view text) {
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A continuation byte without a lead (80 to BF), or F8 and above.
            return false;
        }
        // The sequence must fit in the text before its continuation bytes are read.
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Smallest code point that needs each length, indexed by len. C0 AF decodes to 0x2F, below
        // the 0x80 required for two bytes, so this overlong form is refused.
        static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// Changes only A to Z, whatever the locale; bytes of multi-byte UTF-8 characters pass through and
// must match exactly.
static char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // The length test comes first, so a text shorter than the prefix never matches; an empty
    // prefix matches any text.
    return text.size() >= prefix.size() &&
           equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

} // namespace brivo::platform
