// How attribute values are stored in I/O tickets: one-class entries, class dictionaries, Boolean
// words and the unknown markers.
#include "VOK_CheckAndGet.h"
#include "VOK_IOS.h"
#include "ios/IosSupport.h"

#include <cstring>
#include <string_view>

using namespace brivo::ios;

namespace {

// Maps the integer form of a Boolean to the word kept in tickets and class dictionaries;
// booleanFromWord is the reverse. The pair must change together, because a word known to only one
// side no longer survives a set followed by a get.
const char *booleanWord(std::int32_t value) {
    if (value == 1) {
        return "true";
    }
    if (value == 0) {
        return "false";
    }
    if (value == VOK_kFailureInteger) {
        return "FAILURE";
    }
    // A value that matches none of the tests above lands here, VOK_kUnknownInteger among them.
    // Such a value is not preserved: it is stored as UNKNOWN and reads back as
    // VOK_kUnknownInteger.
    return "UNKNOWN";
}

// Compares the text exactly, including case, so "True" is not accepted as true. The result is a
// value rather than a status, which means callers report success even when the word was not
// recognised and the integer is VOK_kFailureInteger.
std::int32_t booleanFromWord(VOK_ValueRef value) {
    const char *text = VOK_ValStringGetUTF8(value);
    // Building a string_view from a null pointer is undefined, so null text is replaced by an
    // empty literal first; the null tests below then keep it from matching a word.
    const std::string_view word = text != nullptr ? text : "";
    if (text != nullptr && word == "true") {
        return 1;
    }
    if (text != nullptr && word == "false") {
        return 0;
    }
    if (text != nullptr && word == "UNKNOWN") {
        return VOK_kUnknownInteger;
    }
    // The word FAILURE has no test of its own. It ends here together with null text and
    // unrecognised words, and so still reads back as VOK_kFailureInteger.
    return VOK_kFailureInteger;
}

// One element of an array read back as integers.
std::int32_t integerElement(VOK_ValueRef element) {
    // Chooses by the kind of the element itself, which lets one reader serve number arrays,
    // Boolean word arrays and mixtures of the two. That is why the Boolean array getters can
    // simply forward to the integer ones.
    switch (VOK_ValGetKind(element)) {
    case VOK_kValueKindNumber: {
        int64_t wide = 0;
        VOK_ValNumberGetSInt64(element, &wide);
        // Keeps 32 bits of the 64-bit read. Elements written by numberArray were created from
        // 32-bit values, so they fit.
        return static_cast<std::int32_t>(wide);
    }
    case VOK_kValueKindString: {
        const std::int32_t value = booleanFromWord(element);
        // Inside an array a FAILURE or unrecognised word becomes 0, whereas the single Boolean
        // getters return VOK_kFailureInteger for it. For example, "true", "UNKNOWN", "FAILURE"
        // reads as 1, VOK_kUnknownInteger, 0.
        return value == VOK_kFailureInteger ? 0 : value;
    }
    default:
        return VOK_kUnknownInteger;
    }
}

// Builds all or nothing: if one number cannot be made or appended, the array is reset, which also
// ends the loop through its condition, and the caller gets an empty handle. A count of 0 gives an
// empty array, not an empty handle. The callers check values and count beforehand.
ValueHandle numberArray(const int32_t *values, int32_t count) {
    ValueHandle array(VOK_ValArrayCreate());
    for (int32_t i = 0; array && i < count; ++i) {
        const ValueHandle number(VOK_ValNumberCreateSInt32(values[i]));
        if (!number || VOK_ValArrayAppend(array.get(), number.get()) != 0) {
            array.reset();
        }
    }
    return array;
}

// Follows the same all-or-nothing rule as numberArray but stores words, so 1, 0,
// VOK_kFailureInteger becomes "true", "false", "FAILURE".
ValueHandle booleanArray(const int32_t *values, int32_t count) {
    ValueHandle array(VOK_ValArrayCreate());
    for (int32_t i = 0; array && i < count; ++i) {
        const ValueHandle word = str(booleanWord(values[i]));
        if (!word || VOK_ValArrayAppend(array.get(), word.get()) != 0) {
            array.reset();
        }
    }
    return array;
}

// A new mutable array with copies of the number, string and data elements, in order.
ValueHandle filteredArrayCopy(VOK_ValueRef array) {
    // A null or non-array input gives an empty handle, the same result as a failed copy. Both
    // callers turn that into VOK_kErrCannotMake.
    if (array == nullptr || VOK_ValGetKind(array) != VOK_kValueKindArray) {
        return ValueHandle();
    }
    ValueHandle copy(VOK_ValArrayCreate());
    const int64_t count = VOK_ValArrayGetCount(array);
    for (int64_t i = 0; copy && i < count; ++i) {
        VOK_ValueRef element = VOK_ValArrayGetAt(array, i);
        const int32_t kind = VOK_ValGetKind(element);
        if (kind != VOK_kValueKindNumber && kind != VOK_kValueKindString &&
            kind != VOK_kValueKindData) {
            // Elements of other kinds, such as nested arrays and dictionaries, are dropped without
            // an error. Later elements move up: a number, a dictionary and a string become a
            // two-element array with the string at index 1, so positions and counts may differ
            // from the source.
            continue;
        }
        // Each element is copied deeply, so the new array does not share its elements with the
        // source. One failed copy or append discards the whole result rather than returning a
        // partly filled array.
        const ValueHandle elementCopy(VOK_ValCopyDeep(element));
        if (!elementCopy || VOK_ValArrayAppend(copy.get(), elementCopy.get()) != 0) {
            copy.reset();
        }
    }
    return copy;
}

// Integer arrays handed out as a zero-filled memory handle of count 32-bit values.
VOK_Status integerHandle(VOK_ValueRef array, VokHandle *outHandle, int32_t *outCount) {
    // An entry of another kind is reported as if the key were missing. The output parameters are
    // written only at the very end, so on an error return they keep what the caller had put in
    // them.
    if (VOK_ValGetKind(array) != VOK_kValueKindArray) {
        return VOK_kErrKeyNotFound;
    }
    const int64_t count = VOK_ValArrayGetCount(array);
    // Four bytes are reserved per element, so 3 elements need 12 bytes. On success this handle
    // passes to the caller.
    VokHandle handle = Vok_Mem_NewHandleClear(static_cast<VOK_Size>(count * 4));
    if (handle == nullptr) {
        return VOK_kErrCannotMake;
    }
    // The lock is held for as long as the loop writes through the dereferenced handle. Nothing
    // inside the loop returns early, so the unlock below is always reached.
    Vok_Mem_HLock(handle);
    for (int64_t i = 0; i < count; ++i) {
        const std::int32_t value = integerElement(VOK_ValArrayGetAt(array, i));
        // The offset is counted in bytes, so element 2 starts at byte 8. Copying with memcpy
        // avoids any assumption about the type or alignment of the block.
        std::memcpy(*handle + i * 4, &value, 4);
    }
    Vok_Mem_HUnlock(handle);
    *outHandle = handle;
    *outCount = static_cast<int32_t>(count);
    return 0;
}

// Reading one object out of a ticket (new reference) or a dictionary (new copy).
VOK_Status objectFromTicket(VOK_PMTicketRef ticket, VOK_ValueRef key, ValueHandle &out) {
    if (ticket == nullptr || key == nullptr) {
        return VOK_kErrBadArgument;
    }
    // Reads through the string getter of the ticket, which suits its one caller, the single
    // Boolean getter that expects a stored word.
    return VOK_Utl_PMTicketGetCFString(ticket, 0, 0, key, out.out());
}

VOK_Status objectFromDict(VOK_ValueRef dictionary, VOK_ValueRef key, ValueHandle &out) {
    // Dictionaries are addressed by UTF-8 text, so a key that yields no text is rejected here as a
    // bad argument rather than passed on to the lookup.
    if (dictionary == nullptr || key == nullptr || VOK_ValStringGetUTF8(key) == nullptr) {
        return VOK_kErrBadArgument;
    }
    VOK_ValueRef found = VOK_ValDictGet(dictionary, VOK_ValStringGetUTF8(key));
    if (found == nullptr) {
        return VOK_kErrKeyNotFound;
    }
    // The handle takes a reference of its own and still shares the object held by the dictionary.
    // Getters that pass an object on to their caller must therefore copy it first, as the string
    // and array getters do.
    out = ValueHandle(VOK_ValRetain(found));
    return 0;
}

VOK_Status storeInDict(VOK_ValueRef dictionary, VOK_ValueRef key, VOK_ValueRef value) {
    if (dictionary == nullptr || key == nullptr || VOK_ValStringGetUTF8(key) == nullptr) {
        return VOK_kErrBadArgument;
    }
    // A null value here means that the setter failed to create or copy its object. Setters rely on
    // this and pass their result on untested, so they must reject a null argument from the caller
    // themselves if it is to count as VOK_kErrBadArgument.
    if (value == nullptr) {
        return VOK_kErrCannotMake;
    }
    return VOK_ValDictSet(dictionary, VOK_ValStringGetUTF8(key), value) == 0 ? 0
                                                                             : VOK_kErrCannotMake;
}

// Two-class set: class dictionary (made on first use), one write, stored back.
template <class Write>
VOK_Status setTwoClass(VOK_PMTicketRef ticket, VOK_ValueRef className, VOK_ValueRef key,
                       Write &&write) {
    // Checked before anything is read, so a bad argument never causes a class dictionary to be
    // created. The write callback receives the dictionary and returns a status, with 0 for
    // success.
    if (ticket == nullptr || className == nullptr || key == nullptr) {
        return VOK_kErrBadArgument;
    }
    ValueHandle dictionary;
    VOK_Status result = VOK_IOS_TicketGetDictionaryRef(ticket, className, dictionary.out());
    // VOK_IOS_TicketGetDictionaryRef gives this status both for a missing class and for an entry
    // that is not a dictionary. In the second case the new dictionary takes the place of that
    // entry when it is stored. Any other error stops the set, so a failed read does not lead to an
    // existing class being overwritten by an empty one.
    if (result == VOK_kErrKeyNotFound) {
        dictionary = ValueHandle(VOK_ValDictCreate());
        if (!dictionary) {
            return VOK_kErrCannotMake;
        }
    } else if (result != 0) {
        return result;
    }
    result = write(dictionary.get());
    // A failed write skips the store below, so a dictionary made just above for a new class never
    // reaches the ticket without its entry.
    if (result != 0) {
        return result;
    }
    // Needed after each write, since a newly created dictionary is known only to this function
    // until now. Setting 5 in a missing class runs: lookup fails, dictionary is made, number 5
    // goes in under key, and the dictionary is stored under className.
    return VOK_IOS_TicketSetDictionaryRef(ticket, dictionary.get(), className);
}

// Two-class get: the class dictionary, then one read from it.
template <class Read>
VOK_Status getTwoClass(VOK_PMTicketRef ticket, VOK_ValueRef className, VOK_ValueRef key,
                       Read &&read) {
    // Makes no argument checks of its own, because the public getters check and preset their
    // outputs before calling. The handle lets go of the dictionary on return, so read must hand
    // out copies or plain values, not references borrowed from it.
    ValueHandle dictionary;
    const VOK_Status result = VOK_IOS_TicketGetDictionaryRef(ticket, className, dictionary.out());
    if (result != 0) {
        return result;
    }
    return read(dictionary.get());
}

// The unknown marker of a type code, or null for a code not in the table (made is false then).
ValueHandle markerFor(int32_t typeCode, bool &known) {
    // Tells apart the two reasons for an empty result: false means the type code is not supported,
    // while true with an empty handle means the object could not be created. Callers test this
    // flag before the handle.
    known = true;
    switch (typeCode) {
    case 1:
    case 4:
        return str("UNKNOWN");
    case 2:
        return ValueHandle(VOK_ValNumberCreateSInt32(VOK_kUnknownInteger));
    case 8:
        return ValueHandle(VOK_ValDataCreate(nullptr, 0));
    case 0x101:
    case 0x102:
    case 0x104:
    case 0x108: {
        bool inner = false;
        // The low byte is the code of the element, so the array codes reuse the scalar cases:
        // 0x102 & 0xFF is 2, which gives an array holding the single number VOK_kUnknownInteger.
        // The masked code is a scalar one, so the recursion goes one level deep.
        ValueHandle element = markerFor(typeCode & 0xFF, inner);
        ValueHandle array(VOK_ValArrayCreate());
        if (!element || !array || VOK_ValArrayAppend(array.get(), element.get()) != 0) {
            return ValueHandle();
        }
        return array;
    }
    default:
        known = false;
        return ValueHandle();
    }
}

} // namespace

