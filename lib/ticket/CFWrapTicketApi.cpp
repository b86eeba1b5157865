// The exported dictionary-ticket functions: argument checks over the ticket rules.
#include <cmath>
#include <cstring>
#include <limits>

#include "CFWrapTicket.h"
#include "platform/AbiGuard.h"
#include "platform/TextEncoding.h"
#include "ticket/DictTicket.h"
#include "ticket/TicketFileForm.h"
#include "ticket/TicketKeys.h"
#include "ticket/TicketXml.h"

using namespace brivo::platform;
using namespace brivo::ticket;

namespace {

// The stored value found by the look-up rule, with the usual argument checks.
VOK_Status find(CFWrapTicketRef ticket, VOK_ValueRef key, const void *out, bool skipPaperInfo,
                VOK_Value *&found) {
    // The two conversions answer null when a handle cannot be used as a ticket or as a text key,
    // so one test covers them together with the caller's output pointer. That pointer is only
    // compared with null here and never written, which is why it can be an untyped one shared by
    // the getters of every result type.
    DictValue *t = ticketOf(ticket);
    const std::string *k = textOf(key);
    if (!t || !k || !out)
        return VOK_kErrTicketFailed;
    // Set only once the arguments have passed, so a caller that starts with null still has null
    // after a failed check. The pointer is the stored object itself, and no reference is added for
    // it.
    found = lookUp(t, *k, skipPaperInfo);
    return found ? VOK_kNoErr : VOK_kErrKeyNotFound;
}

// Serves the getters that hand back a stored object as it is. The kind of the object is not
// compared with the getter's name, the caller's variable changes only on success, and no reference
// is added, so the result is borrowed from the ticket and must not be released on its own.
VOK_Status getObject(CFWrapTicketRef ticket, VOK_ValueRef key, VOK_ValueRef *value) {
    VOK_Value *found = nullptr;
    VOK_Status err = find(ticket, key, value, false, found);
    if (err == VOK_kNoErr)
        *value = found;
    return err;
}

// Converts a number to a signed 32-bit value the way a checked conversion does: the value is
// written in any case, and a lossy conversion is reported.
VOK_Status toSInt32(const NumberValue *n, int32_t *out) {
    // Floating and integer numbers lose information in different ways. A fraction is cut and an
    // out-of-range value clamped, while an integer that is too wide keeps its low 32 bits.
    if (n->isFloat()) {
        double d = n->floating();
        // NaN has to be handled first, because every comparison in the range test below would be
        // false for it and it would reach the cast, which is undefined for NaN.
        if (std::isnan(d)) {
            *out = 0;
            return VOK_kErrTicketFailed;
        }
        // The range test uses the truncated value, so 2147483647.5 counts as in range: 2147483647
        // is written, and the lost fraction is then reported by the last comparison. An infinity
        // stays infinite through trunc and is clamped.
        double cut = std::trunc(d);
        if (cut < -2147483648.0 || cut > 2147483647.0) {
            *out =
                cut < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
            return VOK_kErrTicketFailed;
        }
        *out = static_cast<int32_t>(cut);
        // 3.0 gives 3 and no error; 2.5 gives 2 together with the error status.
        return cut == d ? VOK_kNoErr : VOK_kErrTicketFailed;
    }
    // The unsigned casts keep the low 32 bits: 4294967297 is written as 1 and 3000000000 as
    // -1294967296, both with the error status from the range test.
    int64_t i = n->integer();
    *out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(i)));
    return i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()
               ? VOK_kNoErr
               : VOK_kErrTicketFailed;
}

// The common end of all the setters that take a key. It takes over the reference in value, and
// when a check fails that reference is dropped on return, so callers need no clean-up of their
// own.
VOK_Status set(CFWrapTicketRef ticket, VOK_ValueRef key, ValuePtr value) {
    DictValue *t = ticketOf(ticket);
    const std::string *k = textOf(key);
    if (!t || !k || !value)
        return VOK_kErrTicketFailed;
    // The comparison must come before the move below, which empties value.
    if (value.get() == t)
        return VOK_kErrTicketFailed; // a ticket cannot hold itself
    t->set(*k, std::move(value));
    return VOK_kNoErr;
}

