// The exported readers with defaults (VOK_Tkt_) and the readers of print options stored as
// text (VOK_Tkt_CUPSOpt), over the ticket access functions.
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "VOK_Tkt.h"
#include "VOK_Utl_PMTicket.h"
#include "VOK_Value.h"
#include "platform/AbiGuard.h"
#include "platform/ValueOps.h"
#include "ticket/DictTicket.h"
#include "ticket/TicketKeys.h"

using namespace brivo::platform;
using namespace brivo::ticket;

namespace {

void copyDefault(char *buffer, uint32_t size, const char *text) {
    if (!buffer || size == 0)
        return;
    size_t n = text ? std::min<size_t>(std::strlen(text), size - 1) : 0;
    if (n)
        std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The integer at the start of the text, after blanks: 0 when there is none, clamped to the
// 32-bit range.
int32_t intValueOf(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > int64_t(INT32_MAX) + 1)
            v = int64_t(INT32_MAX) + 1;
    }
    if (negative)
        return static_cast<int32_t>(-v);
    return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// The floating-point number at the start of the text, after blanks: 0 when there is none.
double doubleValueOf(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    s.remove_prefix(i);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double d = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    return r.ec == std::errc() ? d : 0.0;
}

// The text stored under key as a new string reference; the access layer's code otherwise,
// and -30870 for an entry that is not a string.
VOK_Status readText(VOK_PMTicketRef ticket, VOK_ValueRef key, ValuePtr &text) {
    VOK_ValueRef v = nullptr;
    VOK_Status err = VOK_Utl_PMTicketGetCFString(ticket, 0, 0, key, &v);
    if (err != VOK_kNoErr)
        return err;
    text = ValuePtr::adopt(const_cast<VOK_Value *>(v));
    return asString(v) ? VOK_kNoErr : VOK_kErrTicketFailed;
}

// An option's text turned into a value by convert; the default, and 0, when there is none.
template <typename T, typename Convert>
VOK_Boolean readOption(VOK_PMTicketRef ticket, VOK_ValueRef key, T *value, T defaultValue,
                       Convert convert) {
    if (!ticket || !key || !value)
        return 0;
    ValuePtr text;
    if (readText(ticket, key, text) != VOK_kNoErr) {
        *value = defaultValue;
        return 0;
    }
    *value = convert(asString(text.get())->view());
    return 1;
}

// An access-layer reader with the default in place of a missing or unreadable entry: 1 when
// the entry was read, 0 otherwise.
template <typename T>
int32_t readOrDefault(VOK_Status (*get)(VOK_PMTicketRef, uint32_t, uint32_t, VOK_ValueRef, T *),
                      VOK_PMTicketRef ticket, VOK_ValueRef key, T *value, T defaultValue) {
    if (!value)
        return 0;
    if (get(ticket, 0, 0, key, value) == VOK_kNoErr)
        return 1;
    *value = defaultValue;
    return 0;
}

// The same with the default also stored in the ticket; a caller without an out argument still
// has the key read first, so a value already in the ticket is never replaced by the default.
template <typename T>
VOK_Status
readOrStoreDefault(VOK_Status (*get)(VOK_PMTicketRef, uint32_t, uint32_t, VOK_ValueRef, T *),
                   VOK_Status (*set)(VOK_PMTicketRef, VOK_ValueRef, VOK_ValueRef, T, VOK_Boolean),
                   VOK_PMTicketRef ticket, VOK_ValueRef key, T *value, T defaultValue,
                   VOK_ValueRef clientID) {
    T read = 0;
    if (get(ticket, 0, 0, key, value ? value : &read) == VOK_kNoErr)
        return VOK_kNoErr;
    if (value)
        *value = defaultValue;
    return set(ticket, clientID, key, defaultValue, 0);
}

} // namespace

