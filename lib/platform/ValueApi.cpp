// The exported C API of the value layer: thin checks over the C++ values.
#include <cstring>
#include <limits>
#include <new>

#include "VOK_Value.h"
#include "platform/AbiGuard.h"
#include "platform/TextEncoding.h"
#include "platform/ValueOps.h"

using namespace brivo::platform;

namespace {

// The allocator token: a value that is never released, so the handle stays valid for ever. It
// lives in the library's own storage, with a text short enough to be kept inside the value, so
// that nothing of it is left on the heap when the library is unloaded.
const VOK_Value *defaultAllocatorToken() {
    // Raw bytes aligned for a StringValue; the object is built in them once, on the first call,
    // and its destructor never runs.
    alignas(StringValue) static unsigned char storage[sizeof(StringValue)];
    static const VOK_Value *token = new (storage) StringValue("ostrel.alloc");
    return token;
}

} // namespace

extern "C" {

// Accepts null and returns the same handle, so a call can be used inside an expression.
VOK_ValueRef VOK_ValRetain(VOK_ValueRef v) {
    if (v)
        v->retain();
    return v;
}

void VOK_ValRelease(VOK_ValueRef v) {
    // Callers may release the allocator token like any other handle. It must be skipped here: its
    // count could reach zero, and delete on static storage is undefined.
    if (v && v != defaultAllocatorToken())
        v->release();
}

int32_t VOK_ValGetKind(VOK_ValueRef v) {
    return v ? v->kind() : VOK_kValueKindNull;
}

int32_t VOK_ValEqual(VOK_ValueRef a, VOK_ValueRef b) {
    return equal(a, b) ? 1 : 0;
}

VOK_ValueRef VOK_ValCopyDeep(VOK_ValueRef v) {
    // leak() passes the reference on to the C caller, who must release it. Without it the
    // temporary Ref would release the value on return and the handle would dangle. The create
    // functions below follow the same pattern.
    return brivo::guard(nullptr, [&]() -> VOK_ValueRef { return deepCopy(v).leak(); });
}

VOK_ValueRef VOK_ValAllocatorDefault(void) {
    return defaultAllocatorToken();
}

VOK_ValueRef VOK_ValStringCreate(const char *utf8) {
    // The text ends at its first NUL. Text with a NUL inside has to come through
    // VOK_ValStringCreateWithBytes, which takes a length.
    if (!utf8 || !isValidUtf8(utf8))
        return nullptr;
    return brivo::guard(nullptr, [&]() -> VOK_ValueRef { return makeString(utf8).leak(); });
}

VOK_ValueRef VOK_ValStringCreateWithBytes(const void *bytes, int64_t length,
                                          VOK_StringEncoding encoding) {
    // Null bytes are accepted only with length 0, which stands for empty text. The length must be
    // known not to be negative before the cast to size_t, where -1 would become a huge size.
    if ((!bytes && length != 0) || length < 0)
        return nullptr;
    return brivo::guard(nullptr, [&]() -> VOK_ValueRef {
        auto text = decodeToUtf8(
            std::string_view(static_cast<const char *>(bytes), static_cast<size_t>(length)),
            encoding);
        return text ? makeString(*text).leak() : nullptr;
    });
}

// Returns the full length in bytes without the terminator, whatever was copied, so a caller can
// ask with a null buffer first. For a 10-byte text and size 4, three bytes and a NUL are written
// and 10 is returned; a result of size or more means the text was cut.
int32_t VOK_ValStringCopyUTF8(VOK_ValueRef s, char *buf, int32_t size) {
    const StringValue *str = asString(s);
    if (!str)
        return -1;
    const std::string &text = str->utf8();
    if (buf && size > 0) {
        // One byte is kept for the terminator; size is at least 1 here, so the subtraction cannot
        // go below zero.
        size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buf, text.data(), n);
        buf[n] = '\0';
    }
    // A length beyond the int32_t range is reported as its maximum instead of wrapping to a
    // negative number, which would look like the error result.
    return text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())
               ? std::numeric_limits<int32_t>::max()
               : static_cast<int32_t>(text.size());
}

// The pointer is borrowed from the value and must not be used after the value's last release.
const char *VOK_ValStringGetUTF8(VOK_ValueRef s) {
    const StringValue *str = asString(s);
    return str ? str->utf8().c_str() : nullptr;
}