// Stores the caller's object itself, not a copy. The retain gives the ticket a reference of its
// own, so the caller keeps the one it had; the const_cast is needed because retain takes a
// non-const object.
VOK_Status setObject(CFWrapTicketRef ticket, VOK_ValueRef key, VOK_ValueRef value) {
    if (!value)
        return VOK_kErrTicketFailed;
    return brivo::guard(VOK_kErrTicketFailed, [&] {
        return set(ticket, key, ValuePtr::retain(const_cast<VOK_Value *>(value)));
    });
}

// Used for signed and unsigned input alike. Elements are stored as signed 32-bit numbers, so an
// unsigned 4294967295 is stored as -1. The array is complete before set looks at the ticket and
// key, so a failure leaves the ticket without a half-filled entry.
template <class T>
VOK_Status setNumberArray(CFWrapTicketRef ticket, VOK_ValueRef key, const T *values,
                          uint32_t count) {
    // A null pointer is accepted with a count of 0 and stores an empty array.
    if (!values && count != 0)
        return VOK_kErrTicketFailed;
    return brivo::guard(VOK_kErrTicketFailed, [&] {
        auto array = makeArray();
        array->items().reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            array->append(makeSInt32(static_cast<int32_t>(values[i])));
        return set(ticket, key, std::move(array));
    });
}

} // namespace

