// A strict reader for the property lists this project writes, without a document tree: it takes
// only a narrow, plainly well-formed form of XML and leaves every other document to the full
// reader, so that what it reads, the full reader reads the same, and all refusals are the full
// reader's.
#include "platform/PlistSubsetReader.h"

#include <cstring>
#include <string>
#include <utility>

#include "platform/Base64.h"
#include "platform/PlistDate.h"
#include "platform/PlistLeaf.h"
#include "platform/PropertyListReader.h"
#include "platform/PropertyListWriter.h"
#include "platform/ValueOps.h"

namespace brivo::platform {

namespace {

// The writer's own declaration, DOCTYPE and <plist> tags, exactly.
constexpr std::string_view kDeclaration = PropertyListWriter::kDeclaration;
constexpr std::string_view kDoctype = PropertyListWriter::kDoctype;
constexpr std::string_view kPlistOpen = PropertyListWriter::kPlistStart;
constexpr std::string_view kPlistClose = PropertyListWriter::kPlistEnd;
// Texts other than data stay far below libxml2's limit for one text node (10,000,000 bytes
// without its option for huge documents), so that no text is taken here that it refuses.
constexpr size_t kMaxText = 1u << 20;

// The references taken in text, and what each stands for.
constexpr std::pair<std::string_view, char> kReferences[] = {
    {"&amp;", '&'},  {"&lt;", '<'},    {"&gt;", '>'},
    {"&quot;", '"'}, {"&apos;", '\''}, {"&#13;", '\r'},
};

enum class Leaf { String, Integer, Real, Date, Data };

struct LeafTag {
    std::string_view open;
    std::string_view close;
    Leaf kind;
};

constexpr LeafTag kLeaves[] = {
    {"<string>", "</string>", Leaf::String}, {"<integer>", "</integer>", Leaf::Integer},
    {"<real>", "</real>", Leaf::Real},       {"<date>", "</date>", Leaf::Date},
    {"<data>", "</data>", Leaf::Data},
};

class Subset {
public:
    Subset(std::string_view xml, std::string_view deferKey) : in_(xml), deferKey_(deferKey) {}

    ValuePtr document() {
        if (!take(kDeclaration))
            return nullptr;
        skipSpace();
        if (rest().substr(0, 2) == "<!") {
            if (!take(kDoctype))
                return nullptr;
            skipSpace();
        }
        if (!take(kPlistOpen))
            return nullptr;
        skipSpace();
        ValuePtr v = value(0, true);
        if (!v)
            return nullptr;
        skipSpace();
        if (!take(kPlistClose))
            return nullptr;
        skipSpace();
        return at_ == in_.size() ? v : nullptr;
    }

    std::optional<std::string_view> deferred;

private:
    std::string_view rest() const { return in_.substr(at_); }

    bool take(std::string_view s) {
        if (in_.size() - at_ < s.size() || std::memcmp(in_.data() + at_, s.data(), s.size()) != 0)
            return false;
        at_ += s.size();
        return true;
    }

    void skipSpace() {
        while (at_ < in_.size() && isXmlSpace(in_[at_]))
            ++at_;
    }

    // The characters up to the next '<'; false when there is none.
    bool upToTag(std::string_view &out) {
        const void *lt = std::memchr(in_.data() + at_, '<', in_.size() - at_);
        if (!lt)
            return false;
        const size_t end = static_cast<size_t>(static_cast<const char *>(lt) - in_.data());
        out = in_.substr(at_, end - at_);
        at_ = end;
        return true;
    }

    // A text of a key or a leaf other than data: ASCII without control characters but tabs and
    // line feeds, and the references our writer writes (the predefined entities and the
    // carriage return's), which are replaced in storage.
    bool plainText(std::string_view &out, std::string &storage) {
        if (!upToTag(out) || out.size() > kMaxText)
            return false;
        bool references = false;
        for (size_t i = 0; i < out.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(out[i]);
            if (c == '\t' || c == '\n')
                continue;
            if (c < 0x20 || c > 0x7F)
                return false;
            references = references || c == '&';
            if (c == '>' && i >= 2 && out[i - 1] == ']' && out[i - 2] == ']')
                return false;
        }
        if (!references)
            return true;
        storage.clear();
        for (size_t i = 0; i < out.size();) {
            if (out[i] != '&') {
                storage.push_back(out[i++]);
                continue;
            }
            bool known = false;
            for (const auto &[reference, character] : kReferences) {
                if (out.substr(i, reference.size()) == reference) {
                    storage.push_back(character);
                    i += reference.size();
                    known = true;
                    break;
                }
            }
            if (!known)
                return false;
        }
        out = storage;
        return true;
    }

