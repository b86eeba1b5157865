// Tests of the string and collection helpers: C-string bounds, comparisons, length-prefixed
// strings, number parsing, conversion to length-prefixed strings and array copies.
#include "VOK_Utl_String.h"
#include "VOK_Value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A length-prefixed string from text (at most 255 bytes).
std::string pascal(const std::string &text) {
    // The count passes through char, so 255 is stored as the byte 0xFF and reads back as 255 only
    // through an unsigned type. A text of 256 bytes would wrap to a count of 0.
    return std::string(1, static_cast<char>(text.size())) + text;
}

TEST(StringLength, CountsBytesUpToTheTerminator) {
    // The lengths are bytes, not characters: the one CJK character counts 3. "a\0b" gives 1
    // because the count stops at the embedded terminator, and null counts as 0 like the empty
    // string.
    const struct {
        const char *text;
        size_t length;
    } cases[] = {{nullptr, 0}, {"", 0}, {"a", 1}, {"USB", 3}, {"\xe6\x97\xa5", 3}, {"a\0b", 1}};
    for (const auto &c : cases) {
        EXPECT_EQ(VOK_Utl_strlen(c.text), c.length) << (c.text ? c.text : "(null)");
    }
}

// Guard bytes around the destination show any write past the copied text and terminator.
struct CopyCase {
    const char *start;  // destination's text before the call
    const char *source; // null: no source
    const char *result;
};

// "xyz" overwritten by "ab" covers a copy shorter than the text it replaces. A null source must
// leave "keep" standing, while an empty source must cut "old" down to nothing.
const CopyCase kCopyCases[] = {
    {"", "abc", "abc"},
    {"xyz", "ab", "ab"},
    {"old", "", ""},
    {"keep", nullptr, "keep"},
    {"", "0123456789", "0123456789"},
};

const CopyCase kCatCases[] = {
    {"", "abc", "abc"},        {"ab", "cd", "abcd"}, {"ab", "", "ab"},
    {"keep", nullptr, "keep"}, {"", "", ""},         {"12345", "6789", "123456789"},
};

// Runs one case through op, which is the copy or the append function. The destination starts 8
// bytes into a buffer filled with '#', so writes on either side of it become visible.
void expectCopy(const CopyCase &c, char *(*op)(char *, const char *)) {
    SCOPED_TRACE(std::string(c.start) + " + " + (c.source ? c.source : "(null)"));
    char buf[64];
    std::memset(buf, '#', sizeof buf);
    std::strcpy(buf + 8, c.start);
    char *end = op(buf + 8, c.source);
    size_t len = std::strlen(c.result);
    EXPECT_STREQ(buf + 8, c.result);
    // With no source the answer is the start of the destination, not its end: for "keep" that is
    // buf + 8 rather than buf + 12.
    if (c.source == nullptr) {
        EXPECT_EQ(end, buf + 8);
    } else {
        EXPECT_EQ(end, buf + 8 + len);
        EXPECT_EQ(*end, '\0');
    }
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(buf[i], '#') << "written before the destination";
    }
    // The old text has already overwritten some guard bytes, so the longer of the old and new
    // texts decides where the untouched part begins. For "xyz" then "ab" that is max(2, 3) + 1 =
    // 4, and checking starts at index 12. Counting from the new length alone would start at 11,
    // where the old terminator still lies.
    size_t touched = std::max(len, std::strlen(c.start)) + 1;
    for (size_t i = 8 + touched; i < sizeof buf; ++i) {
        ASSERT_EQ(buf[i], '#') << "written past the terminator at " << i;
    }
}

TEST(StringCopy, CopiesWithTerminatorAndAnswersTheNewEnd) {
    for (const auto &c : kCopyCases) {
        expectCopy(c, VOK_Utl_strcpy);
    }
    char buf[4] = "abc";
    EXPECT_EQ(VOK_Utl_strcpy(nullptr, "x"), nullptr);
    EXPECT_EQ(VOK_Utl_strcpy(buf, nullptr), buf);
    EXPECT_STREQ(buf, "abc");
}

TEST(StringCopy, AppendsAtTheTerminatorAndAnswersTheNewEnd) {
    for (const auto &c : kCatCases) {
        expectCopy(c, VOK_Utl_strcat);
    }
    EXPECT_EQ(VOK_Utl_strcat(nullptr, "x"), nullptr);
}