extern "C" {

// One-class setters.

VOK_Status VOK_IOS_TicketSetSInt32ToObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                              int32_t value) {
    if (ticket == nullptr || key == nullptr) {
        return VOK_kErrBadArgument;
    }
    return VOK_Utl_PMTicketSetSInt32(ticket, clientId(), key, value, 0);
}

VOK_Status VOK_IOS_TicketSetSInt32ArrayToObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                   const int32_t *values, int32_t count) {
    // A null pointer is accepted when count is 0, which allows an empty array to be set. Negative
    // counts are refused here, before the cast to an unsigned type below would turn them into huge
    // ones.
    if (ticket == nullptr || key == nullptr || (values == nullptr && count > 0) || count < 0) {
        return VOK_kErrBadArgument;
    }
    return VOK_Utl_PMTicketSetSInt32Array(ticket, clientId(), key, values,
                                          static_cast<uint32_t>(count), 0);
}

VOK_Status VOK_IOS_TicketSetBooleanToObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                               int32_t value) {
    if (ticket == nullptr || key == nullptr) {
        return VOK_kErrBadArgument;
    }
    // The Boolean is stored as a string entry, not as a number, so it has to be read back with the
    // Boolean getter and not with the integer one.
    const ValueHandle word = str(booleanWord(value));
    return VOK_Utl_PMTicketSetCFString(ticket, clientId(), key, word.get(), 0);
}

