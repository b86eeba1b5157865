// Tests of the ticket file form: layout, round trips and the reading rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "CFWrapTicket.h"
#include "TicketTestSupport.h"
#include "VOK_Errors.h"
#include "VOK_Value.h"

using namespace tickettest;
namespace fs = std::filesystem;

namespace {

// Exercises the writing and reading of ticket files in a temporary folder made anew for each test.
// Tests of the written layout build a ticket in memory, write it and inspect the result as a bare
// property list, so the ticket reader cannot hide a mistake of the writer. Tests of the reading
// rules go the other way: they write XML by hand and look at the ticket that comes back.
// Round-trip tests join both halves, and the last ones check error codes and what happens to files
// already in place.
class TicketFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template must be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/ticket-file-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    // Clears whatever a test left behind. remove_all deletes a symbolic link itself and does not
    // follow it.
    void TearDown() override { fs::remove_all(dir_); }
    // Only joins the names; a folder inside name is not created, which the failure test uses to
    // get a path that cannot be written.
    std::string path(const std::string &name) const { return (dir_ / name).string(); }

    // The file parsed as a property list.
    Owned parse(const std::string &file) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Owned data(VOK_ValDataCreate(text.data(), static_cast<int64_t>(text.size())));
        // Goes through the property list parser alone, so the tests see the raw file keys and item
        // arrays that the ticket reader would convert.
        return Owned(VOK_PropertyListCreateWithData(nullptr, data, 0, nullptr, nullptr));
    }
    void writeText(const std::string &file, const std::string &text) {
        // The temporary stream is destroyed at the end of the statement, so the text is flushed
        // and the file closed before the caller goes on.
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path dir_;
};

// Sub-tickets of a ticket by type, each with its string items.
std::map<std::string, std::map<std::string, std::string>> subTicketsByType(VOK_ValueRef t) {
    // Keyed by type, so the comparison does not depend on the order of the sub-tickets. Two of the
    // same type fall into one entry, which is why the round-trip test also checks their number.
    std::map<std::string, std::map<std::string, std::string>> out;
    VOK_ValueRef subs = VOK_ValDictGet(t, "cfwrappmticket.subtickets");
    for (int64_t i = 0; i < VOK_ValArrayGetCount(subs); ++i) {
        VOK_ValueRef sub = VOK_ValArrayGetAt(subs, i);
        // Creates the entry even when the sub-ticket has no string items, so its type still takes
        // part in the comparison.
        auto &items = out[typeOf(sub)];
        for (int64_t j = 0; j < VOK_ValDictGetCount(sub); ++j) {
            const char *text = VOK_ValStringGetUTF8(VOK_ValDictGetValueAt(sub, j));
            // Values that give no text are left out; numbers, rectangles and data need checks of
            // their own.
            if (text)
                items[VOK_ValDictGetKeyAt(sub, j)] = text;
        }
    }
    return out;
}

