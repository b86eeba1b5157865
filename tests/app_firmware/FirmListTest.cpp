// The firmware list: catalog to entries, newest per model, release notes, lookups, downgrade.
#include "firmware/FirmAnalyzer.h"
#include "firmware/PrinterXML.h"
#include "firmware/ReleaseNoteXML.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quenta;

namespace {

// An empty optional leaves its key out instead of storing 0, which lets cases compare missing
// numbers with real zeros. The tag is stored under FM_FirmPath merely as a marker, to show which
// of several entries for a model was kept.
FirmDict entry(const char *model, std::optional<int> version, std::optional<int> revision,
               const char *tag) {
    FirmDict e;
    e.insert(FM_ProductName, QString::fromUtf8(model));
    if (version)
        e.insert(FM_FirmVersion, *version);
    if (revision)
        e.insert(FM_FirmRevision, *revision);
    e.insert(FM_FirmPath, QString::fromUtf8(tag));
    return e;
}

// "model:path" of each entry, the path standing for which input entry won.
std::vector<std::string> winners(const FirmDictArray &list) {
    std::vector<std::string> out;
    for (const FirmDict &e : list)
        out.push_back(e.value(FM_ProductName).toString().toStdString() + ":" +
                      e.value(FM_FirmPath).toString().toStdString());
    return out;
}

// The expected strings are in the "model:path" form of winners(), in list order.
struct NewestCase {
    const char *label;
    FirmDictArray input;
    std::vector<std::string> expected;
};

// Version is compared before revision, so 2.00 beats 1.99. On a tie the earlier entry stays. The
// winner takes the place where its model was first seen: for the inputs a, b1, a0, c, b2 the
// result is a, b2, c, with b2 in second place though it came last.
TEST(NewestPerModel, KeepsTheNewestOfEachModelInFirstSeenOrder) {
    const std::optional<int> none;
    const NewestCase cases[] = {
        {"empty", {}, {}},
        {"versions 1.10, 2.00, 1.99",
         {entry("A", 1, 10, "a1"), entry("A", 2, 0, "a2"), entry("A", 1, 99, "a3")},
         {"A:a2"}},
        {"equal: the first wins",
         {entry("A", 1, 5, "first"), entry("A", 1, 5, "second")},
         {"A:first"}},
        {"revision decides",
         {entry("A", 3, 1, "a1"), entry("A", 3, 2, "a2"), entry("A", 3, 0, "a3")},
         {"A:a2"}},
        {"models keep first-seen order",
         {entry("A", 1, 0, "a"), entry("B", 1, 0, "b1"), entry("A", 0, 0, "a0"),
          entry("C", 1, 0, "c"), entry("B", 1, 5, "b2")},
         {"A:a", "B:b2", "C:c"}},
        {"missing numbers count as 0",
         {entry("A", none, none, "nothing"), entry("A", 0, 0, "zero"), entry("A", 0, 1, "one")},
         {"A:one"}},
        {"missing numbers tie with 0.0",
         {entry("A", 0, 0, "zero"), entry("A", none, none, "no")},
         {"A:zero"}},
        {"negative versions compare signed",
         {entry("A", -1, 0, "neg"), entry("A", 0, 0, "zero")},
         {"A:zero"}},
        {"case-sensitive models",
         {entry("a", 1, 0, "lower"), entry("A", 2, 0, "upper")},
         {"a:lower", "A:upper"}},
    };
    // The reduction is static and works on the list it is given, so no analyzer has to be loaded
    // first.
    for (const NewestCase &c : cases)
        EXPECT_EQ(winners(FirmAnalyzer::NewFirmDataArray(c.input)), c.expected) << c.label;
}

// Gives each test its own directory plus short builders for catalogs. The version helpers reduce a
// list to readable strings such as "A 2.0", so a failed comparison shows the whole list at once.
class FirmList : public testing::Test {
protected:
    // Replaces any file of the same name, so tests can reuse "c.xml". The QFile destructor closes
    // and flushes the file on return, before the caller hands the path on. EXPECT is used because
    // GoogleTest's ASSERT macros need a function that returns void.
    QString write(const QString &name, const std::string &text) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.data(), qint64(text.size()));
        return path;
    }
    static std::string catalog(const std::string &items) {
        return "<update_info version=\"1.0\" release_note=\"https://h.example/rn.xml\">" + items +
               "</update_info>";
    }
    // The extra markup is placed after the version and inserted as it is, for optional fields such
    // as the URL or size.
    static std::string item(const std::string &model, const std::string &version,
                            const std::string &extra = "") {
        return "<update_data_item><model>" + model + "</model><version>" + version + "</version>" +
               extra + "</update_data_item>";
    }
    // Entries without a version key print as "A -", apart from a true 0.0. The numbers are printed
    // as integers, so a catalog version of "01.05" appears as "1.5", meaning revision 5 and not
    // 50.
    static std::string versionOf(const FirmDict &e) {
        if (!e.contains(FM_FirmVersion))
            return e.value(FM_ProductName).toString().toStdString() + " -";
        return e.value(FM_ProductName).toString().toStdString() + " " +
               std::to_string(e.value(FM_FirmVersion).toInt()) + "." +
               std::to_string(e.value(FM_FirmRevision).toInt());
    }
    static std::vector<std::string> versions(const FirmDictArray &list) {
        std::vector<std::string> out;
        for (const FirmDict &e : list)
            out.push_back(versionOf(e));
        return out;
    }
    QTemporaryDir dir_;
};

