// Table tests of the version word, the supported ranges, the status code conversion, the status
// texts and icons, and the matching of a record with a firmware entry.
#include "VOK_Errors.h"
#include "platform/LocalizedStrings.h"
#include "printers/IOSWrapController.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <cstdlib>

namespace {

using quenta::IOSWrapController;
using quenta::PrinterInfo;

// The word holds the version in its top two hex digits and the revision in the next two, read as
// decimal digits; the low 16 bits do not count. For example 0x0999ABCD gives version 9, revision
// 99, whatever ABCD is.
struct VersionCase {
    uint32_t word;
    int32_t version, revision;
    bool supported;
};

// Short names in test listings.
void PrintTo(const VersionCase &c, std::ostream *out) {
    *out << std::hex << c.word;
}

class VersionWordTest : public ::testing::TestWithParam<VersionCase> {};

// Both outputs start at -1, a value no row expects, so a decode that leaves one of them untouched
// fails. The range check then gets the decoded version, not the table's, and so a wrong version
// can show up in both checks.
TEST_P(VersionWordTest, DecodesAndJudges) {
    int32_t version = -1, revision = -1;
    IOSWrapController::decodeFirmVersion(GetParam().word, version, revision);
    EXPECT_EQ(version, GetParam().version);
    EXPECT_EQ(revision, GetParam().revision);
    EXPECT_EQ(IOSWrapController::isSupportVersion(version), GetParam().supported);
}

// A hex digit above 9 still counts with its full value: 0xFF becomes 15 * 10 + 15 = 165, which
// lies outside the supported ranges.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionWordTest,
    ::testing::Values(VersionCase{0x12340000u, 12, 34, false},
                      VersionCase{0x0999ABCDu, 9, 99, true}, VersionCase{0x10000000u, 10, 0, false},
                      VersionCase{0x00000000u, 0, 0, true}, VersionCase{0x2015FFFFu, 20, 15, true},
                      VersionCase{0x29990000u, 29, 99, true},
                      VersionCase{0x30000000u, 30, 0, false},
                      VersionCase{0x79000000u, 79, 0, false}, VersionCase{0x80010000u, 80, 1, true},
                      VersionCase{0x99990000u, 99, 99, true},
                      // Digits above 9 are taken as they come.
                      VersionCase{0xFFFF0000u, 165, 165, false}),
    [](const auto &param) {
        // A test name may hold only letters, digits and underscores and must be unique in its
        // suite, so two rows must not share a word. "Word" plus eight padded hex digits and the
        // terminator take 13 of the 16 bytes.
        char name[16];
        std::snprintf(name, sizeof name, "Word%08X", param.param.word);
        return std::string(name);
    });

// Versions 0 to 9, 20 to 29 and 80 to 99 are supported. The rows sit on both sides of each edge,
// such as 29 and 30 or 79 and 80, so a bound moved by one fails here.
TEST(SupportedVersionTest, Ranges) {
    const struct {
        int32_t version;
        bool supported;
    } cases[] = {{-1, false}, {0, true},    {9, true},         {10, false}, {19, false},
                 {20, true},  {29, true},   {30, false},       {79, false}, {80, true},
                 {99, true},  {100, false}, {INT32_MIN, false}};
    for (const auto &c : cases)
        EXPECT_EQ(IOSWrapController::isSupportVersion(c.version), c.supported) << c.version;
}

// A state whose upper half is exactly 0x0007 gives 0x100 before the alert is looked at, as the row
// with alert 0x04FFFFFF shows. After that, an alert with top byte 0x03 or 0x04 gives 0x4000 in the
// rows with state 0x0003, and the rest fall to 0x1000. The upper half is compared whole: 0x0017
// and 0x1007 also end in 7 but do not match.
TEST(StatusCodeConversionTest, FirstMatchWins) {
    const struct {
        uint32_t state, alert;
        int32_t expected;
    } cases[] = {
        {0x00070000u, 0x00000000u, 0x100},  {0x0007FFFFu, 0x03000000u, 0x100},
        {0x00071234u, 0x04FFFFFFu, 0x100},  {0x00030000u, 0x03000000u, 0x4000},
        {0x00030000u, 0x04ABCDEFu, 0x4000}, {0x00030000u, 0x05000000u, 0x1000},
        {0x00000000u, 0x00000000u, 0x1000}, {0x00170000u, 0x02000000u, 0x1000},
        {0x80000000u, 0x80000000u, 0x1000}, {0x10070000u, 0x00000000u, 0x1000},
    };
    // The function takes signed words, so the casts pass on the same 32 bits and 0x80000000
    // arrives as a negative number. The result must not depend on that sign.
    for (const auto &c : cases)
        EXPECT_EQ(IOSWrapController::ConvertForQuentaStatusCode(int32_t(c.state), int32_t(c.alert)),
                  c.expected)
            << std::hex << c.state << " " << c.alert;
}