extern "C" {

int32_t VOK_Tkt_GetBoolean(VOK_PMTicketRef ticket, VOK_ValueRef key, VOK_Boolean *value,
                           VOK_Boolean defaultValue) {
    return readOrDefault(&VOK_Utl_PMTicketGetBoolean, ticket, key, value, defaultValue);
}

int32_t VOK_Tkt_GetSInt32(VOK_PMTicketRef ticket, VOK_ValueRef key, int32_t *value,
                          int32_t defaultValue) {
    return readOrDefault(&VOK_Utl_PMTicketGetSInt32, ticket, key, value, defaultValue);
}

int32_t VOK_Tkt_GetUInt32(VOK_PMTicketRef ticket, VOK_ValueRef key, uint32_t *value,
                          uint32_t defaultValue) {
    return readOrDefault(&VOK_Utl_PMTicketGetUInt32, ticket, key, value, defaultValue);
}

int32_t VOK_Tkt_GetCString(VOK_PMTicketRef ticket, VOK_ValueRef key, uint32_t bufferSize,
                           VOK_StringEncoding encoding, char *buffer, const char *defaultValue) {
    if (buffer && bufferSize &&
        VOK_Utl_PMTicketGetCString(ticket, 0, 0, key, bufferSize, encoding, buffer) == VOK_kNoErr)
        return 1;
    copyDefault(buffer, bufferSize, defaultValue);
    return 0;
}

// The stored defaults (see readOrStoreDefault).
VOK_Status VOK_Tkt_GetBooleanWithSetDefault(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                            VOK_Boolean *value, VOK_Boolean defaultValue,
                                            VOK_ValueRef clientID) {
    return readOrStoreDefault(&VOK_Utl_PMTicketGetBoolean, &VOK_Utl_PMTicketSetBoolean, ticket, key,
                              value, defaultValue, clientID);
}

VOK_Status VOK_Tkt_GetSInt32WithSetDefault(VOK_PMTicketRef ticket, VOK_ValueRef key, int32_t *value,
                                           int32_t defaultValue, VOK_ValueRef clientID) {
    return readOrStoreDefault(&VOK_Utl_PMTicketGetSInt32, &VOK_Utl_PMTicketSetSInt32, ticket, key,
                              value, defaultValue, clientID);
}

VOK_Status VOK_Tkt_GetUInt32WithSetDefault(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                           uint32_t *value, uint32_t defaultValue,
                                           VOK_ValueRef clientID) {
    return readOrStoreDefault(&VOK_Utl_PMTicketGetUInt32, &VOK_Utl_PMTicketSetUInt32, ticket, key,
                              value, defaultValue, clientID);
}

VOK_Status VOK_Tkt_GetCStringWithSetDefault(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                            uint32_t bufferSize, VOK_StringEncoding encoding,
                                            char *buffer, const char *defaultValue,
                                            VOK_ValueRef clientID) {
    if (VOK_Tkt_GetCString(ticket, key, bufferSize, encoding, buffer, defaultValue) == 1)
        return 1;
    // Without a buffer nothing could be read into it; a value already stored stays.
    char probe[1];
    if ((!buffer || bufferSize == 0) &&
        VOK_Utl_PMTicketGetCString(ticket, 0, 0, key, sizeof probe, encoding, probe) == VOK_kNoErr)
        return 1;
    return VOK_Utl_PMTicketSetCString(ticket, clientID, key, defaultValue ? defaultValue : "", 0);
}

VOK_Boolean VOK_Tkt_CUPSOptGetDouble(VOK_PMTicketRef ticket, VOK_ValueRef key, double *value,
                                     double defaultValue) {
    return readOption(ticket, key, value, defaultValue, doubleValueOf);
}

VOK_Boolean VOK_Tkt_CUPSOptGetSInt32(VOK_PMTicketRef ticket, VOK_ValueRef key, int32_t *value,
                                     int32_t defaultValue) {
    return readOption(ticket, key, value, defaultValue, intValueOf);
}

VOK_Boolean VOK_Tkt_CUPSOptGetBoolean(VOK_PMTicketRef ticket, VOK_ValueRef key, VOK_Boolean *value,
                                      VOK_Boolean defaultValue) {
    return readOption(ticket, key, value, defaultValue, [](std::string_view text) -> VOK_Boolean {
        return equalsIgnoringCase(text, "true") ? 1 : 0;
    });
}

VOK_Boolean VOK_Tkt_CUPSOptGetCFString(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                       VOK_ValueRef *value, VOK_ValueRef defaultValue) {
    if (!ticket || !key || !value)
        return 0;
    ValuePtr text;
    if (readText(ticket, key, text) == VOK_kNoErr) {
        *value = text.leak();
        return 1;
    }
    const StringValue *fallback = asString(defaultValue);
    *value = brivo::guard(nullptr, [&]() -> VOK_ValueRef {
        return fallback ? makeString(fallback->utf8()).leak() : nullptr;
    });
    return 0;
}

VOK_Boolean VOK_Tkt_CUPSOptGetSInt32ArrayCopy(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                              int32_t **values, uint32_t *count) {
    if (!ticket || !key || !values || !count)
        return 0;
    *values = nullptr;
    *count = 0;
    const std::string *base = textOf(key);
    if (!base)
        return 0;
    return brivo::guard(0, [&] {
        std::vector<int32_t> numbers;
        auto addPieces = [&numbers](std::string_view s) {
            for (;;) {
                size_t cut = s.find('_');
                numbers.push_back(intValueOf(s.substr(0, cut)));
                if (cut == std::string_view::npos)
                    break;
                s.remove_prefix(cut + 1);
            }
        };
        ValuePtr text;
        if (readText(ticket, key, text) != VOK_kNoErr)
            return 0;
        addPieces(asString(text.get())->view());
        // Continuation entries key_1, key_2, ... until one is missing.
        for (uint64_t n = 1;; ++n) {
            auto nextKey = makeString(*base + "_" + std::to_string(n));
            ValuePtr more;
            VOK_Status err = readText(ticket, nextKey.get(), more);
            if (err == VOK_kErrKeyNotFound)
                break;
            if (err != VOK_kNoErr)
                return 0;
            addPieces(asString(more.get())->view());
        }
        auto *out = static_cast<int32_t *>(std::malloc(numbers.size() * sizeof(int32_t)));
        if (!out)
            return 0;
        std::memcpy(out, numbers.data(), numbers.size() * sizeof(int32_t));
        *values = out;
        *count = static_cast<uint32_t>(numbers.size());
        return 1;
    });
}

} // extern "C"