TEST(StringCopy, ChainedCallsBuildOneString) {
    char buf[32];
    // Each call returns the address of the terminator it wrote, and the next call writes from
    // there. The ends are at 7, then 8, then 13. The append works on p as well, because p points
    // at a terminator and so looks like an empty string.
    char *p = VOK_Utl_strcpy(buf, "Velmora");
    p = VOK_Utl_strcpy(p, "/");
    p = VOK_Utl_strcat(p, "Brivo");
    EXPECT_STREQ(buf, "Velmora/Brivo");
    EXPECT_EQ(p, buf + 13);
}

TEST(StringCompare, SignedByteDifferenceAtTheFirstMismatch) {
    // At the end of the shorter text the terminator takes part as 0, so "ab" against "abc" gives 0
    // - 'c' = -99. The byte 0xE9 is -23 as a signed value, which makes -23 - 101 = -124. 'a'
    // against 0x80 gives 97 + 128 = 225, which is why the result needs 16 bits. A null on either
    // side gives -1, even for two nulls, so the answer is not a consistent ordering when nulls can
    // occur.
    const struct {
        const char *a;
        const char *b;
        int16_t result;
    } cases[] = {
        {"abc", "abd", 'c' - 'd'},
        {"abc", "abc", 0},
        {"", "", 0},
        {"ab", "abc", -'c'},
        {"abc", "ab", 'c'},
        {"b", "a", 1},
        {"A", "a", 'A' - 'a'},
        // Bytes above 0x7F count as negative.
        {"\xe9", "e", static_cast<int16_t>(-23 - 'e')},
        {"a", "\x80", static_cast<int16_t>('a' + 128)},
        {nullptr, "abc", -1},
        {"abc", nullptr, -1},
        {nullptr, nullptr, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " vs " + (c.b ? c.b : "(null)"));
        EXPECT_EQ(VOK_Utl_strcmp(c.a, c.b), c.result);
    }
    EXPECT_LT(VOK_Utl_strcmp("abc", "abd"), 0);
}

TEST(PascalString, BecomesACStringInPlace) {
    const char *texts[] = {"USB", "", "a", "Rendezvous", "with space"};
    for (const char *t : texts) {
        SCOPED_TRACE(t);
        std::string p = pascal(t);
        unsigned char buf[300];
        std::memset(buf, '#', sizeof buf);
        std::memcpy(buf, p.data(), p.size());
        // The text moves down one byte over the count, and the terminator lands where the last
        // text byte was. For "USB" the bytes 3 U S B become U S B 0, so index 4 must still hold
        // its '#'.
        char *r = VOK_Utl_p2cstr(buf);
        EXPECT_EQ(r, reinterpret_cast<char *>(buf));
        if (*t == '\0') {
            EXPECT_EQ(buf[0], 0); // an empty prefix is already an empty C string
            EXPECT_EQ(buf[1], '#');
        } else {
            EXPECT_STREQ(r, t);
            EXPECT_EQ(buf[std::strlen(t) + 1], '#');
        }
    }
    // The longest one: 255 bytes.
    std::string longText(255, 'z');
    std::string p = pascal(longText);
    // Exactly the count and 255 text bytes, with nothing to spare: after the conversion the
    // terminator has to fit into the last byte.
    unsigned char buf[256];
    std::memcpy(buf, p.data(), 256);
    EXPECT_EQ(std::string(VOK_Utl_p2cstr(buf)), longText);
    EXPECT_EQ(VOK_Utl_p2cstr(nullptr), nullptr);
}

TEST(PascalString, StringToNumReadsSignAndDigits) {
    // Text that is not wholly an optional sign followed by digits gives 0, as does a number
    // outside 32 bits. The limits are uneven: -2147483648 fits, but 2147483648 is one too many. A
    // result of 0 therefore does not tell "0" from a bad string.
    const struct {
        const char *text;
        int32_t value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-17", -17},
        {"+8", 8},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 0},
        {"99999999999999999999", 0},
        {"", 0},
        {"-", 0},
        {"+", 0},
        {"12a", 0},
        {"a12", 0},
        {" 12", 0},
        {"1 2", 0},
        {"--1", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::string p = pascal(c.text);
        // A nonzero start value proves that the failing cases really store 0 instead of leaving n
        // alone.
        int32_t n = 12345;
        VOK_Utl_StringToNum(reinterpret_cast<const unsigned char *>(p.data()), &n);
        EXPECT_EQ(n, c.value);
    }
    // Only the counted bytes are read: the digits after the count are not part of it.
    const unsigned char counted[] = {2, '1', '2', '3', '4'};
    int32_t n = 0;
    VOK_Utl_StringToNum(counted, &n);
    EXPECT_EQ(n, 12);
    n = 5;
    VOK_Utl_StringToNum(nullptr, &n);
    EXPECT_EQ(n, 0);
    // There is no result to check here; the call only has to return when it has nowhere to store
    // the number.
    VOK_Utl_StringToNum(counted, nullptr);
}