// Text and icon are chosen from the same bits by different orders. For the text, 0x4 beats 0x10
// and 0x400, these beat 0x8, and 0x1 yields to the state bits it is paired with. For the icon, 0x2
// beats 0x1, and 0x1 beats 0x20. So 0x21 shows the text of 0x20 (WID130) with the icon of 0x1
// (130).
TEST(StatusTextTest, KeysFollowThePrecedenceAndIconsTheirOrder) {
    const struct {
        uint32_t type;
        const char *key;
        uint32_t icon;
    } cases[] = {
        {0x0, "WID136", 0},     {0x1, "WID126", 130},   {0x2, "WID133", 131},
        {0x4, "WID127", 0},     {0x8, "WID128", 0},     {0x10, "WID129", 0},
        {0x20, "WID130", 128},  {0x40, "WID131", 0},    {0x80, "WID132", 0},
        {0x100, "WID134", 0},   {0x200, "WID135", 0},   {0x400, "WID129", 0},
        {0x409, "WID129", 130}, {0x403, "WID129", 131}, {0x9, "WID128", 130},
        {0x19, "WID129", 130},  {0x1D, "WID127", 130},  {0x18, "WID129", 0},
        {0x21, "WID130", 130},  {0x3E0, "WID130", 128}, {0x3C0, "WID131", 0},
        {0x380, "WID132", 0},   {0x300, "WID134", 0},   {0x1C, "WID127", 0},
    };
    // The texts depend on the LANGUAGE variable, so it must be set before the first lookup.
    setenv("LANGUAGE", "en", 1);
    for (const auto &c : cases) {
        EXPECT_EQ(IOSWrapController::StatusKeyFromType(c.type), c.key) << std::hex << c.type;
        // The expected text comes from the same string table, so this ties the type to its key and
        // leaves the wording free to change. Only the two literal checks after the loop pin a
        // wording.
        EXPECT_EQ(IOSWrapController::StatusStringFromType(c.type),
                  quenta::LocalizedStrings::localizedString(c.key))
            << std::hex << c.type;
        EXPECT_EQ(IOSWrapController::iconIdForStatusType(c.type), c.icon) << std::hex << c.type;
    }
    EXPECT_EQ(IOSWrapController::StatusStringFromType(0x2), "Up to date");
    // The language changes within one process, so a text or language kept from the earlier English
    // lookups would fail the next check.
    setenv("LANGUAGE", "ja", 1);
    EXPECT_EQ(IOSWrapController::StatusStringFromType(0x2), QString::fromUtf8("最新です"));
}