TEST_F(TicketFile, WritesItemsInItemArraysAndSubTicketsUnderTheirTypeKeys) {
    Owned job = ticket("com.apple.print.JobTicket");
    setString(job, "copies", "2");
    Owned settings = ticket("com.apple.print.PrintSettingsTicket");
    setInt(settings, "quality", 5);
    ASSERT_EQ(CFWrapTicketSetTicket(job, settings, 0), 0);
    ASSERT_EQ(CFWrapTicketWriteXMLToFile(job, path("t.plist").c_str()), 0);

    Owned file = parse(path("t.plist"));
    ASSERT_EQ(VOK_ValGetKind(file), VOK_kValueKindDictionary);
    // An exact count, so a stray extra key in the file fails the test even though no line below
    // names it.
    EXPECT_EQ(VOK_ValDictGetCount(file), 4) << "type, version, one item, one sub-ticket";
    EXPECT_STREQ(VOK_ValStringGetUTF8(VOK_ValDictGet(file, "com.apple.print.ticket.type")),
                 "com.apple.print.JobTicket");
    EXPECT_STREQ(VOK_ValStringGetUTF8(VOK_ValDictGet(file, "com.apple.print.ticket.APIVersion")),
                 "00.20");
    // This key holds the list of sub-tickets in memory only. In the file each sub-ticket stands
    // under a key derived from its type.
    EXPECT_EQ(VOK_ValDictGet(file, "cfwrappmticket.subtickets"), nullptr);
    VOK_ValueRef item = VOK_ValDictGet(file, "copies");
    ASSERT_EQ(VOK_ValDictGetCount(item), 1);
    // The item name occurs twice: "copies" leads to a dictionary with an item array, whose first
    // element is a dictionary that maps "copies" to "2".
    VOK_ValueRef itemArray = VOK_ValDictGet(item, "com.apple.print.ticket.itemArray");
    ASSERT_EQ(VOK_ValArrayGetCount(itemArray), 1);
    EXPECT_STREQ(VOK_ValStringGetUTF8(VOK_ValDictGet(VOK_ValArrayGetAt(itemArray, 0), "copies")),
                 "2");
    VOK_ValueRef sub = VOK_ValDictGet(file, "com.apple.print.subTicket.print_settings_ticket");
    ASSERT_EQ(VOK_ValGetKind(sub), VOK_kValueKindDictionary);
    // The same steps one level down, from the sub-ticket through "quality" and its item array to
    // element 0 and "quality" again. Sub-tickets thus use the same item layout as the job.
    VOK_ValueRef quality = VOK_ValDictGet(
        VOK_ValArrayGetAt(
            VOK_ValDictGet(VOK_ValDictGet(sub, "quality"), "com.apple.print.ticket.itemArray"), 0),
        "quality");
    int64_t q = 0;
    EXPECT_EQ(VOK_ValNumberGetSInt64(quality, &q), 0);
    EXPECT_EQ(q, 5);
}

TEST_F(TicketFile, SubTicketFileKeys) {
    // Each case lists the sub-ticket types in the order they are added, then the file keys
    // expected, each with the position of the sub-ticket that must be found there.
    const struct {
        std::vector<const char *> types; // null: a sub-ticket without a type
        std::vector<std::pair<const char *, const char *>> keys; // file key, the "tag" it holds
    } cases[] = {
        {{"com.apple.print.DocumentTicket"}, {{"com.apple.print.subTicket.document_ticket", "0"}}},
        {{"com.apple.print.PageTicket"}, {{"com.apple.print.subTicket.page_ticket", "0"}}},
        {{"com.apple.print.PageFormatTicket"},
         {{"com.apple.print.subTicket.page_format_ticket", "0"}}},
        {{"com.apple.print.printerinfoticket"},
         {{"com.apple.print.subTicket.printer_info_ticket", "0"}}},
        {{"com.apple.print.PaperInfoTicket"},
         {{"com.apple.print.subTicket.paper_info_ticket", "0"}}},
        {{"com.apple.print.ConverterSetupTicket"},
         {{"com.apple.print.subTicket.converter_setup_ticket", "0"}}},
        {{"vendor.Other"}, {{"com.apple.print.subTicket.", "0"}}},
        // Of two sub-tickets with the same file key the first one stays.
        {{"vendor.A", "vendor.B"}, {{"com.apple.print.subTicket.", "0"}}},
        // An untyped one after a table type shares that key, so the first one stays.
        {{"com.apple.print.PageTicket", nullptr, "vendor.X"},
         {{"com.apple.print.subTicket.page_ticket", "0"}, {"com.apple.print.subTicket.", "2"}}},
        // An untyped one after a type outside the table goes under the generic key.
        {{"vendor.X", nullptr}, {{"com.apple.print.subTicket.", "0"}}},
        {{nullptr, "com.apple.print.PageTicket"},
         {{"com.apple.print.subTicket.", "0"}, {"com.apple.print.subTicket.page_ticket", "1"}}},
    };
    int n = 0;
    for (const auto &c : cases) {
        Owned job = ticket("com.apple.print.JobTicket");
        // Appending to the job's own array bypasses CFWrapTicketSetTicket, so the cases can
        // include bare dictionaries without a type and several sub-tickets that compete for one
        // key.
        VOK_ValueRef subs = VOK_ValDictGet(job, "cfwrappmticket.subtickets");
        int tag = 0;
        for (const char *type : c.types) {
            Owned sub = type ? ticket(type) : Owned(VOK_ValDictCreate());
            // The tag records the position. For vendor.A and vendor.B the tags are "0" and "1",
            // and finding "0" under the shared key shows that the first one stayed.
            setString(sub, "tag", std::to_string(tag++));
            VOK_ValArrayAppend(subs, sub);
        }
        std::string file = path("keys" + std::to_string(n++));
        ASSERT_EQ(CFWrapTicketWriteXMLToFile(job, file.c_str()), 0);
        Owned parsed = parse(file);
        // The 2 stands for the job's type and version. Three sub-tickets with two expected keys
        // must give 4 entries, so a dropped sub-ticket may not turn up under some other key.
        EXPECT_EQ(VOK_ValDictGetCount(parsed), static_cast<int64_t>(2 + c.keys.size()))
            << c.types.size();
        // In the case of a page ticket, an untyped one and vendor.X, the generic key must hold tag
        // "2". Tag "1" there would mean that the untyped one had taken the generic key and kept
        // vendor.X out.
        for (const auto &[key, tag2] : c.keys) {
            VOK_ValueRef sub = VOK_ValDictGet(parsed, key);
            ASSERT_NE(sub, nullptr) << key;
            VOK_ValueRef tagItem =
                VOK_ValDictGet(VOK_ValArrayGetAt(VOK_ValDictGet(VOK_ValDictGet(sub, "tag"),
                                                                "com.apple.print.ticket.itemArray"),
                                                 0),
                               "tag");
            EXPECT_STREQ(VOK_ValStringGetUTF8(tagItem), tag2) << key;
        }
    }
}

