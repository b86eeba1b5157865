// The firmware header walker and the device-name rules, from raw bytes built here.
#include "firmware/FirmAnalyzer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quenta;

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the high byte first, so 258 goes in as 0x01 0x02. Only the low 16 bits of the value are
// kept.
void put16(Bytes &b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v >> 8));
    b.push_back(static_cast<unsigned char>(v & 0xFF));
}

// Magic, two unexamined bytes, the command.
Bytes start(unsigned char commandHigh, unsigned char commandLow) {
    // The command selects the layout the walker reads: 0x0011 for the fixed layout, 0x006B for the
    // item list. These six bytes come first in both, so the builders' later offsets count from 6.
    return Bytes{0xCD, 0xCA, 0x12, 0x34, commandHigh, commandLow};
}

// Fixed layout: 51 unexamined bytes, the length byte, the name, then `rest` bytes.
Bytes fixedLayout(const std::string &name, size_t rest, int lengthByte = -1) {
    Bytes b = start(0x00, 0x11);
    // Fills offsets 6 to 56. That puts the length byte at 57 and the name at 58, the offset the
    // fixed cases expect.
    b.insert(b.end(), 51, 0xEE);
    // A negative lengthByte means the real name size. A value from 0 to 255 lets a case declare a
    // length that differs from the bytes present.
    b.push_back(static_cast<unsigned char>(lengthByte < 0 ? name.size() : lengthByte));
    b.insert(b.end(), name.begin(), name.end());
    // With the 13-byte Name, a rest of 0 gives 71 bytes, which must be located but not usable; a
    // rest of 1 gives 72 bytes, which must be usable.
    b.insert(b.end(), rest, 0x55);
    return b;
}

// Item list: 14 unexamined bytes, the count, then the items.
Bytes itemLayout(unsigned count) {
    Bytes b = start(0x00, 0x6B);
    // Fills offsets 6 to 19, so the count sits at 20 and 21 and the first item starts at 22.
    b.insert(b.end(), 14, 0xEE);
    // The count is only what the header declares. Cases append fewer or more items than this to
    // see which of the two stops the walk.
    put16(b, count);
    return b;
}

// An item is a two-byte tag, a two-byte length and that many payload bytes, so it takes 4 + length
// bytes and the next item starts right after it.
void otherItem(Bytes &b, unsigned length, unsigned char tagLow = 0x09) {
    b.push_back(0x00);
    b.push_back(tagLow);
    put16(b, length);
    b.insert(b.end(), length, 0x77);
}

// The name item has tag 0x0004, and its length covers three bytes ahead of the name as well as the
// name itself. For an item starting at p the name therefore starts at p + 7, and a 13-byte name is
// declared as 16. An explicit declaredLength changes only the length field, not the bytes written.
void nameItem(Bytes &b, const std::string &name, int declaredLength = -1) {
    b.push_back(0x00);
    b.push_back(0x04);
    put16(b, declaredLength < 0 ? unsigned(name.size() + 3) : unsigned(declaredLength));
    b.insert(b.end(), {0x01, 0x02, 0x03});
    b.insert(b.end(), name.begin(), name.end());
}

// Takes its argument by value, so the caller's bytes stay as they are. A smaller n cuts the end
// off; a larger one pads with zero bytes.
Bytes resized(Bytes b, size_t n) {
    b.resize(n, 0x00);
    return b;
}