TEST(PascalString, FromAStringValueInAnEncoding) {
    // The buffer size includes the count byte, so "abcd" needs 5 and fails with 4. The result is 1
    // when the text was converted and 0 when it does not fit or the encoding cannot express it, as
    // with the CJK character in ASCII.
    const struct {
        const char *utf8;
        VOK_StringEncoding encoding;
        int32_t bufferSize;
        int32_t result;
        std::string bytes;
    } cases[] = {
        {"USB", VOK_kStringEncodingUTF8, 256, 1, "USB"},
        {"", VOK_kStringEncodingUTF8, 256, 1, ""},
        {"caf\xc3\xa9", VOK_kStringEncodingISOLatin1, 256, 1, "caf\xe9"},
        {"caf\xc3\xa9", VOK_kStringEncodingUTF8, 256, 1, "caf\xc3\xa9"},
        {"caf\xc3\xa9", VOK_kStringEncodingMacRoman, 256, 1, "caf\x8e"},
        {"\xe6\x97\xa5", VOK_kStringEncodingShiftJIS, 256, 1, "\x93\xfa"},
        {"\xe6\x97\xa5", VOK_kStringEncodingASCII, 256, 0, ""},
        {"abcd", VOK_kStringEncodingUTF8, 5, 1, "abcd"},
        {"abcd", VOK_kStringEncodingUTF8, 4, 0, ""},
        {"abcd", VOK_kStringEncodingUTF8, 0, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.utf8) + " size " + std::to_string(c.bufferSize));
        VOK_ValueRef s = VOK_ValStringCreate(c.utf8);
        ASSERT_NE(s, nullptr);
        unsigned char buf[300];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(VOK_Utl_CFStringGetPascalString(s, buf, c.bufferSize, c.encoding), c.result);
        if (c.result == 1) {
            EXPECT_EQ(std::string(reinterpret_cast<char *>(buf), c.bytes.size() + 1),
                      pascal(c.bytes));
            // No terminator follows the text, so the byte after the last one stays as it was.
            EXPECT_EQ(buf[c.bytes.size() + 1], '#');
        }
        VOK_ValRelease(s);
    }
    // More than 255 bytes never fit a length-prefixed string.
    VOK_ValueRef big = VOK_ValStringCreate(std::string(256, 'x').c_str());
    unsigned char buf[600];
    EXPECT_EQ(VOK_Utl_CFStringGetPascalString(big, buf, sizeof buf, VOK_kStringEncodingUTF8), 0);
    // A value of the wrong kind answers 0, like text that does not fit, whereas a null value or
    // buffer answers 206.
    VOK_ValueRef num = VOK_ValNumberCreateSInt32(4);
    EXPECT_EQ(VOK_Utl_CFStringGetPascalString(num, buf, sizeof buf, VOK_kStringEncodingUTF8), 0);
    EXPECT_EQ(VOK_Utl_CFStringGetPascalString(big, nullptr, 10, VOK_kStringEncodingUTF8), 206);
    EXPECT_EQ(VOK_Utl_CFStringGetPascalString(nullptr, buf, 10, VOK_kStringEncodingUTF8), 206);
    VOK_ValRelease(big);
    VOK_ValRelease(num);
}

