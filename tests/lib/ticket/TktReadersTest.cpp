// Tests of the readers with defaults and of print options stored as text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CFWrapTicket.h"
#include "TicketTestSupport.h"
#include "VOK_Errors.h"
#include "VOK_Tkt.h"
#include "VOK_Value.h"

using namespace tickettest;

namespace {

// These readers return 1 when the key holds a value of the right type. Otherwise they return 0 and
// still write the caller's default.
TEST(TktReaders, DefaultsWhenTheKeyIsMissing) {
    Owned t = ticket("com.apple.print.JobTicket");
    setInt(t, "n", -7);
    Owned b = str("b"), n = str("n"), s = str("s"), missing = str("missing");
    ASSERT_EQ(CFWrapTicketSetBoolean(t, nullptr, b, 1, 0), 0);
    setString(t, "s", "text");

    // 9 is neither a valid flag nor the default, so the expected 1 can only have been written by
    // the reader.
    VOK_Boolean flag = 9;
    EXPECT_EQ(VOK_Tkt_GetBoolean(t, b, &flag, 0), 1);
    EXPECT_EQ(flag, 1);
    // flag still holds 1 from the read above, so a 0 here shows that the default was really
    // written.
    EXPECT_EQ(VOK_Tkt_GetBoolean(t, missing, &flag, 0), 0);
    EXPECT_EQ(flag, 0);
    int32_t i = 0;
    EXPECT_EQ(VOK_Tkt_GetSInt32(t, n, &i, 5), 1);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(VOK_Tkt_GetSInt32(t, missing, &i, 5), 0);
    EXPECT_EQ(i, 5);
    // A value of the wrong type is handled like a missing key: the result is 0 and the default 6
    // replaces the earlier 5.
    EXPECT_EQ(VOK_Tkt_GetSInt32(t, s, &i, 6), 0) << "a string is not a number";
    EXPECT_EQ(i, 6);
    uint32_t u = 0;
    EXPECT_EQ(VOK_Tkt_GetUInt32(t, n, &u, 5), 1);
    // The unsigned reader wraps a negative number instead of refusing it: -7 comes back as
    // 4294967289.
    EXPECT_EQ(u, static_cast<uint32_t>(-7));
    // Even a null ticket yields the default here. The CUPSOpt readers behave differently and leave
    // the output untouched.
    EXPECT_EQ(VOK_Tkt_GetUInt32(nullptr, n, &u, 8), 0);
    EXPECT_EQ(u, 8u);
    // The key exists, so the 0 comes from the null output pointer alone.
    EXPECT_EQ(VOK_Tkt_GetSInt32(t, n, nullptr, 5), 0);

    // size is the limit given to the reader and counts the terminator: "longdefault" with size 5
    // becomes "long", four characters plus the null, and size 1 leaves an empty string. A null
    // default also gives an empty string, and a number under the key counts as no text.
    const struct {
        VOK_ValueRef key;
        const char *def;
        uint32_t size;
        int32_t result;
        const char *buffer;
    } cases[] = {
        {s, "dflt", 16, 1, "text"},    {missing, "dflt", 16, 0, "dflt"},
        {missing, nullptr, 16, 0, ""}, {missing, "longdefault", 5, 0, "long"},
        {n, "dflt", 16, 0, "dflt"},    {missing, "dflt", 1, 0, ""},
    };
    for (const auto &c : cases) {
        char buf[16];
        // With no zero byte in the buffer beforehand, the string comparison holds only if the
        // reader writes its own terminator.
        std::memset(buf, 'Z', sizeof buf);
        EXPECT_EQ(VOK_Tkt_GetCString(t, c.key, c.size, VOK_kStringEncodingUTF8, buf, c.def),
                  c.result);
        EXPECT_STREQ(buf, c.buffer);
    }
    EXPECT_EQ(VOK_Tkt_GetCString(t, missing, 16, VOK_kStringEncodingUTF8, nullptr, "d"), 0);
}

// These readers store the default in the ticket when the key is missing. A second call with a
// different default must then return the value stored first, which shows that the ticket wins over
// the argument.
TEST(TktReaders, StoredDefaults) {
    Owned t = ticket("com.apple.print.JobTicket");
    Owned client = str("ostrel.ioservice");
    Owned k = str("copies");
    int32_t v = 0;
    // The number and boolean variants do not report whether the key was found: 0 comes back both
    // after storing the default and after reading an existing value.
    EXPECT_EQ(VOK_Tkt_GetSInt32WithSetDefault(t, k, &v, 3, client), 0) << "the setter's result";
    EXPECT_EQ(v, 3);
    int64_t stored = 0;
    EXPECT_EQ(VOK_ValNumberGetSInt64(VOK_ValDictGet(t, "copies"), &stored), 0);
    EXPECT_EQ(stored, 3);
    // Clearing v makes sure that the 3 below is read from the ticket and is not left over from the
    // first call.
    v = 0;
    EXPECT_EQ(VOK_Tkt_GetSInt32WithSetDefault(t, k, &v, 9, client), 0) << "read: 0";
    EXPECT_EQ(v, 3);

    Owned b = str("flag");
    VOK_Boolean flag = 7;
    EXPECT_EQ(VOK_Tkt_GetBooleanWithSetDefault(t, b, &flag, 1, client), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(VOK_ValBooleanGet(VOK_ValDictGet(t, "flag")), 1);
    Owned u = str("u");
    uint32_t uv = 0;
    EXPECT_EQ(VOK_Tkt_GetUInt32WithSetDefault(t, u, &uv, 40000, client), 0);
    EXPECT_EQ(uv, 40000u);
    uv = 0;
    EXPECT_EQ(VOK_Tkt_GetUInt32WithSetDefault(t, u, &uv, 1, client), 0);
    EXPECT_EQ(uv, 40000u);
    // With no ticket to write to, storing the default fails, and the caller sees that error code
    // instead of 0.
    EXPECT_EQ(VOK_Tkt_GetSInt32WithSetDefault(nullptr, k, &v, 1, client), VOK_kErrTicketFailed)
        << "the setter's failure comes back";

    Owned s = str("name");
    char buf[16];
    EXPECT_EQ(VOK_Tkt_GetCStringWithSetDefault(t, s, sizeof buf, VOK_kStringEncodingUTF8, buf,
                                               "dflt", client),
              0);
    EXPECT_STREQ(buf, "dflt");
    EXPECT_EQ(getString(t, "name"), "dflt");
    std::memset(buf, 0, sizeof buf);
    // The string variant does report a found key: 1 for an existing entry, 0 when the default has
    // just been stored. Callers can't treat its nonzero result as an error the way they can for
    // the numbers.
    EXPECT_EQ(VOK_Tkt_GetCStringWithSetDefault(t, s, sizeof buf, VOK_kStringEncodingUTF8, buf,
                                               "other", client),
              1)
        << "an existing key gives 1 for strings";
    EXPECT_STREQ(buf, "dflt");
    Owned s2 = str("empty");
    EXPECT_EQ(VOK_Tkt_GetCStringWithSetDefault(t, s2, sizeof buf, VOK_kStringEncodingUTF8, buf,
                                               nullptr, client),
              0);
    EXPECT_EQ(getString(t, "empty"), "");
}

// A missing output argument must not be mistaken for a missing key, because the default would then
// overwrite the stored value. Each call passes a default that differs from what the full ticket
// holds, such as 9 against -7, so an overwrite would show in the comparison.
TEST(TktReaders, StoredDefaultsWithoutAnOutArgumentKeepAStoredValue) {
    Owned client = str("ostrel.ioservice");
    Owned b = str("b");
    // Each reader runs once on a ticket that holds its key and once on one that does not.
    const struct {
        const char *name;
        // The lambdas capture nothing, which is what lets them convert to this plain function
        // pointer. Each one therefore builds its own key and gets the ticket and client as
        // arguments.
        int32_t (*call)(VOK_ValueRef ticket, VOK_ValueRef client);
        int32_t presentResult;
        const char *key;
    } cases[] = {
        {"Boolean",
         [](VOK_ValueRef t, VOK_ValueRef c) {
             Owned k = str("b");
             return VOK_Tkt_GetBooleanWithSetDefault(t, k, nullptr, 0, c);
         },
         0, "b"},
        {"SInt32",
         [](VOK_ValueRef t, VOK_ValueRef c) {
             Owned k = str("n");
             return VOK_Tkt_GetSInt32WithSetDefault(t, k, nullptr, 9, c);
         },
         0, "n"},
        {"UInt32",
         [](VOK_ValueRef t, VOK_ValueRef c) {
             Owned k = str("u");
             return VOK_Tkt_GetUInt32WithSetDefault(t, k, nullptr, 9, c);
         },
         0, "u"},
        {"C string, null buffer",
         [](VOK_ValueRef t, VOK_ValueRef c) {
             Owned k = str("s");
             return VOK_Tkt_GetCStringWithSetDefault(t, k, 16, VOK_kStringEncodingUTF8, nullptr,
                                                     "dflt", c);
         },
         1, "s"},
        {"C string, empty buffer",
         [](VOK_ValueRef t, VOK_ValueRef c) {
             Owned k = str("s");
             // A valid pointer with size 0 leaves no room even for a terminator. It is a separate
             // case from the null buffer above, with the same expected result.
             char buf[1] = {'Z'};
             return VOK_Tkt_GetCStringWithSetDefault(t, k, 0, VOK_kStringEncodingUTF8, buf, "dflt",
                                                     c);
         },
         1, "s"},
    };
    for (const auto &c : cases) {
        Owned full = ticket("com.apple.print.JobTicket");
        ASSERT_EQ(CFWrapTicketSetBoolean(full, nullptr, b, 1, 0), 0);
        setInt(full, "n", -7);
        setInt(full, "u", 40000);
        setString(full, "s", "kept");
        // The snapshot has to be a deep copy: a second reference to the same ticket would change
        // along with it and the comparison could never fail.
        Owned before(VOK_ValCopyDeep(full));
        EXPECT_EQ(c.call(full, client), c.presentResult) << c.name;
        EXPECT_EQ(VOK_ValEqual(full, before), 1) << c.name << ": the stored value stays";

        Owned empty = ticket("com.apple.print.JobTicket");
        // On the empty ticket the string readers return 0 too, since their 1 is kept for an
        // existing key.
        EXPECT_EQ(c.call(empty, client), 0) << c.name << ": the setter's result";
        EXPECT_NE(VOK_ValDictGet(empty, c.key), nullptr) << c.name << ": the default is stored";
    }
}

TEST(TktCupsOptions, TextConversions) {
    // Each text is read as all three types. Number parsing skips leading blanks and stops at the
    // first character that does not fit, so "+8x" gives 8 and "1e3" gives 1000 as a double but 1
    // as an integer. Integers drop the fraction, -3.75 to -3, and clamp to the 32-bit limits when
    // out of range. Only "true", in any of the letter cases listed, is a true boolean; "yes" is
    // false.
    const struct {
        const char *text;
        double d;
        int32_t i;
        VOK_Boolean b;
    } cases[] = {
        {"true", 0, 0, 1},
        {"TRUE", 0, 0, 1},
        {"True", 0, 0, 1},
        {"false", 0, 0, 0},
        {"yes", 0, 0, 0},
        {"12", 12, 12, 0},
        {"  -3.75", -3.75, -3, 0},
        {"+8x", 8, 8, 0},
        {"1e3", 1000, 1, 0},
        {"abc", 0, 0, 0},
        {"", 0, 0, 0},
        {"99999999999", 99999999999.0, INT32_MAX, 0},
        {"-99999999999", -99999999999.0, INT32_MIN, 0},
    };
    for (const auto &c : cases) {
        Owned t = ticket("com.apple.print.JobTicket");
        setString(t, "opt", c.text);
        Owned k = str("opt");
        // Neither 42 nor the default 1.5 occurs among the expected doubles, so a match proves that
        // the text was converted.
        double d = 42;
        int32_t i = 42;
        VOK_Boolean b = 42;
        // The result is 1 even for "abc" and for empty text: a present entry counts as found and
        // converts to 0, and the default is not used.
        EXPECT_EQ(VOK_Tkt_CUPSOptGetDouble(t, k, &d, 1.5), 1) << c.text;
        EXPECT_DOUBLE_EQ(d, c.d) << c.text;
        EXPECT_EQ(VOK_Tkt_CUPSOptGetSInt32(t, k, &i, 1), 1) << c.text;
        EXPECT_EQ(i, c.i) << c.text;
        EXPECT_EQ(VOK_Tkt_CUPSOptGetBoolean(t, k, &b, 1), 1) << c.text;
        EXPECT_EQ(b, c.b) << c.text;
    }
}

TEST(TktCupsOptions, MissingKeysAndNullArguments) {
    Owned t = ticket("com.apple.print.JobTicket");
    Owned k = str("missing");
    double d = 0;
    int32_t i = 0;
    VOK_Boolean b = 0;
    EXPECT_EQ(VOK_Tkt_CUPSOptGetDouble(t, k, &d, 2.5), 0);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(VOK_Tkt_CUPSOptGetSInt32(t, k, &i, 4), 0);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(VOK_Tkt_CUPSOptGetBoolean(t, k, &b, 1), 0);
    EXPECT_EQ(b, 1);
    Owned def = str("fallback");
    VOK_ValueRef s = nullptr;
    EXPECT_EQ(VOK_Tkt_CUPSOptGetCFString(t, k, &s, def), 0);
    // The copy of the default belongs to the caller, so it is handed to an owner that releases it
    // when the test ends.
    Owned owned(s);
    EXPECT_STREQ(VOK_ValStringGetUTF8(s), "fallback");
    EXPECT_NE(s, def.get()) << "a new copy of the default";
    // A made-up non-null pointer that is only compared, never followed. It shows that a null
    // default makes the reader write null.
    VOK_ValueRef none = reinterpret_cast<VOK_ValueRef>(1);
    EXPECT_EQ(VOK_Tkt_CUPSOptGetCFString(t, k, &none, nullptr), 0);
    EXPECT_EQ(none, nullptr);
    // Null arguments: false, nothing written.
    d = 7;
    EXPECT_EQ(VOK_Tkt_CUPSOptGetDouble(nullptr, k, &d, 1), 0);
    EXPECT_EQ(VOK_Tkt_CUPSOptGetDouble(t, nullptr, &d, 1), 0);
    EXPECT_EQ(d, 7);
    // With no place to write, the result is 0 and the default has nowhere to go.
    EXPECT_EQ(VOK_Tkt_CUPSOptGetSInt32(t, k, nullptr, 1), 0);
    VOK_ValueRef untouched = reinterpret_cast<VOK_ValueRef>(5);
    EXPECT_EQ(VOK_Tkt_CUPSOptGetCFString(nullptr, k, &untouched, def), 0);
    EXPECT_EQ(untouched, reinterpret_cast<VOK_ValueRef>(5));
    // A present string comes with a new reference.
    setString(t, "opt", "value");
    Owned opt = str("opt");
    VOK_ValueRef got = nullptr;
    EXPECT_EQ(VOK_Tkt_CUPSOptGetCFString(t, opt, &got, def), 1);
    // Unlike the default, a present string is not copied: the caller gets the very handle that the
    // ticket holds.
    EXPECT_EQ(got, VOK_ValDictGet(t, "opt"));
    // This gives back only the caller's reference. The ticket keeps its own, which the next line
    // confirms by reading the text again.
    VOK_ValRelease(got);
    EXPECT_STREQ(VOK_ValStringGetUTF8(VOK_ValDictGet(t, "opt")), "value");
}

// A list is text with values separated by underscores. It may go on under the same key with _1, _2
// and so on appended, and the values are joined in that order.
TEST(TktCupsOptions, IntegerListsWithContinuationKeys) {
    // In "1__x_-2" the pieces are "1", an empty one, "x" and "-2"; pieces that are not numbers
    // count as 0, giving 1, 0, 0, -2. Empty text is likewise one piece with value 0. In the gap
    // case list_2 is absent, so reading ends there and the 8 under list_3 is ignored.
    const struct {
        const char *name;
        std::vector<std::pair<const char *, const char *>> entries;
        bool ok;
        std::vector<int32_t> values;
    } cases[] = {
        {"one entry and a continuation", {{"list", "1_2_3"}, {"list_1", "4"}}, true, {1, 2, 3, 4}},
        {"stops at the first gap",
         {{"list", "5"}, {"list_1", "6_7"}, {"list_3", "8"}},
         true,
         {5, 6, 7}},
        {"single value", {{"list", "42"}}, true, {42}},
        {"empty and odd pieces", {{"list", "1__x_-2"}}, true, {1, 0, 0, -2}},
        {"empty text", {{"list", ""}}, true, {0}},
        {"missing key", {{"other", "1"}}, false, {}},
    };
    for (const auto &c : cases) {
        Owned t = ticket("com.apple.print.JobTicket");
        for (const auto &[key, text] : c.entries)
            setString(t, key, text);
        Owned k = str("list");
        // Both outputs start with values that no case expects, so the missing-key case proves that
        // a failed read resets them to null and 0.
        int32_t *values = reinterpret_cast<int32_t *>(8);
        uint32_t count = 99;
        EXPECT_EQ(VOK_Tkt_CUPSOptGetSInt32ArrayCopy(t, k, &values, &count), c.ok ? 1 : 0) << c.name;
        if (!c.ok) {
            EXPECT_EQ(values, nullptr) << c.name;
            EXPECT_EQ(count, 0u) << c.name;
            continue;
        }
        // Has to stop the test here, because the next line reads through the pointer.
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(std::vector<int32_t>(values, values + count), c.values) << c.name;
        // The array is handed over to the caller, who must release it with free.
        std::free(values);
    }
    // A continuation entry that is not text is a read failure.
    Owned t = ticket("com.apple.print.JobTicket");
    setString(t, "list", "1");
    // An absent continuation just ends the list, but one of the wrong type fails the whole call.
    // The 1 already read from the first entry is not returned as a partial list.
    setInt(t, "list_1", 2);
    Owned k = str("list");
    int32_t *values = nullptr;
    uint32_t count = 0;
    EXPECT_EQ(VOK_Tkt_CUPSOptGetSInt32ArrayCopy(t, k, &values, &count), 0);
    EXPECT_EQ(values, nullptr);
    EXPECT_EQ(VOK_Tkt_CUPSOptGetSInt32ArrayCopy(t, k, nullptr, &count), 0);
}

} // namespace