TEST_F(TicketFile, RoundTripGivesTheSameItemsAndSubTicketsByType) {
    Owned job = ticket("com.apple.print.JobTicket");
    // The two escaped bytes are one UTF-8 character, so the text has to survive the XML encoding
    // as more than plain ASCII.
    setString(job, "name", "caf\xC3\xA9");
    setInt(job, "count", -4);
    Owned flag = str("flag"), rect = str("rect"), blob = str("blob");
    ASSERT_EQ(CFWrapTicketSetBoolean(job, nullptr, flag, 1, 0), 0);
    VOK_PMRect r{0, 0, 100.5, 200};
    // Four types with four different file keys, three from the table and the generic one for
    // vendor.Custom. Two types outside the table would share the generic key, and one would be
    // lost in the file.
    const char types[][40] = {"com.apple.print.PrintSettingsTicket",
                              "com.apple.print.PageFormatTicket", "com.apple.print.PaperInfoTicket",
                              "vendor.Custom"};
    for (const char *type : types) {
        Owned sub = ticket(type);
        setString(sub, "from", type);
        ASSERT_EQ(CFWrapTicketSetPMRect(sub, nullptr, rect, &r, 0), 0);
        // Takes the first five bytes of the type name, "com.a" or "vendo", as sample data.
        Owned data(VOK_ValDataCreate(type, 5));
        ASSERT_EQ(CFWrapTicketSetCFData(sub, nullptr, blob, data, 0), 0);
        ASSERT_EQ(CFWrapTicketSetTicket(job, sub, 0), 0);
    }
    std::string file = path("round.plist");
    ASSERT_EQ(CFWrapTicketWriteXMLToFile(job, file.c_str()), 0);
    VOK_ValueRef back = nullptr;
    ASSERT_EQ(CFWrapTicketReadXMLFromFile(nullptr, file.c_str(), &back), 0);
    Owned owned(back);
    EXPECT_EQ(typeOf(back), "com.apple.print.JobTicket");
    EXPECT_EQ(getString(back, "name"), "caf\xC3\xA9");
    // Compares values and not just text, so a number or boolean that came back as a string would
    // fail.
    for (const char *key : {"name", "count", "flag", "com.apple.print.ticket.APIVersion"})
        EXPECT_EQ(VOK_ValEqual(VOK_ValDictGet(back, key), VOK_ValDictGet(job, key)), 1) << key;
    EXPECT_EQ(subTicketsByType(back), subTicketsByType(job));
    EXPECT_EQ(VOK_ValArrayGetCount(VOK_ValDictGet(back, "cfwrappmticket.subtickets")), 4);
    // Each sub-ticket came back whole, rectangles and data included.
    Owned paperType = str("com.apple.print.PaperInfoTicket");
    VOK_ValueRef paper = nullptr;
    // Fetches the sub-ticket by type, so its place in the list after reading does not matter.
    ASSERT_EQ(CFWrapTicketGetTicket(back, paperType, 0, &paper), 0);
    VOK_PMRect got{};
    ASSERT_EQ(CFWrapTicketGetPMRect(paper, 0, 0, rect, &got), 0);
    // The third member of the rectangle is bottom. The value has a fraction, so rounding to whole
    // numbers on the way would show.
    EXPECT_EQ(got.bottom, 100.5);
    VOK_ValueRef data = nullptr;
    ASSERT_EQ(CFWrapTicketGetCFData(paper, 0, 0, blob, &data), 0);
    EXPECT_EQ(VOK_ValDataGetLength(data), 5);
}