TEST(ArrayCopy, KeepsNumbersStringsAndDataInOrder) {
    VOK_ValueRef a = VOK_ValArrayCreate();
    VOK_ValueRef inner = VOK_ValArrayCreate();
    VOK_ValueRef dict = VOK_ValDictCreate();
    // Of these nine, the boolean, the inner array, the dictionary and the date are left out of the
    // copy. That leaves the indexes 0, 2, 4, 6 and 7, which the kept table below lists in order.
    VOK_ValueRef items[] = {
        VOK_ValNumberCreateSInt32(7),
        VOK_ValBooleanCreate(1),
        VOK_ValStringCreate("USB"),
        inner,
        VOK_ValNumberCreateSInt64(1LL << 40),
        dict,
        VOK_ValDataCreate("\x01\x02", 2),
        VOK_ValNumberCreateDouble(2.5),
        VOK_ValDateCreate(100.0),
    };
    for (VOK_ValueRef v : items) {
        ASSERT_EQ(VOK_ValArrayAppend(a, v), 0);
    }
    VOK_ValueRef copy = VOK_Utl_CFArrayCreateCopy(a);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(VOK_ValArrayGetCount(copy), 5);
    const int kept[] = {0, 2, 4, 6, 7};
    for (int i = 0; i < 5; ++i) {
        VOK_ValueRef original = items[kept[i]];
        VOK_ValueRef element = VOK_ValArrayGetAt(copy, i);
        SCOPED_TRACE(i);
        EXPECT_NE(element, original) << "a copy, not the same value";
        EXPECT_EQ(VOK_ValEqual(element, original), 1);
        EXPECT_EQ(VOK_ValGetKind(element), VOK_ValGetKind(original));
        // The number type has to survive too, so 1 << 40 stays a 64-bit number. For the string and
        // the data the two answers just have to agree.
        EXPECT_EQ(VOK_ValNumberGetType(element), VOK_ValNumberGetType(original));
    }
    // The copy is an array of its own: changing it leaves the original alone.
    EXPECT_EQ(VOK_ValArrayAppend(copy, items[0]), 0);
    EXPECT_EQ(VOK_ValArrayGetCount(a), 9);
    VOK_Utl_CFArrayRelease(copy);
    VOK_Utl_CFArrayRelease(a);
    // Appending does not take over the caller's reference, so each item still has to be released
    // here after the arrays are gone.
    for (VOK_ValueRef v : items) {
        VOK_ValRelease(v);
    }
}

TEST(ArrayCopy, NumberBooleanStringNestedArrayGivesTwoElements) {
    VOK_ValueRef a = VOK_ValArrayCreate();
    VOK_ValueRef n = VOK_ValNumberCreateSInt32(1);
    VOK_ValueRef b = VOK_ValBooleanCreate(0);
    VOK_ValueRef s = VOK_ValStringCreate("x");
    VOK_ValueRef nested = VOK_ValArrayCreate();
    for (VOK_ValueRef v : {n, b, s, nested}) {
        VOK_ValArrayAppend(a, v);
    }
    VOK_ValueRef copy = VOK_Utl_CFArrayCreateCopy(a);
    // The boolean is dropped although the number beside it is kept, and the string moves up from
    // index 2 to index 1 because skipped elements leave no gap.
    ASSERT_EQ(VOK_ValArrayGetCount(copy), 2);
    EXPECT_EQ(VOK_ValEqual(VOK_ValArrayGetAt(copy, 0), n), 1);
    EXPECT_EQ(VOK_ValEqual(VOK_ValArrayGetAt(copy, 1), s), 1);
    VOK_ValueRef empty = VOK_ValArrayCreate();
    // An empty array still gives an array, so a null answer is kept for input that is null or not
    // an array.
    VOK_ValueRef emptyCopy = VOK_Utl_CFArrayCreateCopy(empty);
    ASSERT_NE(emptyCopy, nullptr);
    EXPECT_EQ(VOK_ValArrayGetCount(emptyCopy), 0);
    EXPECT_EQ(VOK_Utl_CFArrayCreateCopy(nullptr), nullptr);
    EXPECT_EQ(VOK_Utl_CFArrayCreateCopy(s), nullptr);
    for (VOK_ValueRef v : {a, n, b, s, nested, empty, emptyCopy, copy}) {
        VOK_ValRelease(v);
    }
}

TEST(Release, DropsOneReferenceAndIgnoresNull) {
    VOK_ValueRef a = VOK_ValArrayCreate();
    VOK_ValueRef d = VOK_ValDictCreate();
    VOK_ValueRef s = VOK_ValStringCreate("held");
    VOK_ValArrayAppend(a, s);
    VOK_ValDictSet(d, "k", s);
    // Creation and this retain make two references to each container, so the first release below
    // must leave them usable and the second ends them.
    VOK_ValRetain(a);
    VOK_ValRetain(d);
    VOK_Utl_CFArrayRelease(a);
    // The second argument is an address that cannot be read, so the call would crash if it were
    // ever dereferenced.
    VOK_Utl_CFDictionaryRelease(d, reinterpret_cast<void *>(0x1));
    // Still alive after one release each.
    EXPECT_EQ(VOK_ValArrayGetCount(a), 1);
    EXPECT_EQ(VOK_ValDictGet(d, "k"), s);
    VOK_Utl_CFArrayRelease(a);
    VOK_Utl_CFDictionaryRelease(d, nullptr);
    VOK_Utl_CFArrayRelease(nullptr);
    VOK_Utl_CFDictionaryRelease(nullptr, nullptr);
    // The string outlives both containers because the reference from its creation is still held
    // here.
    EXPECT_STREQ(VOK_ValStringGetUTF8(s), "held");
    VOK_ValRelease(s);
}

} // namespace