// The status bits and icon ids are numbers that records, dictionaries and the JSON output carry.
TEST(StatusFlagTest, NamesCarryTheirBitsAndIconIds) {
    using quenta::StatusFlag;
    const struct {
        StatusFlag flag;
        uint32_t bit;
    } bits[] = {{StatusFlag::UpdatePossible, 0x1},   {StatusFlag::UpToDate, 0x2},
                {StatusFlag::PrinterStopped, 0x4},   {StatusFlag::Offline, 0x8},
                {StatusFlag::PrinterError, 0x10},    {StatusFlag::Transferring, 0x20},
                {StatusFlag::FileSent, 0x40},        {StatusFlag::UpdateFailed, 0x80},
                {StatusFlag::UpdateFinished, 0x100}, {StatusFlag::FinishedState, 0x200},
                {StatusFlag::NotReachable, 0x400}};
    for (const auto &row : bits)
        EXPECT_EQ(quenta::statusBits(row.flag), row.bit);
    // The constant is the union of UpToDate, UpdateFailed, UpdateFinished and FinishedState: 0x2 +
    // 0x80 + 0x100 + 0x200 = 0x382.
    EXPECT_EQ(quenta::statusBits(quenta::kStatusNoUpdate), 0x382u);
    EXPECT_EQ(uint32_t(quenta::kIconNone), 0u);
    EXPECT_EQ(uint32_t(quenta::kIconTransferring), 128u);
    EXPECT_EQ(uint32_t(quenta::kIconUpdatePossible), 130u);
    EXPECT_EQ(uint32_t(quenta::kIconUpToDate), 131u);

    // Flags and raw type are two views of one value, so each is set through one view and read
    // through the other: 0x400 + 0x8 + 0x1 = 0x409, and 0x120 splits into 0x100 and 0x20.
    PrinterInfo record;
    record.setStatusFlags(StatusFlag::NotReachable | StatusFlag::Offline |
                          StatusFlag::UpdatePossible);
    EXPECT_EQ(record.statusType(), 0x409u);
    record.setStatusType(0x120);
    EXPECT_EQ(record.statusFlags(), StatusFlag::UpdateFinished | StatusFlag::Transferring);
}

// Region suffixes with "_" or "-" are accepted, but Japanese further down the list is not: "en:ja"
// is false. The "jv" row catches a check that looks at the first letter only.
TEST(JapaneseSystemTest, OnlyAFirstLanguageOfJaCounts) {
    const struct {
        const char *language;
        bool japanese;
    } cases[] = {{"ja", true},       {"ja_JP", true}, {"en:ja", false},
                 {"ja-JP:en", true}, {"jv", false},   {"fr", false}};
    // These variables can also carry a locale. Clearing them keeps the settings of the machine
    // that runs the tests from mixing with the LANGUAGE value of a row.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    for (const auto &c : cases) {
        setenv("LANGUAGE", c.language, 1);
        EXPECT_EQ(IOSWrapController::isOSLangJA(), c.japanese) << c.language;
    }
}

// One record state and one entry, and the status the matching gives.
struct ArrangeCase {
    // Becomes the test name, so it must be unique in the table and made of letters and digits.
    const char *label;
    int32_t openRet;
    int32_t updateMode;
    int32_t statusCode;
    bool online;
    int32_t printerVersion, printerRevision;
    int32_t firmVersion, firmRevision;
    bool downgrade;
    uint32_t expectedType;
    uint32_t expectedIcon;
    bool expectedHistory; // hasHistory after matching (starts true)
};

// Short names in test listings.
void PrintTo(const ArrangeCase &c, std::ostream *out) {
    *out << c.label;
}

class ArrangeTest : public ::testing::TestWithParam<ArrangeCase> {};

// The record starts with values that the matching has to replace: status 0x20 and icon 128 are
// expected by no row, so a result left over from before fails. History and web flags start true,
// which makes their clearing visible.
TEST_P(ArrangeTest, StatusIconTextAndVersions) {
    const ArrangeCase &c = GetParam();
    auto record = std::make_shared<PrinterInfo>();
    // Same model as in the entry below; the downgrade rows depend on this match.
    record->setProductName("iPF-100");
    record->setOpenRet(c.openRet);
    record->setUpdateModeType(c.updateMode);
    record->setStatusCode(c.statusCode);
    record->setIsOnline(c.online);
    record->setPrinterVerNo(c.printerVersion);
    record->setPrinterRevNo(c.printerRevision);
    record->setHasHistory(true);
    record->setIsFromWeb(true);
    record->setStatusType(0x20);
    record->setIconId(128);
    // The value types are mixed on purpose: the version is a number, while revision and size are
    // strings that must be converted. The size 5000000000 is above 4294967295, so passing it
    // through 32 bits would lose it.
    const QVariantMap entry{{"kProductName", "iPF-100"},
                            {"kFirmVersion", c.firmVersion},
                            {"kFirmRevision", QString::number(c.firmRevision)},
                            {"kDowngrade", c.downgrade},
                            {"kURL", "https://h.example/f.jdl"},
                            {"kFirmSize", QString("5000000000")},
                            {"kWebFirmFileName", "f.jdl"}};
    IOSWrapController::arrangePrinterInfo(entry, record);
    EXPECT_EQ(record->statusType(), c.expectedType);
    EXPECT_EQ(record->iconId(), c.expectedIcon);
    // Compared with the function's result and not with a literal, so the check holds in whatever
    // language an earlier test has left in the environment.
    EXPECT_EQ(record->statusTypeStr(), IOSWrapController::StatusStringFromType(c.expectedType));
    EXPECT_EQ(record->hasHistory(), c.expectedHistory);
    EXPECT_EQ(record->isFromWeb(), c.expectedHistory);
    EXPECT_EQ(record->firmVerNo(), c.firmVersion);
    EXPECT_EQ(record->firmRevNo(), c.firmRevision);
    // Version and revision combine into one number that can be compared: 2.9 gives 209 and 2.10
    // gives 210, so 2.10 is newer. The order holds only while the revision stays below 100, as
    // 2.99 (299) against 3.0 (300) shows.
    EXPECT_EQ(record->firmVerRev(), c.firmVersion * 100 + c.firmRevision);
    EXPECT_EQ(record->printerVerRev(), c.printerVersion * 100 + c.printerRevision);
    EXPECT_EQ(record->url(), "https://h.example/f.jdl");
    EXPECT_EQ(record->webFirmName(), "f.jdl");
    EXPECT_EQ(record->firmFileSize(), 5000000000LL);
    // A new record has a null date, so a date here can only come from the matching.
    EXPECT_FALSE(record->infoDate().isNull());
}

