// Tests of base64 encoding and decoding, and of the decoded size known from the text.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/Base64.h"

using namespace brivo::platform;

namespace {

// With the defaults, the whole text comes out without an indent. The bytes travel in a std::string
// so that a test can include zero bytes, as long as it gives the length itself.
std::string encode(const std::string &bytes, size_t line = 0, std::string_view indent = {}) {
    std::string out;
    appendBase64(out, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), line, indent);
    return out;
}

// Each expected text ends in a newline except the first: empty input writes nothing at all. The
// same text is then decoded, so the decoder has to pass over that newline.
TEST(Base64, EncodesTheStandardVectors) {
    const struct {
        const char *plain, *coded;
    } cases[] = {{"", ""},
                 {"f", "Zg==\n"},
                 {"fo", "Zm8=\n"},
                 {"foo", "Zm9v\n"},
                 {"foob", "Zm9vYg==\n"},
                 {"fooba", "Zm9vYmE=\n"},
                 {"foobar", "Zm9vYmFy\n"}};
    for (const auto &c : cases) {
        EXPECT_EQ(encode(c.plain), c.coded) << c.plain;
        auto back = decodeBase64(c.coded);
        ASSERT_TRUE(back) << c.plain;
        EXPECT_EQ(std::string(back->begin(), back->end()), c.plain);
    }
}

TEST(Base64, BreaksLinesWithIndent) {
    EXPECT_EQ(encode("foobarfoo", 4, "\t"), "\tZm9v\n\tYmFy\n\tZm9v\n");
    // The line length counts base64 characters and leaves out the indent: 7 bytes make 12
    // characters, so 8 go on the first line and 4 on the second, each after two spaces.
    EXPECT_EQ(encode("foobarf", 8, "  "), "  Zm9vYmFy\n  Zg==\n");
    // Text that exactly fills a line gets one newline and no empty line after it.
    EXPECT_EQ(encode("foobar", 8), "Zm9vYmFy\n");
    // The explicit length 3 keeps the final zero byte, which would otherwise end the string. The
    // bits of FF FE 00 split into 63, 63, 56 and 0, which are "//4A".
    EXPECT_EQ(encode(std::string("\xff\xfe\x00", 3)), "//4A\n");
}

TEST(Base64, DecodingSkipsWhitespaceAndRefusesMalformedText) {
    const struct {
        const char *text;
        bool ok;
        const char *plain;
    } cases[] = {
        {" Zm9v\r\n\tYmFy \n", true, "foobar"},
        {"Z m 9 v", true, "foo"},
        {"Zg = =", true, "f"},
        {"", true, ""},
        {"   \n", true, ""},
        {"Zm9", false, ""},
        {"Zm9vY", false, ""},
        {"Zm9v!", false, ""},
        {"Zg==Zg==", false, ""},
        {"Z===", false, ""},
        {"=Zg=", false, ""},
        {"Zg=A", false, ""},
        {"Zm-v", false, "url alphabet is not base64"},
        {"Zm9v\x01", false, ""},
    };
    for (const auto &c : cases) {
        auto out = decodeBase64(c.text);
        EXPECT_EQ(out.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok && out) {
            EXPECT_EQ(std::string(out->begin(), out->end()), c.plain) << c.text;
        }
        // Into a buffer of the room it asks for, and the size known without decoding: the same
        // answer wherever the text decodes.
        const std::string_view text(c.text);
        std::vector<uint8_t> room(base64DecodeRoom(text.size()) + 1, 0xA5);
        const auto written = decodeBase64To(room.data(), text);
        EXPECT_EQ(written.has_value(), c.ok) << c.text;
        EXPECT_EQ(room.back(), 0xA5) << "nothing past the room: " << c.text;
        const auto bytes = decodeBase64(text);
        EXPECT_EQ(bytes.has_value(), c.ok) << c.text;
        if (c.ok && written && bytes) {
            EXPECT_EQ(std::string(room.begin(), room.begin() + static_cast<long>(*written)),
                      c.plain);
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.plain);
            EXPECT_EQ(base64DecodedSize(text), std::strlen(c.plain)) << c.text;
        }
    }
}

TEST(Base64, SizeWithoutDecodingRefusesTextOfTheWrongShape) {
    const struct {
        std::string text;
        std::optional<size_t> size;
    } cases[] = {
        {"", 0},
        {"Zg==", 1},
        {"Zm8=", 2},
        {"Zm9v", 3},
        {" Zm9v\r\n\tYmFy \n", 6},
        {"Zg = =\n", 1},
        {"Zm9", std::nullopt},
        {"Zm9vY", std::nullopt},
        {"Z===", std::nullopt},
        {"====", std::nullopt},
        // The shape is right but the text is not base64: a size, and no decoding.
        {"Zm!v", 3},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(base64DecodedSize(c.text), c.size) << c.text;
    }
    // Long texts (runs of blanks counted past one byte's range).
    std::string bytes(100000, 'x');
    const std::string text = encode(bytes, 68, "\t\t\t");
    EXPECT_EQ(base64DecodedSize(text), bytes.size());
    EXPECT_EQ(base64DecodedSize(std::string(600, ' ') + "Zm9v" + std::string(600, '\n')), 3u);
}

TEST(Base64, RoundTripsEveryByteValueAndLength) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    // Since 37 leaves remainder 1 when divided by 3, the lengths 0, 37, 74 and so on run through
    // no padding, two padding characters and one.
    for (size_t len = 0; len <= bytes.size(); len += 37) {
        std::string part = bytes.substr(0, len);
        for (size_t line : {0, 4, 68, 76}) {
            auto back = decodeBase64(encode(part, line, "\t\t"));
            ASSERT_TRUE(back) << len << " " << line;
            EXPECT_EQ(std::string(back->begin(), back->end()), part) << len << " " << line;
        }
    }
}

} // namespace
