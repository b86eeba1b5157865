// Tests of the firmware file header writer and reader.
#include "FirmwareFormat.h"
#include "IppTestClient.h"
#include "ProcessUtil.h"

#include <gtest/gtest.h>

namespace fw = quenta::fwformat;
using namespace quenta::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A fixed-layout header around name, followed by tail bytes of payload.
Bytes fixedFile(const std::string &name, std::size_t tail) {
    // Offsets 0 to 56 are the fixed part, the name length sits at 57 and the name starts at 58.
    // With the 20 characters of kAB the payload begins at 78.
    Bytes b(57, 0);
    b[0] = 0xCD;
    b[1] = 0xCA;
    // The command takes two bytes, high byte first, at offsets 4 and 5. The high byte stays 0
    // here.
    b[5] = 0x11;
    // A single length byte limits names in this layout to 255 characters.
    b.push_back(std::uint8_t(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    b.insert(b.end(), tail, 0xAA);
    return b;
}

struct Item {
    unsigned tag;
    Bytes data;
};

// An item-list header with the given items and count, followed by tail bytes.
Bytes itemFile(const std::vector<Item> &items, unsigned count, std::size_t tail) {
    // The item count follows at offset 20 as two bytes, high byte first, so the first item starts
    // at 22.
    Bytes b(20, 0);
    b[0] = 0xCD;
    b[1] = 0xCA;
    b[5] = 0x6B;
    // count is given separately from the items, so a case can declare fewer items than the file
    // really holds.
    b.push_back(std::uint8_t(count >> 8));
    b.push_back(std::uint8_t(count));
    for (const auto &it : items) {
        // An item is a tag, a data length and the data. Tag and length are two bytes each, high
        // byte first, so 300 data bytes are announced as 0x01 0x2C.
        b.push_back(std::uint8_t(it.tag >> 8));
        b.push_back(std::uint8_t(it.tag));
        b.push_back(std::uint8_t(it.data.size() >> 8));
        b.push_back(std::uint8_t(it.data.size()));
        b.insert(b.end(), it.data.begin(), it.data.end());
    }
    b.insert(b.end(), tail, 0xAA);
    return b;
}

Item nameItem(const std::string &name) {
    // Three bytes stand before the name inside the item and count towards its length: the 13
    // characters of "QX-100::02.01" make an item of 16 data bytes.
    Bytes d = {0, 0, 0};
    d.insert(d.end(), name.begin(), name.end());
    return {0x0004, d};
}

// The fields after usable are compared only for files that should be accepted; refused cases fill
// them with empty values and zeros.
struct ParseCase {
    const char *label;
    Bytes file;
    bool usable;
    std::vector<std::string> models;
    std::string firmName;
    int version;
    int revision;
};

// GoogleTest finds this overload through the argument's type and prints the label in its messages;
// without it, it would fall back to dumping the raw bytes of the struct.
void PrintTo(const ParseCase &c, std::ostream *os) {
    *os << c.label;
}

class FirmwareParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FirmwareParse, ReadsTheDeviceNameOrRefusesTheFile) {
    const ParseCase &c = GetParam();
    auto name = fw::parseFirmware(c.file.data(), c.file.size(), c.file.size());
    // This must be an ASSERT: with an unexpected empty result, the comparisons below would
    // dereference an optional without a value.
    ASSERT_EQ(name.has_value(), c.usable);
    if (!c.usable)
        return;
    EXPECT_EQ(name->models, c.models);
    EXPECT_EQ(name->firmName, c.firmName);
    EXPECT_EQ(name->version, c.version);
    EXPECT_EQ(name->revision, c.revision);
}

// Cuts the file without adjusting the lengths written in it, so a header can promise more bytes
// than exist. Cut to 58 bytes, a fixed-layout file still has its length byte but none of its name.
Bytes truncated(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

Bytes withMagic(Bytes b, std::uint8_t second) {
    b[1] = second;
    return b;
}

// Sets both command bytes. The case with high byte 1 and low byte 0x11 must be refused, which
// shows that the low byte alone does not select a layout.
Bytes withCommand(Bytes b, std::uint8_t hi, std::uint8_t lo) {
    b[4] = hi;
    b[5] = lo;
    return b;
}

// The name text lists models separated by slashes, then a double colon, then version and revision.
// This one reads as two models, version 1 and revision 10.
const std::string kAB = "MODELA/MODELB::01.10";

// A name must be followed by at least one more byte, so the cases with a tail of 0 are refused
// although the name is complete. Items before the name are skipped by their length, and the search
// ends at the declared count, even if a name item comes later. Item names over 255 characters are
// refused although the item length could hold them. Versions 1, 2, 20 and 80 pass while 10 and 30
// do not. Labels become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareParse,
    ::testing::Values(
        ParseCase{"fixed_two_models",
                  fixedFile(kAB, 1),
                  true,
                  {"MODELA", "MODELB"},
                  "MODELA/MODELB",
                  1,
                  10},
        ParseCase{"fixed_name_ends_at_file_end", fixedFile(kAB, 0), false, {}, "", 0, 0},
        ParseCase{"empty_file", {}, false, {}, "", 0, 0},
        ParseCase{"one_byte", {0xCD}, false, {}, "", 0, 0},
        ParseCase{"wrong_magic", withMagic(fixedFile(kAB, 4), 0xCB), false, {}, "", 0, 0},
        ParseCase{"unknown_command", withCommand(fixedFile(kAB, 4), 0, 0x12), false, {}, "", 0, 0},
        ParseCase{
            "command_high_byte_set", withCommand(fixedFile(kAB, 4), 1, 0x11), false, {}, "", 0, 0},
        ParseCase{"fixed_too_short_for_length_byte",
                  truncated(fixedFile(kAB, 4), 58),
                  false,
                  {},
                  "",
                  0,
                  0},
        ParseCase{"fixed_zero_length_name", fixedFile("", 4), false, {}, "", 0, 0},
        ParseCase{"items_name_first_of_several",
                  itemFile({nameItem("QX-100::02.01"), {0x0001, {1, 2, 3}}}, 2, 1),
                  true,
                  {"QX-100"},
                  "QX-100",
                  2,
                  1},
        ParseCase{"items_name_after_skipped_item",
                  itemFile({{0x0009, Bytes(300, 7)}, nameItem("QX-100::02.01")}, 2, 1),
                  true,
                  {"QX-100"},
                  "QX-100",
                  2,
                  1},
        ParseCase{
            "items_count_zero", itemFile({nameItem("QX-100::02.01")}, 0, 1), false, {}, "", 0, 0},
        ParseCase{"items_count_stops_before_name",
                  itemFile({{0x0001, {1}}, nameItem("QX-100::02.01")}, 1, 1),
                  false,
                  {},
                  "",
                  0,
                  0},
        ParseCase{
            "items_length_runs_past_end",
            truncated(itemFile({{0x0001, Bytes(500, 1)}, nameItem("QX-100::02.01")}, 2, 1), 100),
            false,
            {},
            "",
            0,
            0},
        ParseCase{"items_empty_name", itemFile({nameItem("")}, 1, 4), false, {}, "", 0, 0},
        ParseCase{"items_name_item_shorter_than_prefix",
                  itemFile({{0x0004, {0, 0}}}, 1, 8),
                  false,
                  {},
                  "",
                  0,
                  0},
        ParseCase{"items_name_longer_than_255",
                  itemFile({nameItem(std::string(256, 'M') + "::01")}, 1, 4),
                  false,
                  {},
                  "",
                  0,
                  0},
        ParseCase{"items_name_ends_at_file_end",
                  itemFile({nameItem("QX-100::02.01")}, 1, 0),
                  false,
                  {},
                  "",
                  0,
                  0},
        ParseCase{"version_without_revision",
                  fixedFile("MODELA::20", 1),
                  true,
                  {"MODELA"},
                  "MODELA",
                  20,
                  0},
        ParseCase{"version_ten_out_of_range", fixedFile("MODELA::10.01", 1), false, {}, "", 0, 0},
        ParseCase{
            "version_thirty_out_of_range", fixedFile("MODELA::30.00", 1), false, {}, "", 0, 0},
        ParseCase{"version_eighty_accepted",
                  fixedFile("MODELA::80.00", 1),
                  true,
                  {"MODELA"},
                  "MODELA",
                  80,
                  0},
        ParseCase{"negative_version", fixedFile("MODELA::-1.00", 1), false, {}, "", 0, 0},
        ParseCase{"three_version_pieces", fixedFile("MODELA::01.02.03", 1), false, {}, "", 0, 0},
        ParseCase{"no_version", fixedFile("MODELA", 1), false, {}, "", 0, 0},
        ParseCase{"empty_piece_skipped",
                  fixedFile("MODELA//MODELB::01.00", 1),
                  true,
                  {"MODELA", "MODELB"},
                  "MODELA//MODELB",
                  1,
                  0},
        ParseCase{
            "nothing_after_separator", fixedFile("MODELA::", 1), true, {"MODELA"}, "MODELA", 0, 0},
        ParseCase{"blanks_before_piece",
                  fixedFile("MODELA/ \n MODELB::02.03", 1),
                  true,
                  {"MODELA", "MODELB"},
                  "MODELA/ \n MODELB",
                  2,
                  3},
        ParseCase{"invalid_utf8", fixedFile("MODEL\xC3::01.00", 1), false, {}, "", 0, 0},
        ParseCase{"utf8_model",
                  fixedFile("\xE3\x83\xA2\xE3\x83\x87\xE3\x83\xAB::01.00", 1),
                  true,
                  {"\xE3\x83\xA2\xE3\x83\x87\xE3\x83\xAB"},
                  "\xE3\x83\xA2\xE3\x83\x87\xE3\x83\xAB",
                  1,
                  0}),
    [](const auto &p) { return std::string(p.param.label); });

struct WriteCase {
    const char *label;
    fw::FirmwareSpec spec;
    std::uint64_t expectedSize; // 0: header plus payloadSize
};

void PrintTo(const WriteCase &c, std::ostream *os) {
    *os << c.label;
}

// The instantiation prefix makes this suite Cases/FirmwareWrite, separate from the plain tests
// below that use the bare name.
class FirmwareWrite : public ::testing::TestWithParam<WriteCase> {};

// Writes a file from the spec and parses it again, so writer and reader must agree on the layout,
// the size and the name text.
TEST_P(FirmwareWrite, WritesFilesThatReadBack) {
    const WriteCase &c = GetParam();
    std::string dir = makeTempDir("fwwrite");
    ASSERT_FALSE(dir.empty());
    std::string path = dir + "/fw.jdl";
    std::string error;
    ASSERT_TRUE(fw::writeFirmwareFile(path, c.spec, &error)) << error;
    Bytes bytes = readFileBytes(path);
    std::uint64_t want =
        c.expectedSize ? c.expectedSize : fw::makeHeader(c.spec).size() + c.spec.payloadSize;
    EXPECT_EQ(bytes.size(), want);
    auto name = fw::parseFirmwareFile(path);
    // Stops before the dereferences below if the written file is not recognised.
    ASSERT_TRUE(name);
    EXPECT_EQ(name->models, c.spec.models);
    EXPECT_EQ(name->version, c.spec.version);
    EXPECT_EQ(name->revision, c.spec.revision);
    EXPECT_EQ(name->text, fw::deviceNameFor(c.spec.models, c.spec.version, c.spec.revision));
    if (!c.spec.pattern.empty()) {
        // The header length depends on the layout and the names, so it is computed from the spec
        // to find where the payload starts.
        std::size_t header = fw::makeHeader(c.spec).size();
        // The pattern restarts at the first payload byte, not at the start of the file, and may be
        // cut off at the end: with "abc" and 1000 bytes the last byte is at payload index 999 and
        // is an "a".
        for (std::size_t i = header; i < bytes.size(); ++i)
            ASSERT_EQ(bytes[i], std::uint8_t(c.spec.pattern[(i - header) % c.spec.pattern.size()]));
    }
    removeTree(dir);
}

// The smallest total is 67 bytes: 58 up to the name, 8 for "A::00.00" and one payload byte, which
// the reader needs after the name. Designated initialisers must follow the order in which the spec
// declares its fields, so keep that order when adding a case.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareWrite,
    ::testing::Values(
        WriteCase{"fixed_one_model", {.models = {"QX-100"}, .version = 1, .revision = 10}, 0},
        WriteCase{"items_two_models",
                  {.models = {"QX-100", "QX-200"},
                   .version = 2,
                   .revision = 5,
                   .layout = fw::Layout::Items},
                  0},
        WriteCase{"exact_total_size",
                  {.models = {"QX-100"}, .version = 9, .revision = 99, .totalSize = 1 << 20},
                  1 << 20},
        WriteCase{"smallest_total_size",
                  {.models = {"A"}, .version = 0, .revision = 0, .totalSize = 58 + 8 + 1},
                  58 + 8 + 1},
        WriteCase{"pattern_payload",
                  {.models = {"QX-100"},
                   .version = 80,
                   .revision = 1,
                   .layout = fw::Layout::Items,
                   .payloadSize = 1000,
                   .pattern = "abc"},
                  0}),
    [](const auto &p) { return std::string(p.param.label); });

