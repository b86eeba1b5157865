// Tests of the property-list paths taken by large data: the writer into a byte buffer sized up
// front, the encoder's size arithmetic, and the reader's direct decoding of long data elements,
// which must give exactly what the ordinary path gives, errors included.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/Base64.h"
#include "platform/Bytes.h"
#include "platform/PropertyListReader.h"
#include "platform/PropertyListWriter.h"
#include "platform/ValueOps.h"

using namespace brivo::platform;

namespace {

constexpr const char *kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::vector<uint8_t> pattern(size_t size, unsigned seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 131 + seed + (i >> 7));
    return bytes;
}

std::string base64(const std::vector<uint8_t> &bytes, size_t line = 68, std::string_view in = "") {
    std::string out;
    appendBase64(out, bytes.data(), bytes.size(), line, in);
    return out;
}

// A value with data of several sizes at several depths, strings that need escapes, numbers.
ValuePtr mixedValue() {
    auto top = makeDict();
    top->set("SendData", makeData(pattern(32768, 1).data(), 32768));
    top->set("small", makeData("ab", 2));
    top->set("empty", makeData(nullptr, 0));
    top->set("text", makeString("a < b & c > d\r\n"));
    top->set("n", makeSInt32(-7));
    ValuePtr inner = makeData(pattern(1000, 2).data(), 1000);
    for (int depth = 0; depth < 20; ++depth) {
        auto a = makeArray();
        a->append(std::move(inner));
        a->append(makeData(pattern(513 + depth, 3).data(), 513 + static_cast<size_t>(depth)));
        inner = std::move(a);
    }
    top->set("deep", std::move(inner));
    return top;
}

TEST(PropertyListBulkData, EncodedSizeMatchesWhatIsWritten) {
    for (size_t length : {0, 1, 2, 3, 4, 50, 51, 52, 53, 1000, 32768}) {
        const auto bytes = pattern(length, 9);
        for (size_t line : {0, 4, 7, 68, 76}) {
            for (std::string_view indent : {"", "\t", "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"}) {
                const std::string text = base64(bytes, line, indent);
                EXPECT_EQ(text.size(), base64EncodedSize(length, line, indent.size()))
                    << length << " " << line << " " << indent.size();
                std::string direct(text.size() + 8, '#');
                char *end = encodeBase64To(direct.data(), bytes.data(), length, line, indent);
                EXPECT_EQ(std::string(direct.data(), end), text);
                EXPECT_EQ(direct.substr(text.size()), "########") << "nothing past the end";
                auto back = decodeBase64(text);
                ASSERT_TRUE(back);
                EXPECT_TRUE(std::ranges::equal(*back, bytes));
            }
        }
    }
}

TEST(PropertyListBulkData, ByteBufferGetsTheSameDocumentAsText) {
    ValuePtr v = mixedValue();
    std::string text, error;
    ASSERT_TRUE(PropertyListWriter::write(v.get(), text, &error)) << error;
    Bytes bytes = {'x', 'y'};
    ASSERT_TRUE(PropertyListWriter::write(v.get(), bytes, &error)) << error;
    ASSERT_EQ(bytes.size(), text.size() + 2);
    EXPECT_EQ(std::string(bytes.begin() + 2, bytes.end()), text) << "appended after what was there";
    EXPECT_EQ(bytes[0], 'x');

    // A refused value leaves the buffer as it was.
    auto bad = makeDict();
    bad->set("big", makeData(pattern(70000, 4).data(), 70000));
    bad->set("z", makeString(std::string("a\x01", 2)));
    Bytes kept = {'k'};
    EXPECT_FALSE(PropertyListWriter::write(bad.get(), kept, &error));
    EXPECT_EQ(kept, Bytes{'k'});
}

TEST(PropertyListBulkData, ValueHoldingItselfTwiceIsRefusedQuickly) {
    // Each level holds the next twice: walking every path would never end.
    auto a = makeArray();
    a->append(a);
    a->append(a);
    Bytes out;
    std::string error;
    EXPECT_FALSE(PropertyListWriter::write(a.get(), out, &error));
    EXPECT_TRUE(out.empty());
    a->items().clear();
}

