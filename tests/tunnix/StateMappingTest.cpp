// Tests of the printer state, state reason and firmware version mappings.
#include <gtest/gtest.h>

#include "DeviceId.h"
#include "StateMapping.h"

namespace tunnix {
namespace {

// Checks tables of inputs against the values expected when printer data is translated: state and
// reasons into status words, firmware text into a BCD word, raw text into clean UTF-8, reason
// keywords and device IDs into their parts. Status and firmware rows are value-parameterised and
// run as tests of their own; the other tables are looped over inside one test, which prints the
// input of a failing row. No state passes between tests.
struct StatusCase {
    const char *name;
    std::optional<int> state;
    std::vector<std::string> reasons;
    std::optional<bool> accepting;
    bool online;
    std::uint32_t stateWord;
    std::uint32_t detailCode;
};

class PrinterStatusTest : public ::testing::TestWithParam<StatusCase> {};

// The upper half of the state word follows the printer state: 3 gives 0x0003, 4 gives 0x0007, 5
// gives 0x0005. The low bits add up: 1 error, 2 warning, 4 report, 0x10 not accepting, 0x20
// offline. So state 5 with offline-report is 0x00050000 + 0x20 + 0x04 = 0x00050024.
TEST_P(PrinterStatusTest, MapsStateReasonsAndAccepting) {
    const auto &c = GetParam();
    const PrinterStatus s = mapPrinterStatus(c.state, c.reasons, c.accepting);
    EXPECT_EQ(s.online, c.online);
    EXPECT_EQ(s.stateWord, c.stateWord) << std::hex << s.stateWord;
    EXPECT_EQ(s.detailCode, c.detailCode) << std::hex << s.detailCode;
}

// The limit on reasons must lie between 201 and 20000 for both halves to pass: the error at
// position 20001 has to be lost, the one at position 201 has to count.
TEST(PrinterStatusBoundTest, OnlyTheFirstFewHundredReasonsAreMapped) {
    // Twenty thousand warnings, then an error: the error lies past the reasons mapped.
    std::vector<std::string> reasons(20000, "toner-low-warning");
    reasons.push_back("cover-open-error");
    const PrinterStatus s = mapPrinterStatus(3, reasons, true);
    EXPECT_EQ(s.stateWord, 0x00030002u) << std::hex << s.stateWord;
    EXPECT_EQ(s.detailCode, 0x0300000Au) << std::hex << s.detailCode;
    // Within the bound an error still beats the warnings before it.
    std::vector<std::string> few(200, "toner-low-warning");
    few.push_back("cover-open-error");
    EXPECT_NE(mapPrinterStatus(3, few, true).stateWord, 0x00030002u);
}

// An error takes the detail code from a warning: 0x0300000A for toner-low-warning alone,
// 0x04000004 once cover-open-error joins it. A missing state reads as idle, a missing accepting
// flag as accepting. Row names become part of the test names, so they must be unique and free of
// spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterStatusTest,
    ::testing::Values(
        StatusCase{"idle", 3, {"none"}, true, true, 0x00030000, 0},
        StatusCase{"busy", 4, {"none"}, true, true, 0x00070000, 0},
        StatusCase{"stoppedJam", 5, {"media-jam-error"}, true, true, 0x00050001, 0x04000002},
        StatusCase{"warning", 3, {"toner-low-warning"}, true, true, 0x00030002, 0x0300000A},
        StatusCase{"errorBeatsWarning",
                   3,
                   {"toner-low-warning", "cover-open-error"},
                   true,
                   true,
                   0x00030003,
                   0x04000004},
        StatusCase{"noSuffixIsError", 3, {"media-empty"}, true, true, 0x00030001, 0x04000001},
        StatusCase{"reportOnly", 3, {"media-low-report"}, true, true, 0x00030004, 0},
        StatusCase{"unknownKeyword", 3, {"velmora-ink-error"}, true, true, 0x00030001, 0x0400FFFF},
        StatusCase{"offlineReport", 5, {"offline-report"}, true, false, 0x00050024, 0},
        StatusCase{"notAccepting", 3, {"none"}, false, false, 0x00030030, 0},
        StatusCase{"pausedIsOfflineAndError", 5, {"paused"}, true, false, 0x00050021, 0x0400000F},
        StatusCase{"nothingReported", std::nullopt, {}, std::nullopt, true, 0x00030000, 0}),
    [](const ::testing::TestParamInfo<StatusCase> &p) { return std::string(p.param.name); });

struct FirmwareCase {
    const char *text;
    std::optional<std::uint32_t> word;
};

class FirmwareTextTest : public ::testing::TestWithParam<FirmwareCase> {};

TEST_P(FirmwareTextTest, GivesBcdWord) {
    EXPECT_EQ(firmwareWordFromText(GetParam().text), GetParam().word) << GetParam().text;
}

// Major and minor number take two decimal digits each in the upper two bytes: 12.34 is 0x12340000,
// and 1.7 is padded to 0x0107 just like 1.07. A leading V and a third number are ignored, and a
// missing minor is 0. A part above 99 does not fit its byte and gives nullopt.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareTextTest,
    ::testing::Values(FirmwareCase{"12.34", 0x12340000u}, FirmwareCase{"1.07", 0x01070000u},
                      FirmwareCase{"1.7", 0x01070000u}, FirmwareCase{"9.99", 0x09990000u},
                      FirmwareCase{"1.07.3", 0x01070000u}, FirmwareCase{"V2.05", 0x02050000u},
                      FirmwareCase{"3", 0x03000000u}, FirmwareCase{"100.1", std::nullopt},
                      FirmwareCase{"1.100", std::nullopt}, FirmwareCase{"abc", std::nullopt},
                      FirmwareCase{"", std::nullopt}, FirmwareCase{"1.x", std::nullopt},
                      FirmwareCase{"12345.1", std::nullopt}));

