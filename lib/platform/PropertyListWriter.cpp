// Writes values as an XML property-list document, format version 1.0.
#include "platform/PropertyListWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Base64.h"
#include "platform/PlistDate.h"
#include "platform/ValueOps.h"

namespace brivo::platform {

namespace {

constexpr size_t kHeaderSize = PropertyListWriter::kDeclaration.size() +
                               PropertyListWriter::kDoctype.size() +
                               PropertyListWriter::kPlistStart.size() + 3;
constexpr size_t kFooterSize = PropertyListWriter::kPlistEnd.size() + 1;

// Base64 characters per line inside a data element, as the common writers do.
constexpr size_t kDataLineLength = 68;

// An output buffer of either kind, seen as characters.
template <class Buffer> class Out {
public:
    explicit Out(Buffer &b) : b_(b) {}
    size_t size() const { return b_.size(); }
    void reserve(size_t n) { b_.reserve(n); }
    void truncate(size_t n) { b_.resize(n); }
    Out &append(std::string_view s) {
        b_.insert(b_.end(), s.begin(), s.end());
        return *this;
    }
    Out &append(const char *begin, const char *end) { return append(std::string_view(begin, end)); }
    void fill(size_t n, char c) {
        // The cast lets one tab constant serve both buffers, whose elements are char or uint8_t.
        b_.insert(b_.end(), n, static_cast<typename Buffer::value_type>(c));
    }
    // Room for n more characters at the end; the caller writes them and shrinks with truncate.
    char *grow(size_t n) {
        // The old size is taken before resizing, and the pointer afterwards, because resize may
        // move the storage. For the same reason the result must not be used after the next append.
        const size_t at = b_.size();
        b_.resize(at + n);
        return reinterpret_cast<char *>(b_.data()) + at;
    }

private:
    Buffer &b_;
};

template <class Buffer> class Writer {
public:
    explicit Writer(Buffer &out) : out_(out) {}
    bool value(const VOK_Value *v, int depth);
    bool text(std::string_view s);
    void indent(int depth) { out_.fill(static_cast<size_t>(depth), '\t'); }

    // writeDocument uses these two directly, for the length before writing and for the reason
    // after a failure.
    Out<Buffer> out_;
    std::string error_;
};

// An upper estimate of the characters written for v, so that the buffer is sized once; strings
// and keys count as written without escapes (a rare escape only costs a regrowth). The walk
// stops at the first level too deep, so that a value holding itself costs no more here than
// in the writer, which refuses it.
struct SizeHint {
    bool tooDeep = false;