TEST(FirmwareWrite, RefusesWhatCannotBeWritten) {
    struct Bad {
        fw::FirmwareSpec spec;
    };
    // A slash or double colon inside a model would be taken for a separator when the name is read
    // back. The other specs have no model or an empty one, a version or revision outside two
    // digits, a name too long for the length byte, or a total size smaller than the header.
    const Bad cases[] = {
        {{.models = {}}},
        {{.models = {""}}},
        {{.models = {"A/B"}}},
        {{.models = {"A::B"}}},
        {{.models = {"A"}, .version = 100}},
        {{.models = {"A"}, .revision = -1}},
        {{.models = {std::string(300, 'x')}}},
        {{.models = {"A"}, .totalSize = 10}},
    };
    std::string dir = makeTempDir("fwbad");
    for (const auto &c : cases) {
        std::string error;
        EXPECT_FALSE(fw::writeFirmwareFile(dir + "/x.jdl", c.spec, &error));
        // A refusal has to explain itself, so a false result with an empty message fails too.
        EXPECT_FALSE(error.empty());
    }
    // Nothing is left behind by a refused write.
    EXPECT_TRUE(readFileBytes(dir + "/x.jdl").empty());
    // The neighbouring .part path is checked as well, so a partly written file would also count as
    // left behind.
    EXPECT_TRUE(readFileBytes(dir + "/x.jdl.part").empty());
    removeTree(dir);
}