    // A data element's text: what is not base64 the decoder refuses, as the full reader does;
    // only references (which XML would replace) make the document one for the full reader.
    bool dataText(std::string_view &out) {
        return upToTag(out) && std::memchr(out.data(), '&', out.size()) == nullptr;
    }

    ValuePtr leaf(Leaf kind, std::string_view text) {
        switch (kind) {
        case Leaf::String:
            return makeString(text);
        case Leaf::Integer: {
            const auto i = parsePlistInteger(text);
            return i ? makePlistInteger(*i) : nullptr;
        }
        case Leaf::Real: {
            const auto d = parsePlistReal(text);
            return d ? ValuePtr(makeDouble(*d)) : nullptr;
        }
        case Leaf::Date: {
            const auto d = parsePlistDate(trimXmlSpace(text));
            return d ? ValuePtr(makeDate(*d)) : nullptr;
        }
        case Leaf::Data: {
            auto bytes = decodeBase64(text);
            return bytes ? ValuePtr(Ref<DataValue>::adopt(new DataValue(std::move(*bytes))))
                         : nullptr;
        }
        }
        return nullptr;
    }

    ValuePtr value(int depth, bool top) {
        if (depth > PropertyListReader::kMaxDepth)
            return nullptr;
        if (take("<true/>"))
            return makeBoolean(true);
        if (take("<false/>"))
            return makeBoolean(false);
        if (take("<dict/>"))
            return makeDict();
        if (take("<array/>"))
            return makeArray();
        if (take("<dict>"))
            return dict(depth, top);
        if (take("<array>"))
            return array(depth);
        for (const LeafTag &tag : kLeaves) {
            if (!take(tag.open))
                continue;
            std::string_view text;
            std::string storage;
            if (!(tag.kind == Leaf::Data ? dataText(text) : plainText(text, storage)) ||
                !take(tag.close))
                return nullptr;
            return leaf(tag.kind, text);
        }
        return nullptr;
    }

    ValuePtr dict(int depth, bool top) {
        auto d = makeDict();
        bool deferSeen = false;
        for (;;) {
            skipSpace();
            if (take("</dict>"))
                return d;
            std::string_view key;
            std::string storage;
            if (!take("<key>") || !plainText(key, storage) || !take("</key>"))
                return nullptr;
            skipSpace();
            if (top && !deferKey_.empty() && key == deferKey_) {
                // One entry only: with two, which one counts would be a question of order.
                if (deferSeen)
                    return nullptr;
                deferSeen = true;
                if (take("<data>")) {
                    std::string_view text;
                    if (!dataText(text) || !take("</data>"))
                        return nullptr;
                    deferred = text;
                    continue;
                }
            }
            ValuePtr v = value(depth + 1, false);
            if (!v)
                return nullptr;
            d->set(key, std::move(v));
        }
    }

    ValuePtr array(int depth) {
        auto a = makeArray();
        for (;;) {
            skipSpace();
            if (take("</array>"))
                return a;
            ValuePtr v = value(depth + 1, false);
            if (!v)
                return nullptr;
            a->append(std::move(v));
        }
    }

    std::string_view in_;
    std::string_view deferKey_;
    size_t at_ = 0;
};

} // namespace

ValuePtr PlistSubsetReader::read(std::string_view xml) {
    Subset reader(xml, {});
    return reader.document();
}

ValuePtr PlistSubsetReader::read(std::string_view xml, std::string_view deferKey,
                                 std::optional<std::string_view> &deferred) {
    deferred.reset();
    Subset reader(xml, deferKey);
    ValuePtr v = reader.document();
    if (v)
        deferred = reader.deferred;
    return v;
}

} // namespace brivo::platform