VOK_ValueRef VOK_ValNumberCreateSInt32(int32_t value) {
    return brivo::guard(nullptr, [&]() -> VOK_ValueRef { return makeSInt32(value).leak(); });
}
VOK_ValueRef VOK_ValNumberCreateSInt64(int64_t value) {
    return brivo::guard(nullptr, [&]() -> VOK_ValueRef { return makeSInt64(value).leak(); });
}
VOK_ValueRef VOK_ValNumberCreateDouble(double value) {
    return brivo::guard(nullptr, [&]() -> VOK_ValueRef { return makeDouble(value).leak(); });
}

// Floating values are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. On failure *out keeps its
// old content.
int32_t VOK_ValNumberGetSInt64(VOK_ValueRef n, int64_t *out) {
    const NumberValue *num = asNumber(n);
    if (!num || !out)
        return -1;
    *out = num->isFloat() ? saturatingToInt64(num->floating()) : num->integer();
    return 0;
}

int32_t VOK_ValNumberGetDouble(VOK_ValueRef n, double *out) {
    const NumberValue *num = asNumber(n);
    if (!num || !out)
        return -1;
    *out = num->asDouble();
    return 0;
}

// 0 is the answer for null and for handles that are not numbers.
int32_t VOK_ValNumberGetType(VOK_ValueRef n) {
    const NumberValue *num = asNumber(n);
    return num ? static_cast<int32_t>(num->type()) : 0;
}

VOK_ValueRef VOK_ValBooleanCreate(uint8_t b) {
    return brivo::guard(nullptr, [&]() -> VOK_ValueRef { return makeBoolean(b != 0).leak(); });
}

// Three results: 1, 0, or -1 for a handle that is not a boolean, so testing the result for
// non-zero alone would take an error as true.
int32_t VOK_ValBooleanGet(VOK_ValueRef b) {
    const BooleanValue *v = asBoolean(b);
    return v ? (v->value() ? 1 : 0) : -1;
}

VOK_ValueRef VOK_ValDataCreate(const void *bytes, int64_t length) {
    if (length < 0 || (!bytes && length != 0))
        return nullptr;
    return brivo::guard(nullptr, [&]() -> VOK_ValueRef {
        return makeData(bytes, static_cast<size_t>(length)).leak();
    });
}

// Borrowed from the value. Empty data may give null too, so use the length, which is -1 for
// another kind, to tell the two apart.
const uint8_t *VOK_ValDataGetBytes(VOK_ValueRef d) {
    const DataValue *data = asData(d);
    return data ? data->bytes().data() : nullptr;
}

int64_t VOK_ValDataGetLength(VOK_ValueRef d) {
    const DataValue *data = asData(d);
    return data ? static_cast<int64_t>(data->bytes().size()) : -1;
}

VOK_ValueRef VOK_ValDateCreate(double secondsSince2001) {
    return brivo::guard(nullptr,
                        [&]() -> VOK_ValueRef { return makeDate(secondsSince2001).leak(); });
}

int32_t VOK_ValDateGet(VOK_ValueRef t, double *secondsSince2001) {
    const DateValue *date = asDate(t);
    if (!date || !secondsSince2001)
        return -1;
    *secondsSince2001 = date->secondsSince2001();
    return 0;
}

VOK_ValueRef VOK_ValArrayCreate(void) {
    return brivo::guard(nullptr, [&]() -> VOK_ValueRef { return makeArray().leak(); });
}

int32_t VOK_ValArrayAppend(VOK_ValueRef a, VOK_ValueRef v) {
    ArrayValue *array = asArray(a);
    // Refuses an array put directly into itself. A longer loop, such as a holding b and b holding
    // a, is not detected here; the depth limits in deepCopy and equal end the walk over one.
    if (!array || !v || a == v)
        return -1;
    return brivo::guard(-1, [&]() -> int32_t {
        // The array takes a reference of its own, and the caller keeps and must still release
        // theirs.
        array->append(ValuePtr::retain(const_cast<VOK_Value *>(v)));
        return 0;
    });
}

