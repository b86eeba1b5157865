// The catalog reader: every rule and error code, the safe forms and the parser's limits.
#include "firmware/FirmwareXMLDocument.h"
#include "firmware/FirmwareXMLReader.h"
#include "firmware/PrinterXML.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

using namespace quenta;

namespace {

// One entry as "model|version|url|size|filename", "-" for an absent key.
std::string describe(const QVariantMap &entry) {
    // The address check puts the bar before each field but the first. A key that is present with
    // an empty value gives an empty field, not "-", so the two states stay apart: an entry with
    // empty model, version and size and no URL or file name reads "||-||-".
    std::string out;
    const QString keys[] = {PrinterXML::ModelKey, PrinterXML::VersionKey, PrinterXML::URLKey,
                            PrinterXML::SizeKey, PrinterXML::FileNameKey};
    for (const QString &key : keys) {
        if (&key != &keys[0])
            out += '|';
        out += entry.contains(key) ? entry.value(key).toString().toStdString() : "-";
    }
    return out;
}

// The body goes in verbatim, with no escaping and no XML declaration, so a caller can prepend a
// declaration or DTD, append stray markup, or pass a broken body. The padding code in the size
// test measures the closing tag together with its newline, so that ending must stay the same in
// both places.
std::string root(const char *attributes, const std::string &body) {
    return std::string("<update_info ") + attributes + ">\n" + body + "</update_info>\n";
}

// Version comes before the release note here, and that order matters to the expectations: the
// root's attributes take effect in document order when the version is too new. Note further down
// repeats this address and has to change with it.
const char *const Attrs = "version=\"1.0\" release_note=\"https://h.example/notes.xml\"";

// The newlines and indentation this adds are blank text inside the item, which the reader passes
// over. Text that is not blank ends the reading of the item, so nothing visible may be added
// around inner.
std::string item(const std::string &inner) {
    return "  <update_data_item>\n" + inner + "  </update_data_item>\n";
}

// All five fields are filled, in the order that the content model in Dtd demands, so the same item
// serves both the plain cases and the valid DTD case. Its described form is the constant A.
const std::string PlainItem = item("    <model>A</model>\n    <version>01.10</version>\n"
                                   "    <url>https://h.example/a.jdl</url>\n"
                                   "    <size>1234</size>\n    <filename>a.jdl</filename>\n");

// One row of the table: a complete document and what a load of it must leave behind. The expected
// release note is separate from the code, because a failed load may still keep the address. A root
// without children gives code 1 and the note, while a document that is not well-formed gives code
// 1 and none.
struct CatalogCase {
    const char *label;
    std::string xml;
    // 0 means at least one entry was read, 2 that the catalog's version is too new, and 1 covers
    // the other failures in the table, from broken XML to a catalog in which no item gives an
    // entry.
    int code;
    // In describe() form and in document order. One item can give several entries, since a model
    // text "A,B" is split at the comma and both pieces carry the item's other fields.
    std::vector<std::string> entries;
    // The test takes nullptr to mean a null QString, so an address that is merely empty would fail
    // the case.
    const char *releaseNote; // nullptr: none expected
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of CatalogCase. Without it a failure would show the object's raw bytes instead
// of the label.
void PrintTo(const CatalogCase &c, std::ostream *os) {
    *os << c.label;
}

class CatalogReader : public testing::TestWithParam<CatalogCase> {
protected:
    // Each case runs on its own fixture object, so it gets a new directory, which is removed with
    // its contents when the object is destroyed.
    QTemporaryDir dir_;
};

// Loads each document three ways: from a file, from memory, and from memory in whole-document
// mode. Only the file result is held against the table in full. The other two are compared with
// the results before them, so a change that makes the routes differ fails here even where the
// table says nothing about the difference, as with the problem text.
TEST_P(CatalogReader, FollowsTheCatalogRules) {
    const CatalogCase &c = GetParam();
    // Without a directory the paths below would point nowhere useful, so the case stops here
    // instead of failing later with a misleading code.
    ASSERT_TRUE(dir_.isValid());
    const QString path = dir_.filePath(QStringLiteral("mxml_quenta.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The explicit length writes the bytes as they stand, with no text conversion. The ISO-8859-1
    // case depends on it: its model is the single byte C4, which must come back as the UTF-8 pair
    // C3 84.
    file.write(c.xml.data(), qint64(c.xml.size()));
    // Closing flushes QFile's buffer. The reader opens the path by itself and could otherwise find
    // a short or empty file.
    file.close();

    PrinterXML reader;
    // -1 is not a code that any row expects, so a load that forgets to set the code cannot pass by
    // luck.
    int code = -1;
    const QList<QVariantMap> entries = reader.AllPrinterInfoArray(path, code);
    EXPECT_EQ(code, c.code) << reader.problem().toStdString();
    std::vector<std::string> got;
    for (const QVariantMap &entry : entries)
        got.push_back(describe(entry));
    // The vectors are compared whole, so the order and number of entries count as well as their
    // texts.
    EXPECT_EQ(got, c.entries);
    // Any failing code must come with an explanation in problem(). Its wording is left open, and
    // nothing is required of it after a successful load.
    if (c.code != 0) {
        EXPECT_FALSE(reader.problem().isEmpty());
    }
    if (c.releaseNote) {
        EXPECT_EQ(reader.ReleaseNoteURL().toStdString(), c.releaseNote);
    } else {
        // The check is for null, not for emptiness, so callers can rely on isNull() to tell that
        // there is no usable address. This also covers successful loads whose address was dropped,
        // such as a "file:" one.
        EXPECT_TRUE(reader.ReleaseNoteURL().isNull()) << reader.ReleaseNoteURL().toStdString();
    }

    // The same bytes from memory give the same answer.
    PrinterXML again;
    // A second reader is used so that no state from the file load can stand in for a result this
    // load failed to produce.
    int codeFromData = -1;
    const QList<QVariantMap> fromData = again.AllPrinterInfoArrayFromData(
        QByteArray(c.xml.data(), qsizetype(c.xml.size())), codeFromData);
    EXPECT_EQ(codeFromData, c.code);
    // This compares the maps themselves, which is stricter than comparing described entries:
    // describe() turns each value into a string and would hide a change of its type.
    EXPECT_EQ(fromData, entries);

    // Read from a whole tree instead of while parsing: the same answer in every respect.
    PrinterXML fromTree;
    // The mode has to be set before the load, as it decides how that load reads the document.
    fromTree.setReadingMode(FirmwareXMLReader::Mode::WholeDocument);
    int codeFromTree = -1;
    const QList<QVariantMap> treeEntries = fromTree.AllPrinterInfoArrayFromData(
        QByteArray(c.xml.data(), qsizetype(c.xml.size())), codeFromTree);
    EXPECT_EQ(codeFromTree, c.code);
    EXPECT_EQ(treeEntries, entries);
    // Compared with the other load from memory and not with the one from the file, so the texts
    // must match exactly between the two reading modes on the same input.
    EXPECT_EQ(fromTree.problem(), again.problem());
    EXPECT_EQ(fromTree.ReleaseNoteURL(), again.ReleaseNoteURL());
    // Qt treats a null and an empty QString as equal, so the comparison above cannot tell them
    // apart and the null state needs its own check.
    EXPECT_EQ(fromTree.ReleaseNoteURL().isNull(), again.ReleaseNoteURL().isNull());
}

// The address given in Attrs, as the reader must return it. Cases with other root attributes spell
// out their own address.
const char *const Note = "https://h.example/notes.xml";
// PlainItem as describe() prints it. The version stays the text "01.10", leading zero included,
// because the reader does not turn it into numbers.
const std::string A = "A|01.10|https://h.example/a.jdl|1234|a.jdl";

// Model and version are the two fields an entry cannot do without, so this is the smallest item
// that gives one, described as "A|1|-|-|-" for "A" and "1". The texts are not escaped, which lets
// cases pass references such as "&nope;" or raw bytes in another encoding.
std::string minimalItem(const std::string &model, const std::string &version) {
    return item("<model>" + model + "</model><version>" + version + "</version>");
}

// A rejected name costs the entry only that field. The load still returns 0 and the last column
// reads "-". The length limit is tested from both sides: 255 bytes are kept and 256 are dropped.
// The name is not escaped, so a control character is passed as the reference "&#9;".
std::string withFileName(const std::string &name) {
    return root(Attrs,
                item("<model>A</model><version>1.0</version><filename>" + name + "</filename>"));
}

// Works like withFileName(): an address that is not http or https, or is relative, leaves the URL
// column at "-", while the entry and code 0 remain.
std::string withURL(const std::string &url) {
    return root(Attrs, item("<model>A</model><version>1.0</version><url>" + url + "</url>"));
}

// Nests elements inside the size field, below the root, the item and the size element itself, so
// depth 50 puts the innermost one at level 53. There is no text in them, which makes the size
// present but empty, hence "A|1.0|-||-". The table accepts 50 and refuses 5000 and 200000; where
// the limit lies in between is not pinned down.
std::string deepNesting(int depth) {
    std::string open;
    std::string close;
    for (int i = 0; i < depth; ++i) {
        open += "<x>";
        close += "</x>";
    }
    return root(Attrs,
                item("<model>A</model><version>1.0</version><size>" + open + close + "</size>"));
}

// Each entity from b to h consists of repeated references to the one before it, so the size
// multiplies at each of seven steps and a full expansion of &h; would exhaust memory. The document
// is otherwise well-formed, with a usable root and item, so code 1 comes from the entities alone.
const std::string Laughs =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE update_info [\n"
    "<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
    "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
    "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
    "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
    "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
    "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">\n"
    "]>\n<update_info version=\"1.0\" release_note=\"https://h.example/n.xml\">"
    "<update_data_item><model>&h;</model><version>1.0</version></update_data_item>"
    "</update_info>\n";

// Requires both root attributes and fixes the order of the fields: model, version, then the
// optional ones. Without a DTD the reader takes version before model, so the violating case, which
// only swaps the two, shows that an internal DTD is enforced.
const std::string Dtd =
    "<!DOCTYPE update_info [\n"
    "<!ELEMENT update_info (update_data_item+)>\n"
    "<!ATTLIST update_info version CDATA #REQUIRED release_note CDATA #REQUIRED>\n"
    "<!ELEMENT update_data_item (model, version, url?, size?, filename?)>\n"
    "<!ELEMENT model (#PCDATA)> <!ELEMENT version (#PCDATA)> <!ELEMENT url (#PCDATA)>\n"
    "<!ELEMENT size (#PCDATA)> <!ELEMENT filename (#PCDATA)>\n"
    "]>\n";

// The version rows set the boundary: "1.0.9" and "0.9" pass, "1.1" gives 2, and "1" passes as 0.0.
// With a version that is too new, the release note survives only if it stood before the version.
// An item that gives nothing is no failure while another one gives an entry, so code 1 needs all
// of them to fail. An error anywhere in the XML, even after the last item, discards the entries
// and the note already read.
INSTANTIATE_TEST_SUITE_P(
    Rules, CatalogReader,
    testing::Values(
        CatalogCase{"plain item", root(Attrs, PlainItem), 0, {A}, Note},
        CatalogCase{"declaration and encoding",
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                        root(Attrs, minimalItem("\xC4", "1")),
                    0,
                    {"\xC3\x84|1|-|-|-"},
                    Note},
        CatalogCase{"version 1.0.9",
                    root("version=\"1.0.9\" release_note=\"http://h/n\"", minimalItem("A", "1")),
                    0,
                    {"A|1|-|-|-"},
                    "http://h/n"},
        CatalogCase{"version 0.9",
                    root("release_note=\"http://h/n\" version=\"0.9\"", minimalItem("A", "1")),
                    0,
                    {"A|1|-|-|-"},
                    "http://h/n"},
        CatalogCase{"version 1 counts as 0.0",
                    root("version=\"1\" release_note=\"http://h/n\"", minimalItem("A", "1")),
                    0,
                    {"A|1|-|-|-"},
                    "http://h/n"},
        CatalogCase{"version 1.1 too new",
                    root("version=\"1.1\" release_note=\"http://h/n\"", minimalItem("A", "1")),
                    2,
                    {},
                    nullptr},
        CatalogCase{"version 2.0 too new, after the release note",
                    root("release_note=\"http://h/n\" version=\"2.0\"", minimalItem("A", "1")),
                    2,
                    {},
                    "http://h/n"},
        CatalogCase{"too new is told before a missing release note",
                    root("version=\"2.0\"", minimalItem("A", "1")),
                    2,
                    {},
                    nullptr},
        CatalogCase{"release note missing", root("version=\"1.0\"", PlainItem), 1, {}, nullptr},
        CatalogCase{
            "version missing", root("release_note=\"http://h/n\"", PlainItem), 1, {}, "http://h/n"},
        CatalogCase{"other attributes ignored",
                    root("x=\"1\" version=\"1.0\" y=\"2\" release_note=\"http://h/n\"",
                         minimalItem("A", "1")),
                    0,
                    {"A|1|-|-|-"},
                    "http://h/n"},
        CatalogCase{"root without attributes", root("", PlainItem), 1, {}, nullptr},
        CatalogCase{"wrong root name",
                    "<update_infos version=\"1.0\" release_note=\"http://h/n\">" + PlainItem +
                        "</update_infos>",
                    1,
                    {},
                    nullptr},
        CatalogCase{"root without children", root(Attrs, ""), 1, {}, Note},
        CatalogCase{"root with only a comment", root(Attrs, "<!-- nothing -->"), 1, {}, Note},
        CatalogCase{"other children skipped",
                    root(Attrs, "<other><model>Z</model><version>1</version></other>" +
                                    minimalItem("B", "02.00")),
                    0,
                    {"B|02.00|-|-|-"},
                    Note},
        CatalogCase{"model list A,B",
                    root(Attrs, item("<model>A,B</model><version>01.00</version>"
                                     "<url>http://h/f</url><size>9</size><filename>f.jdl"
                                     "</filename>")),
                    0,
                    {"A|01.00|http://h/f|9|f.jdl", "B|01.00|http://h/f|9|f.jdl"},
                    Note},
        CatalogCase{"model pieces keep blanks and empties",
                    root(Attrs, minimalItem("A, B,", "1")),
                    0,
                    {"A|1|-|-|-", " B|1|-|-|-", "|1|-|-|-"},
                    Note},
        CatalogCase{"first of two versions wins",
                    root(Attrs, item("<version>2</version><model>A</model><version>3</version>")),
                    0,
                    {"A|2|-|-|-"},
                    Note},
        CatalogCase{"comment first: the item gives nothing",
                    root(Attrs, item("<!-- c --><model>A</model><version>1</version>") +
                                    minimalItem("B", "1")),
                    0,
                    {"B|1|-|-|-"},
                    Note},
        CatalogCase{"comment after model and version hides the rest",
                    root(Attrs, item("<model>A</model><version>1</version><!-- c -->"
                                     "<url>http://h/a</url>")),
                    0,
                    {"A|1|-|-|-"},
                    Note},
        CatalogCase{"text inside an item ends its reading",
                    root(Attrs, item("<model>A</model>stray<version>1</version>")),
                    1,
                    {},
                    Note},
        CatalogCase{"CDATA inside an item ends its reading",
                    root(Attrs, item("<model>A</model><![CDATA[x]]><version>1</version>")),
                    1,
                    {},
                    Note},
        CatalogCase{"processing instruction is skipped",
                    root(Attrs, item("<model>A</model><?pi x?><version>1</version>")),
                    0,
                    {"A|1|-|-|-"},
                    Note},
        CatalogCase{"whole text of an element",
                    root(Attrs, item("<model>A<b>X</b>Y</model><version> 1.5 \n</version>")),
                    0,
                    {"AXY| 1.5 \n|-|-|-"},
                    Note},
        CatalogCase{"prefixed names are other names",
                    root(std::string(Attrs).append(" xmlns:q=\"urn:q\"").c_str(),
                         item("<q:model>Q</q:model><model>A</model><version>1</version>")),
                    0,
                    {"A|1|-|-|-"},
                    Note},
        CatalogCase{"items without version: code 1",
                    root(Attrs, item("<model>A</model>") + item("<model>B</model>")),
                    1,
                    {},
                    Note},
        CatalogCase{"item without model gives nothing",
                    root(Attrs, item("<version>1</version>") + minimalItem("B", "1")),
                    0,
                    {"B|1|-|-|-"},
                    Note},
        CatalogCase{"document order kept",
                    root(Attrs, minimalItem("C,A", "1") + minimalItem("B", "2")),
                    0,
                    {"C|1|-|-|-", "A|1|-|-|-", "B|2|-|-|-"},
                    Note},
        CatalogCase{
            "not well-formed", root(Attrs, "<update_data_item><model>A</model>"), 1, {}, nullptr},
        CatalogCase{"empty file", "", 1, {}, nullptr},
        CatalogCase{"undeclared namespace prefix is an error",
                    root(Attrs, item("<model>A</model><version>1</version><z:x/>")),
                    1,
                    {},
                    nullptr},
        CatalogCase{"internal DTD, valid", Dtd + root(Attrs, PlainItem), 0, {A}, Note},
        CatalogCase{"internal DTD, violated",
                    Dtd + root(Attrs, item("<version>1</version><model>A</model>")),
                    1,
                    {},
                    nullptr},
        // A DTD named outside the document is not loaded (this one would not even parse): the
        // catalog is held to its rules alone.
        CatalogCase{"external DTD not loaded",
                    "<!DOCTYPE update_info SYSTEM \"file:///etc/passwd\">" + root(Attrs, PlainItem),
                    0,
                    {A},
                    Note},
        CatalogCase{"public external DTD not fetched",
                    "<!DOCTYPE update_info PUBLIC \"-//Velmora//DTD Catalog//EN\" "
                    "\"http://127.0.0.1:9/update_info.dtd\">" +
                        root(Attrs, PlainItem),
                    0,
                    {A},
                    Note},
        CatalogCase{
            "external DTD with a partial internal subset",
            "<!DOCTYPE update_info SYSTEM \"update_info.dtd\" [<!ELEMENT model (#PCDATA)>]>" +
                root(Attrs, PlainItem),
            0,
            {A},
            Note},
        CatalogCase{"external DTD and a declared entity",
                    "<!DOCTYPE update_info SYSTEM \"update_info.dtd\" [<!ENTITY x \"A\">]>" +
                        root(Attrs, item("<model>&x;</model><version>1</version>")),
                    1,
                    {},
                    nullptr},
        CatalogCase{"external entity refused",
                    "<!DOCTYPE update_info [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>" +
                        root(Attrs, item("<model>&x;</model><version>1</version>")),
                    1,
                    {},
                    nullptr},
        CatalogCase{"internal entity refused",
                    "<!DOCTYPE update_info [<!ENTITY x \"A\">]>" +
                        root(Attrs, item("<model>&x;</model><version>1</version>")),
                    1,
                    {},
                    nullptr},
        CatalogCase{"parameter entity refused",
                    "<!DOCTYPE update_info [<!ENTITY % p \"\">]>" + root(Attrs, PlainItem),
                    1,
                    {},
                    nullptr},
        CatalogCase{"predefined and character references are text",
                    root(Attrs, item("<model>A&amp;B&#x43;</model><version>1</version>")),
                    0,
                    {"A&BC|1|-|-|-"},
                    Note},
        CatalogCase{"references in the root's attributes are read",
                    root("version=\"1&#x2E;0\" release_note=\"http://h/n?a=1&amp;b=&#50;\"",
                         minimalItem("A", "1")),
                    0,
                    {"A|1|-|-|-"},
                    "http://h/n?a=1&b=2"},
        CatalogCase{
            "an address with blanks (read as spaces) is no address",
            root("version=\"1.0\" release_note=\"http://h/n&#9;\n\"", minimalItem("A", "1")),
            0,
            {"A|1|-|-|-"},
            nullptr},
        CatalogCase{"prefixed root attributes are other names",
                    root("xmlns:q=\"urn:q\" q:version=\"9.0\" version=\"1.0\" "
                         "q:release_note=\"http://h/q\" release_note=\"http://h/n\"",
                         minimalItem("A", "1")),
                    0,
                    {"A|1|-|-|-"},
                    "http://h/n"},
        CatalogCase{
            "default namespace keeps names unprefixed",
            root(std::string(Attrs).append(" xmlns=\"urn:v\"").c_str(), minimalItem("A", "1")),
            0,
            {"A|1|-|-|-"},
            Note},
        CatalogCase{"prefixed root is another root",
                    "<q:update_info xmlns:q=\"urn:q\" version=\"1.0\" "
                    "release_note=\"http://h/n\">" +
                        PlainItem + "</q:update_info>",
                    1,
                    {},
                    nullptr},
        CatalogCase{"prefixed item is another element",
                    root(std::string(Attrs).append(" xmlns:q=\"urn:q\"").c_str(),
                         "<q:update_data_item><model>Q</model><version>1</version>"
                         "</q:update_data_item>" +
                             minimalItem("B", "1")),
                    0,
                    {"B|1|-|-|-"},
                    Note},
        CatalogCase{"text, CDATA, comments and instructions inside a field",
                    root(Attrs, item("<model>A<![CDATA[<B>]]><!-- c --><?pi x?>C</model>"
                                     "<version><![CDATA[]]></version>")),
                    0,
                    {"A<B>C||-|-|-"},
                    Note},
        CatalogCase{"blank CDATA inside an item is skipped",
                    root(Attrs, item("<![CDATA[ \n]]><model>A</model><version>1</version>")),
                    0,
                    {"A|1|-|-|-"},
                    Note},
        CatalogCase{"text inside the root beside the items",
                    root(Attrs, "stray" + minimalItem("A", "1") + "more"),
                    0,
                    {"A|1|-|-|-"},
                    Note},
        CatalogCase{"an item inside an item is not an item",
                    root(Attrs, item("<update_data_item><model>B</model><version>2</version>"
                                     "</update_data_item><model>A</model><version>1</version>")),
                    0,
                    {"A|1|-|-|-"},
                    Note},
        CatalogCase{"empty elements give empty texts",
                    root(Attrs, item("<model/><version></version><url/><size/><filename/>")),
                    0,
                    {"||-||-"},
                    Note},
        CatalogCase{"xml:id values are fine",
                    root(Attrs, item("<model xml:id=\"m1\">A</model><version>1</version>")),
                    0,
                    {"A|1|-|-|-"},
                    Note},
        CatalogCase{"xml:id that is not a name is an error",
                    root(Attrs, item("<model xml:id=\"1 2\">A</model><version>1</version>")),
                    1,
                    {},
                    nullptr},
        CatalogCase{"xml:id given twice is an error",
                    root(Attrs, item("<model xml:id=\"m\">A</model><version xml:id=\"m\">1"
                                     "</version>")),
                    1,
                    {},
                    nullptr},
        CatalogCase{"error after the items", root(Attrs, PlainItem) + "<extra/>", 1, {}, nullptr},
        CatalogCase{"unknown entity", root(Attrs, minimalItem("&nope;", "1")), 1, {}, nullptr},
        CatalogCase{"entity expansion bomb", Laughs, 1, {}, nullptr},
        CatalogCase{"absurd nesting", deepNesting(5000), 1, {}, nullptr},
        CatalogCase{"very absurd nesting", deepNesting(200000), 1, {}, nullptr},
        CatalogCase{"moderate nesting is fine", deepNesting(50), 0, {"A|1.0|-||-"}, Note},
        // The file name is kept only as a plain name inside the download folder.
        CatalogCase{
            "file name plain", withFileName("fw-1.10_a.jdl"), 0, {"A|1.0|-|-|fw-1.10_a.jdl"}, Note},
        CatalogCase{
            "file name with slash", withFileName("../../.bashrc"), 0, {"A|1.0|-|-|-"}, Note},
        CatalogCase{"file name absolute", withFileName("/etc/passwd"), 0, {"A|1.0|-|-|-"}, Note},
        CatalogCase{"file name with backslash", withFileName("a\\b.jdl"), 0, {"A|1.0|-|-|-"}, Note},
        CatalogCase{"file name dot dot", withFileName(".."), 0, {"A|1.0|-|-|-"}, Note},
        CatalogCase{"file name hidden", withFileName(".profile"), 0, {"A|1.0|-|-|-"}, Note},
        CatalogCase{"file name empty", withFileName(""), 0, {"A|1.0|-|-|-"}, Note},
        CatalogCase{
            "file name with control character", withFileName("a&#9;b"), 0, {"A|1.0|-|-|-"}, Note},
        CatalogCase{
            "file name too long", withFileName(std::string(256, 'f')), 0, {"A|1.0|-|-|-"}, Note},
        CatalogCase{"file name 255 bytes",
                    withFileName(std::string(255, 'f')),
                    0,
                    {"A|1.0|-|-|" + std::string(255, 'f')},
                    Note},
        // Addresses are kept only when http or https.
        CatalogCase{"address http",
                    withURL("http://h.example/x.jdl"),
                    0,
                    {"A|1.0|http://h.example/x.jdl|-|-"},
                    Note},
        CatalogCase{"address ftp", withURL("ftp://h.example/x.jdl"), 0, {"A|1.0|-|-|-"}, Note},
        CatalogCase{"address file", withURL("file:///etc/passwd"), 0, {"A|1.0|-|-|-"}, Note},
        CatalogCase{"address relative", withURL("x.jdl"), 0, {"A|1.0|-|-|-"}, Note},
        CatalogCase{
            "release note not a web address",
            root("version=\"1.0\" release_note=\"file:///etc/passwd\"", minimalItem("A", "1")),
            0,
            {"A|1|-|-|-"},
            nullptr}));

// Inputs that fail before any catalog rule applies. One reader serves all the loads, so code is
// set back to -1 before each of them; otherwise a 1 left by the previous load could pass for a
// fresh answer.
TEST(CatalogReaderFiles, MissingDirectoryAndOversizedFilesAreUnusable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PrinterXML reader;
    int code = -1;
    EXPECT_TRUE(reader.AllPrinterInfoArray(dir.filePath("absent.xml"), code).isEmpty());
    EXPECT_EQ(code, 1);
    code = -1;
    // The path exists but is a directory, so a test for existence alone would let it through.
    EXPECT_TRUE(reader.AllPrinterInfoArray(dir.path(), code).isEmpty());
    EXPECT_EQ(code, 1);
    const QString fifo = dir.filePath("pipe.xml");
    // Nobody opens the pipe for writing, and an ordinary blocking open for reading waits for a
    // writer. A reader that opened the path like a regular file would therefore hang the test
    // instead of returning 1.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    code = -1;
    EXPECT_TRUE(reader.AllPrinterInfoArray(fifo, code).isEmpty());
    EXPECT_EQ(code, 1);

    // A well-formed catalog just over the cap is refused; one just under it is read.
    auto padded = [](qint64 total) {
        // Builds a valid catalog of exactly total bytes. The filler comment goes just before the
        // closing tag, after the item, so the document stays well-formed and its one entry is
        // still read.
        std::string head = root(Attrs, minimalItem("A", "1"));
        // The 7 is the length of "<!--" and "-->" together, 4 + 3, so head, markers and filler add
        // up to total. The total must be at least head plus 7, as a negative difference would wrap
        // to a huge size_t.
        std::string comment =
            "<!--" + std::string(size_t(total - qint64(head.size()) - 7), 'x') + "-->";
        return head.insert(head.size() - std::string("</update_info>\n").size(), comment);
    };
    const QString path = dir.filePath("big.xml");
    // The cap is inclusive: a file of exactly MaxInputSize bytes gives 0, and a single byte more
    // gives 1.
    for (const auto &[size, expected] : {std::pair{FirmwareXMLDocument::MaxInputSize, 0},
                                         std::pair{FirmwareXMLDocument::MaxInputSize + 1, 1}}) {
        const std::string xml = padded(size);
        // Guards the padding arithmetic. If it were off by one, the loads below would no longer
        // test the two sides of the cap.
        ASSERT_EQ(qint64(xml.size()), size);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml.data(), qint64(xml.size()));
        file.close();
        code = -1;
        // The entries are not looked at, since the code alone tells whether the size was accepted.
        reader.AllPrinterInfoArray(path, code);
        EXPECT_EQ(code, expected) << size;
    }
}

// A reader can be used again, and a load that fails must not leave the address of an earlier good
// one behind. The first load proves that there was something to forget.
TEST(CatalogReaderFiles, ALoadForgetsThePreviousOne) {
    PrinterXML reader;
    int code = -1;
    const std::string good = root(Attrs, PlainItem);
    EXPECT_EQ(reader.AllPrinterInfoArrayFromData(QByteArray::fromStdString(good), code).size(), 1);
    EXPECT_EQ(reader.ReleaseNoteURL(), QString::fromUtf8(Note));
    // Well-formed XML with the wrong root name, so the load is turned down by the catalog's rules
    // and not by the parser.
    const std::string bad = "<nope/>";
    EXPECT_TRUE(reader.AllPrinterInfoArrayFromData(QByteArray::fromStdString(bad), code).isEmpty());
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(reader.ReleaseNoteURL().isNull());
}

} // namespace
