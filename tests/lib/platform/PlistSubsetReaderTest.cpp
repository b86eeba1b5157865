// Tests of the reader that takes our own writer's documents without a tree: what it takes reads
// exactly as libxml2's tree reads it; everything outside its narrow form (and every faulty
// document) is left to the tree reader, so the refusals and their messages are the tree's; and
// the job chunk's data entry can be left undecoded.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/Base64.h"
#include "platform/PlistSubsetReader.h"
#include "platform/PropertyListReader.h"
#include "platform/PropertyListWriter.h"
#include "platform/ValueOps.h"

using namespace brivo::platform;

namespace {

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n";
const std::string kTail = "</plist>\n";

std::string doc(const std::string &body) {
    return kHead + body + "\n" + kTail;
}

std::vector<uint8_t> pattern(size_t size, unsigned seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + seed + (i >> 9));
    return bytes;
}

// The job chunk request as the library writes it.
ValuePtr chunkTicket(size_t size) {
    auto d = makeDict();
    d->set("com.apple.print.ticket.type", makeString("com.apple.print.JobTicket"));
    d->set("cfwrappmticket.subtickets", makeArray());
    d->set("SendDataSize", makeSInt32(static_cast<int32_t>(size)));
    d->set("eojFlag", makeBoolean(false));
    d->set("iosContext", makeData(pattern(40, 1).data(), 40));
    d->set("SendData", makeData(pattern(size, 2).data(), size));
    return d;
}

// Every kind, nested, with the texts the writer escapes and those it does not.
ValuePtr everyKind() {
    auto d = makeDict();
    d->set("s", makeString("plain text with ] and \t tab"));
    d->set("escaped", makeString("a < b & c > d\r\n]]> \"'"));
    d->set("a & b", makeString("key with a reference"));
    d->set("empty", makeString(""));
    d->set("i", makeSInt32(-42));
    d->set("big", makeSInt64(INT64_MIN));
    d->set("r", makeDouble(2.5e-300));
    d->set("t", makeBoolean(true));
    d->set("f", makeBoolean(false));
    d->set("date", makeDate(86400.0 * 365));
    d->set("none", makeData(nullptr, 0));
    d->set("small", makeData("xyz", 3));
    d->set("large", makeData(pattern(5000, 3).data(), 5000));
    auto a = makeArray();
    a->append(makeDict());
    a->append(makeArray());
    auto inner = makeDict();
    inner->set("k", makeString("v"));
    a->append(inner);
    d->set("list", a);
    return d;
}

std::string written(const ValuePtr &v) {
    std::string out, error;
    EXPECT_TRUE(PropertyListWriter::write(v.get(), out, &error)) << error;
    return out;
}

// The tree's answer: its value, or its refusal message.
struct Answer {
    ValuePtr value;
    std::string error;
};

Answer tree(const std::string &xml) {
    Answer a;
    a.value = PropertyListReader::readThroughTextNodes(xml, &a.error);
    return a;
}

TEST(PlistSubsetReader, TakesOurWritersDocumentsAsTheTreeReadsThem) {
    for (const ValuePtr &v : {everyKind(), chunkTicket(32768), chunkTicket(1), chunkTicket(0)}) {
        const std::string xml = written(v);
        ValuePtr fast = PlistSubsetReader::read(xml);
        ASSERT_TRUE(fast) << xml.substr(0, 400);
        EXPECT_TRUE(equal(fast.get(), v.get()));
        const Answer t = tree(xml);
        ASSERT_TRUE(t.value) << t.error;
        EXPECT_TRUE(equal(fast.get(), t.value.get()));
    }
    // The small variations it takes as well: no DOCTYPE, other blank space between elements.
    const std::string bare = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">"
                             "\r\n <dict> <key>a</key>\t<integer> 7 </integer><key>q</key>"
                             "<string>&quot;&apos;&#13;</string></dict> </plist>";
    ValuePtr fast = PlistSubsetReader::read(bare);
    ASSERT_TRUE(fast);
    EXPECT_TRUE(equal(fast.get(), tree(bare).value.get()));
}

