// The I/O ticket and array functions callers use with C strings and plain integers.
#include "IOS.h"
#include "VOK_IOS.h"
#include "ios/IosSupport.h"

#include <algorithm>
#include <cstring>

using namespace brivo::ios;

namespace {

// Turns C-string arguments into string values: 10553 when one is null, 10554 when one is not
// valid UTF-8.
VOK_Status makeKey(const char *text, ValueHandle &out) {
    if (text == nullptr) {
        return VOK_kErrBadArgument;
    }
    // The output handle owns the string, so callers can pass its get() to the ticket layer and let
    // it go at the end of their scope.
    out = str(text);
    return out ? 0 : VOK_kErrCannotMake;
}

// The class name and then the key of a two-class call, each made as makeKey makes it.
VOK_Status makeClassAndKey(const char *className, const char *key, ValueHandle &c, ValueHandle &k) {
    const VOK_Status result = makeKey(className, c);
    // The key is not tried once the class name has failed, so the class name's code is the one
    // returned.
    return result != 0 ? result : makeKey(key, k);
}

// Encodes UTF-8 text as ISO Latin-1 into out (room for limit characters and the terminator);
// false when a character lies outside Latin-1 or the text is longer than limit. Nothing is
// allocated, so no exception can reach the C callers.
bool toLatin1(const char *utf8, char *out, std::size_t limit) {
    // The bytes are viewed as unsigned so that those from 80 up compare as large numbers and not
    // as negative ones.
    const auto *p = reinterpret_cast<const unsigned char *>(utf8);
    std::size_t length = 0;
    while (*p != 0) {
        // The test comes before a character is written and after the end of the text has been
        // ruled out, so a text of exactly limit characters passes and still has room for its
        // terminator.
        if (length == limit) {
            return false;
        }
        if (p[0] < 0x80) {
            out[length++] = static_cast<char>(p[0]);
            ++p;
        } else if ((p[0] == 0xC2 || p[0] == 0xC3) && (p[1] & 0xC0) == 0x80) {
            // Only C2 and C3 can start a two-byte character between U+0080 and U+00FF. For C3 A9
            // the low two bits of C3 give C0 and the low six bits of A9 give 29, which together
            // are E9.
            out[length++] = static_cast<char>(((p[0] & 0x03) << 6) | (p[1] & 0x3F));
            p += 2;
        } else {
            // Returning here can leave converted characters in the buffer without a terminator, so
            // the caller has to clear it.
            return false;
        }
    }
    out[length] = '\0';
    return true;
}

// Copies a string value into buffer: UTF-8 first, then Latin-1, each at most min(size - 1, 255)
// bytes; the buffer stays empty when neither fits.
void copyText(VOK_ValueRef value, char *buffer, int32_t size, bool latin1Fallback) {
    // size must be at least 1, which the callers check, because size - 1 would otherwise become a
    // huge unsigned number. With size 10 the limit is 9 bytes, and with size 1000 it is 255.
    const std::size_t limit = std::min<std::size_t>(static_cast<std::size_t>(size - 1), 255);
    const char *utf8 = VOK_ValStringGetUTF8(value);
    if (utf8 == nullptr) {
        // Nothing is written on this path or for an empty text. The callers must therefore have
        // put a terminator in buffer[0] beforehand.
        return;
    }
    const std::size_t length = std::strlen(utf8);
    // Text is never cut: it is copied whole with its terminator or not at all in this encoding.
    if (length > 0 && length <= limit) {
        std::memcpy(buffer, utf8, length + 1);
        return;
    }
    // Latin-1 needs one byte where UTF-8 needs two, so longer text can still fit. With a 256-byte
    // buffer, 200 letters "é" take 400 bytes in UTF-8 but 200 in Latin-1. The caller is not told
    // which encoding was used.
    if (latin1Fallback && length > 0 && !toLatin1(utf8, buffer, limit)) {
        buffer[0] = '\0';
    }
}

// The data copy protocol shared by the data getters.
VOK_Status copyData(VOK_ValueRef data, void *buffer, int32_t *ioSize) {
    // Without a size the capacity of the buffer is unknown, so nothing can be copied. A call with
    // neither buffer nor size works as a test that the entry exists.
    if (ioSize == nullptr) {
        return buffer == nullptr ? 0 : VOK_kErrBufferTooSmall;
    }
    // The capacity has to be read before the same variable is overwritten with the real length.
    const int32_t capacity = *ioSize;
    const int64_t length = VOK_ValDataGetLength(data);
    *ioSize = static_cast<int32_t>(length);
    // The length is reported whether or not the data fits. For 10 bytes of data and a capacity of
    // 4, the caller gets the size 10, an untouched buffer and the too-small code, and can call
    // again with enough room.
    if (capacity >= length) {
        if (buffer != nullptr && length > 0) {
            std::memcpy(buffer, VOK_ValDataGetBytes(data), static_cast<std::size_t>(length));
        }
        return 0;
    }
    // A null buffer makes the call a size query, so a capacity that is too small is then not an
    // error.
    return buffer == nullptr ? 0 : VOK_kErrBufferTooSmall;
}

// The low byte of a four-state Boolean.
uint8_t booleanByte(int32_t fourState) {
    return static_cast<uint8_t>(fourState & 0xFF);
}

// Checks the kind and the range for the element getters, which turn a null result into the bad
// argument code. The element is borrowed from the array, so those getters do not release it. The
// index is compared in 64 bits so that a large value cannot become negative.
VOK_ValueRef arrayElement(IOSArrayRef array, uint32_t index) {
    if (array == nullptr || VOK_ValGetKind(array) != VOK_kValueKindArray ||
        static_cast<int64_t>(index) >= VOK_ValArrayGetCount(array)) {
        return nullptr;
    }
    return VOK_ValArrayGetAt(array, index);
}

} // namespace