VOK_Status VOK_IOS_TicketSetBooleanArrayToObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                    const int32_t *values, int32_t count) {
    if (ticket == nullptr || key == nullptr || (values == nullptr && count > 0) || count < 0) {
        return VOK_kErrBadArgument;
    }
    const ValueHandle array = booleanArray(values, count);
    if (!array) {
        return VOK_kErrCannotMake;
    }
    return VOK_Utl_PMTicketSetCFArray(ticket, clientId(), key, array.get(), 0);
}

VOK_Status VOK_IOS_TicketSetCFStringToObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                VOK_ValueRef value) {
    if (ticket == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    return VOK_Utl_PMTicketSetCFString(ticket, clientId(), key, value, 0);
}

VOK_Status VOK_IOS_TicketSetCFArrayToObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                               VOK_ValueRef value) {
    if (ticket == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    // The array is passed on as given; the filtering of element kinds applies only to arrays that
    // go into or come out of class dictionaries.
    return VOK_Utl_PMTicketSetCFArray(ticket, clientId(), key, value, 0);
}

VOK_Status VOK_IOS_TicketSetCFDataToObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                              VOK_ValueRef value) {
    if (ticket == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    return VOK_Utl_PMTicketSetCFData(ticket, clientId(), key, value, 0);
}

// One-class getters.

VOK_Status VOK_IOS_TicketGetSInt32FromObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                int32_t *value) {
    if (ticket == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    return VOK_Utl_PMTicketGetSInt32(ticket, 0, 0, key, value);
}

VOK_Status VOK_IOS_TicketGetSInt32ArrayFromObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                     VokHandle *outHandle, int32_t *outCount) {
    if (ticket == nullptr || key == nullptr || outHandle == nullptr || outCount == nullptr) {
        return VOK_kErrBadArgument;
    }
    // The entry is fetched as a general array and converted element by element, which is what
    // allows this function to read arrays of Boolean words too.
    ValueHandle array;
    const VOK_Status result = VOK_Utl_PMTicketGetCFArray(ticket, 0, 0, key, array.out());
    return result != 0 ? result : integerHandle(array.get(), outHandle, outCount);
}