TEST(PropertyListBulkData, WrittenDocumentsReadBackExactly) {
    ValuePtr v = mixedValue();
    std::string text, error;
    ASSERT_TRUE(PropertyListWriter::write(v.get(), text, &error));
    ValuePtr back = PropertyListReader::read(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(equal(back.get(), v.get()));
    // Read twice from the same text: the reader keeps nothing between documents.
    ValuePtr again = PropertyListReader::read(text, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_TRUE(equal(again.get(), v.get()));
}

// Documents where "<data>" and long base64 text appear in places that are not data elements, or
// where a long data element is broken: each must read as the plain XML rules say.
TEST(PropertyListBulkData, LongDataLookalikesKeepTheirMeaning) {
    const auto bytes = pattern(3000, 5);
    const std::string coded = base64(bytes);
    const std::string head = std::string(kDeclaration) +
                             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                             "<plist version=\"1.0\">\n<dict>\n";
    const std::string tail = "</dict>\n</plist>\n";
    const std::string realData = "<key>d</key><data>\n" + coded + "</data>\n";
    const struct {
        const char *name;
        std::string xml;
        const char *key;
        ValuePtr expected; // null: the document is refused
    } cases[] = {
        {"data element", head + realData + tail, "d", makeData(bytes.data(), bytes.size())},
        {"inside CDATA of a string",
         head + realData + "<key>s</key><string><![CDATA[<data>" + coded + "</data>]]></string>\n" +
             tail,
         "s", makeString("<data>" + coded + "</data>")},
        {"inside a comment",
         head + "<!-- <data>" + coded + "</data> -->" + "<key>s</key><string>x</string>" +
             realData + tail,
         "s", makeString("x")},
        {"after a processing instruction",
         head + "<?pi <data>" + coded + "</data>?>" + realData + tail, "d",
         makeData(bytes.data(), bytes.size())},
        {"beside an element holding only the marker",
         head + realData + "<key>m</key><data>*</data>" + tail, "d", nullptr},
        {"a character outside base64", head + "<key>d</key><data>" + coded + "!</data>" + tail, "d",
         nullptr},
        {"an entity inside", head + "<key>d</key><data>" + coded + "&amp;</data>" + tail, "d",
         nullptr},
        {"a child element inside", head + "<key>d</key><data>" + coded + "<x/></data>" + tail, "d",
         nullptr},
        {"a namespace on the element",
         head + "<key>d</key><data xmlns=\"urn:x\">" + coded + "</data>" + tail, "d", nullptr},
        {"a default namespace around it",
         std::string(kDeclaration) + "<dict xmlns=\"urn:x\"><key>d</key><data>" + coded +
             "</data></dict>",
         "d", nullptr},
        {"not closed", head + "<key>d</key><data>" + coded + tail, "d", nullptr},
        {"two long elements and a short one",
         head + realData + "<key>e</key><data>" + base64(pattern(600, 6)) +
             "</data><key>f</key><data>YWI=</data>" + tail,
         "e", makeData(pattern(600, 6).data(), 600)},
    };
    for (const auto &c : cases) {
        std::string error;
        ValuePtr v = PropertyListReader::read(c.xml, &error);
        if (!c.expected) {
            EXPECT_FALSE(v) << c.name;
            EXPECT_FALSE(error.empty()) << c.name;
            continue;
        }
        ASSERT_TRUE(v) << c.name << ": " << error;
        const DictValue *dict = asDict(v.get());
        ASSERT_TRUE(dict) << c.name;
        const VOK_Value *got = dict->get(c.key);
        ASSERT_TRUE(got) << c.name;
        EXPECT_TRUE(equal(got, c.expected.get())) << c.name;
    }
}

TEST(PropertyListBulkData, ErrorsAfterLongDataNameTheRealLine) {
    const auto bytes = pattern(6800, 7); // 134 lines of base64
    const std::string coded = base64(bytes);
    const size_t codedLines = static_cast<size_t>(std::count(coded.begin(), coded.end(), '\n'));
    const std::string xml = std::string(kDeclaration) + "<plist version=\"1.0\">\n<dict>\n" +
                            "<key>d</key><data>\n" + coded + "</data>\n" +
                            "<key>n</key><integer>12x</integer>\n</dict>\n</plist>\n";
    // Declaration, plist, dict, the data's opening line, the base64 lines, the data's closing
    // line, then the integer.
    const size_t integerLine = 4 + codedLines + 2;
    std::string error;
    EXPECT_FALSE(PropertyListReader::read(xml, &error));
    EXPECT_NE(error.find("integer"), std::string::npos) << error;
    EXPECT_NE(error.find("(line " + std::to_string(integerLine) + ")"), std::string::npos) << error;
}

// Both ways of reading agree on every document near a real one: random edits of a ticket with
// long data elements (markup characters, the marker, entities, cut-off text) must give the same
// value, or the same error, with and without the shortcut.
TEST(PropertyListBulkData, ShortcutAgreesWithTheTextNodePathOnEditedDocuments) {
    auto top = makeDict();
    top->set("SendData", makeData(pattern(4000, 11).data(), 4000));
    auto list = makeArray();
    list->append(makeData(pattern(700, 12).data(), 700));
    list->append(makeString("between"));
    list->append(makeData(pattern(2, 13).data(), 2));
    top->set("list", std::move(list));
    top->set("n", makeSInt32(5));
    std::string base, error;
    ASSERT_TRUE(PropertyListWriter::write(top.get(), base, &error));
    const std::string inserts[] = {
        "<",   ">",        "*", "&amp;", "&#65;", "<!-- c -->", "<data>", "</data>", "<![CDATA[",
        "]]>", "<?pi x?>", "=", "\n",    " ",     "A",          "<x/>",   "\xC3",    "</dict>"};
    std::mt19937 random(2024);
    int readable = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string xml = base;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % (xml.size() + 1);
            switch (random() % 3) {
            case 0:
                xml.insert(at, inserts[random() % std::size(inserts)]);
                break;
            case 1:
                xml.erase(at, 1 + random() % 8);
                break;
            default:
                if (at < xml.size())
                    xml[at] = static_cast<char>(random() % 128);
                break;
            }
        }
        std::string fastError, plainError;
        ValuePtr fast = PropertyListReader::read(xml, &fastError);
        ValuePtr plain = PropertyListReader::readThroughTextNodes(xml, &plainError);
        ASSERT_EQ(static_cast<bool>(fast), static_cast<bool>(plain)) << xml;
        if (plain) {
            ++readable;
            ASSERT_TRUE(equal(fast.get(), plain.get())) << xml;
        } else {
            ASSERT_EQ(fastError, plainError) << xml;
        }
    }
    // Enough of the edited documents still read to make the comparison of values count.
    EXPECT_GT(readable, 300);
}

} // namespace