extern "C" {

// The handle owns the new ticket until release() passes it to the caller, who frees it with
// IOS_TicketDispose. The output is written only on success.
VOK_Status IOS_TicketCreate(IOSTicketRef *outTicket) {
    if (outTicket == nullptr) {
        return VOK_kErrBadArgument;
    }
    TicketHandle ticket;
    const VOK_Status result = ticket.create(kJobTicketType);
    if (result == 0) {
        *outTicket = ticket.release();
    }
    return result;
}

void IOS_TicketDispose(IOSTicketRef ticket) {
    if (ticket != nullptr) {
        VOK_Utl_PMTicketRelease(ticket);
    }
}

VOK_Status IOS_TicketSetAttribute(IOSTicketRef ticket, const char *key, int32_t typeCode) {
    ValueHandle k;
    if (ticket == nullptr) {
        return VOK_kErrBadArgument;
    }
    // A null key is caught by makeKey, so the null check above needs to cover just the ticket.
    const VOK_Status result = makeKey(key, k);
    return result != 0 ? result : VOK_IOS_TicketSetPrinterInfo(ticket, k.get(), typeCode);
}

VOK_Status IOS_TicketSet2ClassAttribute(IOSTicketRef ticket, const char *className, const char *key,
                                        int32_t typeCode) {
    ValueHandle c;
    ValueHandle k;
    // The check covers all pointers before any string is made, so a null key is reported even when
    // the class name is not valid UTF-8.
    if (ticket == nullptr || className == nullptr || key == nullptr) {
        return VOK_kErrBadArgument;
    }
    VOK_Status result = makeClassAndKey(className, key, c, k);
    return result != 0 ? result
                       : VOK_IOS_TicketSetPrinterSubInfo(ticket, c.get(), k.get(), typeCode);
}

VOK_Status IOS_TicketSetCString(IOSTicketRef ticket, const char *key, const char *value) {
    ValueHandle k;
    ValueHandle v;
    if (ticket == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    VOK_Status result = makeKey(key, k);
    if (result == 0) {
        // The value goes through the same conversion as the key, so text that is not valid UTF-8
        // is refused in either place and the ticket is not touched.
        result = makeKey(value, v);
    }
    return result != 0 ? result : VOK_IOS_TicketSetCFStringToObjTicket(ticket, k.get(), v.get());
}

VOK_Status IOS_TicketSetSInt32(IOSTicketRef ticket, const char *key, int32_t value) {
    ValueHandle k;
    if (ticket == nullptr) {
        return VOK_kErrBadArgument;
    }
    const VOK_Status result = makeKey(key, k);
    return result != 0 ? result : VOK_IOS_TicketSetSInt32ToObjTicket(ticket, k.get(), value);
}

VOK_Status IOS_TicketSetBoolean(IOSTicketRef ticket, const char *key, uint8_t value) {
    ValueHandle k;
    if (ticket == nullptr) {
        return VOK_kErrBadArgument;
    }
    const VOK_Status result = makeKey(key, k);
    // Bytes other than 0 and 1 are stored as "UNKNOWN".
    const int32_t fourState = value <= 1 ? value : VOK_kUnknownInteger;
    return result != 0 ? result : VOK_IOS_TicketSetBooleanToObjTicket(ticket, k.get(), fourState);
}

VOK_Status IOS_TicketSetData(IOSTicketRef ticket, const char *key, const void *bytes,
                             int32_t size) {
    ValueHandle k;
    // A null pointer is accepted only together with size 0. A negative size is refused here,
    // before it can be used as a length.
    if (ticket == nullptr || (bytes == nullptr && size > 0) || size < 0) {
        return VOK_kErrBadArgument;
    }
    const VOK_Status result = makeKey(key, k);
    if (result != 0) {
        return result;
    }
    const ValueHandle data(VOK_ValDataCreate(bytes, size));
    if (!data) {
        return VOK_kErrCannotMake;
    }
    // The data value is a temporary owned by this function and is released when the call returns.
    // The caller's bytes are needed only for the length of the call.
    return VOK_IOS_TicketSetCFDataToObjTicket(ticket, k.get(), data.get());
}

VOK_Status IOS_TicketSetArray(IOSTicketRef ticket, const char *key, IOSArrayRef array) {
    ValueHandle k;
    if (ticket == nullptr || array == nullptr) {
        return VOK_kErrBadArgument;
    }
    const VOK_Status result = makeKey(key, k);
    return result != 0 ? result : VOK_IOS_TicketSetCFArrayToObjTicket(ticket, k.get(), array);
}

// Follows the same rule as IOS_TicketSetData: values may be null only when count is 0, and a
// negative count is refused.
VOK_Status IOS_TicketSetSInt32Array(IOSTicketRef ticket, const char *key, const int32_t *values,
                                    int32_t count) {
    ValueHandle k;
    if (ticket == nullptr || (values == nullptr && count > 0) || count < 0) {
        return VOK_kErrBadArgument;
    }
    const VOK_Status result = makeKey(key, k);
    return result != 0 ? result
                       : VOK_IOS_TicketSetSInt32ArrayToObjTicket(ticket, k.get(), values, count);
}

VOK_Status IOS_TicketGetCString(IOSTicketRef ticket, const char *key, char *buffer, int32_t size) {
    // Clearing comes before the argument checks, so a usable buffer holds an empty string after
    // any failure, including a null ticket or a bad key.
    if (buffer != nullptr && size > 0) {
        buffer[0] = '\0';
    }
    ValueHandle k;
    if (ticket == nullptr || buffer == nullptr || size <= 0) {
        return VOK_kErrBadArgument;
    }
    VOK_Status result = makeKey(key, k);
    if (result != 0) {
        return result;
    }
    ValueHandle value;
    result = VOK_IOS_TicketGetCFStringFromObjTicket(ticket, k.get(), value.out());
    if (result == 0) {
        // The status does not show whether the text fitted. When neither encoding fits, the call
        // returns 0 with an empty buffer.
        copyText(value.get(), buffer, size, true);
    }
    return result;
}

VOK_Status IOS_TicketGetSInt32(IOSTicketRef ticket, const char *key, int32_t *value) {
    ValueHandle k;
    if (ticket == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    const VOK_Status result = makeKey(key, k);
    return result != 0 ? result : VOK_IOS_TicketGetSInt32FromObjTicket(ticket, k.get(), value);
}

VOK_Status IOS_TicketGetBoolean(IOSTicketRef ticket, const char *key, uint8_t *value) {
    ValueHandle k;
    if (ticket == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    VOK_Status result = makeKey(key, k);
    if (result != 0) {
        return result;
    }
    // The ticket layer answers with a four-state integer, which is read into a local first so that
    // the caller's byte stays unchanged on failure.
    int32_t fourState = 0;
    result = VOK_IOS_TicketGetBooleanFromObjTicket(ticket, k.get(), &fourState);
    if (result == 0) {
        *value = booleanByte(fourState);
    }
    return result;
}

VOK_Status IOS_TicketGetData(IOSTicketRef ticket, const char *key, void *buffer, int32_t *ioSize) {
    ValueHandle k;
    if (ticket == nullptr) {
        return VOK_kErrBadArgument;
    }
    VOK_Status result = makeKey(key, k);
    if (result != 0) {
        return result;
    }
    ValueHandle data;
    result = VOK_IOS_TicketGetCFDataFromObjTicket(ticket, k.get(), data.out());
    if (result != 0) {
        return result;
    }
    // The kind is checked before copyData asks for a length. An entry of another kind is reported
    // as missing, and ioSize is then left alone.
    if (VOK_ValGetKind(data.get()) != VOK_kValueKindData) {
        return VOK_kErrKeyNotFound;
    }
    return copyData(data.get(), buffer, ioSize);
}

VOK_Status IOS_TicketGetArray(IOSTicketRef ticket, const char *key, IOSArrayRef *outArray) {
    ValueHandle k;
    if (ticket == nullptr || outArray == nullptr) {
        return VOK_kErrBadArgument;
    }
    const VOK_Status result = makeKey(key, k);
    return result != 0 ? result : VOK_IOS_TicketGetCFArrayFromObjTicket(ticket, k.get(), outArray);
}

// Differs from IOS_TicketGetCString in two ways: the buffer is not cleared first, and there is no
// Latin-1 attempt. A caller that wants to notice text that was not delivered should put a
// terminator in buffer[0] before the call.
VOK_Status IOS_TicketGet2ClassCString(IOSTicketRef ticket, const char *className, const char *key,
                                      char *buffer, int32_t size) {
    ValueHandle c;
    ValueHandle k;
    if (ticket == nullptr || className == nullptr || key == nullptr || buffer == nullptr ||
        size <= 0) {
        return VOK_kErrBadArgument;
    }
    VOK_Status result = makeClassAndKey(className, key, c, k);
    if (result != 0) {
        return result;
    }
    ValueHandle value;
    result = VOK_IOS_TicketGetCFString(ticket, c.get(), k.get(), value.out());
    if (result == 0) {
        // The buffer is written only when the text converts and fits.
        const char *utf8 = VOK_ValStringGetUTF8(value.get());
        const std::size_t limit = std::min<std::size_t>(static_cast<std::size_t>(size - 1), 255);
        // An empty text passes this test as well and writes just the terminator. With size 10 the
        // longest text accepted is 9 bytes.
        if (utf8 != nullptr && std::strlen(utf8) <= limit) {
            std::memcpy(buffer, utf8, std::strlen(utf8) + 1);
        }
    }
    return result;
}

VOK_Status IOS_TicketGet2ClassSInt32(IOSTicketRef ticket, const char *className, const char *key,
                                     int32_t *value) {
    ValueHandle c;
    ValueHandle k;
    if (ticket == nullptr || className == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    VOK_Status result = makeClassAndKey(className, key, c, k);
    return result != 0 ? result : VOK_IOS_TicketGetSInt32(ticket, c.get(), k.get(), value);
}

VOK_Status IOS_TicketGet2ClassBoolean(IOSTicketRef ticket, const char *className, const char *key,
                                      uint8_t *value) {
    ValueHandle c;
    ValueHandle k;
    if (ticket == nullptr || className == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    VOK_Status result = makeClassAndKey(className, key, c, k);
    if (result != 0) {
        return result;
    }
    // As in IOS_TicketGetBoolean, the state is held in a local so that a failed lookup does not
    // change the caller's value.
    int32_t fourState = 0;
    result = VOK_IOS_TicketGetBoolean(ticket, c.get(), k.get(), &fourState);
    if (result == 0) {
        *value = booleanByte(fourState);
    }
    return result;
}

VOK_Status IOS_TicketGet2ClassData(IOSTicketRef ticket, const char *className, const char *key,
                                   void *buffer, int32_t *ioSize) {
    ValueHandle c;
    ValueHandle k;
    if (ticket == nullptr || className == nullptr || key == nullptr) {
        return VOK_kErrBadArgument;
    }
    VOK_Status result = makeClassAndKey(className, key, c, k);
    if (result != 0) {
        return result;
    }
    ValueHandle data;
    result = VOK_IOS_TicketGetCFData(ticket, c.get(), k.get(), data.out());
    if (result != 0) {
        return result;
    }
    // Applies the same kind check and copy protocol as IOS_TicketGetData, so a size query with a
    // null buffer works here too.
    if (VOK_ValGetKind(data.get()) != VOK_kValueKindData) {
        return VOK_kErrKeyNotFound;
    }
    return copyData(data.get(), buffer, ioSize);
}

VOK_Status IOS_TicketGet2ClassArray(IOSTicketRef ticket, const char *className, const char *key,
                                    IOSArrayRef *outArray) {
    ValueHandle c;
    ValueHandle k;
    if (ticket == nullptr || className == nullptr || key == nullptr || outArray == nullptr) {
        return VOK_kErrBadArgument;
    }
    VOK_Status result = makeClassAndKey(className, key, c, k);
    return result != 0 ? result : VOK_IOS_TicketGetCFArray(ticket, c.get(), k.get(), outArray);
}

// A null reference and a value that is not an array both count as empty, so a loop over the count
// needs no check of its own.
int32_t IOS_ArrayGetCount(IOSArrayRef array) {
    if (array == nullptr || VOK_ValGetKind(array) != VOK_kValueKindArray) {
        return 0;
    }
    return static_cast<int32_t>(VOK_ValArrayGetCount(array));
}

VOK_Status IOS_ArrayGetCString(IOSArrayRef array, uint32_t index, char *buffer, int32_t size) {
    if (buffer == nullptr || size <= 0) {
        return VOK_kErrBadArgument;
    }
    // Clearing has to wait until the buffer and size are known to be usable, but it comes before
    // the lookup, so an index out of range leaves an empty string.
    buffer[0] = '\0';
    VOK_ValueRef element = arrayElement(array, index);
    if (element == nullptr) {
        return VOK_kErrBadArgument;
    }
    // The result is 0 even when the text does not fit or the element has no text. The buffer is
    // then empty.
    copyText(element, buffer, size, true);
    return 0;
}

VOK_Status IOS_ArrayGetSInt32(IOSArrayRef array, uint32_t index, int32_t *value) {
    if (value == nullptr) {
        return VOK_kErrBadArgument;
    }
    *value = 0;
    VOK_ValueRef element = arrayElement(array, index);
    if (element == nullptr) {
        return VOK_kErrBadArgument;
    }
    // An element that is not a number is not an error: the caller's value keeps the 0 set above
    // and the call still succeeds. Only a bad index or reference gives an error code.
    int64_t wide = 0;
    if (VOK_ValGetKind(element) == VOK_kValueKindNumber &&
        VOK_ValNumberGetSInt64(element, &wide) == 0) {
        *value = static_cast<int32_t>(wide);
    }
    return 0;
}

VOK_Status IOS_ArrayGetBoolean(IOSArrayRef array, uint32_t index, uint8_t *value) {
    if (value == nullptr) {
        return VOK_kErrBadArgument;
    }
    *value = 0;
    VOK_ValueRef element = arrayElement(array, index);
    if (element == nullptr) {
        return VOK_kErrBadArgument;
    }
    // Booleans are held in these arrays as text. Only the exact text "true" gives 1, so "True" or
    // "1" gives 0.
    const char *text = VOK_ValStringGetUTF8(element);
    *value = text != nullptr && std::strcmp(text, "true") == 0 ? 1 : 0;
    return 0;
}

VOK_Status IOS_ArrayGetData(IOSArrayRef array, uint32_t index, void *buffer, int32_t *ioSize) {
    VOK_ValueRef element = arrayElement(array, index);
    if (element == nullptr) {
        return VOK_kErrBadArgument;
    }
    // An element of another kind returns 0 without touching the buffer or ioSize, whereas
    // IOS_TicketGetData reports a missing key in that case.
    if (VOK_ValGetKind(element) != VOK_kValueKindData) {
        return 0;
    }
    return copyData(element, buffer, ioSize);
}

// Gives up the caller's reference to the array. Element pointers are borrowed from the array, so
// they must not be used after this.
void IOS_ArrayDispose(IOSArrayRef array) {
    if (array != nullptr) {
        VOK_ValRelease(array);
    }
}

} // extern "C"
