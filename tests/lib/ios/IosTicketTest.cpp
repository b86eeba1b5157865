// I/O tickets through the exported functions: markers, Boolean words, text and data getters, two-
// class attributes and arrays.
#include "IOS.h"
#include "VOK_Errors.h"
#include "VOK_IOS.h"
#include "VOK_Mem.h"
#include "VOK_Value.h"
#include "ios/IosSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks how a ticket stores values and how they read back. Tests often write through one typed
// setter and read through a getter of another type, which exposes the stored form, and some reach
// the same ticket through the lower-level value functions. Out variables are given odd starting
// values, so that a written result can be told from an untouched one. The fixture makes a new
// ticket for each test, so keys do not carry over. The version tests at the end need no ticket.
class IoTicket : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(IOS_TicketCreate(&ticket_), 0); }
    void TearDown() override { IOS_TicketDispose(ticket_); }
    // TearDown also runs after a failed SetUp, in which case this is still null when it is
    // disposed of.
    IOSTicketRef ticket_ = nullptr;
};

// The codes 1, 2, 4 and 8 store a marker for text, integer, Boolean and data, and adding 0x100
// stores an array with one such marker. They are separate choices and not flags to combine: 3,
// which would be text and integer together, is refused, and so is 0x103.
TEST_F(IoTicket, AttributeMarkersByTypeCode) {
    struct Row {
        int32_t code;
        int32_t result;
    };
    const Row rows[] = {{1, 0},
                        {2, 0},
                        {4, 0},
                        {8, 0},
                        {0x101, 0},
                        {0x102, 0},
                        {0x104, 0},
                        {0x108, 0},
                        {3, VOK_kErrBadArgument},
                        {0, VOK_kErrBadArgument},
                        {0x103, VOK_kErrBadArgument}};
    for (const Row &row : rows) {
        // The code is written in decimal, so the entry for 0x102 is read back below as "k258" and
        // the one for 0x108 as "k264".
        const std::string key = std::string("k").append(std::to_string(row.code));
        EXPECT_EQ(IOS_TicketSetAttribute(ticket_, key.c_str(), row.code), row.result) << row.code;
    }
    char text[64];
    EXPECT_EQ(IOS_TicketGetCString(ticket_, "k1", text, sizeof text), 0);
    EXPECT_STREQ(text, "UNKNOWN");
    int32_t number = 0;
    EXPECT_EQ(IOS_TicketGetSInt32(ticket_, "k2", &number), 0);
    EXPECT_EQ(number, VOK_kUnknownInteger);
    uint8_t flag = 9;
    EXPECT_EQ(IOS_TicketGetBoolean(ticket_, "k4", &flag), 0);
    EXPECT_EQ(flag, 0);
    // With a null buffer the getter only reports the length. The 100 is replaced by 0, so the data
    // marker is an empty value and not a missing one.
    int32_t size = 100;
    EXPECT_EQ(IOS_TicketGetData(ticket_, "k8", nullptr, &size), 0);
    EXPECT_EQ(size, 0);
    IOSArrayRef array = nullptr;
    ASSERT_EQ(IOS_TicketGetArray(ticket_, "k258", &array), 0);
    EXPECT_EQ(IOS_ArrayGetCount(array), 1);
    EXPECT_EQ(IOS_ArrayGetSInt32(array, 0, &number), 0);
    EXPECT_EQ(number, VOK_kUnknownInteger);
    IOS_ArrayDispose(array);
    ASSERT_EQ(IOS_TicketGetArray(ticket_, "k264", &array), 0);
    size = 5;
    EXPECT_EQ(IOS_ArrayGetData(array, 0, nullptr, &size), 0);
    EXPECT_EQ(size, 0);
    IOS_ArrayDispose(array);
    // A refused code leaves no entry behind.
    EXPECT_EQ(IOS_TicketGetSInt32(ticket_, "k3", &number), VOK_kErrKeyNotFound);
}