// Passing the size keeps zero bytes in the data, where a plain C string would end at the first
// one. The constructor copies, so the result outlives the temporary vector it is built from.
QByteArray toQ(const Bytes &b) {
    return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

// Thirteen bytes: model MODELA, version 1, revision 10. The expected lengths and offsets in the
// walk cases are worked out from this size.
const std::string Name = "MODELA::01.10";

// One input with two separate verdicts. Finding the name's position can succeed while the whole
// analysis refuses the bytes, so located and usable are set independently.
struct WalkCase {
    const char *label;
    std::function<Bytes()> make;
    bool located;      // deviceNameLength answers YES
    int nameLength;    // when located
    qint64 nameOffset; // when located
    bool usable;       // the whole analysis answers YES
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. It makes failures show the label instead of a dump of the object's bytes.
void PrintTo(const WalkCase &c, std::ostream *os) {
    *os << c.label;
}

class HeaderWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(HeaderWalk, LocatesTheDeviceNameExactlyAtTheBoundaries) {
    const WalkCase &c = GetParam();
    const QByteArray bytes = toQ(c.make());
    // Values that no case expects, so an output left unwritten after a YES answer fails the
    // comparisons below.
    int length = -12345;
    qint64 offset = -12345;
    // ASSERT stops here on a mismatch, because the length and offset mean something only when the
    // answer is the expected one.
    ASSERT_EQ(FirmAnalyzer::deviceNameLength(bytes, length, offset), c.located);
    if (c.located) {
        EXPECT_EQ(length, c.nameLength);
        EXPECT_EQ(offset, c.nameOffset);
    }
    FirmDictArray entries;
    // Runs the full path over the same bytes: locating the name, then checking it and turning it
    // into entries. The entry count below also shows that a refusal leaves the array empty.
    EXPECT_EQ(FirmAnalyzer::gatherFirmDataFromBytes(bytes, QStringLiteral("/x"), entries),
              c.usable);
    if (c.usable) {
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries.at(0).value(FM_ProductName).toString(), QStringLiteral("MODELA"));
        // The recorded size is the byte count of the whole input, not the length of the header or
        // the name.
        EXPECT_EQ(entries.at(0).value(FM_FirmSize).toLongLong(), bytes.size());
    } else {
        EXPECT_TRUE(entries.isEmpty());
    }
}

const qint64 N = qint64(Name.size());

// Most cases come in pairs around one limit, so a comparison that is off by one flips exactly one
// of them. In the item labels, N is the total byte count and p the offset of the current item,
// unlike the constant N above, which is the length of Name.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, HeaderWalk,
    testing::Values(
        WalkCase{"empty", [] { return Bytes{}; }, false, 0, 0, false},
        WalkCase{"one byte", [] { return Bytes{0xCD}; }, false, 0, 0, false},
        WalkCase{"six bytes", [] { return start(0x00, 0x11); }, false, 0, 0, false},
        WalkCase{"seven bytes fixed", [] { return resized(start(0x00, 0x11), 7); }, false, 0, 0,
                 false},
        WalkCase{"wrong magic",
                 [] {
                     auto b = fixedLayout(Name, 1);
                     // Spoils the magic only. The name is still expected at 58 because locating it
                     // does not depend on the magic; the full analysis is what refuses the bytes.
                     b[1] = 0xCB;
                     return b;
                 },
                 true, int(N), 58, false},
        WalkCase{"command high byte set",
                 [] {
                     auto b = fixedLayout(Name, 1);
                     // Turns the command into 0x0111. The low byte still matches the fixed layout,
                     // so this fails if only that byte is compared.
                     b[4] = 0x01;
                     return b;
                 },
                 false, 0, 0, false},
        WalkCase{"unknown command 0x0012",
                 [] {
                     auto b = fixedLayout(Name, 1);
                     b[5] = 0x12;
                     return b;
                 },
                 false, 0, 0, false},
        // Fixed layout: the file must exceed 58 bytes, and one byte must follow the name.
        WalkCase{"fixed 58 bytes", [] { return resized(fixedLayout("", 0, 1), 58); }, false, 0, 0,
                 false},
        WalkCase{"fixed 59 bytes, length 0", [] { return fixedLayout("", 1, 0); }, true, 0, 58,
                 false},
        WalkCase{"fixed name ends at end of file", [] { return fixedLayout(Name, 0); }, true,
                 int(N), 58, false},
        WalkCase{"fixed one byte after name", [] { return fixedLayout(Name, 1); }, true, int(N), 58,
                 true},
        WalkCase{"fixed length 255",
                 [] {
                     std::string longName = Name;
                     // Pads with spaces to the largest length one byte can hold. The version text
                     // then ends in spaces, which must not disturb the revision 10.
                     longName.resize(255, ' ');
                     return fixedLayout(longName, 1);
                 },
                 true, 255, 58, true},
        // Item list.
        WalkCase{"items 22 bytes", [] { return itemLayout(1); }, false, 0, 0, false},
        WalkCase{"items count 0",
                 [] {
                     // A complete name item follows, but a count of 0 means no item may be read.
                     auto b = itemLayout(0);
                     nameItem(b, Name);
                     b.push_back(0);
                     return b;
                 },
                 false, 0, 0, false},
        WalkCase{"items first is the name",
                 [] {
                     // Declares three items and supplies two. The name is the first, so the walk
                     // ends before the missing one matters.
                     auto b = itemLayout(3);
                     nameItem(b, Name);
                     otherItem(b, 5);
                     return b;
                 },
                 true, int(N), 29, true},
        WalkCase{"items name after another",
                 [] {
                     auto b = itemLayout(2);
                     // Takes 14 bytes, so the name item starts at 36 and its text at 43.
                     otherItem(b, 10);
                     nameItem(b, Name);
                     b.push_back(0);
                     return b;
                 },
                 true, int(N), 22 + 4 + 10 + 7, true},
        WalkCase{"items name ends at end of file",
                 [] {
                     auto b = itemLayout(1);
                     // The name fills offsets 29 to 41 of a 42-byte file. As in the fixed layout,
                     // it is located, but one more byte must follow before it is usable.
                     nameItem(b, Name);
                     return b;
                 },
                 true, int(N), 29, false},
        WalkCase{"items p+4 equals N", [] { return resized(itemLayout(1), 26); }, false, 0, 0,
                 false},
        WalkCase{"items p+7 equals N",
                 [] {
                     auto b = itemLayout(1);
                     nameItem(b, Name);
                     // Cuts the file exactly where the name would begin: 22 + 7 = 29.
                     return resized(b, 29);
                 },
                 false, 0, 0, false},
        WalkCase{"items p+7 one below N",
                 [] {
                     auto b = itemLayout(1);
                     nameItem(b, Name);
                     // One byte of the name is present, which is enough to locate it. The declared
                     // length of 13 is still reported, and the analysis refuses it for running
                     // past the end.
                     return resized(b, 30);
                 },
                 true, int(N), 29, false},
        WalkCase{"items length runs past end",
                 [] {
                     auto b = itemLayout(2);
                     otherItem(b, 4);
                     // The item needs offsets 22 to 29, and this removes the last of them.
                     b.resize(b.size() - 1);
                     return b;
                 },
                 false, 0, 0, false},
        WalkCase{"items next item starts exactly at N",
                 [] {
                     auto b = itemLayout(2);
                     otherItem(b, 4);
                     return b;
                 },
                 false, 0, 0, false},
        WalkCase{"items count passed without name",
                 [] {
                     auto b = itemLayout(1);
                     // Uses up the declared count of 1, so the valid name item behind it must not
                     // be reached.
                     otherItem(b, 4);
                     nameItem(b, Name);
                     b.push_back(0);
                     return b;
                 },
                 false, 0, 0, false},
        WalkCase{"items tag 0x0104 is not the name",
                 [] {
                     auto b = itemLayout(1);
                     nameItem(b, Name);
                     // Offset 22 is the high byte of the first item's tag, so both tag bytes have
                     // to be compared.
                     b[22] = 0x01;
                     b.push_back(0);
                     return b;
                 },
                 false, 0, 0, false},
        WalkCase{"items L = 3 (empty name)",
                 [] {
                     auto b = itemLayout(1);
                     nameItem(b, "", 3);
                     // Leaves plenty of bytes after the item, so the refusal comes from the empty
                     // name and not from the end of the file.
                     b.insert(b.end(), 20, 'A');
                     return b;
                 },
                 true, 0, 29, false},
        WalkCase{"items L = 2",
                 [] {
                     auto b = itemLayout(1);
                     // The length is reported as 2 - 3 = -1. Locating passes the negative value
                     // on, and the full analysis has to refuse it before using it as a size.
                     nameItem(b, "", 2);
                     b.insert(b.end(), 20, 'A');
                     return b;
                 },
                 true, -1, 29, false},
        WalkCase{"items L = 258",
                 [] {
                     auto b = itemLayout(1);
                     std::string name = "MODELA::01.10";
                     name.resize(255, ' ');
                     // 258 - 3 = 255, the longest name accepted. The next case is one byte longer
                     // and is refused, although its length field could hold far more.
                     nameItem(b, name, 258);
                     b.push_back(0);
                     return b;
                 },
                 true, 255, 29, true},
        WalkCase{"items L = 259",
                 [] {
                     auto b = itemLayout(1);
                     std::string name = "MODELA::01.10";
                     name.resize(256, ' ');
                     nameItem(b, name, 259);
                     b.push_back(0);
                     return b;
                 },
                 true, 256, 29, false},
        WalkCase{"invalid UTF-8 in name", [] { return fixedLayout("MODEL\xC3(::01.10", 1); }, true,
                 14, 58, false}));