// Here the catalog is read, its versions are split into numbers and the list is reduced in one
// call. A version that cannot be split, such as "1.2.3", leaves the version key out and ranks as
// 0.0, so it loses to "0.1" but stays if it is the model's only entry. "3" has no revision part
// and counts as 3.0.
TEST_F(FirmList, CatalogGivesTheNewestEntryPerModel) {
    struct Case {
        const char *label;
        std::string items;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"three versions of A",
         item("A", "01.10") + item("A", "02.00") + item("A", "01.99"),
         {"A 2.0"}},
        {"A,B then B newer", item("A,B", "01.00") + item("B", "01.05"), {"A 1.0", "B 1.5"}},
        {"unsplittable version counts as 0.0",
         item("A", "1.2.3") + item("B", "3"),
         {"A -", "B 3.0"}},
        {"unsplittable loses to 0.1", item("A", "1.2.3") + item("A", "0.1"), {"A 0.1"}},
        {"catalog versions are not range-checked", item("A", "45.00"), {"A 45.0"}},
    };
    // A new analyzer for each case keeps one list from showing up in the next, while the file is
    // simply overwritten.
    for (const Case &c : cases) {
        FirmAnalyzer analyzer;
        EXPECT_EQ(analyzer.changeFirmDictFromPrinterXML(write("c.xml", catalog(c.items))), 0)
            << c.label;
        EXPECT_EQ(versions(analyzer.AllFirmDataArray()), c.expected) << c.label;
    }
}