    size_t of(const VOK_Value *v, int depth) {
        // Once a level is too deep the remaining calls return at once, so the sum is then
        // incomplete and writeDocument does not reserve by it.
        if (!v || tooDeep)
            return 0;
        if (depth > PropertyListWriter::kMaxDepth) {
            tooDeep = true;
            return 0;
        }
        const size_t tabs = static_cast<size_t>(depth);
        switch (v->kind()) {
        case VOK_kValueKindString:
            // The tags and the line break take 18 characters: 8 for the start tag, 9 for the end
            // tag and 1 for the break.
            return tabs + 20 + asString(v)->utf8().size();
        case VOK_kValueKindData:
            // The tag lines need 15 characters plus two indents. The body is sized with the same
            // line length and the same limit of 16 tabs that the writer uses.
            return 2 * tabs + 16 +
                   base64EncodedSize(asData(v)->bytes().size(), kDataLineLength,
                                     std::min<size_t>(tabs, 16));
        case VOK_kValueKindArray: {
            size_t n = 2 * tabs + 20;
            for (const ValuePtr &item : asArray(v)->items())
                n += of(item.get(), depth + 1);
            return n;
        }
        case VOK_kValueKindDictionary: {
            size_t n = 2 * tabs + 20;
            // A key line sits one level deeper: tabs + 1 for the indent, 5 and 6 for the tags and
            // 1 for the line break, which is tabs + 13 besides the key itself.
            for (const auto &[key, item] : asDict(v)->entries())
                n += tabs + 13 + key.size() + of(item.get(), depth + 1);
            return n;
        }
        default:
            // Covers numbers, Booleans and dates. The longest integer, -9223372036854775808, has
            // 20 characters and its tags and line break another 20, so 40 in all.
            return tabs + 48;
        }
    }
};

template <class Buffer> bool writeDocument(const VOK_Value *v, Buffer &buffer, std::string *error) {
    if (!v) {
        if (error)
            *error = "no value to write";
        return false;
    }
    Writer<Buffer> w(buffer);
    const size_t start = w.out_.size();
    SizeHint hint;
    const size_t estimate = hint.of(v, 0);
    if (!hint.tooDeep)
        w.out_.reserve(start + kHeaderSize + estimate + kFooterSize);
    for (std::string_view line : {PropertyListWriter::kDeclaration, PropertyListWriter::kDoctype,
                                  PropertyListWriter::kPlistStart}) {
        w.out_.append(line);
        w.out_.fill(1, '\n');
    }
    if (!w.value(v, 0)) {
        w.out_.truncate(start);
        if (error)
            *error = w.error_;
        return false;
    }
    w.out_.append(PropertyListWriter::kPlistEnd);
    w.out_.fill(1, '\n');
    return true;
}

} // namespace

bool PropertyListWriter::write(const VOK_Value *v, std::string &out, std::string *error) {
    return writeDocument(v, out, error);
}

bool PropertyListWriter::write(const VOK_Value *v, Bytes &out, std::string *error) {
    return writeDocument(v, out, error);
}

namespace {

// Escapes markup characters. XML 1.0 cannot carry most control characters at all, so such a
// string is refused rather than written as a document no reader accepts; a carriage return is
// written as a character reference so that it survives line-end normalisation.
template <class Buffer> bool Writer<Buffer>::text(std::string_view s) {
    // Start of the run not yet copied out. Unescaped characters are appended in whole runs: for
    // "a<b", the '<' at index 1 flushes "a", adds "&lt;" and sets plain to 2, and the final append
    // writes "b".
    size_t plain = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        const char *rep = nullptr;
        switch (c) {
        case '&':
            rep = "&amp;";
            break;
        case '<':
            rep = "&lt;";
            break;
        case '>':
            // XML forbids "]]>" in character data, and escaping every '>' rules it out without
            // looking at the characters before it.
            rep = "&gt;";
            break;
        case '\r':
            rep = "&#13;";
            break;
        default:
            if (c < 0x20 && c != '\t' && c != '\n') {
                error_ = "a string holds a control character that XML cannot carry";
                return false;
            }
            // U+FFFE and U+FFFF (EF BF BE / EF BF BF) are not XML characters either.
            if (c == 0xEF && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBF &&
                (static_cast<unsigned char>(s[i + 2]) & 0xFE) == 0xBE) {
                // Masking off the lowest bit makes BE and BF compare equal, so one test covers
                // both characters.
                error_ = "a string holds a character that XML cannot carry";
                return false;
            }
            continue;
        }
        out_.append(s.substr(plain, i - plain));
        out_.append(rep);
        plain = i + 1;
    }
    out_.append(s.substr(plain));
    return true;
}

template <class Buffer> bool Writer<Buffer>::value(const VOK_Value *v, int depth) {
    // This also ends the walk of a value that contains itself, which would otherwise recurse
    // without end.
    if (depth > PropertyListWriter::kMaxDepth) {
        error_ = "values nested too deeply";
        return false;
    }
    switch (v->kind()) {
    case VOK_kValueKindString: {
        const std::string &s = asString(v)->utf8();
        // text looks for forbidden characters only and takes the encoding as valid, so it is
        // checked before the call.
        if (!isValidUtf8(s)) {
            error_ = "a string is not valid UTF-8";
            return false;
        }
        indent(depth);
        out_.append("<string>");
        if (!text(s))
            return false;
        out_.append("</string>\n");
        return true;
    }
    case VOK_kValueKindNumber: {
        const NumberValue *n = asNumber(v);
        // Large enough for any 64-bit integer (20 characters) and for the shortest form of any
        // double (at most 24), so the error codes of to_chars are not consulted.
        char buf[64];
        indent(depth);
        if (!n->isFloat()) {
            auto r = std::to_chars(buf, buf + sizeof buf, n->integer());
            out_.append("<integer>").append(buf, r.ptr).append("</integer>\n");
            return true;
        }
        double d = n->floating();
        out_.append("<real>");
        // Written by name rather than through to_chars, so the spelling is fixed; parseReal in the
        // reader accepts all three names.
        if (std::isnan(d)) {
            out_.append("nan");
        } else if (std::isinf(d)) {
            out_.append(d > 0 ? "+infinity" : "-infinity");
        } else {
            // Without a precision, to_chars gives the shortest text that reads back as the same
            // double: 0.1 is written as "0.1".
            auto r = std::to_chars(buf, buf + sizeof buf, d);
            out_.append(buf, r.ptr);
        }
        out_.append("</real>\n");
        return true;
    }
    case VOK_kValueKindBoolean:
        indent(depth);
        out_.append(asBoolean(v)->value() ? "<true/>\n" : "<false/>\n");
        return true;
    case VOK_kValueKindData: {
        const auto &bytes = asData(v)->bytes();
        indent(depth);
        out_.append("<data>\n");
        // The literal holds 16 tabs, so body lines stop moving right at that depth, while the tags
        // still follow the full depth.
        const std::string_view tabs("\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t",
                                    static_cast<size_t>(std::min(depth, 16)));
        // The space is claimed before encoding and not trimmed afterwards, so this size must match
        // what the encoder writes. Both calls therefore need the same line length and the same
        // indent.
        const size_t size = base64EncodedSize(bytes.size(), kDataLineLength, tabs.size());
        encodeBase64To(out_.grow(size), bytes.data(), bytes.size(), kDataLineLength, tabs);
        indent(depth);
        out_.append("</data>\n");
        return true;
    }
    case VOK_kValueKindDate: {
        // Formatted before anything is appended, since a year outside 0001-9999 has no text and
        // fails the whole document.
        auto text = formatPlistDate(asDate(v)->secondsSince2001());
        if (!text) {
            error_ = "a date is out of range";
            return false;
        }
        indent(depth);
        out_.append("<date>").append(*text).append("</date>\n");
        return true;
    }
    case VOK_kValueKindArray: {
        const auto &items = asArray(v)->items();
        indent(depth);
        if (items.empty()) {
            out_.append("<array/>\n");
            return true;
        }
        out_.append("<array>\n");
        // A failing item leaves the start tag and earlier items in the buffer; writeDocument
        // removes them.
        for (const ValuePtr &item : items)
            if (!value(item.get(), depth + 1))
                return false;
        indent(depth);
        out_.append("</array>\n");
        return true;
    }
    case VOK_kValueKindDictionary: {
        const auto &entries = asDict(v)->entries();
        indent(depth);
        if (entries.empty()) {
            out_.append("<dict/>\n");
            return true;
        }
        out_.append("<dict>\n");
        for (const auto &[key, item] : entries) {
            // Keys go through the same two checks as strings, with their own message for bad
            // encoding.
            if (!isValidUtf8(key)) {
                error_ = "a key is not valid UTF-8";
                return false;
            }
            indent(depth + 1);
            out_.append("<key>");
            if (!text(key))
                return false;
            out_.append("</key>\n");
            // The value stands at the same depth as its key, directly after it, which is the
            // pairing the reader expects.
            if (!value(item.get(), depth + 1))
                return false;
        }
        indent(depth);
        out_.append("</dict>\n");
        return true;
    }
    default:
        error_ = "a value of unknown kind";
        return false;
    }
}

} // namespace

} // namespace brivo::platform