TEST_F(TicketFile, ReadingDropsEntriesThatDoNotFollowTheLayout) {
    // Every case shares this valid frame with type "T", so the entry placed between head and tail
    // is the only thing that varies.
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>com.apple.print.ticket.type</key><string>T</string>";
    const std::string tail = "</dict></plist>";
    auto item = [](const std::string &key, const std::string &body) {
        return "<key>" + key + "</key>" + body;
    };
    // Only the first element of an item array decides. In the case with a string in front, the
    // second element is a proper dictionary for "a", and the entry is dropped all the same.
    const struct {
        const char *name;
        std::string entries;
        const char *key;
        bool kept;
    } cases[] = {
        {"well-formed item",
         item("a", "<dict><key>com.apple.print.ticket.itemArray</key><array><dict><key>a</key>"
                   "<integer>1</integer></dict></array></dict>"),
         "a", true},
        {"empty item array",
         item("a", "<dict><key>com.apple.print.ticket.itemArray</key><array/></dict>"), "a", false},
        {"first element holds another key",
         item("a", "<dict><key>com.apple.print.ticket.itemArray</key><array><dict><key>b</key>"
                   "<integer>1</integer></dict></array></dict>"),
         "a", false},
        {"first element not a dictionary",
         item("a", "<dict><key>com.apple.print.ticket.itemArray</key><array><string>x</string>"
                   "<dict><key>a</key><true/></dict></array></dict>"),
         "a", false},
        {"no item array", item("a", "<dict><key>a</key><true/></dict>"), "a", false},
        {"plain value", item("a", "<string>x</string>"), "a", false},
        {"item array not an array",
         item("a", "<dict><key>com.apple.print.ticket.itemArray</key><string>x</string></dict>"),
         "a", false},
    };
    int n = 0;
    for (const auto &c : cases) {
        std::string file = path("layout" + std::to_string(n++));
        writeText(file, head + c.entries + tail);
        VOK_ValueRef t = nullptr;
        // The read reports success in every case: an entry with the wrong layout is left out
        // without failing the whole file.
        ASSERT_EQ(CFWrapTicketReadXMLFromFile(nullptr, file.c_str(), &t), 0) << c.name;
        Owned owned(t);
        EXPECT_EQ(VOK_ValDictGet(t, c.key) != nullptr, c.kept) << c.name;
        // The type survives although it is a plain string, the very form that gets an ordinary
        // entry dropped.
        EXPECT_EQ(typeOf(t), "T");
    }
}