TEST_F(FirmList, CatalogEntriesCarryEveryKey) {
    FirmAnalyzer analyzer;
    // The size of A does not fit in 32 bits, so it would come back wrong if it passed through an
    // int on the way. B has only an FTP address and a file name that climbs out of its folder.
    const QString path = write(
        "c.xml", catalog(item("A", "02.03",
                              "<url>https://h.example/a.jdl</url><size>5000000000</size>"
                              "<filename>a.jdl</filename>") +
                         item("B", "1", "<url>ftp://h.example/b</url><filename>../b</filename>")));
    ASSERT_EQ(analyzer.changeFirmDictFromPrinterXML(path), 0);
    EXPECT_EQ(analyzer.ReleaseNoteURL(), QStringLiteral("https://h.example/rn.xml"));
    const FirmDictArray list = analyzer.AllFirmDataArray();
    ASSERT_EQ(list.size(), 2);
    const FirmDict &a = list.at(0);
    EXPECT_EQ(a.value(FM_ProductName), QVariant(QStringLiteral("A")));
    EXPECT_EQ(a.value(FM_FirmName), QVariant(QStringLiteral("A")));
    EXPECT_EQ(a.value(FM_FirmVersion), QVariant(2));
    EXPECT_EQ(a.value(FM_FirmRevision), QVariant(3));
    // A catalog entry starts with an empty path, as no local file belongs to it yet. The file
    // lookups at the end of this test give false for both models accordingly.
    EXPECT_EQ(a.value(FM_FirmPath), QVariant(QStringLiteral("")));
    EXPECT_EQ(a.value(FM_FirmSize), QVariant(qint64(5000000000)));
    EXPECT_EQ(a.value(FM_Downgrade), QVariant(false));
    EXPECT_EQ(a.value(FM_URL), QVariant(QStringLiteral("https://h.example/a.jdl")));
    EXPECT_EQ(a.value(FM_WebFirmFileName), QVariant(QStringLiteral("a.jdl")));
    // The history key stays out until release notes are merged in; reading a catalog alone does
    // not create it.
    EXPECT_FALSE(a.contains(FM_UpdateHistory));
    // The unsafe address and file name are treated as absent; the size defaults to 0.
    const FirmDict &b = list.at(1);
    EXPECT_FALSE(b.contains(FM_URL));
    EXPECT_FALSE(b.contains(FM_WebFirmFileName));
    EXPECT_EQ(b.value(FM_FirmSize), QVariant(qint64(0)));
    EXPECT_FALSE(analyzer.isExistFirmDataFile(QStringLiteral("A")));
    EXPECT_FALSE(analyzer.isExistFirmDataFile(QStringLiteral("B")));
}

// Two failures that differ in their effect on the list: an absent file leaves it alone, while a
// file that exists but cannot be used empties it. The code does not tell them apart, since an
// absent file and a malformed one both give 1.
TEST_F(FirmList, CatalogErrorsEmptyOrKeepTheList) {
    FirmAnalyzer analyzer;
    ASSERT_EQ(analyzer.changeFirmDictFromPrinterXML(write("c.xml", catalog(item("A", "1")))), 0);
    // No file at the path: code 1, the list unchanged, the release-note address dropped.
    EXPECT_EQ(analyzer.changeFirmDictFromPrinterXML(dir_.filePath("absent.xml")), 1);
    EXPECT_EQ(versions(analyzer.AllFirmDataArray()), std::vector<std::string>{"A 1.0"});
    EXPECT_TRUE(analyzer.ReleaseNoteURL().isNull());
    // A file that cannot be read: its code, and the list emptied.
    EXPECT_EQ(analyzer.changeFirmDictFromPrinterXML(
                  write("new.xml", "<update_info version=\"3.0\" release_note=\"http://h/\">" +
                                       item("A", "1") + "</update_info>")),
              2);
    EXPECT_TRUE(analyzer.AllFirmDataArray().isEmpty());
    // Fills the list again, since the previous load emptied it and the next check would otherwise
    // prove nothing.
    ASSERT_EQ(analyzer.changeFirmDictFromPrinterXML(write("c.xml", catalog(item("A", "1")))), 0);
    EXPECT_EQ(analyzer.changeFirmDictFromPrinterXML(write("bad.xml", "<update_info>")), 1);
    EXPECT_TRUE(analyzer.AllFirmDataArray().isEmpty());
    EXPECT_FALSE(analyzer.problem().isEmpty());
}

