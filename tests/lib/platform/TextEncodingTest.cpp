// Tests of the text conversions through iconv.
#include <gtest/gtest.h>

#include <string>

#include "VOK_Value.h"
#include "platform/TextEncoding.h"

using namespace brivo::platform;

namespace {

// Checks the conversions between UTF-8 and other encodings, where a result that tests false stands
// for failure. One table converts each sample in both directions, a second holds input that must
// fail in one given direction. The remaining tests cover output that outgrows its input and the C
// function that creates a string value from encoded bytes.
TEST(TextEncoding, ConvertsEachSupportedEncodingBothWays) {
    // The letter e-acute shows the differences: C3 A9 in UTF-8, 8E in Mac Roman, E9 in Latin-1.
    // UTF-16 samples are built with an explicit length because they contain zero bytes. The plain
    // Unicode encoding is expected as big-endian without a byte-order mark, so "A" gives 00 41.
    const struct {
        VOK_StringEncoding encoding;
        std::string utf8, encoded;
    } cases[] = {
        {VOK_kStringEncodingUTF8, "caf\xC3\xA9", "caf\xC3\xA9"},
        {VOK_kStringEncodingMacRoman, "caf\xC3\xA9", "caf\x8E"},
        {VOK_kStringEncodingISOLatin1, "caf\xC3\xA9", "caf\xE9"},
        {VOK_kStringEncodingASCII, "plain", "plain"},
        {VOK_kStringEncodingShiftJIS, "\xE6\x97\xA5\xE6\x9C\xAC", "\x93\xFA\x96\x7B"},
        {VOK_kStringEncodingISOLatin2, "\xC5\x82\xC3\xB3\xC5\xBC", "\xB3\xF3\xBF"},
        {VOK_kStringEncodingUTF16BE, "A\xC3\xA9", std::string("\0A\0\xE9", 4)},
        {VOK_kStringEncodingUnicode, "A", std::string("\0A", 2)},
        {VOK_kStringEncodingUTF16LE, "A", std::string("A\0", 2)},
        {VOK_kStringEncodingWindowsLatin1, "\xE2\x82\xAC", "\x80"},
    };
    for (const auto &c : cases) {
        auto encoded = encodeFromUtf8(c.utf8, c.encoding);
        ASSERT_TRUE(encoded) << std::hex << c.encoding;
        EXPECT_EQ(*encoded, c.encoded) << std::hex << c.encoding;
        auto decoded = decodeToUtf8(c.encoded, c.encoding);
        ASSERT_TRUE(decoded) << std::hex << c.encoding;
        EXPECT_EQ(*decoded, c.utf8) << std::hex << c.encoding;
    }
}

TEST(TextEncoding, FailsCleanlyOnTextWithoutAForm) {
    // Failures come from characters the target lacks, from malformed or cut-off input, and from an
    // encoding number that is not known. The byte 93 opens a two-byte Shift_JIS character, and
    // three bytes leave a UTF-16 unit half finished.
    const struct {
        const char *name;
        bool encode;
        VOK_StringEncoding encoding;
        std::string text;
    } cases[] = {
        {"e-acute in ASCII", true, VOK_kStringEncodingASCII, "caf\xC3\xA9"},
        {"kanji in Latin-1", true, VOK_kStringEncodingISOLatin1, "\xE6\x97\xA5"},
        {"invalid UTF-8 source", true, VOK_kStringEncodingISOLatin1, "\xC3"},
        {"unknown encoding", true, 0x7777, "a"},
        {"high byte as ASCII", false, VOK_kStringEncodingASCII, "\xE9"},
        {"half a Shift_JIS pair", false, VOK_kStringEncodingShiftJIS, "\x93"},
        {"odd UTF-16 length", false, VOK_kStringEncodingUTF16BE, std::string("\0A\0", 3)},
        {"invalid UTF-8", false, VOK_kStringEncodingUTF8, "\xFF"},
    };
    for (const auto &c : cases) {
        auto out = c.encode ? encodeFromUtf8(c.text, c.encoding) : decodeToUtf8(c.text, c.encoding);
        EXPECT_FALSE(out) << c.name;
    }
}

TEST(TextEncoding, LongTextGrowsTheOutput) {
    // Each E9 byte becomes two bytes in UTF-8, so 10000 bytes grow to 20000 and an output buffer
    // of the input's size would not do. In UTF-16 each character takes two bytes again, which
    // keeps the size at 20000.
    std::string latin1(10000, '\xE9');
    auto utf8 = decodeToUtf8(latin1, VOK_kStringEncodingISOLatin1);
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->size(), 20000u);
    auto utf16 = encodeFromUtf8(*utf8, VOK_kStringEncodingUTF16BE);
    ASSERT_TRUE(utf16);
    EXPECT_EQ(utf16->size(), 20000u);
}

TEST(TextEncoding, StringCreateWithBytes) {
    VOK_ValueRef s = VOK_ValStringCreateWithBytes("\x93\xFA", 2, VOK_kStringEncodingShiftJIS);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(VOK_ValStringGetUTF8(s), "\xE6\x97\xA5");
    VOK_ValRelease(s);
    // A failed conversion gives null instead of a shortened string, and so does a null pointer
    // with a non-zero length.
    EXPECT_EQ(VOK_ValStringCreateWithBytes("\xE9", 1, VOK_kStringEncodingASCII), nullptr);
    EXPECT_EQ(VOK_ValStringCreateWithBytes(nullptr, 3, VOK_kStringEncodingUTF8), nullptr);
}

} // namespace