VOK_Status VOK_IOS_TicketGetBooleanFromObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                 int32_t *value) {
    if (ticket == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    ValueHandle word;
    // The output is written only if the lookup succeeds. With status 0 the caller still has to
    // look for VOK_kFailureInteger, which stands for an unrecognised word.
    const VOK_Status result = objectFromTicket(ticket, key, word);
    if (result == 0) {
        *value = booleanFromWord(word.get());
    }
    return result;
}

VOK_Status VOK_IOS_TicketGetBooleanArrayFromObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                      VokHandle *outHandle, int32_t *outCount) {
    // Works for words because integerElement converts strings as well as numbers; the argument
    // checks are also left to the integer getter.
    return VOK_IOS_TicketGetSInt32ArrayFromObjTicket(ticket, key, outHandle, outCount);
}

VOK_Status VOK_IOS_TicketGetCFStringFromObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                  VOK_ValueRef *value) {
    if (ticket == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    return VOK_Utl_PMTicketGetCFString(ticket, 0, 0, key, value);
}

VOK_Status VOK_IOS_TicketGetCFArrayFromObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                 VOK_ValueRef *value) {
    if (ticket == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    return VOK_Utl_PMTicketGetCFArray(ticket, 0, 0, key, value);
}

VOK_Status VOK_IOS_TicketGetCFDataFromObjTicket(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                                VOK_ValueRef *value) {
    if (ticket == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    return VOK_Utl_PMTicketGetCFData(ticket, 0, 0, key, value);
}

// Class dictionary setters.

VOK_Status VOK_IOS_TicketSetSInt32ToDict(VOK_ValueRef dictionary, VOK_ValueRef key, int32_t value) {
    const ValueHandle number(VOK_ValNumberCreateSInt32(value));
    // No test of the number is needed, as storeInDict reports an empty handle as
    // VOK_kErrCannotMake.
    return storeInDict(dictionary, key, number.get());
}

VOK_Status VOK_IOS_TicketSetSInt32ArrayToDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                              const int32_t *values, int32_t count) {
    if ((values == nullptr && count > 0) || count < 0) {
        return VOK_kErrBadArgument;
    }
    const ValueHandle array = numberArray(values, count);
    return storeInDict(dictionary, key, array.get());
}

VOK_Status VOK_IOS_TicketSetBooleanToDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                          int32_t value) {
    const ValueHandle word = str(booleanWord(value));
    return storeInDict(dictionary, key, word.get());
}