int32_t VOK_ValArrayInsertAt(VOK_ValueRef a, int64_t i, VOK_ValueRef v) {
    ArrayValue *array = asArray(a);
    // An index equal to the size is allowed and appends. Testing i < 0 first keeps the unsigned
    // comparison meaningful.
    if (!array || !v || a == v || i < 0 || static_cast<uint64_t>(i) > array->size())
        return -1;
    return brivo::guard(-1, [&]() -> int32_t {
        array->items().insert(array->items().begin() + i,
                              ValuePtr::retain(const_cast<VOK_Value *>(v)));
        return 0;
    });
}

int32_t VOK_ValArraySetAt(VOK_ValueRef a, int64_t i, VOK_ValueRef v) {
    ArrayValue *array = asArray(a);
    if (!array || !v || a == v || i < 0 || static_cast<uint64_t>(i) >= array->size())
        return -1;
    // The new reference is taken before the old one is dropped, so storing the item already in
    // this slot is fine: its count goes from 1 to 2 and back to 1.
    array->items()[static_cast<size_t>(i)] = ValuePtr::retain(const_cast<VOK_Value *>(v));
    return 0;
}

int32_t VOK_ValArrayRemoveAt(VOK_ValueRef a, int64_t i) {
    ArrayValue *array = asArray(a);
    if (!array || i < 0 || static_cast<uint64_t>(i) >= array->size())
        return -1;
    // Later items move down by one: removing index 1 from x, y, z leaves z at index 1. A loop that
    // removes items should run from the end.
    array->items().erase(array->items().begin() + i);
    return 0;
}

int64_t VOK_ValArrayGetCount(VOK_ValueRef a) {
    const ArrayValue *array = asArray(a);
    return array ? static_cast<int64_t>(array->size()) : -1;
}

// Returns a borrowed handle without adding a reference. Retain it before changing or releasing the
// array if it is needed afterwards.
VOK_ValueRef VOK_ValArrayGetAt(VOK_ValueRef a, int64_t i) {
    const ArrayValue *array = asArray(a);
    if (!array || i < 0 || static_cast<uint64_t>(i) >= array->size())
        return nullptr;
    return array->items()[static_cast<size_t>(i)].get();
}

VOK_ValueRef VOK_ValDictCreate(void) {
    return brivo::guard(nullptr, [&]() -> VOK_ValueRef { return makeDict().leak(); });
}

int32_t VOK_ValDictSet(VOK_ValueRef d, const char *key, VOK_ValueRef v) {
    DictValue *dict = asDict(d);
    // The key must be valid UTF-8, as for created strings, and a dictionary cannot directly hold
    // itself.
    if (!dict || !key || !v || d == v || !isValidUtf8(key))
        return -1;
    return brivo::guard(-1, [&]() -> int32_t {
        dict->set(key, ValuePtr::retain(const_cast<VOK_Value *>(v)));
        return 0;
    });
}

VOK_ValueRef VOK_ValDictGet(VOK_ValueRef d, const char *key) {
    const DictValue *dict = asDict(d);
    return dict && key ? dict->get(key) : nullptr;
}

// Returns 0 whether or not the key was present; -1 means only a wrong handle or a null key.
int32_t VOK_ValDictRemove(VOK_ValueRef d, const char *key) {
    DictValue *dict = asDict(d);
    if (!dict || !key)
        return -1;
    dict->remove(key);
    return 0;
}

int64_t VOK_ValDictGetCount(VOK_ValueRef d) {
    const DictValue *dict = asDict(d);
    return dict ? static_cast<int64_t>(dict->size()) : -1;
}

// Index i names the same entry here and in VOK_ValDictGetValueAt, as long as the dictionary is not
// changed between the calls. The returned text belongs to the dictionary.
const char *VOK_ValDictGetKeyAt(VOK_ValueRef d, int64_t i) {
    const DictValue *dict = asDict(d);
    if (!dict || i < 0 || static_cast<uint64_t>(i) >= dict->size())
        return nullptr;
    return dict->entries()[static_cast<size_t>(i)].first.c_str();
}

VOK_ValueRef VOK_ValDictGetValueAt(VOK_ValueRef d, int64_t i) {
    const DictValue *dict = asDict(d);
    if (!dict || i < 0 || static_cast<uint64_t>(i) >= dict->size())
        return nullptr;
    return dict->entries()[static_cast<size_t>(i)].second.get();
}

} // extern "C"
