// The exported string and collection helpers: C strings, length-prefixed strings, array copies.
#include "VOK_Utl_String.h"

#include "VOK_Value.h"
#include "platform/TextEncoding.h"

#include <cstring>
#include <string_view>

namespace {

// A copy of one array element of the kinds the array copy keeps, or null for the others.
VOK_ValueRef copyElement(VOK_ValueRef v) {
    switch (VOK_ValGetKind(v)) {
    case VOK_kValueKindNumber: {
        // The copy keeps the number's stored type, so a double stays a double and a 32-bit integer
        // stays 32-bit. Other number types come out as 64-bit integers.
        if (VOK_ValNumberGetType(v) == VOK_kNumberTypeDouble) {
            double d = 0;
            VOK_ValNumberGetDouble(v, &d);
            return VOK_ValNumberCreateDouble(d);
        }
        int64_t n = 0;
        VOK_ValNumberGetSInt64(v, &n);
        if (VOK_ValNumberGetType(v) == VOK_kNumberTypeSInt32) {
            // The narrowing loses nothing, since the source number is itself stored as 32-bit.
            return VOK_ValNumberCreateSInt32(static_cast<int32_t>(n));
        }
        return VOK_ValNumberCreateSInt64(n);
    }
    case VOK_kValueKindString:
        return VOK_ValStringCreate(VOK_ValStringGetUTF8(v));
    case VOK_kValueKindData:
        return VOK_ValDataCreate(VOK_ValDataGetBytes(v), VOK_ValDataGetLength(v));
    default:
        return nullptr;
    }
}

// Must name the same kinds as the cases in copyElement. The array copy needs it to tell an element
// to be skipped from a copy that failed, as copyElement answers null for both.
bool isKeptKind(VOK_ValueRef v) {
    int32_t kind = VOK_ValGetKind(v);
    return kind == VOK_kValueKindNumber || kind == VOK_kValueKindString ||
           kind == VOK_kValueKindData;
}

} // namespace

extern "C" {

size_t VOK_Utl_strlen(const char *string) {
    return string != nullptr ? std::strlen(string) : 0;
}

// Returns the end of the copied text, not its start: copying "abc" gives destination + 3, where
// the next piece can be appended. The destination needs room for the text and its terminator. The
// two may overlap, thanks to memmove. With a null argument nothing is copied.
char *VOK_Utl_strcpy(char *destination, const char *source) {
    if (destination == nullptr || source == nullptr) {
        return destination;
    }
    size_t n = std::strlen(source);
    std::memmove(destination, source, n + 1);
    return destination + n;
}

char *VOK_Utl_strcat(char *destination, const char *source) {
    if (destination == nullptr || source == nullptr) {
        return destination;
    }
    // The result is again the new end of the text, as VOK_Utl_strcpy returns it.
    return VOK_Utl_strcpy(destination + std::strlen(destination), source);
}

// Null on either side, or on both, gives -1.
int16_t VOK_Utl_strcmp(const char *a, const char *b) {
    if (a == nullptr || b == nullptr) {
        return -1;
    }
    for (size_t i = 0;; ++i) {
        // Bytes compare as signed values, unlike in strcmp: 0xE9 counts as -23 and sorts before
        // 'a'. The difference lies between -255 and 255 and fits the result type.
        auto ca = static_cast<int8_t>(a[i]);
        auto cb = static_cast<int8_t>(b[i]);
        if (ca != cb || ca == 0) {
            return static_cast<int16_t>(ca - cb);
        }
    }
}

// Converts in place. The bytes 3, 'a', 'b', 'c' become "abc" with its terminator in the same four
// bytes. For length 0 the length byte is already the terminator.
char *VOK_Utl_p2cstr(unsigned char *buffer) {
    if (buffer == nullptr) {
        return nullptr;
    }
    size_t n = buffer[0];
    if (n > 0) {
        std::memmove(buffer, buffer + 1, n);
        buffer[n] = 0;
    }
    return reinterpret_cast<char *>(buffer);
}

// Reads a length-prefixed decimal number with an optional sign. Null or empty text, a lone sign, a
// character that is no digit and a value out of range all leave 0, which the caller cannot tell
// from the text "0".
void VOK_Utl_StringToNum(const unsigned char *text, int32_t *number) {
    if (number == nullptr) {
        return;
    }
    *number = 0;
    if (text == nullptr) {
        return;
    }
    std::string_view s(reinterpret_cast<const char *>(text + 1), text[0]);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) {
        return;
    }
    int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') {
            return;
        }
        value = value * 10 + (c - '0');
        // The limit is one above INT32_MAX so that the digits of INT32_MIN, 2147483648, still
        // pass. Stopping here also keeps a long row of digits from overflowing the 64-bit value.
        if (value > int64_t(INT32_MAX) + 1) {
            return;
        }
    }
    if (negative) {
        value = -value;
    }
    // Now the sign is known: "-2147483648" is accepted, while "2147483648" is refused.
    if (value > INT32_MAX || value < INT32_MIN) {
        return;
    }
    *number = static_cast<int32_t>(value);
}

// Returns 1 on success, 0 when the text cannot be converted or does not fit, and 206 for a null
// argument, so callers must compare with 1. The buffer is written only on success.
int32_t VOK_Utl_CFStringGetPascalString(VOK_ValueRef string, unsigned char *buffer,
                                        int32_t bufferSize, VOK_StringEncoding encoding) {
    if (string == nullptr || buffer == nullptr) {
        return 206;
    }
    const char *utf8 = VOK_ValStringGetUTF8(string);
    if (utf8 == nullptr || bufferSize < 1) {
        return 0;
    }
    auto bytes = brivo::platform::encodeFromUtf8(utf8, encoding);
    // The length must fit its single byte, and that byte takes one place in the buffer: a
    // bufferSize of 10 holds at most 9 bytes of text.
    if (!bytes || bytes->size() > 255 || bytes->size() > static_cast<size_t>(bufferSize) - 1) {
        return 0;
    }
    buffer[0] = static_cast<unsigned char>(bytes->size());
    std::memcpy(buffer + 1, bytes->data(), bytes->size());
    return 1;
}

// Copies the elements themselves instead of sharing them. Other kinds are skipped, so the result
// can be shorter and its indexes can shift: a string, a nested array and a number give two
// elements. One failed copy or append discards the whole result.
VOK_ValueRef VOK_Utl_CFArrayCreateCopy(VOK_ValueRef array) {
    int64_t count = VOK_ValArrayGetCount(array);
    if (count < 0) {
        return nullptr;
    }
    VOK_ValueRef copy = VOK_ValArrayCreate();
    if (copy == nullptr) {
        return nullptr;
    }
    for (int64_t i = 0; i < count; ++i) {
        VOK_ValueRef element = VOK_ValArrayGetAt(array, i);
        if (!isKeptKind(element)) {
            continue;
        }
        VOK_ValueRef elementCopy = copyElement(element);
        bool appended = elementCopy != nullptr && VOK_ValArrayAppend(copy, elementCopy) == 0;
        // Released whether or not the append worked; the code counts on the array to hold its own
        // reference.
        VOK_ValRelease(elementCopy);
        if (!appended) {
            VOK_ValRelease(copy);
            return nullptr;
        }
    }
    return copy;
}

void VOK_Utl_CFArrayRelease(VOK_ValueRef array) {
    VOK_ValRelease(array);
}

void VOK_Utl_CFDictionaryRelease(VOK_ValueRef dictionary, void *) {
    VOK_ValRelease(dictionary);
}

} // extern "C"