// A Boolean is stored as a word, so the text getter can show it. Bytes other than 0 and 1 become
// "UNKNOWN" and then read as 0: setting 255 does not give back 255, nor 1.
TEST_F(IoTicket, BooleanBytesAndWords) {
    struct Row {
        uint8_t set;
        const char *stored;
        uint8_t read;
    };
    const Row rows[] = {{0, "false", 0}, {1, "true", 1}, {2, "UNKNOWN", 0}, {255, "UNKNOWN", 0}};
    for (const Row &row : rows) {
        ASSERT_EQ(IOS_TicketSetBoolean(ticket_, "flag", row.set), 0);
        char text[16];
        ASSERT_EQ(IOS_TicketGetCString(ticket_, "flag", text, sizeof text), 0);
        EXPECT_STREQ(text, row.stored);
        uint8_t back = 77;
        ASSERT_EQ(IOS_TicketGetBoolean(ticket_, "flag", &back), 0);
        EXPECT_EQ(back, row.read) << static_cast<int>(row.set);
    }
    // Words written as plain text are read as Booleans too. "FAILURE" and "TRUE" both count as 1
    // here, which differs from the array getter: that one reads "TRUE" as 0.
    const struct {
        const char *word;
        uint8_t read;
    } words[] = {{"FAILURE", 1}, {"UNKNOWN", 0}, {"true", 1}, {"false", 0}, {"TRUE", 1}};
    for (const auto &w : words) {
        ASSERT_EQ(IOS_TicketSetCString(ticket_, "word", w.word), 0);
        uint8_t back = 77;
        ASSERT_EQ(IOS_TicketGetBoolean(ticket_, "word", &back), 0);
        EXPECT_EQ(back, w.read) << w.word;
    }
    uint8_t untouched = 42;
    EXPECT_EQ(IOS_TicketGetBoolean(ticket_, "missing", &untouched), VOK_kErrKeyNotFound);
    EXPECT_EQ(untouched, 42);
}

// Two kinds of refusal are kept apart. A null ticket, key, value or out pointer gives the
// bad-argument code, while text that is not valid UTF-8 gives the cannot-make code, whether it is
// the value or the key.
TEST_F(IoTicket, ArgumentChecks) {
    char buffer[8];
    int32_t value = 0;
    EXPECT_EQ(IOS_TicketCreate(nullptr), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_TicketSetCString(nullptr, "k", "v"), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_TicketSetCString(ticket_, nullptr, "v"), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_TicketSetCString(ticket_, "k", nullptr), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_TicketSetCString(ticket_, "k", "\xff\xfe"), VOK_kErrCannotMake);
    // 0xC3 opens a two-byte UTF-8 character whose second byte is missing, so the key cannot be
    // made.
    EXPECT_EQ(IOS_TicketSetCString(ticket_, "\xc3", "v"), VOK_kErrCannotMake);
    EXPECT_EQ(IOS_TicketSetSInt32(ticket_, nullptr, 1), VOK_kErrBadArgument);
    // No entry "k" exists, since the attempts to set it failed. Getting the bad-argument code and
    // not key-not-found shows that the pointer is checked before the look-up result counts.
    EXPECT_EQ(IOS_TicketGetSInt32(ticket_, "k", nullptr), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_TicketGetCString(ticket_, "k", nullptr, 8), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_TicketGet2ClassSInt32(ticket_, nullptr, "k", &value), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_TicketSet2ClassAttribute(ticket_, "c", "k", 3), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_ArrayGetCString(nullptr, 0, buffer, sizeof buffer), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_ArrayGetCount(nullptr), 0);
}

