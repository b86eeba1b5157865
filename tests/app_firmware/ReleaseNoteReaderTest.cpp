// The release-note reader: format rules, error codes and the language choice across loads.
#include "firmware/ReleaseNoteXML.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quenta;

namespace {

// One note as "model=text", or "model" alone when it has no text.
std::vector<std::string> describe(const QList<QVariantMap> &notes) {
    std::vector<std::string> out;
    for (const QVariantMap &note : notes) {
        std::string one = note.value(ReleaseNoteXML::ModelKey).toString().toStdString();
        // Testing for the key keeps a missing text apart from an empty one: a note without the key
        // gives "A", while one with an empty text would give "A=".
        if (note.contains(ReleaseNoteXML::ReleaseNoteKey))
            one.append("=").append(
                note.value(ReleaseNoteXML::ReleaseNoteKey).toString().toStdString());
        out.push_back(one);
    }
    return out;
}

// The attributes are pasted in verbatim, so a case can leave them out or use a wrong name. An
// empty body leaves a root that holds one line break and no child element.
std::string file(const char *attributes, const std::string &body) {
    return std::string("<update_info ") + attributes + ">\n" + body + "</update_info>\n";
}

std::string item(const std::string &inner) {
    return "<update_data_item>\n  " + inner + "\n</update_data_item>\n";
}

// Every reader in the language tests loads this one item. It has two models and three texts, so a
// single chosen language shows up twice in the result, as in "A=JA" and "B=JA". It has no French
// element, which forces the fallback to English when French is chosen.
const std::string Multi =
    file("version=\"1.0\"", item("<model>A,B</model><release_note_ja>JA</release_note_ja>"
                                 "<release_note_en>EN</release_note_en>"
                                 "<release_note_zh>ZH</release_note_zh>"));

// A code of 0 can go with an empty list, so the code and the notes are checked separately. In the
// table, 1 stands for a refused file and 2 for a version that is too new.
struct NoteCase {
    const char *label;
    std::string xml;
    std::vector<const char *> languages;
    int code;
    std::vector<std::string> notes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NoteCase. With it, a failing case prints its label.
void PrintTo(const NoteCase &c, std::ostream *os) {
    *os << c.label;
}

class ReleaseNoteReader : public testing::TestWithParam<NoteCase> {
protected:
    // The language choice is static and outlives each reader. Without the reset, a case would
    // start from the language that the case before it had chosen.
    void SetUp() override { ReleaseNoteXML::resetLanguageChoice(); }
};

QStringList toList(const std::vector<const char *> &languages) {
    QStringList list;
    for (const char *l : languages)
        list << QString::fromUtf8(l);
    return list;
}

TEST_P(ReleaseNoteReader, FollowsTheReleaseNoteRules) {
    const NoteCase &c = GetParam();
    ReleaseNoteXML reader;
    // No case expects -1, so a reader that leaves the code unset fails the comparison.
    int code = -1;
    const QList<QVariantMap> notes = reader.AllReleaseNoteArrayFromData(
        QByteArray::fromStdString(c.xml), code, toList(c.languages));
    EXPECT_EQ(code, c.code) << reader.problem().toStdString();
    EXPECT_EQ(describe(notes), c.notes);
}

// The language rows start with no choice made. {"JA", "ja-JP", "ja"} passes over two names that
// differ from the table's "ja" and takes the third, and "zh-Hans" reads release_note_zh. In "first
// occurrence counts", model B and text 2 are ignored, which leaves "A=1". On versions, 1.1 gives
// code 2 but 1.0.5 still counts as 1.0. A DOCTYPE alone does not refuse a file, while a declared
// and used entity does, with code 1.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReleaseNoteReader,
    testing::Values(
        NoteCase{"japanese chosen", Multi, {"ja", "en"}, 0, {"A=JA", "B=JA"}},
        NoteCase{"french falls back to english", Multi, {"fr"}, 0, {"A=EN", "B=EN"}},
        NoteCase{"simplified chinese reads zh", Multi, {"zh-Hans", "en"}, 0, {"A=ZH", "B=ZH"}},
        NoteCase{"english fills directly", Multi, {"en"}, 0, {"A=EN", "B=EN"}},
        NoteCase{"portuguese only: english", Multi, {"pt-BR"}, 0, {"A=EN", "B=EN"}},
        NoteCase{"no languages: english", Multi, {}, 0, {"A=EN", "B=EN"}},
        NoteCase{"languages compared exactly", Multi, {"JA", "ja-JP", "ja"}, 0, {"A=JA", "B=JA"}},
        NoteCase{"neither element: notes without text",
                 file("version=\"1.0\"", item("<model>A</model><release_note_de>D"
                                              "</release_note_de>")),
                 {"ja"},
                 0,
                 {"A"}},
        NoteCase{"first occurrence counts",
                 file("version=\"1.0\"", item("<release_note_en>1</release_note_en><model>A"
                                              "</model><model>B</model><release_note_en>2"
                                              "</release_note_en>")),
                 {"en"},
                 0,
                 {"A=1"}},
        NoteCase{"text with line breaks kept",
                 file("version=\"1.0\"", item("<model>A</model><release_note_en>- one\n- two\n"
                                              "</release_note_en>")),
                 {"en"},
                 0,
                 {"A=- one\n- two\n"}},
        NoteCase{"comment ends the item's reading",
                 file("version=\"1.0\"", item("<model>A</model><!-- x --><release_note_en>E"
                                              "</release_note_en>")),
                 {"en"},
                 0,
                 {"A"}},
        NoteCase{"item without model gives nothing",
                 file("version=\"1.0\"",
                      item("<release_note_en>E</release_note_en>") + item("<model>B</model>")),
                 {"en"},
                 0,
                 {"B"}},
        NoteCase{"children but no item: empty and code 0",
                 file("version=\"1.0\"", "<other/>"),
                 {"en"},
                 0,
                 {}},
        NoteCase{"no children", file("version=\"1.0\"", ""), {"en"}, 1, {}},
        NoteCase{"release_note attribute refused",
                 file("version=\"1.0\" release_note=\"http://h/n\"", item("<model>A</model>")),
                 {"en"},
                 1,
                 {}},
        NoteCase{"other single attribute refused",
                 file("revision=\"1.0\"", item("<model>A</model>")),
                 {"en"},
                 1,
                 {}},
        NoteCase{"no attribute", file("", item("<model>A</model>")), {"en"}, 1, {}},
        NoteCase{"too new", file("version=\"1.1\"", item("<model>A</model>")), {"en"}, 2, {}},
        NoteCase{"1.0.5 accepted",
                 file("version=\"1.0.5\"", item("<model>A</model>")),
                 {"en"},
                 0,
                 {"A"}},
        NoteCase{"wrong root", "<notes version=\"1.0\"><update_data_item/></notes>", {"en"}, 1, {}},
        NoteCase{"not well-formed", "<update_info version=\"1.0\">", {"en"}, 1, {}},
        NoteCase{"external DTD not loaded",
                 "<!DOCTYPE update_info SYSTEM \"file:///etc/passwd\">" +
                     file("version=\"1.0\"", item("<model>A</model>")),
                 {"en"},
                 0,
                 {"A"}},
        NoteCase{"entities refused",
                 "<!DOCTYPE update_info [<!ENTITY e \"E\">]>" +
                     file("version=\"1.0\"", item("<model>A</model><release_note_en>&e;"
                                                  "</release_note_en>")),
                 {"en"},
                 1,
                 {}}));

// The chosen language lasts for the process: an unknown language keeps an earlier choice.
TEST(ReleaseNoteLanguage, ChoiceCarriesOverBetweenLoads) {
    struct Step {
        std::vector<const char *> languages;
        const char *suffix;
    };
    // An unknown first language is passed over only while nothing has been chosen: {"zh-Hant",
    // "ja"} gives "ja" at the start of a run, but {"pt", "ja"} after English stays at "en". An
    // empty list also keeps the earlier choice. A known first language replaces it, as "fr" does
    // after "ja".
    const std::vector<std::vector<Step>> runs = {
        {{{"zh-Hant", "ja"}, "ja"}, {{"zh-Hant", "ja"}, "ja"}, {{"fr"}, "fr"}},
        {{{"pt"}, "en"}, {{"pt", "ja"}, "en"}, {{"ko"}, "ko"}},
        {{{"zh-Hans"}, "zh"}, {{}, "zh"}, {{"zh-Hant"}, "zh"}, {{"it", "de"}, "it"}},
        {{{"de", "es"}, "de"}, {{"es"}, "es"}},
    };
    for (const auto &run : runs) {
        ReleaseNoteXML::resetLanguageChoice();
        EXPECT_TRUE(ReleaseNoteXML::langStr().isNull());
        for (const Step &step : run) {
            // A new reader for each step proves that the choice is carried by the class and not by
            // the object.
            ReleaseNoteXML reader;
            int code = -1;
            reader.AllReleaseNoteArrayFromData(QByteArray::fromStdString(Multi), code,
                                               toList(step.languages));
            EXPECT_EQ(code, 0);
            EXPECT_EQ(ReleaseNoteXML::langStr().toStdString(), step.suffix);
            EXPECT_EQ(ReleaseNoteXML::releaselangStr().toStdString(),
                      std::string("release_note_") + step.suffix);
            // The fallback element stays English whatever language has been chosen.
            EXPECT_EQ(ReleaseNoteXML::releaseTmplangStr(), QStringLiteral("release_note_en"));
        }
    }
}

TEST(ReleaseNoteLanguage, TableHasTheEightLanguagesInOrder) {
    // Each pair maps a language name to the suffix of its element. The two differ only for
    // "zh-Hans", which reads "zh". The lists are compared in order, so moving an entry fails the
    // test.
    const QList<QPair<QString, QString>> expected = {{"en", "en"},      {"ja", "ja"}, {"fr", "fr"},
                                                     {"it", "it"},      {"de", "de"}, {"es", "es"},
                                                     {"zh-Hans", "zh"}, {"ko", "ko"}};
    EXPECT_EQ(ReleaseNoteXML::historyLangArray(), expected);
}

TEST(ReleaseNoteLanguage, DefaultLanguagesComeFromTheEnvironment) {
    ReleaseNoteXML::resetLanguageChoice();
    // This test calls the overload without a language list, so Japanese can only come from these
    // variables. They have to be set before the call that reads them.
    qputenv("LANGUAGE", "ja_JP");
    qputenv("LC_ALL", "ja_JP.UTF-8");
    ReleaseNoteXML reader;
    int code = -1;
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(QByteArray::fromStdString(Multi));
    // Closing flushes the buffered text to disk before the reader opens the file by name. The file
    // itself stays until the QTemporaryFile object is destroyed.
    file.close();
    EXPECT_EQ(describe(reader.AllReleaseNoteArray(file.fileName(), code)),
              (std::vector<std::string>{"A=JA", "B=JA"}));
    EXPECT_EQ(code, 0);
    qunsetenv("LANGUAGE");
    qunsetenv("LC_ALL");
}

} // namespace