TEST_F(TicketFile, SubTicketKeysAreRecognisedIgnoringCaseAndNest) {
    std::string file = path("nest");
    // Written by hand to get an upper-case key prefix, a sub-ticket inside a sub-ticket, and a
    // sub-ticket key whose value is a string.
    writeText(file, "<plist version=\"1.0\"><dict>"
                    "<key>com.apple.print.ticket.type</key><string>Job</string>"
                    "<key>COM.APPLE.PRINT.SUBTICKET.page_ticket</key><dict>"
                    "  <key>com.apple.print.ticket.type</key><string>Page</string>"
                    "  <key>com.apple.print.subTicket.</key><dict>"
                    "    <key>com.apple.print.ticket.type</key><string>Inner</string>"
                    "    <key>x</key><dict><key>com.apple.print.ticket.itemArray</key><array><dict>"
                    "      <key>x</key><string>deep</string></dict></array></dict>"
                    "  </dict>"
                    "</dict>"
                    "<key>com.apple.print.subTicket.broken</key><string>not a dictionary</string>"
                    "</dict></plist>");
    VOK_ValueRef t = nullptr;
    ASSERT_EQ(CFWrapTicketReadXMLFromFile(nullptr, file.c_str(), &t), 0);
    Owned owned(t);
    VOK_ValueRef subs = VOK_ValDictGet(t, "cfwrappmticket.subtickets");
    // Just one: the string under the "broken" key is dropped, and Inner stays inside Page instead
    // of being lifted to the job.
    ASSERT_EQ(VOK_ValArrayGetCount(subs), 1);
    // The type comes from the dictionary itself; the file key would have suggested a page ticket
    // type.
    EXPECT_EQ(typeOf(VOK_ValArrayGetAt(subs, 0)), "Page");
    // "x" exists only in Inner, two levels down, so finding it from the job shows that the lookup
    // descends through nested sub-tickets.
    EXPECT_EQ(getString(t, "x"), "deep");
}

TEST_F(TicketFile, AFileWithoutSubTicketsGivesATicketThatRefusesSubTickets) {
    Owned job = ticket("com.apple.print.JobTicket");
    setString(job, "only", "item");
    std::string file = path("flat.plist");
    ASSERT_EQ(CFWrapTicketWriteXMLToFile(job, file.c_str()), 0);
    VOK_ValueRef back = nullptr;
    ASSERT_EQ(CFWrapTicketReadXMLFromFile(nullptr, file.c_str(), &back), 0);
    Owned owned(back);
    // A ticket made in memory has this list from the start, but an empty list leaves no trace in
    // the file, so the reader has nothing to rebuild it from.
    EXPECT_EQ(VOK_ValDictGet(back, "cfwrappmticket.subtickets"), nullptr);
    Owned sub = ticket("com.apple.print.PageTicket");
    // Adding needs the list to be there already; it is not created on demand.
    EXPECT_EQ(CFWrapTicketSetTicket(back, sub, 0), VOK_kErrCannotAddSubTicket);
}