// One bad sequence makes the whole text Latin-1, byte by byte: 0xE9 becomes 0xC0 | (0xE9 >> 6) =
// 0xC3, then 0x80 | (0xE9 & 0x3F) = 0xA9. Among the rejected rows are an overlong form (C0 AF), a
// surrogate (ED A0 80) and a value above U+10FFFF (F4 90 80 80).
TEST(TicketText, Utf8IsKeptOtherBytesAreReadAsLatin1) {
    const struct {
        std::string text;
        bool valid;
        std::string ticket;
    } cases[] = {
        {"PX-9000", true, "PX-9000"},
        {"", true, ""},
        {"Salle \xC3\xA9t\xC3\xA9", true, "Salle \xC3\xA9t\xC3\xA9"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", true, "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"\xF0\x9F\x96\xA8", true, "\xF0\x9F\x96\xA8"},
        {"Salle \xE9t\xE9", false, "Salle \xC3\xA9t\xC3\xA9"},
        {"\x82\xA0", false, "\xC2\x82\xC2\xA0"},
        {"\xC3", false, "\xC3\x83"},
        {"\xC0\xAF", false, "\xC3\x80\xC2\xAF"},
        {"\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
        {"\xE6\x97", false, "\xC3\xA6\xC2\x97"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
        EXPECT_EQ(ticketText(c.text), c.ticket) << c.text;
        EXPECT_TRUE(isValidUtf8(ticketText(c.text))) << c.text;
    }
}

// Tab, newline and carriage return become a space so that words stay apart; ESC, NUL, DEL, U+FFFE
// and U+FFFF vanish. Bytes that are not UTF-8 pass through here, while ticketText converts them.
// The row with a NUL gives its length, 5, because a plain literal would end at the NUL.
TEST(PrinterText, ControlCharactersAreReplacedOrDropped) {
    const struct {
        std::string text;
        std::string cleaned;
    } cases[] = {
        {"Room 5", "Room 5"},
        {"Room\x1b[31m 5", "Room[31m 5"},
        {"a\tb\nc\rd", "a b c d"},
        {std::string("a\0b\x01\x7f", 5), "ab"},
        {"\xEF\xBF\xBEx\xEF\xBF\xBF", "x"},
        {"Salle \xE9t\xE9\x1b", "Salle \xE9t\xE9"},
        {"\xE6\x97\xA5\x07\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(printerText(c.text), c.cleaned) << c.text;
    }
    // The ticket form of any bytes is UTF-8 without a character the property-list writer refuses.
    EXPECT_EQ(ticketText("Lab\x1b\xE9"), "Lab\xC3\xA9");
}

// Only a known suffix is cut off, so door-open stays whole and counts as an error. -error has no
// keyword before its suffix and stays whole too.
TEST(StateReason, SplitsSuffix) {
    const struct {
        const char *text;
        const char *keyword;
        ReasonSeverity severity;
    } cases[] = {{"media-jam-error", "media-jam", ReasonSeverity::Error},
                 {"toner-low-warning", "toner-low", ReasonSeverity::Warning},
                 {"offline-report", "offline", ReasonSeverity::Report},
                 {"door-open", "door-open", ReasonSeverity::Error},
                 {"none", "none", ReasonSeverity::None},
                 {"-error", "-error", ReasonSeverity::Error}};
    for (const auto &c : cases) {
        const StateReason r = parseStateReason(c.text);
        EXPECT_EQ(r.keyword, c.keyword) << c.text;
        EXPECT_EQ(r.severity, c.severity) << c.text;
    }
}

TEST(DeviceIdParse, ReadsFieldsWhateverTheirSpelling) {
    const struct {
        const char *text;
        std::optional<std::string> mfg, mdl, des, sn;
    } cases[] = {
        {"MFG:Velmora;MDL:PX-9000;CMD:PJL;", "Velmora", "PX-9000", std::nullopt, std::nullopt},
        {"manufacturer: Velmora ; model : PX 9000 ;DESCRIPTION:Big one;SN:A1", "Velmora", "PX 9000",
         "Big one", "A1"},
        {"MDL:;MODEL:Second;", std::nullopt, "Second", std::nullopt, std::nullopt},
        {"garbage without colon;MFG:X", "X", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"URL:http://a:b;MDL:Z", std::nullopt, "Z", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        const DeviceId id = DeviceId::parse(c.text);
        EXPECT_EQ(id.manufacturer(), c.mfg) << c.text;
        EXPECT_EQ(id.model(), c.mdl) << c.text;
        EXPECT_EQ(id.description(), c.des) << c.text;
        EXPECT_EQ(id.serialNumber(), c.sn) << c.text;
    }
    EXPECT_EQ(DeviceId::parse("URL:http://a:b;").field({"URL"}), "http://a:b");
}

} // namespace
} // namespace tunnix