VOK_Status VOK_IOS_TicketSetBooleanArrayToDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                               const int32_t *values, int32_t count) {
    if ((values == nullptr && count > 0) || count < 0) {
        return VOK_kErrBadArgument;
    }
    const ValueHandle array = booleanArray(values, count);
    return storeInDict(dictionary, key, array.get());
}

VOK_Status VOK_IOS_TicketSetCFStringToDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                           VOK_ValueRef value) {
    // Must come before the copy: past this point a null would look like a failed copy and be
    // reported as VOK_kErrCannotMake.
    if (value == nullptr) {
        return VOK_kErrBadArgument;
    }
    // The dictionary gets a deep copy, so later changes to the caller's object do not reach the
    // stored entry.
    const ValueHandle copy(VOK_ValCopyDeep(value));
    return storeInDict(dictionary, key, copy.get());
}

VOK_Status VOK_IOS_TicketSetCFArrayToDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                          VOK_ValueRef value) {
    if (value == nullptr) {
        return VOK_kErrBadArgument;
    }
    // Only number, string and data elements are kept. A value that is not an array gives an empty
    // handle, which storeInDict reports as VOK_kErrCannotMake.
    const ValueHandle copy = filteredArrayCopy(value);
    return storeInDict(dictionary, key, copy.get());
}

VOK_Status VOK_IOS_TicketSetCFDataToDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                         VOK_ValueRef value) {
    if (value == nullptr) {
        return VOK_kErrBadArgument;
    }
    const ValueHandle copy(VOK_ValCopyDeep(value));
    return storeInDict(dictionary, key, copy.get());
}

// Class dictionary getters.

VOK_Status VOK_IOS_TicketGetSInt32FromDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                           int32_t *value) {
    if (value == nullptr) {
        return VOK_kErrBadArgument;
    }
    ValueHandle found;
    const VOK_Status result = objectFromDict(dictionary, key, found);
    if (result != 0) {
        return result;
    }
    int64_t wide = 0;
    // The kind is tested before the number is read, so an entry such as the word "UNKNOWN" counts
    // as not found instead of being converted. The output stays untouched in that case.
    if (VOK_ValGetKind(found.get()) != VOK_kValueKindNumber ||
        VOK_ValNumberGetSInt64(found.get(), &wide) != 0) {
        return VOK_kErrKeyNotFound;
    }
    *value = static_cast<int32_t>(wide);
    return 0;
}

VOK_Status VOK_IOS_TicketGetSInt32ArrayFromDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                                VokHandle *outHandle, int32_t *outCount) {
    if (outHandle == nullptr || outCount == nullptr) {
        return VOK_kErrBadArgument;
    }
    ValueHandle found;
    const VOK_Status result = objectFromDict(dictionary, key, found);
    return result != 0 ? result : integerHandle(found.get(), outHandle, outCount);
}