// The device name's text rules.
struct NameCase {
    const char *text;
    bool usable;
    std::vector<std::string> models;
    const char *firmName;
    int version;
    int revision;
};

void PrintTo(const NameCase &c, std::ostream *os) {
    *os << '"' << c.text << '"';
}

class DeviceName : public testing::TestWithParam<NameCase> {};

TEST_P(DeviceName, GivesOneEntryPerModelWithTheFinalVersion) {
    const NameCase &c = GetParam();
    FirmDictArray entries;
    const QString path = QStringLiteral("/tmp/some.jdl");
    // The path and the size are only carried into the entries, so any values would serve.
    ASSERT_EQ(FirmAnalyzer::entriesFromDeviceName(QString::fromUtf8(c.text), path, 777, entries),
              c.usable);
    if (!c.usable) {
        EXPECT_TRUE(entries.isEmpty());
        return;
    }
    ASSERT_EQ(entries.size(), qsizetype(c.models.size()));
    for (size_t i = 0; i < c.models.size(); ++i) {
        const FirmDict &e = entries.at(qsizetype(i));
        EXPECT_EQ(e.value(FM_ProductName).toString(), QString::fromStdString(c.models[i]));
        EXPECT_EQ(e.value(FM_FirmName).toString(), QString::fromUtf8(c.firmName));
        EXPECT_EQ(e.value(FM_FirmVersion).toInt(), c.version);
        EXPECT_EQ(e.value(FM_FirmRevision).toInt(), c.revision);
        EXPECT_EQ(e.value(FM_FirmPath).toString(), path);
        EXPECT_EQ(e.value(FM_FirmSize).toLongLong(), 777);
        // Comparing values alone would also pass for a size stored as a 32-bit int, so the stored
        // type is checked as well.
        EXPECT_EQ(e.value(FM_FirmSize).metaType().id(), QMetaType::LongLong);
        EXPECT_EQ(e.value(FM_Downgrade), QVariant(false));
    }
}