// An older printer gets 0x1 plus its state bits: stopped and offline is 0x1 + 0x4 + 0x8 = 0xD, not
// opened and offline is 0x1 + 0x8 + 0x400 = 0x409. An error gives 0x11 and hides the offline bit.
// An equal or newer printer gets plain 0x2 whatever its state, and update mode 1 leaves the state
// bits out. A downgrade entry gives 0x1 even at an equal or newer version, keeps the stopped bit
// (0x5) but not the offline bit, and clears the history and web flags.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrangeTest,
    ::testing::Values(
        ArrangeCase{"OlderOnline", 0, 0, 0x1000, true, 1, 10, 2, 0, false, 0x1, 130, true},
        ArrangeCase{"OlderRevision", 0, 0, 0x1000, true, 2, 9, 2, 10, false, 0x1, 130, true},
        ArrangeCase{"OlderOffline", 0, 0, 0x1000, false, 1, 0, 2, 0, false, 0x9, 130, true},
        ArrangeCase{"SameIsUpToDateWhateverElse", 0x8000, 0, 0x4100, false, 2, 10, 2, 10, false,
                    0x2, 131, true},
        ArrangeCase{"NewerIsUpToDate", 0, 0, 0x1000, true, 3, 0, 2, 99, false, 0x2, 131, true},
        ArrangeCase{"NotOpened", VOK_kErrBadArgument, 0, 0, false, 0, 0, 2, 0, false, 0x409, 130,
                    true},
        ArrangeCase{"StoppedOffline", 0, 0, 0x100, false, 1, 0, 2, 0, false, 0xD, 130, true},
        ArrangeCase{"AlertOfflineHasNoOfflineBit", 0, 0, 0x4000, false, 1, 0, 2, 0, false, 0x11,
                    130, true},
        ArrangeCase{"RawErrorWord", 0, 0, 0x8000, true, 1, 0, 2, 0, false, 0x11, 130, true},
        ArrangeCase{"UpdateModeSkipsStateBits", 0, 1, 0x4100, false, 2, 10, 2, 10, false, 0x2, 131,
                    true},
        ArrangeCase{"UpdateModeNewer", 0, 1, 0x4100, false, 1, 0, 2, 0, false, 0x1, 130, true},
        ArrangeCase{"DowngradeEntry", 0, 0, 0x1000, false, 3, 0, 2, 0, true, 0x1, 130, false},
        ArrangeCase{"DowngradeSameVersion", 0, 0, 0x1000, true, 2, 0, 2, 0, true, 0x1, 130, false},
        ArrangeCase{"DowngradeStopped", 0, 0, 0x100, false, 3, 0, 2, 0, true, 0x5, 130, false}),
    [](const auto &param) { return std::string(param.param.label); });