TEST(PlistSubsetReader, LeavesEverythingElseToTheTreeReader) {
    const std::string data = "<data>QUJD</data>";
    const struct {
        const char *name;
        std::string xml;
    } cases[] = {
        {"no declaration", "<plist version=\"1.0\"><true/></plist>"},
        {"another declaration", "<?xml version=\"1.0\"?><plist version=\"1.0\"><true/></plist>"},
        {"internal subset", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE plist [<!ENTITY "
                            "e \"x\">]><plist version=\"1.0\"><string>&e;</string></plist>"},
        {"comment", doc("<!-- c --><true/>")},
        {"processing instruction", doc("<?pi x?><true/>")},
        {"CDATA", doc("<string><![CDATA[a<b]]></string>")},
        {"undeclared entity", doc("<string>a &e; b</string>")},
        {"reference cut short", doc("<string>a &amp b</string>")},
        {"character reference", doc("<string>&#65;</string>")},
        {"carriage return as hexadecimal", doc("<string>&#xD;</string>")},
        {"entity in data", doc("<data>QUJ&amp;</data>")},
        {"reference in data", doc("<data>QUJ&#68;</data>")},
        {"carriage return in text", doc("<string>a\rb</string>")},
        {"text that is not ASCII", doc("<string>caf\xc3\xa9</string>")},
        {"text that is not UTF-8", doc("<string>\xff</string>")},
        {"control character", doc(std::string("<string>a\x01</string>"))},
        {"NUL", doc(std::string("<string>a\0b</string>", 18))},
        {"]]> in text", doc("<string>a]]>b</string>")},
        {"attribute", doc("<dict x=\"1\"></dict>")},
        {"space in a tag", doc("<true />")},
        {"Boolean with content", doc("<true></true>")},
        {"empty string element", doc("<string/>")},
        {"unknown element", doc("<uid>1</uid>")},
        {"key outside a dictionary", doc("<key>a</key>")},
        {"key without value", doc("<dict><key>a</key></dict>")},
        {"value without key", doc("<dict><true/></dict>")},
        {"text between elements", doc("<array>x<true/></array>")},
        {"two values", doc("<true/><false/>")},
        {"no value", doc("")},
        {"unclosed", kHead + "<dict>"},
        {"mismatched close", doc("<array></dict>")},
        {"bad integer", doc("<integer>12x</integer>")},
        {"integer out of range", doc("<integer>99999999999999999999</integer>")},
        {"bad real", doc("<real>1.2.3</real>")},
        {"bad date", doc("<date>2001-13-01T00:00:00Z</date>")},
        {"bad base64", doc("<data>QUJ!</data>")},
        {"base64 cut short", doc("<data>QUJ</data>")},
        {"content after the end", doc(data) + "<x/>"},
        {"comment after the end", doc(data) + "<!-- c -->"},
        {"other root", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dict/>"},
        {"huge string", doc("<string>" + std::string(1200000, 'a') + "</string>")},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(PlistSubsetReader::read(c.xml)) << c.name;
        // read() gives exactly the tree's answer, value or refusal.
        std::string error;
        ValuePtr v = PropertyListReader::read(c.xml, &error);
        const Answer t = tree(c.xml);
        EXPECT_EQ(static_cast<bool>(v), static_cast<bool>(t.value)) << c.name;
        if (v && t.value) {
            EXPECT_TRUE(equal(v.get(), t.value.get())) << c.name;
        } else {
            EXPECT_EQ(error, t.error) << c.name;
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
}

TEST(PlistSubsetReader, NestingBeyondTheLimitIsTheTreesToRefuse) {
    for (int depth : {PropertyListReader::kMaxDepth, PropertyListReader::kMaxDepth + 1}) {
        std::string body;
        for (int i = 0; i <= depth; ++i)
            body += "<array>";
        for (int i = 0; i <= depth; ++i)
            body += "</array>";
        const std::string xml = doc(body);
        EXPECT_EQ(static_cast<bool>(PlistSubsetReader::read(xml)),
                  depth <= PropertyListReader::kMaxDepth)
            << depth;
        EXPECT_EQ(static_cast<bool>(tree(xml).value), depth <= PropertyListReader::kMaxDepth);
    }
}

TEST(PlistSubsetReader, LeavesTheChunksDataEncodedWhenAsked) {
    const ValuePtr v = chunkTicket(32768);
    const std::string xml = written(v);
    std::optional<std::string_view> text;
    std::string error;
    ValuePtr read = PropertyListReader::read(xml, "SendData", text, &error);
    ASSERT_TRUE(read) << error;
    ASSERT_TRUE(text);
    // The text lies inside the document and decodes to the chunk; the entry is not in the value.
    EXPECT_GE(text->data(), xml.data());
    EXPECT_LE(text->data() + text->size(), xml.data() + xml.size());
    EXPECT_EQ(base64DecodedSize(*text), 32768u);
    const auto decoded = decodeBase64(*text);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(std::ranges::equal(*decoded, pattern(32768, 2)));
    EXPECT_EQ(asDict(read.get())->get("SendData"), nullptr);
    asDict(v.get())->remove("SendData");
    EXPECT_TRUE(equal(read.get(), v.get()));

    // Where the document is the tree's to read, or the entry is not one data element, the entry
    // is read as usual and nothing is left encoded.
    const struct {
        const char *name;
        std::string xml;
        bool readable;
    } others[] = {
        {"a comment", doc("<!-- c --><dict><key>SendData</key><data>QUJD</data></dict>"), true},
        {"twice",
         doc("<dict><key>SendData</key><data>QUJD</data><key>SendData</key>"
             "<data>REVG</data></dict>"),
         true},
        {"not data", doc("<dict><key>SendData</key><string>QUJD</string></dict>"), true},
        {"nested",
         doc("<dict><key>x</key><dict><key>SendData</key><data>QUJD</data></dict>"
             "</dict>"),
         true},
        {"a reference in it", doc("<dict><key>SendData</key><data>QUJ&#68;</data></dict>"), true},
        {"malformed around it", doc("<dict><key>SendData</key><data>QUJD</data>"), false},
    };
    for (const auto &c : others) {
        std::optional<std::string_view> none;
        ValuePtr got = PropertyListReader::read(c.xml, "SendData", none, &error);
        EXPECT_FALSE(none) << c.name;
        EXPECT_EQ(static_cast<bool>(got), c.readable) << c.name;
        const Answer t = tree(c.xml);
        if (got && t.value) {
            EXPECT_TRUE(equal(got.get(), t.value.get())) << c.name;
        }
    }
    // Text the decoder refuses is handed out as it is: refusing it is the caller's part.
    std::optional<std::string_view> bad;
    const std::string badXml = doc("<dict><key>SendData</key><data>QU!D</data></dict>");
    ValuePtr withBad = PropertyListReader::read(badXml, "SendData", bad, &error);
    ASSERT_TRUE(withBad);
    ASSERT_TRUE(bad);
    EXPECT_EQ(*bad, "QU!D");
    EXPECT_FALSE(decodeBase64(*bad));
}

} // namespace