// Slashes separate models and "::" introduces a version. Empty pieces between slashes are skipped,
// and white space is removed from the front of a model but kept at its end. In "A::01.00/B::02.05"
// both models get 2.05, since the last version read applies to every entry. A last piece without
// "::" makes the whole name unusable, as in "A/B/".
INSTANTIATE_TEST_SUITE_P(
    Rules, DeviceName,
    testing::Values(
        NameCase{"MODELA/MODELB::01.10", true, {"MODELA", "MODELB"}, "MODELA/MODELB", 1, 10},
        NameCase{"MODELA::20", true, {"MODELA"}, "MODELA", 20, 0},
        NameCase{"MODELA::10.01", false, {}, "", 0, 0},
        NameCase{"MODELA::01.02.03", false, {}, "", 0, 0}, NameCase{"MODELA", false, {}, "", 0, 0},
        NameCase{"MODELA//MODELB::01.00", true, {"MODELA", "MODELB"}, "MODELA//MODELB", 1, 0},
        NameCase{"MODELA::", true, {"MODELA"}, "MODELA", 0, 0},
        NameCase{" MODELA / MODELB::02.01", true, {"MODELA ", "MODELB"}, " MODELA / MODELB", 2, 1},
        NameCase{"\nA\n/\tB::03.04", true, {"A\n", "B"}, "\nA\n/\tB", 3, 4},
        NameCase{"A::01.00/B::02.05", true, {"A", "B"}, "A", 2, 5},
        NameCase{"::5", true, {""}, "", 5, 0}, NameCase{"A/::", false, {}, "", 0, 0},
        NameCase{"A/B/", false, {}, "", 0, 0}, NameCase{"MODELA::-1", false, {}, "", 0, 0},
        NameCase{"MODELA::9.99", true, {"MODELA"}, "MODELA", 9, 99},
        NameCase{"MODELA::19.00", false, {}, "", 0, 0},
        NameCase{"MODELA::29.00", true, {"MODELA"}, "MODELA", 29, 0},
        NameCase{"MODELA::30.00", false, {}, "", 0, 0}, NameCase{"MODELA::79", false, {}, "", 0, 0},
        NameCase{"MODELA::80.01", true, {"MODELA"}, "MODELA", 80, 1},
        NameCase{"MODELA::99.99", true, {"MODELA"}, "MODELA", 99, 99},
        NameCase{"MODELA::100", false, {}, "", 0, 0},
        NameCase{"MODELA:: 02.x7", true, {"MODELA"}, "MODELA", 2, 0},
        NameCase{"プリンタ::01.00", true, {"プリンタ"}, "プリンタ", 1, 0}));