// For each model the first note that names it is final, even if it has no text. The first note
// names B without text and the second names A and B, so B gets no history while A takes the second
// one. The third note comes too late for A.
TEST_F(FirmList, ReleaseNotesMergeTheFirstNoteOfEachModel) {
    FirmAnalyzer analyzer;
    ASSERT_EQ(analyzer.changeFirmDictFromPrinterXML(
                  write("c.xml", catalog(item("A", "1") + item("B", "1") + item("C", "1")))),
              0);
    const std::string notes =
        "<update_info version=\"1.0\">"
        "<update_data_item><model>B</model></update_data_item>"
        "<update_data_item><model>A,B</model><release_note_en>first A</release_note_en>"
        "<release_note_fr>premier A</release_note_fr></update_data_item>"
        "<update_data_item><model>A</model><release_note_en>second A</release_note_en>"
        "</update_data_item></update_info>";
    const QString notesPath = write("firm_releaseinfo.xml", notes);
    // The call is static, so what it resets lies outside the analyzer and could carry over from an
    // earlier test. It has to come before the merge for the French text to be a dependable result.
    ReleaseNoteXML::resetLanguageChoice();
    EXPECT_EQ(analyzer.arrangeAllFirmArrayWithHistory(notesPath, {QStringLiteral("fr")}), 0);
    EXPECT_EQ(analyzer.updateHistoryFromXML(QStringLiteral("A")), QStringLiteral("premier A"));
    // B's first note has no text: no history, although a later note has one.
    EXPECT_TRUE(analyzer.updateHistoryFromXML(QStringLiteral("B")).isNull());
    // C is in the catalog but in no note, and Z is in neither. Both lookups give null.
    EXPECT_TRUE(analyzer.updateHistoryFromXML(QStringLiteral("C")).isNull());
    EXPECT_TRUE(analyzer.updateHistoryFromXML(QStringLiteral("Z")).isNull());
    EXPECT_EQ(versions(analyzer.AllFirmDataArray()),
              (std::vector<std::string>{"A 1.0", "B 1.0", "C 1.0"}));

    // A release-note file that cannot be read leaves the list as it was.
    const FirmDictArray before = analyzer.AllFirmDataArray();
    EXPECT_EQ(analyzer.arrangeAllFirmArrayWithHistory(
                  write("rn2.xml", "<update_info version=\"1.0\" extra=\"x\"><a/></update_info>"),
                  {QStringLiteral("en")}),
              1);
    // Whole entries are compared, so the history merged for A earlier must survive the failed load
    // as well.
    EXPECT_EQ(analyzer.AllFirmDataArray(), before);
    EXPECT_EQ(analyzer.arrangeAllFirmArrayWithHistory(dir_.filePath("absent.xml"),
                                                      {QStringLiteral("en")}),
              1);
    EXPECT_EQ(analyzer.AllFirmDataArray(), before);
}