extern "C" {

// The result is cleared before the type is checked, so every failure after the first test leaves
// null in it. On success leak passes the reference on to the caller, who gives it back through
// CFWrapTicketRelease. The allocator is not used.
VOK_Status CFWrapTicketCreate(VOK_AllocatorRef allocator, VOK_ValueRef ticketType,
                              CFWrapTicketRef *newTicket) {
    if (!newTicket)
        return VOK_kErrTicketFailed;
    *newTicket = nullptr;
    const std::string *type = textOf(ticketType);
    if (!type)
        return VOK_kErrTicketFailed;
    return brivo::guard(VOK_kErrTicketFailed, [&] {
        *newTicket = createTicket(*type).leak();
        return VOK_kNoErr;
    });
}

// Gives up one reference. Null is accepted and also answers success.
VOK_Status CFWrapTicketRelease(CFWrapTicketRef ticket) {
    if (ticket)
        ticket->release();
    return VOK_kNoErr;
}

// Answers success even when the ticket or key is unusable, so the status does not tell whether an
// entry was removed.
VOK_Status CFWrapTicketReleaseItem(CFWrapTicketRef ticket, VOK_ValueRef key) {
    DictValue *t = ticketOf(ticket);
    const std::string *k = textOf(key);
    if (t && k)
        t->remove(*k);
    return VOK_kNoErr;
}

// The caller owns the copy and releases it separately from the source. On failure the output
// variable keeps its earlier value, unlike in CFWrapTicketCreate.
VOK_Status CFWrapTicketCopy(VOK_AllocatorRef allocator, CFWrapTicketRef source,
                            CFWrapTicketRef *copy) {
    if (!ticketOf(source) || !copy)
        return VOK_kErrTicketFailed;
    return brivo::guard(VOK_kErrTicketFailed, [&] {
        // A null result has to be tested, because set refuses only a ticket given directly as its
        // own value, and a longer loop can still be built through a nested dictionary.
        ValuePtr made = deepCopy(source);
        if (!made)
            return VOK_kErrTicketFailed; // a ticket that holds itself cannot be copied
        *copy = made.leak();
        return VOK_kNoErr;
    });
}

// This getter and the four after it differ in name only: each ignores the two unnamed numbers and
// returns whatever object is stored under the key. A caller that depends on the kind must check it
// itself; asking for an array under a key that holds a string yields the string.
VOK_Status CFWrapTicketGetCFDictionary(CFWrapTicketRef ticket, uint32_t, uint32_t, VOK_ValueRef key,
                                       VOK_ValueRef *value) {
    return getObject(ticket, key, value);
}
VOK_Status CFWrapTicketGetCFArray(CFWrapTicketRef ticket, uint32_t, uint32_t, VOK_ValueRef key,
                                  VOK_ValueRef *value) {
    return getObject(ticket, key, value);
}
VOK_Status CFWrapTicketGetCFData(CFWrapTicketRef ticket, uint32_t, uint32_t, VOK_ValueRef key,
                                 VOK_ValueRef *value) {
    return getObject(ticket, key, value);
}
VOK_Status CFWrapTicketGetCFNumber(CFWrapTicketRef ticket, uint32_t, uint32_t, VOK_ValueRef key,
                                   VOK_ValueRef *value) {
    return getObject(ticket, key, value);
}
VOK_Status CFWrapTicketGetCFString(CFWrapTicketRef ticket, uint32_t, uint32_t, VOK_ValueRef key,
                                   VOK_ValueRef *value) {
    return getObject(ticket, key, value);
}

// A Boolean entry, or a number read as true when it is not zero; other kinds do not convert.
VOK_Status CFWrapTicketGetBoolean(CFWrapTicketRef ticket, uint32_t, uint32_t, VOK_ValueRef key,
                                  VOK_Boolean *value) {
    VOK_Value *found = nullptr;
    VOK_Status err = find(ticket, key, value, false, found);
    if (err != VOK_kNoErr)
        return err;
    if (const BooleanValue *b = asBoolean(found)) {
        *value = b->value() ? 1 : 0;
        return VOK_kNoErr;
    }
    // The comparison is made on the floating value, so 0.5 reads as true, where a cut to an
    // integer first would make it false. NaN also reads as true, since it differs from zero.
    if (const NumberValue *n = asNumber(found)) {
        *value = n->asDouble() != 0.0 ? 1 : 0;
        return VOK_kNoErr;
    }
    return VOK_kErrTicketFailed;
}

// Accepts an integer entry as well as a floating one, through asDouble. An entry that is not a
// number gives the general failure, not the key-not-found status, and leaves the output alone.
VOK_Status CFWrapTicketGetDouble(CFWrapTicketRef ticket, uint32_t, uint32_t, VOK_ValueRef key,
                                 double *value) {
    VOK_Value *found = nullptr;
    VOK_Status err = find(ticket, key, value, false, found);
    if (err != VOK_kNoErr)
        return err;
    const NumberValue *n = asNumber(found);
    if (!n)
        return VOK_kErrTicketFailed;
    *value = n->asDouble();
    return VOK_kNoErr;
}

// The output may be written even when an error is returned: a stored 2.5 gives 2 with a failure
// status. Only a missing or non-numeric entry leaves it untouched.
VOK_Status CFWrapTicketGetSInt32(CFWrapTicketRef ticket, uint32_t, uint32_t, VOK_ValueRef key,
                                 int32_t *value) {
    VOK_Value *found = nullptr;
    VOK_Status err = find(ticket, key, value, false, found);
    if (err != VOK_kNoErr)
        return err;
    const NumberValue *n = asNumber(found);
    return n ? toSInt32(n, value) : VOK_kErrTicketFailed;
}

// Goes through the signed conversion because CFWrapTicketSetUInt32 stores the signed form:
// 4294967295 is stored as -1 and comes back here as 4294967295 without an error. A stored integer
// of 3000000000 also comes back with the right bits, but with the failure status, as it is outside
// the signed range.
VOK_Status CFWrapTicketGetUInt32(CFWrapTicketRef ticket, uint32_t, uint32_t, VOK_ValueRef key,
                                 uint32_t *value) {
    VOK_Value *found = nullptr;
    VOK_Status err = find(ticket, key, value, false, found);
    if (err != VOK_kNoErr)
        return err;
    const NumberValue *n = asNumber(found);
    if (!n)
        return VOK_kErrTicketFailed;
    int32_t v = 0;
    err = toSInt32(n, &v);
    *value = static_cast<uint32_t>(v);
    return err;
}

// A conversion that fails (a character without a form in the encoding, or a buffer too small
// for the whole text) still answers 0, and leaves an empty string rather than a partial one.
VOK_Status CFWrapTicketGetCString(CFWrapTicketRef ticket, uint32_t, uint32_t, VOK_ValueRef key,
                                  uint32_t bufferSize, VOK_StringEncoding encoding, char *buffer) {
    VOK_Value *found = nullptr;
    VOK_Status err = find(ticket, key, buffer, false, found);
    if (err != VOK_kNoErr)
        return err;
    // Both outcomes below write at least the ending zero, so a buffer without room for one byte
    // must be turned away first.
    if (bufferSize == 0)
        return VOK_kErrTicketFailed;
    const std::string *text = textOf(found);
    if (!text)
        return VOK_kErrTicketFailed;
    return brivo::guard(VOK_kErrTicketFailed, [&] {
        // The strict size comparison keeps a byte for the ending zero: five bytes of text need a
        // buffer of six. Text with a zero byte inside is refused too, since a C string reader
        // would stop there and see only the first part.
        auto converted = encodeFromUtf8(*text, encoding);
        if (converted && converted->size() < bufferSize &&
            converted->find('\0') == std::string::npos) {
            std::memcpy(buffer, converted->data(), converted->size());
            buffer[converted->size()] = '\0';
        } else {
            buffer[0] = '\0';
        }
        return VOK_kNoErr;
    });
}

// The only getter that asks find to skip paper info. The entry must be an array of at least four
// numbers; further elements are ignored.
VOK_Status CFWrapTicketGetPMRect(CFWrapTicketRef ticket, uint32_t, uint32_t, VOK_ValueRef key,
                                 VOK_PMRect *value) {
    VOK_Value *found = nullptr;
    VOK_Status err = find(ticket, key, value, true, found);
    if (err != VOK_kNoErr)
        return err;
    const ArrayValue *a = asArray(found);
    if (!a || a->size() < 4)
        return VOK_kErrTicketFailed;
    // The numbers are gathered here first, so a wrong element leaves the caller's rectangle
    // unchanged rather than half filled. Their order must match both the one used in
    // CFWrapTicketSetPMRect and the member order of VOK_PMRect.
    double parts[4];
    for (int i = 0; i < 4; ++i) {
        const NumberValue *n = asNumber(a->items()[static_cast<size_t>(i)].get());
        if (!n)
            return VOK_kErrTicketFailed;
        parts[i] = n->asDouble();
    }
    *value = VOK_PMRect{parts[0], parts[1], parts[2], parts[3]};
    return VOK_kNoErr;
}

// A missing sub-ticket has its own status, apart from bad arguments. The result is borrowed from
// the container, as no reference is added for the caller.
VOK_Status CFWrapTicketGetTicket(CFWrapTicketRef ticket, VOK_ValueRef ticketType, uint32_t,
                                 CFWrapTicketRef *subTicket) {
    DictValue *t = ticketOf(ticket);
    const std::string *type = textOf(ticketType);
    if (!t || !type || !subTicket)
        return VOK_kErrTicketFailed;
    DictValue *sub = directSubTicket(t, *type);
    if (!sub)
        return VOK_kErrNoSubTicket;
    *subTicket = sub;
    return VOK_kNoErr;
}

// The five object setters share one path and ignore the unnamed type argument and the final flag.
// The value's kind is not compared with the setter's name, and a null value is an error, not a way
// to remove an entry; CFWrapTicketReleaseItem does that.
VOK_Status CFWrapTicketSetCFDictionary(CFWrapTicketRef ticket, VOK_ValueRef, VOK_ValueRef key,
                                       VOK_ValueRef value, VOK_Boolean) {
    return setObject(ticket, key, value);
}
VOK_Status CFWrapTicketSetCFArray(CFWrapTicketRef ticket, VOK_ValueRef, VOK_ValueRef key,
                                  VOK_ValueRef value, VOK_Boolean) {
    return setObject(ticket, key, value);
}
VOK_Status CFWrapTicketSetCFData(CFWrapTicketRef ticket, VOK_ValueRef, VOK_ValueRef key,
                                 VOK_ValueRef value, VOK_Boolean) {
    return setObject(ticket, key, value);
}
VOK_Status CFWrapTicketSetCFNumber(CFWrapTicketRef ticket, VOK_ValueRef, VOK_ValueRef key,
                                   VOK_ValueRef value, VOK_Boolean) {
    return setObject(ticket, key, value);
}
VOK_Status CFWrapTicketSetCFString(CFWrapTicketRef ticket, VOK_ValueRef, VOK_ValueRef key,
                                   VOK_ValueRef value, VOK_Boolean) {
    return setObject(ticket, key, value);
}

// Exactly 1 is stored as true, so 0 and 2 both become false.
VOK_Status CFWrapTicketSetBoolean(CFWrapTicketRef ticket, VOK_ValueRef, VOK_ValueRef key,
                                  VOK_Boolean value, VOK_Boolean) {
    return brivo::guard(VOK_kErrTicketFailed,
                        [&] { return set(ticket, key, makeBoolean(value == 1)); });
}

// CFWrapTicketGetSInt32 reads such an entry without an error only if it is a whole number in the
// signed 32-bit range.
VOK_Status CFWrapTicketSetDouble(CFWrapTicketRef ticket, VOK_ValueRef, VOK_ValueRef key,
                                 double value, VOK_Boolean) {
    return brivo::guard(VOK_kErrTicketFailed, [&] { return set(ticket, key, makeDouble(value)); });
}

VOK_Status CFWrapTicketSetSInt32(CFWrapTicketRef ticket, VOK_ValueRef, VOK_ValueRef key,
                                 int32_t value, VOK_Boolean) {
    return brivo::guard(VOK_kErrTicketFailed, [&] { return set(ticket, key, makeSInt32(value)); });
}

// Values above 2147483647 are stored as negative numbers. CFWrapTicketGetUInt32 turns them back,
// but CFWrapTicketGetDouble shows the negative one.
VOK_Status CFWrapTicketSetUInt32(CFWrapTicketRef ticket, VOK_ValueRef, VOK_ValueRef key,
                                 uint32_t value, VOK_Boolean) {
    return brivo::guard(VOK_kErrTicketFailed,
                        [&] { return set(ticket, key, makeSInt32(static_cast<int32_t>(value))); });
}

VOK_Status CFWrapTicketSetSInt32Array(CFWrapTicketRef ticket, VOK_ValueRef, VOK_ValueRef key,
                                      const int32_t *values, uint32_t count, VOK_Boolean) {
    return setNumberArray(ticket, key, values, count);
}

VOK_Status CFWrapTicketSetUInt32Array(CFWrapTicketRef ticket, VOK_ValueRef, VOK_ValueRef key,
                                      const uint32_t *values, uint32_t count, VOK_Boolean) {
    return setNumberArray(ticket, key, values, count);
}

// Stores the sides as four numbers in the order top, left, bottom, right, which
// CFWrapTicketGetPMRect reads back by position.
VOK_Status CFWrapTicketSetPMRect(CFWrapTicketRef ticket, VOK_ValueRef, VOK_ValueRef key,
                                 const VOK_PMRect *value, VOK_Boolean) {
    if (!value)
        return VOK_kErrTicketFailed;
    return brivo::guard(VOK_kErrTicketFailed, [&] {
        auto array = makeArray();
        for (double d : {value->top, value->left, value->bottom, value->right})
            array->append(makeDouble(d));
        return set(ticket, key, std::move(array));
    });
}

// Takes no key: addSubTicket gets just the two dictionaries, and its status is returned unchanged.
VOK_Status CFWrapTicketSetTicket(CFWrapTicketRef containerTicket, CFWrapTicketRef subTicket,
                                 VOK_Boolean) {
    DictValue *container = ticketOf(containerTicket);
    DictValue *sub = ticketOf(subTicket);
    if (!container || !sub)
        return VOK_kErrTicketFailed;
    return brivo::guard(VOK_kErrTicketFailed, [&] { return addSubTicket(container, sub); });
}

// The error string is cleared before anything else and never filled, so the status is the only
// report of what went wrong. The new ticket is written only after a successful read, and the
// caller then owns it.
VOK_Status CFWrapXMLToTicket(VOK_AllocatorRef allocator, VOK_ValueRef xmlData,
                             CFWrapTicketRef *newTicket, VOK_ValueRef *errorString) {
    if (errorString)
        *errorString = nullptr;
    if (!xmlData || !newTicket)
        return VOK_kErrTicketFailed;
    return brivo::guard(VOK_kErrTicketFailed, [&] {
        Ref<DictValue> dict;
        VOK_Status err = readPropertyList(xmlData, dict);
        if (err == VOK_kNoErr)
            *newTicket = dict.leak();
        return err;
    });
}

// Writes the ticket as it stands, without the file form that writeTicketFile uses. The caller owns
// the returned data.
VOK_Status CFWrapTicketToXML(CFWrapTicketRef ticket, VOK_ValueRef *xmlData) {
    DictValue *t = ticketOf(ticket);
    if (!t || !xmlData)
        return VOK_kErrTicketFailed;
    return brivo::guard(VOK_kErrTicketFailed, [&] {
        ValuePtr data;
        VOK_Status err = writePropertyList(t, data);
        if (err == VOK_kNoErr)
            *xmlData = data.leak();
        return err;
    });
}

} // extern "C"