struct VersionCase {
    const char *text;
    bool split;
    int version;
    int revision;
};

// Splitting and range checking are separate steps: " -3.4" splits into -3 and 4, and it is the
// range check that refuses a negative version. Text without digits reads as 0, while a third piece
// fails the split even when the pieces are empty, as in "..".
TEST(FirmVersion, SplitsOneOrTwoPiecesAndChecksTheRanges) {
    const VersionCase cases[] = {
        {"01.10", true, 1, 10}, {"20", true, 20, 0},    {"", true, 0, 0},
        {"1.", true, 1, 0},     {".5", true, 0, 5},     {"1.2.3", false, 0, 0},
        {"..", false, 0, 0},    {" -3.4", true, -3, 4}, {"x.y", true, 0, 0},
    };
    for (const VersionCase &c : cases) {
        int v = -99;
        int r = -99;
        ASSERT_EQ(FirmAnalyzer::splitFirmVer(QString::fromUtf8(c.text), v, r), c.split) << c.text;
        if (c.split) {
            EXPECT_EQ(v, c.version) << c.text;
            EXPECT_EQ(r, c.revision) << c.text;
        }
    }
    // Both edges of each accepted band: 0 to 9, 20 to 29 and 80 to 99.
    const std::pair<int, bool> ranges[] = {{-1, false}, {0, true},  {9, true},  {10, false},
                                           {19, false}, {20, true}, {29, true}, {30, false},
                                           {79, false}, {80, true}, {99, true}, {100, false}};
    for (const auto &[number, accepted] : ranges)
        EXPECT_EQ(FirmAnalyzer::checkFirmVer(number), accepted) << number;
}

} // namespace