// Files b and c come from equal specs and must match byte for byte, so the payload has to be
// reproducible and can't depend on the time or the path. File a differs from them in version
// alone.
TEST(FirmwareWrite, DifferentFirmwareGetsDifferentPayloads) {
    std::string dir = makeTempDir("fwdiff");
    ASSERT_TRUE(fw::writeFirmwareFile(dir + "/a", {.models = {"QX-100"}, .version = 1}));
    ASSERT_TRUE(fw::writeFirmwareFile(dir + "/b", {.models = {"QX-100"}, .version = 2}));
    ASSERT_TRUE(fw::writeFirmwareFile(dir + "/c", {.models = {"QX-100"}, .version = 2}));
    Bytes a = readFileBytes(dir + "/a"), b = readFileBytes(dir + "/b"),
          c = readFileBytes(dir + "/c");
    // The headers differ in any case because they contain the version, so only bytes from offset
    // 80 are compared. A fixed-layout header for this 13-character name ends at 58 + 13 = 71,
    // which puts offset 80 inside the payload.
    EXPECT_NE(Bytes(a.begin() + 80, a.end()), Bytes(b.begin() + 80, b.end()));
    EXPECT_EQ(b, c);
    removeTree(dir);
}

} // namespace

TEST(FirmwareVersionText, SplitsVersionAndRevisionOrLeavesBothAlone) {
    struct Case {
        const char *text;
        bool ok;
        int version;
        int revision;
    };
    // Each number may have one or two digits, and the revision may be left out, in which case it
    // is set to 0. A dot needs digits on both sides, so "1." and ".1" are refused.
    const Case cases[] = {
        {"1.10", true, 1, 10},   {"20.01", true, 20, 1}, {"2", true, 2, 0},
        {"99.99", true, 99, 99}, {"1.100", false, 7, 7}, {"100.1", false, 7, 7},
        {"", false, 7, 7},       {"1.", false, 7, 7},    {".1", false, 7, 7},
        {"1.a", false, 7, 7},    {"-1.0", false, 7, 7},  {"1.2.3", false, 7, 7},
    };
    for (const Case &c : cases) {
        // 7 is in none of the accepted results, so it shows when nothing was written. For "1.100"
        // the version part alone would be valid, yet version must stay 7: the outputs are set
        // together or not at all.
        int version = 7;
        int revision = 7;
        EXPECT_EQ(fw::parseVersionText(c.text, version, revision), c.ok) << c.text;
        EXPECT_EQ(version, c.version) << c.text;
        EXPECT_EQ(revision, c.revision) << c.text;
    }
}