TEST_F(TicketFile, FailuresGiveTheirCodesAndLeaveNoPartialFile) {
    Owned job = ticket("com.apple.print.JobTicket");
    // A marker that is compared but never dereferenced. It stays in out through the five failing
    // reads that follow, so a write to out by one of them shows at the check below.
    VOK_ValueRef out = reinterpret_cast<VOK_ValueRef>(3);
    EXPECT_EQ(CFWrapTicketReadXMLFromFile(nullptr, path("missing").c_str(), &out),
              VOK_kErrTicketFile);
    EXPECT_EQ(CFWrapTicketReadXMLFromFile(nullptr, dir_.c_str(), &out), VOK_kErrTicketFile)
        << "a folder is not a ticket file";
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that did not
    // refuse it would hang the test.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(CFWrapTicketReadXMLFromFile(nullptr, path("fifo").c_str(), &out), VOK_kErrTicketFile)
        << "a FIFO is refused at once instead of waiting for a writer";
    fs::remove(path("fifo"));
    // The key has no value and the outer element is not closed. A file that can be read but not
    // understood gives a different code from one that cannot be opened.
    writeText(path("junk"), "<plist><dict><key>a</key></dict>");
    EXPECT_EQ(CFWrapTicketReadXMLFromFile(nullptr, path("junk").c_str(), &out),
              VOK_kErrTicketFailed);
    // This one is a valid property list, but its root is an array, and a ticket has to be a
    // dictionary.
    writeText(path("array"), "<plist><array/></plist>");
    EXPECT_EQ(CFWrapTicketReadXMLFromFile(nullptr, path("array").c_str(), &out),
              VOK_kErrTicketFailed);
    EXPECT_EQ(out, reinterpret_cast<VOK_ValueRef>(3)) << "out left alone on failure";
    // A null path counts as a bad argument, while the empty path further down counts as a file
    // that cannot be opened, so the two codes differ.
    EXPECT_EQ(CFWrapTicketReadXMLFromFile(nullptr, nullptr, &out), VOK_kErrTicketFailed);

    EXPECT_EQ(CFWrapTicketWriteXMLToFile(job, path("no/such/folder/t").c_str()),
              VOK_kErrTicketFile);
    EXPECT_EQ(CFWrapTicketWriteXMLToFile(job, ""), VOK_kErrTicketFile);
    EXPECT_EQ(CFWrapTicketReadXMLFromFile(nullptr, "", &out), VOK_kErrTicketFile);
    EXPECT_EQ(CFWrapTicketWriteXMLToFile(job, nullptr), VOK_kErrTicketFailed);
    EXPECT_EQ(CFWrapTicketWriteXMLToFile(nullptr, path("x").c_str()), VOK_kErrTicketFailed);
    // A ticket that cannot be written leaves an existing file as it was, and no stray file.
    writeText(path("keep"), "old contents");
    // XML 1.0 does not allow this control character, so the ticket cannot be turned into text. The
    // writer has to find that out before it touches the existing file.
    setString(job, "bad", std::string("\x01"));
    EXPECT_EQ(CFWrapTicketWriteXMLToFile(job, path("keep").c_str()), VOK_kErrTicketFailed);
    std::ifstream in(path("keep"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old contents");
    int files = 0;
    // Counts regular files whatever their names, so a leftover temporary file or an "x" from the
    // null-ticket call would raise the total.
    for (const auto &entry : fs::directory_iterator(dir_))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 3) << "junk, array, keep";
}

TEST_F(TicketFile, WritesAndReplacesFilesWithTheLongestNames) {
    Owned job = ticket("com.apple.print.JobTicket");
    setString(job, "k", "v");
    // 255 bytes is the usual limit for one file name on Linux. A writer that built a temporary
    // name by adding a suffix to the target's name would fail at that length.
    for (size_t length : {1, 200, 255}) {
        const std::string file = path(std::string(length, 'n'));
        // The file exists before the write, so each length tests replacement as well as the name
        // itself.
        writeText(file, "old");
        ASSERT_EQ(CFWrapTicketWriteXMLToFile(job, file.c_str()), 0) << length;
        VOK_ValueRef back = nullptr;
        ASSERT_EQ(CFWrapTicketReadXMLFromFile(nullptr, file.c_str(), &back), 0) << length;
        Owned owned(back);
        EXPECT_EQ(getString(back, "k"), "v") << length;
        // With the ticket removed each time, anything still in the folder at the end was left by
        // the writer.
        fs::remove(file);
    }
    EXPECT_TRUE(fs::is_empty(dir_)) << "no new file left behind";
}

TEST_F(TicketFile, WritingReplacesAnExistingFileAndASymlinkItself) {
    writeText(path("target"), "precious");
    // The link holds the full path of the target, so a writer that opened it for writing would
    // overwrite "precious".
    ASSERT_EQ(symlink(path("target").c_str(), path("link").c_str()), 0);
    Owned job = ticket("com.apple.print.JobTicket");
    ASSERT_EQ(CFWrapTicketWriteXMLToFile(job, path("link").c_str()), 0);
    std::ifstream in(path("target"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "precious") << "the link is replaced, not written through";
    struct stat st {};
    // lstat looks at the link itself. stat would follow it and report the regular target, so the
    // check below would pass even if the link were still there.
    ASSERT_EQ(lstat(path("link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

} // namespace