VOK_Status VOK_IOS_TicketGetBooleanFromDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                            int32_t *value) {
    if (value == nullptr) {
        return VOK_kErrBadArgument;
    }
    ValueHandle found;
    const VOK_Status result = objectFromDict(dictionary, key, found);
    if (result == 0) {
        *value = booleanFromWord(found.get());
    }
    return result;
}

VOK_Status VOK_IOS_TicketGetBooleanArrayFromDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                                 VokHandle *outHandle, int32_t *outCount) {
    return VOK_IOS_TicketGetSInt32ArrayFromDict(dictionary, key, outHandle, outCount);
}

VOK_Status VOK_IOS_TicketGetCFStringFromDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                             VOK_ValueRef *value) {
    if (value == nullptr) {
        return VOK_kErrBadArgument;
    }
    ValueHandle found;
    const VOK_Status result = objectFromDict(dictionary, key, found);
    if (result != 0) {
        return result;
    }
    // found shares its object with the dictionary, so the caller is given a deep copy that it owns
    // and that outlives the dictionary handle in getTwoClass.
    VOK_ValueRef copy = VOK_ValCopyDeep(found.get());
    if (copy == nullptr) {
        return VOK_kErrCannotMake;
    }
    *value = copy;
    return 0;
}

VOK_Status VOK_IOS_TicketGetCFArrayFromDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                            VOK_ValueRef *value) {
    if (value == nullptr) {
        return VOK_kErrBadArgument;
    }
    ValueHandle found;
    const VOK_Status result = objectFromDict(dictionary, key, found);
    if (result != 0) {
        return result;
    }
    // Filters again on the way out, so elements of other kinds are left out even if the dictionary
    // was filled by something other than the setter here. An entry that is not an array returns
    // VOK_kErrCannotMake, not VOK_kErrKeyNotFound.
    ValueHandle copy = filteredArrayCopy(found.get());
    if (!copy) {
        return VOK_kErrCannotMake;
    }
    *value = copy.release();
    return 0;
}

VOK_Status VOK_IOS_TicketGetCFDataFromDict(VOK_ValueRef dictionary, VOK_ValueRef key,
                                           VOK_ValueRef *value) {
    // The string getter deep-copies the entry without looking at its kind, so it serves data
    // unchanged. Adding a string check there would break this function.
    return VOK_IOS_TicketGetCFStringFromDict(dictionary, key, value);
}

// Two-class setters.

VOK_Status VOK_IOS_TicketSetSInt32(VOK_PMTicketRef ticket, VOK_ValueRef className, VOK_ValueRef key,
                                   int32_t value) {
    // The lambda holds its captures by reference, which is fine because setTwoClass calls it
    // before returning and does not keep it. The other two-class setters follow the same pattern.
    return setTwoClass(ticket, className, key, [&](VOK_ValueRef d) {
        return VOK_IOS_TicketSetSInt32ToDict(d, key, value);
    });
}

VOK_Status VOK_IOS_TicketSetSInt32Array(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                        VOK_ValueRef key, const int32_t *values, int32_t count) {
    return setTwoClass(ticket, className, key, [&](VOK_ValueRef d) {
        return VOK_IOS_TicketSetSInt32ArrayToDict(d, key, values, count);
    });
}

VOK_Status VOK_IOS_TicketSetBoolean(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                    VOK_ValueRef key, int32_t value) {
    return setTwoClass(ticket, className, key, [&](VOK_ValueRef d) {
        return VOK_IOS_TicketSetBooleanToDict(d, key, value);
    });
}

VOK_Status VOK_IOS_TicketSetBooleanArray(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                         VOK_ValueRef key, const int32_t *values, int32_t count) {
    return setTwoClass(ticket, className, key, [&](VOK_ValueRef d) {
        return VOK_IOS_TicketSetBooleanArrayToDict(d, key, values, count);
    });
}

VOK_Status VOK_IOS_TicketSetCFString(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                     VOK_ValueRef key, VOK_ValueRef value) {
    return setTwoClass(ticket, className, key, [&](VOK_ValueRef d) {
        return VOK_IOS_TicketSetCFStringToDict(d, key, value);
    });
}

VOK_Status VOK_IOS_TicketSetCFArray(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                    VOK_ValueRef key, VOK_ValueRef value) {
    return setTwoClass(ticket, className, key, [&](VOK_ValueRef d) {
        return VOK_IOS_TicketSetCFArrayToDict(d, key, value);
    });
}