TEST(ArrangeEdgeTest, EntryWithoutOptionalKeysKeepsUrlAndSize) {
    auto record = std::make_shared<PrinterInfo>();
    record->setProductName("M");
    record->setUrl("kept");
    record->setFirmFileSize(77);
    record->setWebFirmName("keptName");
    // An empty URL counts like a missing one, so neither wipes what the record already holds.
    IOSWrapController::arrangePrinterInfo({{"kProductName", "M"}, {"kURL", ""}}, record);
    EXPECT_EQ(record->url(), "kept");
    EXPECT_EQ(record->firmFileSize(), 77);
    EXPECT_EQ(record->webFirmName(), "keptName");
    // Version 0.0 against an entry of 0.0: up to date.
    EXPECT_EQ(record->statusType(), 0x2u);
    // A null record must be accepted; the check is simply that the call returns.
    IOSWrapController::arrangePrinterInfo({}, nullptr);
}

// Null and empty names differ here although QString's == treats them as equal: two empty names
// match (0x1), but a null name against an empty one does not (0x2). A plain comparison of the
// strings would therefore break the row with a null record name and an empty entry name.
TEST(ArrangeEdgeTest, ADowngradeEntryNeedsTheRecordsOwnModel) {
    // A printer at the entry's version is up to date unless the downgrade entry is for its model;
    // a missing model name on either side is no match.
    const struct {
        QString recordModel;
        QVariant entryModel; // invalid: the entry has no "kProductName"
        uint32_t expected;
    } cases[] = {
        {"M", QString("M"), 0x1},        {"M", QString("N"), 0x2},
        {"M", QVariant(), 0x2},          {QString(), QVariant(), 0x2},
        {QString(""), QVariant(), 0x2},  {QString(), QString(""), 0x2},
        {QString(""), QString(""), 0x1},
    };
    for (const auto &c : cases) {
        auto record = std::make_shared<PrinterInfo>();
        record->setProductName(c.recordModel);
        // Online, so that no offline bit mixes into the expected values.
        record->setIsOnline(true);
        // Printer and entry are both at 2.0, so the version alone gives 0x2 and only an accepted
        // downgrade turns it into 0x1.
        record->setPrinterVerNo(2);
        QVariantMap entry{{"kFirmVersion", 2}, {"kFirmRevision", 0}, {"kDowngrade", true}};
        // The key is left out altogether, because inserting an invalid value would still create
        // the key in the map.
        if (c.entryModel.isValid())
            entry.insert("kProductName", c.entryModel);
        IOSWrapController::arrangePrinterInfo(entry, record);
        // The null flag is printed first, since a null and an empty name look the same in the
        // failure text.
        EXPECT_EQ(record->statusType(), c.expected)
            << c.recordModel.isNull() << c.recordModel.toStdString() << "/"
            << c.entryModel.toString().toStdString();
    }
}

// Unset strings must be null and not merely empty, because the model match treats the two
// differently.
TEST(PrinterInfoTest, StartsEmptyAndKeepsWhatIsSet) {
    PrinterInfo record;
    EXPECT_EQ(record.printerIdx(), 0u);
    EXPECT_EQ(record.iconId(), 0u);
    EXPECT_TRUE(record.printerUniqId().isNull());
    EXPECT_TRUE(record.productName().isNull());
    EXPECT_TRUE(record.statusTypeStr().isNull());
    EXPECT_TRUE(record.machineName().isNull());
    EXPECT_TRUE(record.locationName().isNull());
    EXPECT_TRUE(record.adminName().isNull());
    EXPECT_TRUE(record.url().isNull());
    EXPECT_TRUE(record.webFirmName().isNull());
    EXPECT_TRUE(record.infoDate().isNull());
    EXPECT_EQ(record.printerAddress(), nullptr);
    EXPECT_FALSE(record.isOnline());
    EXPECT_FALSE(record.attrObtained());
    EXPECT_FALSE(record.hasHistory());
    EXPECT_FALSE(record.isFromWeb());
    EXPECT_EQ(record.firmFileSize(), 0);
    EXPECT_EQ(record.updateModeType(), 0);

    // Needs more than 32 bits, so a narrower field would lose it. The cast comes before the shift
    // because shifting a plain 32-bit int by 40 is undefined.
    record.setFirmFileSize(int64_t(1) << 40);
    record.setStatusType(0x409);
    record.setMachineName("Plotter");
    EXPECT_EQ(record.firmFileSize(), int64_t(1) << 40);
    EXPECT_EQ(record.statusType(), 0x409u);
    EXPECT_EQ(record.machineName(), "Plotter");
}