// The two families of getters treat a missing entry differently. The plain one leaves the caller's
// 1234 alone, while the two-class one has written the failure integer by the time it returns the
// same error code.
TEST_F(IoTicket, MissingEntriesLeaveOrPresetTheOutValue) {
    int32_t value = 1234;
    EXPECT_EQ(IOS_TicketGetSInt32(ticket_, "missing", &value), VOK_kErrKeyNotFound);
    EXPECT_EQ(value, 1234);
    EXPECT_EQ(IOS_TicketGet2ClassSInt32(ticket_, "noclass", "k", &value), VOK_kErrKeyNotFound);
    EXPECT_EQ(value, VOK_kFailureInteger);
    // Creates the class with a different key, so the next look-up finds the class and fails only
    // at the key. The case before it failed at the class already; both must give the same result.
    ASSERT_EQ(IOS_TicketSet2ClassAttribute(ticket_, "cls", "other", 1), 0);
    value = 1234;
    EXPECT_EQ(IOS_TicketGet2ClassSInt32(ticket_, "cls", "missing", &value), VOK_kErrKeyNotFound);
    EXPECT_EQ(value, VOK_kFailureInteger);
}

// A text comes back whole or as an empty string, never cut, and the call returns 0 in both cases.
// At most 255 bytes are delivered, even into a buffer of 512. Text that is too long as UTF-8 is
// tried again as Latin-1, where an accented letter takes one byte instead of two.
TEST_F(IoTicket, TextGetterLimitsAndLatin1Fallback) {
    const std::string longText(300, 'x');
    ASSERT_EQ(IOS_TicketSetCString(ticket_, "long", longText.c_str()), 0);
    char buffer[512];
    // The filler makes sure the empty string seen below was written by the getter.
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(IOS_TicketGetCString(ticket_, "long", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    const std::string exact(255, 'y');
    ASSERT_EQ(IOS_TicketSetCString(ticket_, "exact", exact.c_str()), 0);
    EXPECT_EQ(IOS_TicketGetCString(ticket_, "exact", buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), exact);
    // 200 characters of é are 400 bytes of UTF-8 but 200 of Latin-1.
    std::string accents;
    for (int i = 0; i < 200; ++i) {
        accents += "\xc3\xa9";
    }
    ASSERT_EQ(IOS_TicketSetCString(ticket_, "accents", accents.c_str()), 0);
    EXPECT_EQ(IOS_TicketGetCString(ticket_, "accents", buffer, sizeof buffer), 0);
    EXPECT_EQ(std::strlen(buffer), 200u);
    // A plain char may be signed, in which case 0xE9 would compare as a negative number without
    // the cast.
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 0xE9);
    // Too long in Latin-1 as well, or with a character outside it: the buffer stays empty.
    struct Row {
        std::string text;
        int32_t size;
    };
    // The cut at 300 bytes falls between two-byte letters, leaving 150 of them. With the euro sign
    // that is 151 characters, short enough for Latin-1, but Latin-1 has no euro sign, so the
    // conversion itself fails.
    std::string euro = accents.substr(0, 300) + "\xe2\x82\xac";
    // The first text is 400 + 112 = 512 bytes, or 256 letters, which is one over the limit of 255
    // in Latin-1. The third needs 200 bytes in Latin-1, but the caller offers only 100.
    const Row tooLong[] = {{accents + accents.substr(0, 112), 512}, {euro, 512}, {accents, 100}};
    for (const Row &row : tooLong) {
        ASSERT_EQ(IOS_TicketSetCString(ticket_, "accents", row.text.c_str()), 0);
        std::memset(buffer, 'z', sizeof buffer);
        EXPECT_EQ(IOS_TicketGetCString(ticket_, "accents", buffer, row.size), 0);
        EXPECT_STREQ(buffer, "") << row.text.size();
    }
    // The capacity includes the terminating zero: "abcd" needs 5 bytes and yields an empty string,
    // while "abc" fills the 4 exactly.
    char small[4];
    ASSERT_EQ(IOS_TicketSetCString(ticket_, "word", "abcd"), 0);
    EXPECT_EQ(IOS_TicketGetCString(ticket_, "word", small, sizeof small), 0);
    EXPECT_STREQ(small, "");
    ASSERT_EQ(IOS_TicketSetCString(ticket_, "word", "abc"), 0);
    EXPECT_EQ(IOS_TicketGetCString(ticket_, "word", small, sizeof small), 0);
    EXPECT_STREQ(small, "abc");
}

// The size is both input and output. A null buffer asks for the length alone. A buffer that is
// large enough gets the 5 bytes, and the size becomes 5 even if 9 was offered. With a capacity of
// 4 nothing is copied and the result is -1, but the size still says 5, so the caller can try
// again. A buffer without a size is refused with -1.
TEST_F(IoTicket, DataCopyProtocol) {
    const char bytes[] = {1, 2, 3, 4, 5};
    ASSERT_EQ(IOS_TicketSetData(ticket_, "d", bytes, 5), 0);
    struct Row {
        bool buffer;
        bool sizeGiven;
        int32_t capacity;
        int32_t result;
        int32_t sizeAfter;
        bool copied;
    };
    const Row rows[] = {{false, true, 0, 0, 5, false},  {true, true, 5, 0, 5, true},
                        {true, true, 9, 0, 5, true},    {true, true, 4, -1, 5, false},
                        {false, false, 0, 0, 0, false}, {true, false, 0, -1, 0, false}};
    for (const Row &row : rows) {
        // Starts as zeros and the stored bytes contain none, so the comparison below tells exactly
        // whether a copy was made.
        char out[16] = {};
        int32_t size = row.capacity;
        EXPECT_EQ(IOS_TicketGetData(ticket_, "d", row.buffer ? out : nullptr,
                                    row.sizeGiven ? &size : nullptr),
                  row.result);
        if (row.sizeGiven) {
            EXPECT_EQ(size, row.sizeAfter);
        }
        EXPECT_EQ(std::memcmp(out, bytes, 5) == 0, row.copied);
    }
}

// The first call creates the class entry and the next three must add to it. If a later call
// replaced the class, the reads of the earlier keys would fail and the count at the end would be
// below 4.
TEST_F(IoTicket, TwoClassValuesShareOneClassDictionary) {
    ASSERT_EQ(IOS_TicketSet2ClassAttribute(ticket_, "ostrel.Class", "a", 2), 0);
    ASSERT_EQ(IOS_TicketSet2ClassAttribute(ticket_, "ostrel.Class", "b", 1), 0);
    ASSERT_EQ(IOS_TicketSet2ClassAttribute(ticket_, "ostrel.Class", "c", 4), 0);
    ASSERT_EQ(IOS_TicketSet2ClassAttribute(ticket_, "ostrel.Class", "d", 8), 0);
    int32_t number = 0;
    EXPECT_EQ(IOS_TicketGet2ClassSInt32(ticket_, "ostrel.Class", "a", &number), 0);
    EXPECT_EQ(number, VOK_kUnknownInteger);
    char text[32] = "keep";
    EXPECT_EQ(IOS_TicketGet2ClassCString(ticket_, "ostrel.Class", "b", text, sizeof text), 0);
    EXPECT_STREQ(text, "UNKNOWN");
    uint8_t flag = 5;
    EXPECT_EQ(IOS_TicketGet2ClassBoolean(ticket_, "ostrel.Class", "c", &flag), 0);
    EXPECT_EQ(flag, 0);
    int32_t size = 0;
    EXPECT_EQ(IOS_TicketGet2ClassData(ticket_, "ostrel.Class", "d", nullptr, &size), 0);
    EXPECT_EQ(size, 0);
    // The class entry itself is one dictionary holding all four.
    VOK_ValueRef cls = VOK_ValStringCreate("ostrel.Class");
    VOK_ValueRef dict = nullptr;
    // Reads the entry through the lower-level interface, bypassing the two-class getters. The
    // dictionary obtained here is released by the caller.
    ASSERT_EQ(VOK_IOS_TicketGetDictionaryRef(ticket_, cls, &dict), 0);
    EXPECT_EQ(VOK_ValDictGetCount(dict), 4);
    VOK_ValRelease(dict);
    VOK_ValRelease(cls);
}

// Of the five items, the Boolean and the nested array are dropped and the others keep their order.
// The string, third in the source, is therefore found at index 1 of the copy.
TEST_F(IoTicket, TwoClassArrayKeepsOnlyNumbersStringsAndData) {
    VOK_ValueRef array = VOK_ValArrayCreate();
    VOK_ValueRef items[] = {VOK_ValNumberCreateSInt32(7), VOK_ValBooleanCreate(1),
                            VOK_ValStringCreate("s"), VOK_ValArrayCreate(),
                            VOK_ValDataCreate("x", 1)};
    for (VOK_ValueRef item : items) {
        VOK_ValArrayAppend(array, item);
        // Gives up the test's own reference once the array has the item; the array is then the way
        // to reach it.
        VOK_ValRelease(item);
    }
    VOK_ValueRef cls = VOK_ValStringCreate("c");
    VOK_ValueRef key = VOK_ValStringCreate("k");
    ASSERT_EQ(VOK_IOS_TicketSetCFArray(ticket_, cls, key, array), 0);
    VOK_ValRelease(key);
    VOK_ValRelease(cls);
    // The source array is released before anything is read back, so the ticket's value must not
    // depend on the caller keeping it.
    VOK_ValRelease(array);
    IOSArrayRef copy = nullptr;
    ASSERT_EQ(IOS_TicketGet2ClassArray(ticket_, "c", "k", &copy), 0);
    ASSERT_EQ(IOS_ArrayGetCount(copy), 3);
    int32_t number = 0;
    EXPECT_EQ(IOS_ArrayGetSInt32(copy, 0, &number), 0);
    EXPECT_EQ(number, 7);
    char text[8];
    EXPECT_EQ(IOS_ArrayGetCString(copy, 1, text, sizeof text), 0);
    EXPECT_STREQ(text, "s");
    IOS_ArrayDispose(copy);
}

// An element of another type is not an error for these getters: the string "true" reads as the
// integer 0 with result 0. An index outside the array is an error, and the out value is then reset
// to 0 or to an empty string, unlike the plain ticket getter, which leaves it alone.
TEST_F(IoTicket, ArrayGetters) {
    VOK_ValueRef array = VOK_ValArrayCreate();
    VOK_ValueRef items[] = {VOK_ValStringCreate("true"), VOK_ValStringCreate("TRUE"),
                            VOK_ValNumberCreateSInt32(-5), VOK_ValDataCreate("ab", 2)};
    for (VOK_ValueRef item : items) {
        VOK_ValArrayAppend(array, item);
        VOK_ValRelease(item);
    }
    uint8_t flag = 9;
    EXPECT_EQ(IOS_ArrayGetBoolean(array, 0, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(IOS_ArrayGetBoolean(array, 1, &flag), 0);
    // The word match is exact here, so "TRUE" is not taken as true.
    EXPECT_EQ(flag, 0);
    int32_t number = 1;
    EXPECT_EQ(IOS_ArrayGetSInt32(array, 0, &number), 0);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(IOS_ArrayGetSInt32(array, 2, &number), 0);
    EXPECT_EQ(number, -5);
    number = 3;
    // Index 4 is the first one past the four elements. The 0xFFFFFFFF used further down would be
    // -1 if it were treated as signed.
    EXPECT_EQ(IOS_ArrayGetSInt32(array, 4, &number), VOK_kErrBadArgument);
    EXPECT_EQ(number, 0);
    char text[8] = "full";
    EXPECT_EQ(IOS_ArrayGetCString(array, 0xFFFFFFFFu, text, sizeof text), VOK_kErrBadArgument);
    EXPECT_STREQ(text, "");
    char data[4] = {};
    int32_t size = sizeof data;
    EXPECT_EQ(IOS_ArrayGetData(array, 3, data, &size), 0);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(std::string(data, 2), "ab");
    size = 4;
    // A string can be read as data too: "true" fills the 4 bytes offered, with no room needed for
    // a terminating zero.
    EXPECT_EQ(IOS_ArrayGetData(array, 0, data, &size), 0);
    EXPECT_EQ(size, 4);
    IOS_ArrayDispose(array);
}

TEST_F(IoTicket, IntegerArraysComeBackAsHandles) {
    // The values are stored as Boolean words, and this loses information. The failure integer
    // comes back as 0, and 5, which is neither 0 nor 1, comes back as the unknown marker.
    const int32_t values[] = {1, 0, VOK_kFailureInteger, 5};
    VOK_ValueRef key = VOK_ValStringCreate("bools");
    ASSERT_EQ(VOK_IOS_TicketSetBooleanArrayToObjTicket(ticket_, key, values, 4), 0);
    VokHandle handle = nullptr;
    int32_t count = 0;
    ASSERT_EQ(VOK_IOS_TicketGetBooleanArrayFromObjTicket(ticket_, key, &handle, &count), 0);
    ASSERT_EQ(count, 4);
    int32_t back[4];
    // A handle is a pointer to a pointer, so the numbers lie behind *handle. The copy takes 16
    // bytes, which is why the count of 4 is asserted before it.
    std::memcpy(back, *handle, sizeof back);
    // "true", "false", "FAILURE" (matches none of the three words: 0), "UNKNOWN".
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[1], 0);
    EXPECT_EQ(back[2], 0);
    EXPECT_EQ(back[3], VOK_kUnknownInteger);
    // The caller owns the returned handle. It has to go before the variable is used for the next
    // array, or the first block would be lost.
    Vok_Mem_DisposeHandle(handle);
    VOK_ValRelease(key);

    // Elements that are neither numbers nor words have no value: they read as the unknown marker.
    VOK_ValueRef mixed = VOK_ValArrayCreate();
    VOK_ValueRef items[] = {VOK_ValNumberCreateSInt32(9), VOK_ValDataCreate("x", 1),
                            VOK_ValStringCreate("other"), VOK_ValArrayCreate()};
    for (VOK_ValueRef item : items) {
        VOK_ValArrayAppend(mixed, item);
        VOK_ValRelease(item);
    }
    ASSERT_EQ(IOS_TicketSetArray(ticket_, "mixed", mixed), 0);
    VOK_ValRelease(mixed);
    key = VOK_ValStringCreate("mixed");
    ASSERT_EQ(VOK_IOS_TicketGetSInt32ArrayFromObjTicket(ticket_, key, &handle, &count), 0);
    ASSERT_EQ(count, 4);
    std::memcpy(back, *handle, sizeof back);
    EXPECT_EQ(back[0], 9);
    EXPECT_EQ(back[1], VOK_kUnknownInteger);
    // "other" is a string, though none of the known words, and reads as 0. The data and the nested
    // array on either side of it read as the unknown marker.
    EXPECT_EQ(back[2], 0);
    EXPECT_EQ(back[3], VOK_kUnknownInteger);
    Vok_Mem_DisposeHandle(handle);
    VOK_ValRelease(key);

    const int32_t numbers[] = {-1, 2, 300};
    ASSERT_EQ(IOS_TicketSetSInt32Array(ticket_, "nums", numbers, 3), 0);
    key = VOK_ValStringCreate("nums");
    ASSERT_EQ(VOK_IOS_TicketGetSInt32ArrayFromObjTicket(ticket_, key, &handle, &count), 0);
    ASSERT_EQ(count, 3);
    // Only three numbers came back, so 12 bytes are copied; the fourth element of back still holds
    // its value from the array before.
    std::memcpy(back, *handle, 12);
    EXPECT_EQ(back[0], -1);
    EXPECT_EQ(back[2], 300);
    Vok_Mem_DisposeHandle(handle);
    VOK_ValRelease(key);
}

// The sub-ticket is really stored, so key-not-found here is the expected answer and not the sign
// of an empty ticket. A null ticket, type or out pointer is told apart from it by the bad-argument
// code.
TEST_F(IoTicket, SubTicketLookupAsksOnlyTheSystemTicketFunctions) {
    VOK_ValueRef type = VOK_ValStringCreate("com.apple.print.JobTicket");
    IOSTicketRef inner = nullptr;
    ASSERT_EQ(IOS_TicketCreate(&inner), 0);
    ASSERT_EQ(VOK_Utl_PMTicketSetTicket(ticket_, inner, 0), 0);
    // The emulated ticket holds a sub-ticket, but this look-up never reads the emulation, and
    // the system's ticket functions do not exist here.
    VOK_PMTicketRef found = reinterpret_cast<VOK_PMTicketRef>(0x1);
    EXPECT_EQ(VOK_IOS_TicketGetSubTicketRef(ticket_, type, &found), VOK_kErrKeyNotFound);
    EXPECT_EQ(VOK_IOS_TicketGetSubTicketRef(nullptr, type, &found), VOK_kErrBadArgument);
    EXPECT_EQ(VOK_IOS_TicketGetSubTicketRef(ticket_, nullptr, &found), VOK_kErrBadArgument);
    EXPECT_EQ(VOK_IOS_TicketGetSubTicketRef(ticket_, type, nullptr), VOK_kErrBadArgument);
    // The test still has its own reference to the inner ticket after storing it, and disposes of
    // it here.
    IOS_TicketDispose(inner);
    VOK_ValRelease(type);
}

TEST(IoVersion, VersionWordFromTheBuildVersion) {
    EXPECT_STREQ(BRIVO_VERSION_STRING, "3.20");
    // 800 is 0x0320: the major number 3 fills the high byte and the digits of "20" are taken as
    // the hexadecimal digits of the low byte, so 3 * 256 + 32.
    EXPECT_EQ(IOS_GetVersion(), 800);
    EXPECT_EQ(IOS_Initialize(), 0);
    IOS_Terminate();
}

// The major number is read as decimal and the two digits after the first dot as hexadecimal
// digits, so "10.05" gives 0x0A05. A single minor digit counts as the first, making "3.2" equal to
// "3.20". A character that is not a digit counts as 0 in its place, as in "3.x9". Digits of the
// major number end at the first other character: "12abc" is 12 and "v3" is 0. Without a dot the
// whole word is 0.
TEST(IoVersion, VersionWordOfAVersionText) {
    struct Row {
        const char *text;
        uint16_t word;
    };
    const Row rows[] = {
        {"3.20", 0x0320},
        {"1.70.1", 0x0170},
        {"10.05", 0x0A05},
        {"3.2", 0x0320},
        {"3.", 0x0300},
        {".45", 0x0045},
        {"v3.20", 0x0020},
        {"3.x9", 0x0309},
        {"257.01", 0x0101},
        {"", 0},
        {"320", 0},
        {"12abc.34", 0x0C34},
        // Only the major number's low byte survives: 99999999999 is 0xFF modulo 256.
        {"99999999999.99", 0xFF99},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(brivo::ios::versionWord(row.text), row.word) << row.text;
    }
    // Only the first 255 characters are looked at.
    EXPECT_EQ(brivo::ios::versionWord(std::string(255, '1') + ".23"), 0);
    // The dot is near the front here, so the 255-character limit does no harm, and only the first
    // two of the 300 nines are used.
    EXPECT_EQ(brivo::ios::versionWord("1." + std::string(300, '9')), 0x0199);
}

} // namespace
