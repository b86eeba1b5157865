// Numbers out of version and size texts.
#include "firmware/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quenta;

namespace {

// Leading white space and one sign are accepted, then digits are read up to the first other
// character, so "1 2" gives 1 and "- 3" gives 0. Leading zeros do not mean octal. Values out of
// range stop at the type's limit instead of wrapping.
TEST(NumberText, IntegerValueReadTheUsualWay) {
    const std::pair<const char *, int> cases[] = {
        {"01", 1},
        {"  12x", 12},
        {"\t\n3", 3},
        {"-5", -5},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"- 3", 0},
        {"1 2", 1},
        {"0010", 10},
        {"2147483647", 2147483647},
        {"2147483648", std::numeric_limits<int>::max()},
        {"99999999999999", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"-99999999999999", std::numeric_limits<int>::min()},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(intValueOfText(QString::fromUtf8(text)), value) << '"' << text << '"';
    // Too large for 32 bits, so this fails if the text passes through an int on the way.
    EXPECT_EQ(longLongValueOfText(u"5000000000"), 5000000000LL);
    EXPECT_EQ(longLongValueOfText(u"99999999999999999999"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(longLongValueOfText(u" 12 bytes"), 12);
}

TEST(NumberText, VersionTextToMajorAndMinor) {
    struct Case {
        const char *text;
        int major;
        int minor;
        bool newer;
    };
    // A text without a point gives 0 and 0, so "10" does not count as version 10. Pieces after the
    // second are ignored. The major number decides before the minor one: 0.99 is not newer than
    // 1.0, but 1.1 is.
    const Case cases[] = {
        {"1.0", 1, 0, false},    {"1.0.9", 1, 0, false}, {"0.9", 0, 9, false},
        {"1", 0, 0, false},      {"1.1", 1, 1, true},    {"2.0", 2, 0, true},
        {"", 0, 0, false},       {"1.x", 1, 0, false},   {"-1.5", -1, 5, false},
        {" 1 . 01", 1, 1, true}, {"0.99", 0, 99, false}, {"10", 0, 0, false},
    };
    for (const Case &c : cases) {
        int major = -99;
        int minor = -99;
        integerFromPointStr(QString::fromUtf8(c.text), major, minor);
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
        EXPECT_EQ(isNewerThanReaderVersion(major, minor), c.newer) << c.text;
    }
}

} // namespace
