// Tests of the printer text conversion: character sets, cuts, fallbacks and requests.
#include "VOK_Errors.h"
#include "binding/ACSIOSWrapInterface.h"
#include "binding/ACSTicketTextConversion.h"

#include "FakeIOS.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

class TicketTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ACS_End_IOSInterface();
        FakeIOS_Reset();
        setenv("QUENTA_COMMONLIB_PATH", FAKE_IOS_PATH, 1);
        ASSERT_EQ(ACS_Start_IOSInterface(), 0);
        ASSERT_EQ(ACS_IOS_TicketCreate(&ticket_), 0);
    }
    void TearDown() override {
        ACS_IOS_TicketDispose(ticket_);
        ACS_End_IOSInterface();
        FakeIOS_Reset();
    }
    ACS_IOSTicketRef ticket_ = nullptr;
};

struct CharsetCase {
    const char *label;
    std::optional<int32_t> charset; // none: the reply lacks the character-set key
    QByteArray raw;
    bool japanese;
    QByteArray expected;
};

// Short names in test listings.
void PrintTo(const CharsetCase &c, std::ostream *out) {
    *out << c.label;
}

class CharsetTest : public TicketTextTest, public ::testing::WithParamInterface<CharsetCase> {};

TEST_P(CharsetTest, RawBytesBecomeUtf8) {
    const CharsetCase &c = GetParam();
    ASSERT_EQ(FakeIOS_TicketSetData(ticket_, "ostrel.DeviceNameByData", c.raw.constData(),
                                    int32_t(c.raw.size())),
              0);
    if (c.charset) {
        ASSERT_EQ(ACS_IOS_TicketSetSInt32(ticket_, "ostrel.DeviceNameCode", *c.charset), 0);
    }
    char buffer[256];
    std::memset(buffer, 'x', sizeof buffer);
    const int32_t result = ACS_ORG_IOS_TicketGetCStringFromData(ticket_, "ostrel.DeviceName",
                                                                buffer, sizeof buffer, c.japanese);
    // Without a character set the plain text key is read, which is absent here.
    EXPECT_EQ(result, c.charset ? 0 : VOK_kErrKeyNotFound);
    EXPECT_EQ(QByteArray(buffer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharsetTest,
    ::testing::Values(
        CharsetCase{"AsciiJapanese", 3, QByteArray("\x82\xA0"), true, QByteArray("\xE3\x81\x82")},
        CharsetCase{"AsciiLatin1", 3, QByteArray("\x82\xA0"), false,
                    QByteArray("\xC2\x82\xC2\xA0")},
        CharsetCase{"Latin1", 4, QByteArray("Caf\xE9"), true, QByteArray("Caf\xC3\xA9")},
        CharsetCase{"Latin2", 5, QByteArray("\xB1\xE6"), false, QByteArray("\xC4\x85\xC4\x87")},
        CharsetCase{"ShiftJIS", 17, QByteArray("\x93\xFA\x96\x7B"), false,
                    QByteArray("\xE6\x97\xA5\xE6\x9C\xAC")},
        CharsetCase{"ShiftJISInvalid", 17, QByteArray("\x82\x20\xFF"), false, QByteArray()},
        CharsetCase{"ShiftJISTruncated", 17, QByteArray("A\x82"), false, QByteArray()},
        CharsetCase{"Ucs2", 1000, QByteArray("\x00\x41\x00\x42", 4), false, QByteArray("AB")},
        CharsetCase{"Ucs2Kana", 1000, QByteArray("\x30\x4B", 2), false, QByteArray("\xE3\x81\x8B")},
        CharsetCase{"Ucs2Odd", 1000, QByteArray("ABC"), false, QByteArray("ABC")},
        CharsetCase{"Ucs2Empty", 1000, QByteArray(), false, QByteArray()},
        CharsetCase{"Ucs2LoneSurrogate", 1000, QByteArray("\xD8\x00\x00\x41", 4), false,
                    QByteArray()},
        CharsetCase{"Utf8PassesThrough", 106, QByteArray("\xE6\x97\xA5-1"), false,
                    QByteArray("\xE6\x97\xA5-1")},
        CharsetCase{"UnknownCharsetRaw", 9999, QByteArray("\xFF\xFE"), false,
                    QByteArray("\xFF\xFE")},
        CharsetCase{"NoCharsetKeepsRawBytes", std::nullopt, QByteArray("raw"), false,
                    QByteArray("raw")}),
    [](const auto &param) { return std::string(param.param.label); });

TEST_F(TicketTextTest, LongTextsAreCutTo255BytesEvenInsideACharacter) {
    // "A" and 100 three-byte characters: 301 bytes of UTF-8; 255 bytes end two bytes into the
    // 85th character.
    QByteArray raw("\x00\x41", 2);
    for (int i = 0; i < 100; ++i)
        raw.append("\x30\x42", 2);
    ASSERT_EQ(FakeIOS_TicketSetData(ticket_, "ostrel.DeviceLocationsByData", raw.constData(),
                                    int32_t(raw.size())),
              0);
    ASSERT_EQ(ACS_IOS_TicketSetSInt32(ticket_, "ostrel.DeviceLocationsCode", 1000), 0);
    char buffer[256];
    ASSERT_EQ(ACS_ORG_IOS_TicketGetCStringFromData(ticket_, "ostrel.DeviceLocations", buffer,
                                                   sizeof buffer, false),
              0);
    const QByteArray text(buffer);
    ASSERT_EQ(text.size(), 255);
    EXPECT_EQ(text.left(4), QByteArray("A\xE3\x81\x82"));
    // The cut keeps the first two bytes of the character it splits.
    EXPECT_EQ(text.right(5), QByteArray("\xE3\x81\x82\xE3\x81"));
    EXPECT_EQ(buffer[255], '\0');

    // A smaller buffer is cut the same way.
    char small[4];
    ASSERT_EQ(ACS_ORG_IOS_TicketGetCStringFromData(ticket_, "ostrel.DeviceLocations", small,
                                                   sizeof small, false),
              0);
    EXPECT_EQ(QByteArray(small), QByteArray("A\xE3\x81"));
}

TEST_F(TicketTextTest, WithoutRawBytesThePlainTextIsRead) {
    ASSERT_EQ(ACS_IOS_TicketSetCString(ticket_, "ostrel.ManagerName", "Alice"), 0);
    ASSERT_EQ(ACS_IOS_TicketSetSInt32(ticket_, "ostrel.ManagerNameCode", 17), 0);
    char buffer[256];
    EXPECT_EQ(ACS_ORG_IOS_TicketGetCStringFromData(ticket_, "ostrel.ManagerName", buffer,
                                                   sizeof buffer, true),
              0);
    EXPECT_STREQ(buffer, "Alice");
}

TEST_F(TicketTextTest, WithoutCharsetThePlainTextReplacesTheRawBytes) {
    ASSERT_EQ(ACS_IOS_TicketSetCString(ticket_, "ostrel.ManagerName", "Plain"), 0);
    ASSERT_EQ(FakeIOS_TicketSetData(ticket_, "ostrel.ManagerNameByData", "Raw", 3), 0);
    char buffer[256];
    EXPECT_EQ(ACS_ORG_IOS_TicketGetCStringFromData(ticket_, "ostrel.ManagerName", buffer,
                                                   sizeof buffer, false),
              0);
    EXPECT_STREQ(buffer, "Plain");
}

TEST_F(TicketTextTest, AFailedOrImpossibleRawBytesReadFallsBackToThePlainText) {
    const struct {
        const char *label;
        int32_t code;     // of the failing IOS_TicketGetData call
        int32_t reported; // the length it reports when it answers 0
        int skip;         // calls that work before it fails
        bool plain;       // the reply also holds the plain text
        int32_t result;
        const char *text;
    } cases[] = {
        {"LengthQueryFails", -1, 0, 0, true, 0, "Plain"},
        {"ReadFails", -1, 0, 1, true, 0, "Plain"},
        {"ReadFailsNoPlainText", -1, 0, 1, false, VOK_kErrKeyNotFound, ""},
        {"NegativeLength", 0, -5, 0, true, 0, "Plain"},
        {"NegativeLengthNoPlainText", 0, -5, 0, false, VOK_kErrKeyNotFound, ""},
    };
    for (const auto &c : cases) {
        FakeIOS_Reset();
        ASSERT_EQ(ACS_IOS_TicketCreate(&ticket_), 0);
        if (c.plain) {
            ASSERT_EQ(ACS_IOS_TicketSetCString(ticket_, "ostrel.DeviceName", "Plain"), 0);
        }
        ASSERT_EQ(FakeIOS_TicketSetData(ticket_, "ostrel.DeviceNameByData", "Raw", 3), 0);
        ASSERT_EQ(ACS_IOS_TicketSetSInt32(ticket_, "ostrel.DeviceNameCode", 4), 0);
        FakeIOS_SetFailure(-1, "TicketGetData", c.code, c.reported, c.skip, 1);
        char buffer[32];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(ACS_ORG_IOS_TicketGetCStringFromData(ticket_, "ostrel.DeviceName", buffer,
                                                       sizeof buffer, false),
                  c.result)
            << c.label;
        EXPECT_STREQ(buffer, c.text) << c.label;
        EXPECT_EQ(FakeIOS_CallCount("IOS_TicketGetData"), c.skip + 1) << c.label;
    }
}

TEST_F(TicketTextTest, AFailedFallbackKeepsTheRawBytesEvenWhenTheReaderClearsItsBuffer) {
    // The plain key holds a number: the C-string reader empties its buffer, then fails.
    ASSERT_EQ(ACS_IOS_TicketSetSInt32(ticket_, "ostrel.DeviceName", 5), 0);
    ASSERT_EQ(FakeIOS_TicketSetData(ticket_, "ostrel.DeviceNameByData", "raw", 3), 0);
    char buffer[32];
    EXPECT_EQ(ACS_ORG_IOS_TicketGetCStringFromData(ticket_, "ostrel.DeviceName", buffer,
                                                   sizeof buffer, false),
              VOK_kErrKeyNotFound);
    EXPECT_STREQ(buffer, "raw");
}

TEST_F(TicketTextTest, OtherKeysAndAMissingBindingGiveMinus999) {
    char buffer[16] = "untouched";
    EXPECT_EQ(ACS_ORG_IOS_TicketGetCStringFromData(ticket_, "ostrel.ComponentModel", buffer,
                                                   sizeof buffer, false),
              VOK_kErrBindNotCallable);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(ACS_ORG_IOS_TicketSetAttributeForByDataStr(ticket_, "ostrel.devicename"),
              VOK_kErrBindNotCallable);
    EXPECT_EQ(ACS_ORG_IOS_TicketSetAttributeForByDataStr(ticket_, nullptr),
              VOK_kErrBindNotCallable);

    ACS_End_IOSInterface();
    EXPECT_EQ(ACS_ORG_IOS_TicketSetAttributeForByDataStr(ticket_, "ostrel.DeviceName"),
              VOK_kErrBindNotCallable);
    EXPECT_EQ(ACS_ORG_IOS_TicketGetCStringFromData(ticket_, "ostrel.DeviceName", buffer,
                                                   sizeof buffer, false),
              VOK_kErrBindNotCallable);
    ASSERT_EQ(ACS_Start_IOSInterface(), 0);
}

TEST_F(TicketTextTest, RequestsAreAddedAsTextCharsetAndData) {
    const struct {
        const char *key, *code, *data;
    } rows[] = {
        {"ostrel.ManagerName", "ostrel.ManagerNameCode", "ostrel.ManagerNameByData"},
        {"ostrel.DeviceName", "ostrel.DeviceNameCode", "ostrel.DeviceNameByData"},
        {"ostrel.DeviceLocations", "ostrel.DeviceLocationsCode", "ostrel.DeviceLocationsByData"},
    };
    for (const auto &row : rows) {
        ACS_IOSTicketRef request = nullptr;
        ASSERT_EQ(ACS_IOS_TicketCreate(&request), 0);
        EXPECT_EQ(ACS_ORG_IOS_TicketSetAttributeForByDataStr(request, row.key), 0);
        EXPECT_EQ(FakeIOS_TicketRequestedClass(request, row.key), 1);
        EXPECT_EQ(FakeIOS_TicketRequestedClass(request, row.code), 2);
        EXPECT_EQ(FakeIOS_TicketRequestedClass(request, row.data), 8);
        char keys[256];
        FakeIOS_TicketKeys(request, keys, sizeof keys);
        EXPECT_EQ(std::string(keys), std::string(row.key) + "\n" + row.code + "\n" + row.data);
        ACS_IOS_TicketDispose(request);
    }
}

TEST_F(TicketTextTest, TheFirstFailingRequestStopsTheOthers) {
    ACS_IOSTicketRef request = nullptr;
    ASSERT_EQ(ACS_IOS_TicketCreate(&request), 0);
    FakeIOS_SetFailure(-1, "TicketSetAttribute", 777, 0, 1, 1);
    EXPECT_EQ(ACS_ORG_IOS_TicketSetAttributeForByDataStr(request, "ostrel.DeviceName"), 777);
    EXPECT_EQ(FakeIOS_TicketRequestedClass(request, "ostrel.DeviceName"), 1);
    EXPECT_EQ(FakeIOS_TicketRequestedClass(request, "ostrel.DeviceNameByData"), -1);
    EXPECT_EQ(FakeIOS_CallCount("IOS_TicketSetAttribute"), 2);
    ACS_IOS_TicketDispose(request);
}

struct ConvertCase {
    const char *label;
    QByteArray bytes;
    ACS_TextEncoding encoding;
    size_t bufferSize;
    QByteArray expected; // "untouched" marks a buffer left as it was
};

// Short names in test listings.
void PrintTo(const ConvertCase &c, std::ostream *out) {
    *out << c.label;
}

class ConvertEncodeTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertEncodeTest, Converts) {
    const ConvertCase &c = GetParam();
    char buffer[64];
    std::strcpy(buffer, "untouched");
    z_ConvertEncode(reinterpret_cast<const uint8_t *>(c.bytes.constData()), size_t(c.bytes.size()),
                    c.encoding, buffer, c.bufferSize);
    EXPECT_EQ(QByteArray(buffer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertEncodeTest,
    ::testing::Values(ConvertCase{"Latin1", QByteArray("\xE9t\xE9"), kACS_EncodingISOLatin1, 64,
                                  QByteArray("\xC3\xA9t\xC3\xA9")},
                      ConvertCase{"Latin1Cut", QByteArray("\xE9t\xE9"), kACS_EncodingISOLatin1, 3,
                                  QByteArray("\xC3\xA9")},
                      ConvertCase{"Latin1CutInside", QByteArray("\xE9t"), kACS_EncodingISOLatin1, 2,
                                  QByteArray("\xC3")},
                      ConvertCase{"Latin2",
                                  QByteArray("\xA3\xF3"
                                             "d\xBC"),
                                  kACS_EncodingISOLatin2, 64,
                                  QByteArray("\xC5\x81\xC3\xB3"
                                             "d\xC5\xBA")},
                      ConvertCase{"ShiftJISHalfWidthKana", QByteArray("\xB1"),
                                  kACS_EncodingShiftJIS, 64, QByteArray("\xEF\xBD\xB1")},
                      ConvertCase{"ShiftJISInvalidLeavesBuffer", QByteArray("\x81\x7F"),
                                  kACS_EncodingShiftJIS, 64, QByteArray("untouched")},
                      ConvertCase{"EmptyInput", QByteArray(), kACS_EncodingShiftJIS, 64,
                                  QByteArray()},
                      ConvertCase{"ZeroBufferLeavesIt", QByteArray("a"), kACS_EncodingISOLatin1, 0,
                                  QByteArray("untouched")}),
    [](const auto &param) { return std::string(param.param.label); });

} // namespace