// Names compare by character code, so "B" (66) sorts before "a" (97). Icons compare as numbers
// within the same name, which puts b0 before b130.
TEST(PrinterInfoTest, ListsSortByMachineNameThenIcon) {
    auto make = [](const char *name, uint32_t icon) {
        auto r = std::make_shared<PrinterInfo>();
        r->setMachineName(name);
        r->setIconId(icon);
        return r;
    };
    QList<quenta::PrinterInfoPtr> list{make("b", 130), make("a", 131), make("b", 0), make("B", 131),
                                       make("a", 130)};
    std::stable_sort(list.begin(), list.end(), quenta::printerInfoLessByMachineNameThenIcon);
    QStringList order;
    for (const auto &r : list)
        order << r->machineName() + QString::number(r->iconId());
    EXPECT_EQ(order, QStringList({"B131", "a130", "a131", "b0", "b130"}));
}

TEST(PrinterInfoTest, FieldsByKeyAndSortDescriptors) {
    auto make = [](const char *name, uint32_t icon, int64_t size, bool web) {
        auto r = std::make_shared<PrinterInfo>();
        r->setMachineName(name);
        r->setIconId(icon);
        r->setFirmFileSize(size);
        r->setIsFromWeb(web);
        return r;
    };
    const auto a = make("b", 131, 5000000000LL, true);
    // A key works with or without the trailing underscore, and both forms reach the same field.
    EXPECT_EQ(quenta::printerInfoValueForKey(*a, "machineName_").toString(), "b");
    EXPECT_EQ(quenta::printerInfoValueForKey(*a, "machineName").toString(), "b");
    EXPECT_EQ(quenta::printerInfoValueForKey(*a, "iconId_").toUInt(), 131u);
    EXPECT_EQ(quenta::printerInfoValueForKey(*a, "firmFileSize").toLongLong(), 5000000000LL);
    // The address has a getter but cannot be read by key; it gives the same invalid value as an
    // unknown name.
    EXPECT_FALSE(quenta::printerInfoValueForKey(*a, "printerAddress").isValid());
    EXPECT_FALSE(quenta::printerInfoValueForKey(*a, "noSuchField").isValid());

    // This starting order, b131, a130, b0, a131, matters: the rows below rely on ties keeping it.
    QList<quenta::PrinterInfoPtr> list{a, make("a", 130, 10, false), make("b", 0, 20, false),
                                       make("a", 131, 10, true)};
    // The flag in a descriptor is true for ascending, and later descriptors only break ties. By
    // size descending, b131 (5000000000) and b0 (20) lead; the two "a" records tie on size 10 and
    // on name, so they stay in list order. False sorts before true for isFromWeb. An unknown key
    // makes all records equal and leaves the list as it was, so the sort must be stable.
    const struct {
        QList<quenta::PrinterInfoSortDescriptor> descriptors;
        QStringList order;
    } cases[] = {
        {{{"machineName_", true}, {"iconId_", true}}, {"a130", "a131", "b0", "b131"}},
        {{{"iconId_", false}}, {"b131", "a131", "a130", "b0"}},
        {{{"firmFileSize", false}, {"machineName", true}}, {"b131", "b0", "a130", "a131"}},
        {{{"isFromWeb", true}}, {"a130", "b0", "b131", "a131"}},
        {{{"unknown", true}}, {"b131", "a130", "b0", "a131"}},
    };
    for (const auto &c : cases) {
        // Sorting works in place, so each row needs its own copy of the starting order.
        QList<quenta::PrinterInfoPtr> sorted = list;
        quenta::sortPrinterInfoArray(sorted, c.descriptors);
        QStringList order;
        for (const auto &r : sorted)
            order << r->machineName() + QString::number(r->iconId());
        EXPECT_EQ(order, c.order) << c.descriptors.first().key.toStdString();
    }
}

} // namespace