namespace brivo::ticket {

// Converts the ticket to its file form, turns that into property list bytes and replaces the file
// with them. The status and modeApplied are separate answers, so a caller that cares about the
// access mode has to look at both.
VOK_Status writeTicketFile(CFWrapTicketRef ticket, const char *path, mode_t accessMode,
                           bool &modeApplied) {
    // Set before any return, so the caller gets a defined answer on every path. With a mode of 0
    // there is nothing to apply, which counts as done.
    modeApplied = accessMode == 0;
    DictValue *t = ticketOf(ticket);
    if (!t || !path)
        return VOK_kErrTicketFailed;
    if (!*path)
        return VOK_kErrTicketFile; // no file can be written under an empty name
    return brivo::guard(VOK_kErrTicketFailed, [&] {
        ValuePtr data;
        // The temporary file form lives until the end of this statement, long enough for the raw
        // pointer passed to the writer.
        VOK_Status err = writePropertyList(toFileForm(t).get(), data);
        if (err != VOK_kNoErr)
            return err;
        // The bytes belong to data, which must stay in scope until replaceFile has returned.
        const DataValue *bytes = asData(data.get());
        return replaceFile(path, bytes->bytes().data(), bytes->bytes().size(), accessMode,
                           modeApplied)
                   ? VOK_kNoErr
                   : VOK_kErrTicketFile;
    });
}

} // namespace brivo::ticket