// The catalog's direct choice of the newest entries agrees with converting every entry and then
// reducing the list, on a catalog with many models, ties and unreadable versions.
TEST_F(FirmList, CatalogChoiceAgreesWithTheGeneralReduction) {
    // "2", "02.00" and "2.0" are different spellings of one version, which produces the ties, and
    // "1.2.3" is one that does not split.
    const char *versions[] = {"01.10", "2", "1.2.3", "x", "02.00", "01.99", "2.0", "-1.5", ""};
    std::string items;
    // Neither multiplier shares a factor with its modulus, and 23 and 9 share none either, so the
    // first 207 items already pair each of 23 models with each of the 9 versions. Every fifth item
    // also names M99. The address holds the item number, which makes it possible to see which item
    // won a tie.
    for (int i = 0; i < 400; ++i) {
        const int model = (i * 37) % 23;
        items +=
            item(std::string("M").append(std::to_string(model)) + (i % 5 == 0 ? ",M99" : ""),
                 versions[(i * 11) % 9], "<url>https://h.example/" + std::to_string(i) + "</url>");
    }
    const QString path = write("c.xml", catalog(items));
    FirmAnalyzer analyzer;
    ASSERT_EQ(analyzer.changeFirmDictFromPrinterXML(path), 0);

    // The second route reads the same file with the plain reader, converts each entry by hand,
    // older ones included, and leaves the choice to NewFirmDataArray().
    PrinterXML reader;
    int code = -1;
    FirmDictArray converted;
    for (const QVariantMap &e : reader.AllPrinterInfoArray(path, code)) {
        FirmDict d;
        d.insert(FM_ProductName, e.value(PrinterXML::ModelKey));
        int v = 0;
        int r = 0;
        // When the split fails, neither number is stored. The reduction then counts them as 0, as
        // it must for the two routes to agree.
        if (FirmAnalyzer::splitFirmVer(e.value(PrinterXML::VersionKey).toString(), v, r)) {
            d.insert(FM_FirmVersion, v);
            d.insert(FM_FirmRevision, r);
        }
        d.insert(FM_URL, e.value(PrinterXML::URLKey));
        converted.append(d);
    }
    ASSERT_EQ(code, 0);
    const FirmDictArray expected = FirmAnalyzer::NewFirmDataArray(converted);
    const FirmDictArray got = analyzer.AllFirmDataArray();
    ASSERT_EQ(got.size(), expected.size());
    // M0 to M22 and M99 make 24 models. The fixed number keeps two equally empty or shortened
    // lists from passing as agreement.
    ASSERT_EQ(got.size(), 24);
    for (qsizetype i = 0; i < got.size(); ++i) {
        // versionOf() includes the model name, so this line checks the order of the models too.
        // The address below it then shows that both routes kept the same item among equal
        // versions.
        EXPECT_EQ(versionOf(got.at(i)), versionOf(expected.at(i)));
        EXPECT_EQ(got.at(i).value(FM_URL), expected.at(i).value(FM_URL));
    }
}

// The name is split at "/", not at the comma that separates models in a catalog. Empty pieces and
// blanks are kept: "A//B" gives three entries, the middle one with an empty model, and an empty
// name still gives one entry.
TEST(DowngradeChoice, SplitsTheFirmwareNameIntoOneEntryPerModel) {
    struct Case {
        const char *firmName;
        std::vector<std::string> models;
    };
    const Case cases[] = {
        {"A/B", {"A", "B"}},    {"A", {"A"}}, {"A//B", {"A", "", "B"}},
        {"/A/", {"", "A", ""}}, {"", {""}},   {" A / B", {" A ", " B"}},
    };
    for (const Case &c : cases) {
        FirmAnalyzer analyzer;
        FirmDict chosen;
        chosen.insert(FM_FirmName, QString::fromUtf8(c.firmName));
        // This value must not survive: each entry's product name is replaced by its piece of the
        // firmware name.
        chosen.insert(FM_ProductName, QStringLiteral("ignored"));
        chosen.insert(FM_FirmPath, QStringLiteral("/data/fw.jdl"));
        chosen.insert(FM_FirmSize, qint64(4242));
        chosen.insert(FM_FirmVersion, 2);
        chosen.insert(FM_FirmRevision, 5);
        chosen.insert(FM_Downgrade, true);
        analyzer.changeNewFirmDictArray(chosen);
        const FirmDictArray list = analyzer.AllFirmDataArray();
        // Stops before the loop if the count is wrong, as the loop indexes c.models by the
        // position in the list.
        ASSERT_EQ(list.size(), qsizetype(c.models.size())) << c.firmName;
        for (qsizetype i = 0; i < list.size(); ++i) {
            // Starting from a copy of the chosen entry states the rule that only the product name
            // changes. Path, size, numbers and the downgrade flag are repeated in each entry, and
            // FM_FirmName keeps the full text, "A/B" and not "A".
            FirmDict expected = chosen;
            expected.insert(FM_ProductName, QString::fromStdString(c.models[size_t(i)]));
            EXPECT_EQ(list.at(i), expected) << c.firmName << " piece " << i;
        }
    }
}

} // namespace