VOK_Status VOK_IOS_TicketSetCFData(VOK_PMTicketRef ticket, VOK_ValueRef className, VOK_ValueRef key,
                                   VOK_ValueRef value) {
    return setTwoClass(ticket, className, key, [&](VOK_ValueRef d) {
        return VOK_IOS_TicketSetCFDataToDict(d, key, value);
    });
}

// Two-class getters.

VOK_Status VOK_IOS_TicketGetSInt32(VOK_PMTicketRef ticket, VOK_ValueRef className, VOK_ValueRef key,
                                   int32_t *value) {
    // All pointers are checked first because the output is preset next. From then on a missing
    // class or key leaves VOK_kFailureInteger in it along with the error status, unlike the
    // dictionary getter, which leaves the output alone.
    if (ticket == nullptr || className == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    *value = VOK_kFailureInteger;
    return getTwoClass(ticket, className, key, [&](VOK_ValueRef d) {
        return VOK_IOS_TicketGetSInt32FromDict(d, key, value);
    });
}

VOK_Status VOK_IOS_TicketGetSInt32Array(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                        VOK_ValueRef key, VokHandle *outHandle, int32_t *outCount) {
    if (ticket == nullptr || className == nullptr || key == nullptr || outHandle == nullptr ||
        outCount == nullptr) {
        return VOK_kErrBadArgument;
    }
    *outHandle = nullptr;
    *outCount = 0;
    // With the presets above, a null handle means failure. An empty stored array also has count 0
    // but comes with a non-null handle, since integerHandle treats a null one as an error.
    return getTwoClass(ticket, className, key, [&](VOK_ValueRef d) {
        return VOK_IOS_TicketGetSInt32ArrayFromDict(d, key, outHandle, outCount);
    });
}

VOK_Status VOK_IOS_TicketGetBoolean(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                    VOK_ValueRef key, int32_t *value) {
    if (ticket == nullptr || className == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    *value = VOK_kFailureInteger;
    return getTwoClass(ticket, className, key, [&](VOK_ValueRef d) {
        return VOK_IOS_TicketGetBooleanFromDict(d, key, value);
    });
}

VOK_Status VOK_IOS_TicketGetBooleanArray(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                         VOK_ValueRef key, VokHandle *outHandle,
                                         int32_t *outCount) {
    return VOK_IOS_TicketGetSInt32Array(ticket, className, key, outHandle, outCount);
}

VOK_Status VOK_IOS_TicketGetCFString(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                     VOK_ValueRef key, VOK_ValueRef *value) {
    if (ticket == nullptr || className == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    *value = nullptr;
    // On success the caller owns the returned copy; on any failure after the argument check the
    // output is null.
    return getTwoClass(ticket, className, key, [&](VOK_ValueRef d) {
        return VOK_IOS_TicketGetCFStringFromDict(d, key, value);
    });
}

VOK_Status VOK_IOS_TicketGetCFArray(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                    VOK_ValueRef key, VOK_ValueRef *value) {
    if (ticket == nullptr || className == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    *value = nullptr;
    return getTwoClass(ticket, className, key, [&](VOK_ValueRef d) {
        return VOK_IOS_TicketGetCFArrayFromDict(d, key, value);
    });
}

VOK_Status VOK_IOS_TicketGetCFData(VOK_PMTicketRef ticket, VOK_ValueRef className, VOK_ValueRef key,
                                   VOK_ValueRef *value) {
    if (ticket == nullptr || className == nullptr || key == nullptr || value == nullptr) {
        return VOK_kErrBadArgument;
    }
    *value = nullptr;
    return getTwoClass(ticket, className, key, [&](VOK_ValueRef d) {
        return VOK_IOS_TicketGetCFDataFromDict(d, key, value);
    });
}

// Markers, class dictionaries and sub-tickets.

VOK_Status VOK_IOS_TicketSetPrinterInfo(VOK_PMTicketRef ticket, VOK_ValueRef key,
                                        int32_t typeCode) {
    if (ticket == nullptr || key == nullptr) {
        return VOK_kErrBadArgument;
    }
    bool known = false;
    const ValueHandle marker = markerFor(typeCode, known);
    if (!known) {
        return VOK_kErrBadArgument;
    }
    if (!marker) {
        // An empty data or array that cannot be made is simply not stored.
        return typeCode == 8 || typeCode == 0x101 || typeCode == 0x108 ? 0 : VOK_kErrCannotMake;
    }
    // The ticket has a separate setter for each kind, so the code that selected the marker also
    // selects the setter. Unsupported codes were turned away above, which leaves only the array
    // codes 0x101, 0x102, 0x104 and 0x108 for the default branch.
    switch (typeCode) {
    case 1:
    case 4:
        return VOK_Utl_PMTicketSetCFString(ticket, clientId(), key, marker.get(), 0);
    case 2:
        return VOK_Utl_PMTicketSetCFNumber(ticket, clientId(), key, marker.get(), 0);
    case 8:
        return VOK_Utl_PMTicketSetCFData(ticket, clientId(), key, marker.get(), 0);
    default:
        return VOK_Utl_PMTicketSetCFArray(ticket, clientId(), key, marker.get(), 0);
    }
}

VOK_Status VOK_IOS_TicketSetPrinterSubInfo(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                           VOK_ValueRef key, int32_t typeCode) {
    if (ticket == nullptr || className == nullptr || key == nullptr) {
        return VOK_kErrBadArgument;
    }
    bool known = false;
    const ValueHandle marker = markerFor(typeCode, known);
    if (!known) {
        return VOK_kErrBadArgument;
    }
    // Same rule as in VOK_IOS_TicketSetPrinterInfo: codes 8, 0x101 and 0x108 return 0 with nothing
    // stored, the others return VOK_kErrCannotMake. Leaving here also keeps setTwoClass from
    // making a class dictionary for a marker that does not exist.
    if (!marker) {
        return typeCode == 8 || typeCode == 0x101 || typeCode == 0x108 ? 0 : VOK_kErrCannotMake;
    }
    // The marker is made fresh for this call, so it is stored as it is.
    return setTwoClass(ticket, className, key,
                       [&](VOK_ValueRef d) { return storeInDict(d, key, marker.get()); });
}

VOK_Status VOK_IOS_TicketGetDictionaryRef(VOK_PMTicketRef ticket, VOK_ValueRef className,
                                          VOK_ValueRef *outDictionary) {
    if (ticket == nullptr || className == nullptr || outDictionary == nullptr) {
        return VOK_kErrBadArgument;
    }
    ValueHandle dictionary;
    const VOK_Status result =
        VOK_Utl_PMTicketGetCFDictionary(ticket, 0, 0, className, dictionary.out());
    if (result != 0) {
        return result;
    }
    // A class entry of another kind is reported as missing, which setTwoClass answers by starting
    // a new dictionary. Until release below, the handle owns the object, so this early return does
    // not leak it.
    if (VOK_ValGetKind(dictionary.get()) != VOK_kValueKindDictionary) {
        return VOK_kErrKeyNotFound;
    }
    *outDictionary = dictionary.release();
    return 0;
}

VOK_Status VOK_IOS_TicketSetDictionaryRef(VOK_PMTicketRef ticket, VOK_ValueRef dictionary,
                                          VOK_ValueRef className) {
    if (ticket == nullptr || dictionary == nullptr || className == nullptr) {
        return VOK_kErrBadArgument;
    }
    // Takes the dictionary before the class name, the opposite of VOK_IOS_TicketGetDictionaryRef.
    // Both have the type VOK_ValueRef, so the compiler will not notice swapped arguments.
    return VOK_Utl_PMTicketSetCFDictionary(ticket, clientId(), className, dictionary, 0);
}

VOK_Status VOK_IOS_TicketGetSubTicketRef(VOK_PMTicketRef ticket, VOK_ValueRef ticketType,
                                         VOK_PMTicketRef *outSubTicket) {
    if (ticket == nullptr || ticketType == nullptr || outSubTicket == nullptr) {
        return VOK_kErrBadArgument;
    }
    // The system function is looked up at run time and may be absent. That case returns
    // VOK_kErrKeyNotFound, so the caller cannot tell it from a missing sub-ticket by that status
    // alone.
    VOK_PMTicketGetTicketProcPtr systemGetTicket = VOK_CheckAndGet_PMTicketGetTicket();
    if (systemGetTicket == nullptr) {
        return VOK_kErrKeyNotFound;
    }
    return systemGetTicket(ticket, ticketType, 0, outSubTicket);
}

} // extern "C"