extern "C" {

// Passes 0 as the access mode and drops the modeApplied answer.
VOK_Status CFWrapTicketWriteXMLToFile(CFWrapTicketRef ticket, const char *path) {
    bool modeApplied = false;
    return brivo::ticket::writeTicketFile(ticket, path, 0, modeApplied);
}

// The reverse of writeTicketFile: bytes, then property list, then fromFileForm. A file that cannot
// be read gives VOK_kErrTicketFile, while a parsing failure keeps the status of readPropertyList.
// The output is written only at the end, and the caller owns the ticket.
VOK_Status CFWrapTicketReadXMLFromFile(VOK_AllocatorRef allocator, const char *path,
                                       CFWrapTicketRef *newTicket) {
    if (!path || !newTicket)
        return VOK_kErrTicketFailed;
    return brivo::guard(VOK_kErrTicketFailed, [&] {
        std::string bytes;
        if (!readWholeFile(path, bytes))
            return VOK_kErrTicketFile;
        auto data = makeData(bytes.data(), bytes.size());
        Ref<DictValue> file;
        VOK_Status err = readPropertyList(data.get(), file);
        if (err != VOK_kNoErr)
            return err;
        *newTicket = fromFileForm(file.get()).leak();
        return VOK_kNoErr;
    });
}

} // extern "C"
