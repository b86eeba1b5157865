// Tests of the XML property-list writer and reader.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "VOK_Value.h"
#include "platform/PropertyListReader.h"
#include "platform/PropertyListWriter.h"
#include "platform/ValueOps.h"

using namespace brivo::platform;

namespace {

// Checks the property-list writer and reader, first apart, then joined in a round trip, then
// through the C API. Small helpers wrap a body in a plist document, build nested arrays, and run a
// read or write that records a failure together with its error text. Writer tests look for
// fragments of the produced XML; reader tests walk tables that pair a document with an expected
// value or with part of an error message. Refusals are checked for a false or null result and
// mostly for an error text too.
std::string doc(const std::string &body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>\n";
}

// A document in UTF-16, big-endian with a byte-order mark, from ASCII text.
std::string utf16be(const std::string &ascii) {
    // Starts with the big-endian byte-order mark; each character then becomes a zero byte and the
    // character itself, so '<' is written as 00 3C. A byte above 0x7F would become one unit of its
    // own, which is why the input has to be ASCII.
    std::string out = "\xFE\xFF";
    for (char c : ascii) {
        out.push_back('\0');
        out.push_back(c);
    }
    return out;
}

// A failed read is recorded as a non-fatal failure and the null value is still returned, so
// callers must test the result before they dereference it.
ValuePtr readOk(const std::string &xml) {
    std::string error;
    ValuePtr v = PropertyListReader::read(xml, &error);
    EXPECT_TRUE(v) << error << "\n" << xml;
    return v;
}

// Borrows the value and leaves ownership with the caller. After a failed write the test goes on
// with whatever the output string holds, and later checks then fail as well.
std::string writeOk(const VOK_Value *v) {
    std::string out, error;
    EXPECT_TRUE(PropertyListWriter::write(v, out, &error)) << error;
    return out;
}

// Wraps a string in the given number of arrays from the inside out: 0 gives the bare "leaf", 2
// gives an array holding an array holding "leaf". The leaf adds one more level of values below the
// arrays, which matters in the depth-limit checks.
ValuePtr nested(int levels) {
    ValuePtr v = makeString("leaf");
    for (int i = 0; i < levels; ++i) {
        auto a = makeArray();
        a->append(std::move(v));
        v = std::move(a);
    }
    return v;
}

TEST(PropertyListWriter, WritesTheStandardDocument) {
    auto d = makeDict();
    // All three markup characters are expected in escaped form, '>' included, although XML would
    // accept a bare '>' here.
    d->set("name", makeString("a&b<c>"));
    d->set("n", makeSInt32(-5));
    d->set("r", makeDouble(2.5));
    d->set("t", makeBoolean(true));
    d->set("bytes", makeData("abc", 3));
    d->set("none", makeArray());
    std::string xml = writeOk(d.get());
    // rfind with start position 0 can match at the very beginning only, so a result of 0 means
    // that the text starts with this prolog.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC "
                        "\"-//Apple//DTD PLIST 1.0//EN\" "
                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist "
                        "version=\"1.0\">\n<dict>\n",
                        0),
              0u)
        << xml;
    // Fragments are looked up one by one, so the order of the dictionary entries is left open
    // while the tab indentation is fixed. The three bytes "abc" become the four base64 characters
    // "YWJj", on a line indented like the data tags.
    for (const char *part : {"<key>name</key>\n\t<string>a&amp;b&lt;c&gt;</string>",
                             "<integer>-5</integer>", "<real>2.5</real>", "<true/>",
                             "<data>\n\tYWJj\n\t</data>", "<array/>", "</dict>\n</plist>\n"})
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
}

TEST(PropertyListWriter, BreaksDataIntoLines) {
    // 1000 bytes make 334 groups of up to three bytes, thus 1336 base64 characters, enough to need
    // many lines.
    std::vector<uint8_t> bytes(1000, 0xAB);
    auto d = makeData(bytes.data(), bytes.size());
    std::string xml = writeOk(d.get());
    // The 7 skips "<data>" and its newline, so the body starts at the first base64 line.
    size_t start = xml.find("<data>\n") + 7, end = xml.find("</data>");
    std::string body = xml.substr(start, end - start);
    size_t longest = 0, lines = 0;
    // Takes one line per turn, up to its newline, so the body has to end with one. The measured
    // length leaves the newline out but would count any indentation.
    for (size_t pos = 0; pos < body.size();) {
        size_t nl = body.find('\n', pos);
        longest = std::max(longest, nl - pos);
        ++lines;
        pos = nl + 1;
    }
    EXPECT_LE(longest, 76u);
    // At no more than 76 characters a line, 1336 characters need at least 18 lines. Without this
    // check an empty body would pass, because its longest line is 0.
    EXPECT_GT(lines, 10u);
}

TEST(PropertyListWriter, RefusesWhatXmlCannotCarry) {
    // U+FFFF is well-formed UTF-8 but not a character XML 1.0 allows. The control-character text
    // is joined from two pieces because "\x01b" in one literal would be read as the single byte
    // 0x1B.
    const struct {
        const char *name;
        ValuePtr value;
    } cases[] = {
        {"control character", makeString(std::string("a\x01") + "b")},
        {"U+FFFF", makeString("\xEF\xBF\xBF")},
        {"too deep", nested(PropertyListWriter::kMaxDepth + 1)},
        {"date out of range", makeDate(1e300)},
    };
    for (const auto &c : cases) {
        // The output starts with known text so that the check below can tell an untouched string
        // from one that was cleared or partly filled.
        std::string out = "kept", error;
        EXPECT_FALSE(PropertyListWriter::write(c.value.get(), out, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(out, "kept") << c.name << ": nothing half-written";
    }
    // The limit itself is still accepted: kMaxDepth arrays around a leaf are written, while one
    // more is refused above. Both temporaries live until the end of the full expression, so the
    // value and the output string stay valid during the call. A null error pointer is allowed.
    EXPECT_TRUE(PropertyListWriter::write(nested(PropertyListWriter::kMaxDepth).get(),
                                          *std::make_unique<std::string>(), nullptr));
}

// Following the items of this value never ends, so the writer has to stop by itself and report
// failure. The result is what counts here; no particular message is demanded.
TEST(PropertyListWriter, RefusesAValueThatHoldsItself) {
    auto a = makeArray();
    auto b = makeArray();
    a->append(b);
    b->append(a); // a cycle: only reachable through the C++ layer
    std::string out, error;
    EXPECT_FALSE(PropertyListWriter::write(a.get(), out, &error));
    b->items().clear(); // break the cycle so both are freed
}

TEST(PropertyList, RoundTripsEveryKind) {
    // The bytes i * 31 repeat every 256 positions, and i >> 9 adds one more after each 512, so
    // neighbouring blocks differ: byte 0 is 0 and byte 512 is 1. A block that is lost, doubled or
    // swapped with its neighbour therefore shows up in the comparison.
    std::vector<uint8_t> large(1 << 20);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
    auto d = makeDict();
    d->set("ascii", makeString("plain text"));
    d->set("japanese \xE6\x97\xA5\xE6\x9C\xAC", makeString("\xE3\x83\x97\xE3\x83\xAA\xE3\x83\xB3"));
    d->set("emoji", makeString("\xF0\x9F\x96\xA8 printer"));
    // XML parsers turn a bare carriage return, alone or before a newline, into a newline. This
    // text comes back equal only if the writer escapes the carriage return.
    d->set("spaces", makeString("  lead and trail \n\r\n\t "));
    d->set("empty", makeString(""));
    d->set("min32", makeSInt32(INT32_MIN));
    d->set("max64", makeSInt64(INT64_MAX));
    d->set("min64", makeSInt64(INT64_MIN));
    // One third has no finite decimal form, so the writer must print enough digits for the reader
    // to arrive at the same double.
    d->set("third", makeDouble(1.0 / 3.0));
    d->set("huge", makeDouble(1.5e300));
    d->set("negzero", makeDouble(-0.0));
    d->set("inf", makeDouble(HUGE_VAL));
    d->set("false", makeBoolean(false));
    d->set("large", makeData(large.data(), large.size()));
    d->set("emptydata", makeData(nullptr, 0));
    // Dates count seconds from the start of 2001. The 31 years back to 1970 have 11323 days, and
    // 11323 * 86400 is 978307200.
    d->set("date", makeDate(-978307200.0)); // 1970-01-01
    d->set("deep", nested(50));
    d->set("emptydict", makeDict());
    std::string xml = writeOk(d.get());
    ValuePtr back = readOk(xml);
    ASSERT_TRUE(back);
    EXPECT_TRUE(equal(back.get(), d.get()));
    // Both widths share the <integer> element, so the reader has to pick the type from the value:
    // INT64_MAX comes back as 64-bit, INT32_MIN still as 32-bit.
    EXPECT_EQ(asNumber(asDict(back.get())->get("max64"))->type(), NumberValue::Type::SInt64);
    EXPECT_EQ(asNumber(asDict(back.get())->get("min32"))->type(), NumberValue::Type::SInt32);
}

TEST(PropertyListReader, AcceptsWhatStandardWritersProduce) {
    // Each document is read and one entry compared with a value built directly. For the broken-up
    // base64, "YWJj" gives "abc" and "ZA==" gives "d" once the white space is dropped; 0x1F gives
    // 31 and -1.25E2 gives -125.
    const struct {
        const char *name;
        // Has to be a std::string with its own length: the UTF-16 document contains zero bytes, at
        // which a plain C string would end.
        std::string xml;
        const char *key; // checked entry of the top dictionary
        ValuePtr expected;
    } cases[] = {
        {"base64 with spaces and breaks",
         doc("<dict><key>d</key><data>\n  YW\tJj\r\nZA==\n</data></dict>"), "d",
         makeData("abcd", 4)},
        {"padding with one =", doc("<dict><key>d</key><data>YWI=</data></dict>"), "d",
         makeData("ab", 2)},
        {"empty data", doc("<dict><key>d</key><data></data></dict>"), "d", makeData(nullptr, 0)},
        {"CDATA and entities",
         doc("<dict><key>s</key><string>a<![CDATA[<b>]]>&amp;&#x263A;</string></dict>"), "s",
         makeString("a<b>&\xE2\x98\xBA")},
        {"comments between entries",
         doc("<dict><!-- c --><key>k</key><!-- c --><integer>7</integer></dict>"), "k",
         makeSInt32(7)},
        {"integer with spaces and sign", doc("<dict><key>k</key><integer> +12 </integer></dict>"),
         "k", makeSInt32(12)},
        {"hex integer", doc("<dict><key>k</key><integer>0x1F</integer></dict>"), "k",
         makeSInt32(31)},
        {"large integer", doc("<dict><key>k</key><integer>-9223372036854775808</integer></dict>"),
         "k", makeSInt64(INT64_MIN)},
        {"real exponent", doc("<dict><key>k</key><real>-1.25E2</real></dict>"), "k",
         makeDouble(-125.0)},
        {"real integer text", doc("<dict><key>k</key><real>3</real></dict>"), "k", makeDouble(3)},
        {"real infinity", doc("<dict><key>k</key><real>-infinity</real></dict>"), "k",
         makeDouble(-HUGE_VAL)},
        {"empty string element", doc("<dict><key>k</key><string/></dict>"), "k", makeString("")},
        {"date", doc("<dict><key>k</key><date>2001-01-01T00:01:40Z</date></dict>"), "k",
         makeDate(100)},
        {"self-closing key", doc("<dict><key/><true/></dict>"), "", makeBoolean(true)},
        {"duplicate key keeps the last",
         doc("<dict><key>k</key><true/><key>k</key><false/></dict>"), "k", makeBoolean(false)},
        {"no plist element", "<?xml version=\"1.0\"?><dict><key>k</key><string>v</string></dict>",
         "k", makeString("v")},
        {"UTF-16 document", utf16be("<dict><key>k</key><true/></dict>"), "k", makeBoolean(true)},
    };
    for (const auto &c : cases) {
        ValuePtr v = readOk(c.xml);
        // A fatal check, since the value is dereferenced right after it; a document that fails to
        // read ends the whole test, leaving later cases unrun.
        ASSERT_TRUE(v) << c.name;
        const DictValue *d = asDict(v.get());
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_TRUE(equal(d->get(c.key), c.expected.get())) << c.name;
    }
}

TEST(PropertyListReader, RefusesMalformedDocuments) {
    // Most cases sit just beyond what is accepted. "YWI" lacks the fourth base64 character, "Y==="
    // carries six bits and so no whole byte, 9223372036854775808 is one more than INT64_MAX, and
    // 30 February has the right shape but is no real day.
    const struct {
        const char *name;
        std::string xml;
        // Matched as a substring, so the wording around it may change, but these words must stay
        // in the reader's messages.
        const char *message; // part of the error text
    } cases[] = {
        {"base64 with a bad character", doc("<data>YW*j</data>"), "base64"},
        {"base64 missing padding", doc("<data>YWI</data>"), "base64"},
        {"base64 data after padding", doc("<data>YQ==YWJj</data>"), "base64"},
        {"base64 misplaced padding", doc("<data>Y===</data>"), "base64"},
        {"unknown element", doc("<dict><key>k</key><float>1</float></dict>"), "unknown element"},
        {"unknown element in array", doc("<array><integer>1</integer><blob/></array>"),
         "unknown element"},
        {"key without value", doc("<dict><key>k</key></dict>"), "no value"},
        {"value without key", doc("<dict><string>v</string></dict>"), "<key>"},
        {"text in a dictionary", doc("<dict>loose<key>k</key><true/></dict>"), "<key>"},
        {"text in an array", doc("<array>loose</array>"), "text"},
        {"element inside a string", doc("<string>a<b/>c</string>"), "unexpected element"},
        {"content in true", doc("<true>yes</true>"), "empty"},
        {"bad integer", doc("<integer>12a</integer>"), "integer"},
        {"integer out of range", doc("<integer>9223372036854775808</integer>"), "integer"},
        {"empty integer", doc("<integer/>"), "integer"},
        {"bad real", doc("<real>1.2.3</real>"), "real"},
        {"bad date", doc("<date>2001-02-30T00:00:00Z</date>"), "date"},
        {"empty plist", doc(""), "no value"},
        {"two values", doc("<true/><false/>"), "more than one"},
        {"key at the top", doc("<key>k</key>"), "<key>"},
        {"not well-formed", "<plist><dict><key>k</key></plist>", "well-formed"},
        {"not XML", "just text", "well-formed"},
        {"empty input", "", "well-formed"},
        {"invalid UTF-8", doc("<string>\xC3\x28</string>"), ""},
    };
    for (const auto &c : cases) {
        std::string error;
        EXPECT_FALSE(PropertyListReader::read(c.xml, &error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

TEST(PropertyListReader, LimitsNestingDepthWithACleanError) {
    // Builds a run of n opening tags; its partner below builds the matching closing tags, so the
    // documents are well-formed and depth is the one reason to refuse them.
    auto open = [](int n, const char *tag) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += std::string("<") + tag + ">";
        return s;
    };
    auto close = [](int n, const char *tag) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += std::string("</") + tag + ">";
        return s;
    };
    int limit = PropertyListReader::kMaxDepth;
    // One array more than kMaxDepth is accepted: counting the outermost array as depth 0, the
    // innermost one is at depth kMaxDepth.
    EXPECT_TRUE(readOk(doc(open(limit + 1, "array") + close(limit + 1, "array"))));
    // Covers the first refused depth, a moderate one and a huge one. The 250 case ties the test to
    // the constant: with kMaxDepth at 249 or more, 250 arrays would be accepted and the check
    // would fail.
    for (int levels : {limit + 2, 250, 100000}) {
        std::string error;
        std::string xml = doc(open(levels, "array") + close(levels, "array"));
        EXPECT_FALSE(PropertyListReader::read(xml, &error)) << levels;
        EXPECT_FALSE(error.empty()) << levels;
    }
    std::string error;
    std::string dicts;
    for (int i = 0; i < 5000; ++i)
        dicts += "<dict><key>k</key>";
    // The 5000 dictionaries are never closed, so the document is malformed as well as too deep.
    // Either reason will do; the test asks just for a refusal.
    EXPECT_FALSE(PropertyListReader::read(doc(dicts), &error));
}

TEST(PropertyListReader, NeverLoadsExternalEntitiesOrTheDoctype) {
    // mkstemp replaces the six X characters in place, so the path must be a writable array and not
    // a pointer to a literal.
    char path[] = "/tmp/plist-secret-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "SECRET", 6), 6);
    close(fd);
    // Three ways to define the entity x: inline as the content of the file, through an external
    // DTD at the file's path, and inline as plain text with no file involved.
    const std::string cases[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file://" + std::string(path) +
            "\">]><plist><string>&x;</string></plist>",
        "<?xml version=\"1.0\"?><!DOCTYPE plist SYSTEM \"file://" + std::string(path) +
            "\"><plist><string>&x;</string></plist>",
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x \"inner\">]><plist><string>&x;</string>"
        "</plist>",
    };
    for (const std::string &xml : cases) {
        std::string error;
        ValuePtr v = PropertyListReader::read(xml, &error);
        // Both outcomes are accepted. The reader may refuse the document, with an error text, or
        // return a string, as long as the file's content does not appear in it.
        if (v) {
            const StringValue *s = asString(v.get());
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->utf8().find("SECRET"), std::string::npos) << xml;
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    unlink(path);
}

TEST(PropertyListApi, CreateDataAndCreateWithDataReportErrors) {
    VOK_ValueRef dict = VOK_ValDictCreate();
    VOK_ValueRef s = VOK_ValStringCreate("v");
    VOK_ValDictSet(dict, "k", s);
    // A non-null marker that is no real value: the null check after the call proves that success
    // clears the error. It must not be dereferenced or released.
    VOK_ValueRef error = reinterpret_cast<VOK_ValueRef>(1);
    VOK_ValueRef data =
        VOK_PropertyListCreateData(nullptr, dict, VOK_kPropertyListXMLFormat_v1_0, 0, &error);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(error, nullptr);
    VOK_PropertyListFormat format = 0;
    VOK_ValueRef back = VOK_PropertyListCreateWithData(
        nullptr, data, VOK_kPropertyListMutableContainersAndLeaves, &format, &error);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(format, VOK_kPropertyListXMLFormat_v1_0);
    EXPECT_EQ(VOK_ValEqual(back, dict), 1);

    // The length 22 counts the characters of the document without the terminating zero.
    VOK_ValueRef bad = VOK_ValDataCreate("<plist><nope/></plist>", 22);
    // On failure the error receives a string value that the caller owns and has to release; its
    // text names the offending element.
    EXPECT_EQ(VOK_PropertyListCreateWithData(nullptr, bad, 0, nullptr, &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::string(VOK_ValStringGetUTF8(error)).find("nope"), std::string::npos);
    VOK_ValRelease(error);
    // A string value is not accepted in place of a data value, and the error pointer may be null
    // even when the call fails.
    EXPECT_EQ(VOK_PropertyListCreateWithData(nullptr, s, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(VOK_PropertyListCreateData(nullptr, dict, 200, 0, nullptr), nullptr)
        << "only the XML format is written";
    // Each of these came from a create call and is released once. The error is left out because it
    // was released above.
    for (VOK_ValueRef v : {dict, s, data, back, bad})
        VOK_ValRelease(v);
}

} // namespace
