// Reads XML property-list documents (format version 1.0) into values, on libxml2.
#include "platform/PropertyListReader.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "platform/Base64.h"
#include "platform/PlistDate.h"
#include "platform/PlistLeaf.h"
#include "platform/PlistSubsetReader.h"
#include "platform/PropertyListWriter.h"
#include "platform/ValueOps.h"

namespace brivo::platform {

namespace {

// Turns an XML property list into a tree of values: libxml2 builds a node tree, then value walks
// it recursively and makes one value per element. read first tries a shortcut in which
// extractBlobs decodes long data elements ahead of the parse, and falls back to
// readThroughTextNodes when that does not succeed. Each attempt uses its own reader, because the
// error text and the queue of decoded blobs belong to a single document. The first failure is kept
// in error_, and a null result unwinds the walk.
void initParserOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// What a long data element holds in the copy that libxml2 reads; not base64, so no document
// holds it in a data element that reads.
constexpr std::string_view kBlobMarker = "*";

// An element in a namespace never matches, so a dict with an xmlns attribute ends up as an unknown
// element.
bool isName(const xmlNode *node, const char *name) {
    return node->ns == nullptr &&
           std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

// Blank text, comments and processing instructions may stand between elements.
bool isIgnorable(const xmlNode *node) {
    if (node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE)
        return true;
    if (node->type == XML_TEXT_NODE) {
        const char *t = reinterpret_cast<const char *>(node->content);
        return !t || trimXmlSpace(t).empty();
    }
    return false;
}

} // namespace

ValuePtr PropertyListReader::fail(xmlNode *node, std::string_view what) {
    // The first message wins. Callers further up may report again while unwinding, and the later,
    // vaguer reason must not replace the original one.
    if (error_.empty()) {
        error_ = std::string(what);
        if (node)
            error_ += " (line " + std::to_string(node->line) + ")";
    }
    return nullptr;
}

// The character content of a leaf element. Child elements and entity references are refused.
bool PropertyListReader::textOf(xmlNode *node, std::string &out) {
    for (xmlNode *c = node->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            // Content may come in several pieces, as when a comment splits it: "ab", a comment,
            // "cd" is gathered as "abcd".
            if (c->content)
                out.append(reinterpret_cast<const char *>(c->content));
        } else if (c->type == XML_COMMENT_NODE || c->type == XML_PI_NODE) {
            continue;
        } else if (c->type == XML_ENTITY_REF_NODE) {
            // The parse options do not ask for entity substitution, so a reference to a declared
            // entity arrives as a node. Predefined entities and character references are already
            // plain text by then.
            fail(c, "entity references are not accepted");
            return false;
        } else {
            fail(c, std::string("unexpected element inside <") +
                        reinterpret_cast<const char *>(node->name) + ">");
            return false;
        }
    }
    return true;
}

ValuePtr PropertyListReader::value(xmlNode *node, int depth) {
    if (depth > kMaxDepth)
        return fail(node, "property list nested too deeply");
    if (node->type != XML_ELEMENT_NODE)
        return fail(node, "text where a value element was expected");

    if (isName(node, "dict")) {
        auto dict = makeDict();
        xmlNode *c = node->children;
        for (;;) {
            while (c && isIgnorable(c))
                c = c->next;
            if (!c)
                break;
            if (c->type != XML_ELEMENT_NODE || !isName(c, "key"))
                return fail(c, "a dictionary entry does not start with <key>");
            std::string key;
            if (!textOf(c, key))
                return nullptr;
            c = c->next;
            while (c && isIgnorable(c))
                c = c->next;
            if (!c)
                return fail(node, "a dictionary key has no value");
            ValuePtr v = value(c, depth + 1);
            if (!v)
                return nullptr;
            dict->set(key, std::move(v));
            c = c->next;
        }
        return dict;
    }
    if (isName(node, "array")) {
        auto array = makeArray();
        for (xmlNode *c = node->children; c; c = c->next) {
            if (isIgnorable(c))
                continue;
            ValuePtr v = value(c, depth + 1);
            if (!v)
                return nullptr;
            array->append(std::move(v));
        }
        return array;
    }
    if (isName(node, "true") || isName(node, "false")) {
        for (xmlNode *c = node->children; c; c = c->next)
            if (!isIgnorable(c))
                return fail(c, "a Boolean element must be empty");
        return makeBoolean(isName(node, "true"));
    }

    // Leaves usually hold one text node, read in place; anything else is gathered first.
    std::string gathered;
    std::string_view text;
    xmlNode *only = node->children;
    if (!only) {
        text = {};
    } else if (!only->next && only->type == XML_TEXT_NODE && only->content) {
        text = reinterpret_cast<const char *>(only->content);
    } else {
        if (!textOf(node, gathered))
            return nullptr;
        text = gathered;
    }
    if (isName(node, "string")) {
        if (!isValidUtf8(text))
            return fail(node, "a string is not valid UTF-8");
        return makeString(text);
    }
    if (isName(node, "integer")) {
        auto i = parsePlistInteger(text);
        if (!i)
            return fail(node, "malformed or out-of-range integer");
        return makePlistInteger(*i);
    }
    if (isName(node, "real")) {
        auto d = parsePlistReal(text);
        if (!d)
            return fail(node, "malformed real number");
        return makeDouble(*d);
    }
    if (isName(node, "data")) {
        if (nextBlob_ < blobs_.size() && text == kBlobMarker)
            return Ref<DataValue>::adopt(new DataValue(std::move(blobs_[nextBlob_++])));
        auto bytes = decodeBase64(text);
        if (!bytes)
            return fail(node, "malformed base64 data");
        return Ref<DataValue>::adopt(new DataValue(std::move(*bytes)));
    }
    if (isName(node, "date")) {
        auto d = parsePlistDate(trimXmlSpace(text));
        if (!d)
            return fail(node, "malformed date");
        return makeDate(*d);
    }
    if (isName(node, "key"))
        return fail(node, "a <key> outside a dictionary");
    return fail(node, std::string("unknown element <") +
                          reinterpret_cast<const char *>(node->name) + ">");
}

// Our own writer's documents carry each data element as plain base64 text, which libxml2 would
// scan and copy into a text node before it is decoded. For a document from that writer, long
// data elements are decoded straight from the input here, and libxml2 reads a copy in which each
// of them holds only a marker that the reader swaps for the decoded bytes. It applies only where
// every '<' of the document starts a tag (no comments, CDATA sections, processing instructions
// or internal DTD subset), so that "<data>" can only be a data element's start tag; anything
// unusual, and any failure, takes the ordinary path, which gives the same value or error.
bool PropertyListReader::extractBlobs(std::string_view xml, std::string &skeleton) {
    constexpr std::string_view kDeclaration = PropertyListWriter::kDeclaration;
    constexpr std::string_view kOpen = "<data>";
    constexpr std::string_view kClose = "</data>";
    constexpr size_t kWorthIt = 512;
    if (xml.substr(0, kDeclaration.size()) != kDeclaration)
        return false;
    bool doctype = false;
    size_t copied = 0;
    size_t at = kDeclaration.size();
    while ((at = xml.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = xml.substr(at);
        if (rest.substr(0, 2) == "<?")
            return false;
        if (rest.substr(0, 2) == "<!") {
            if (doctype || rest.substr(0, 9) != "<!DOCTYPE")
                return false;
            const size_t end = rest.find('>');
            if (end == std::string_view::npos ||
                rest.substr(0, end).find('[') != std::string_view::npos)
                return false;
            doctype = true;
            at += end;
            continue;
        }
        if (rest.substr(0, kOpen.size()) != kOpen) {
            ++at;
            continue;
        }
        const size_t start = at + kOpen.size();
        const size_t end = xml.find('<', start);
        if (end == std::string_view::npos)
            return false;
        const std::string_view content = xml.substr(start, end - start);
        if (content == kBlobMarker)
            return false;
        if (xml.substr(end, kClose.size()) == kClose && content.size() >= kWorthIt) {
            auto bytes = decodeBase64(content);
            if (!bytes)
                return false;
            blobs_.push_back(std::move(*bytes));
            skeleton.append(xml.substr(copied, start - copied)).append(kBlobMarker);
            copied = end;
        }
        at = end;
    }
    if (blobs_.empty())
        return false;
    skeleton.append(xml.substr(copied));
    return true;
}

ValuePtr PropertyListReader::read(std::string_view xml, std::string *error) {
    std::optional<std::string_view> none;
    return read(xml, {}, none, error);
}

ValuePtr PropertyListReader::read(std::string_view xml, std::string_view deferKey,
                                  std::optional<std::string_view> &deferred, std::string *error) {
    deferred.reset();
    // Our own documents need no tree; anything else goes to libxml2, which also gives every
    // refusal.
    try {
        if (ValuePtr v = PlistSubsetReader::read(xml, deferKey, deferred))
            return v;
    } catch (const std::bad_alloc &) {
        deferred.reset();
    }
    if (xml.size() <= static_cast<size_t>(INT_MAX)) {
        PropertyListReader fast;
        std::string skeleton;
        try {
            if (fast.extractBlobs(xml, skeleton)) {
                ValuePtr v = fast.parse(skeleton, nullptr);
                if (v && fast.nextBlob_ == fast.blobs_.size())
                    return v;
            }
        } catch (const std::bad_alloc &) {
            // The ordinary path below reports it.
        }
    }
    return readThroughTextNodes(xml, error);
}

ValuePtr PropertyListReader::readThroughTextNodes(std::string_view xml, std::string *error) {
    PropertyListReader reader;
    return reader.parse(xml, error);
}

ValuePtr PropertyListReader::parse(std::string_view xml, std::string *error) {
    auto report = [error](std::string message) -> ValuePtr {
        if (error)
            *error = std::move(message);
        return nullptr;
    };
    // xmlCtxtReadMemory takes the length as an int, so a larger size could not be passed on.
    if (xml.size() > static_cast<size_t>(INT_MAX))
        return report("property list too large");
    initParserOnce();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return report("out of memory");
    // No network, no external DTD or entities, no messages on standard error.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                        XML_PARSE_NOCDATA | XML_PARSE_NOXINCNODE;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, xml.data(), static_cast<int>(xml.size()), nullptr,
                                      nullptr, options);
    if (!doc) {
        std::string message = "not a well-formed XML document";
        // The error record belongs to the context, so its text is copied before the context is
        // freed.
        if (const xmlError *e = xmlCtxtGetLastError(ctxt); e && e->message) {
            std::string detail = e->message;
            while (!detail.empty() && isXmlSpace(detail.back()))
                detail.pop_back();
            message += ": " + detail + " (line " + std::to_string(e->line) + ")";
        }
        xmlFreeParserCtxt(ctxt);
        return report(message);
    }
    // The document does not depend on the context once parsing has ended, so only doc has to
    // outlive this call.
    xmlFreeParserCtxt(ctxt);

    PropertyListReader &reader = *this;
    ValuePtr result;
    xmlNode *root = xmlDocGetRootElement(doc);
    if (!root) {
        reader.fail(nullptr, "empty document");
    } else if (isName(root, "plist")) {
        xmlNode *only = nullptr;
        for (xmlNode *c = root->children; c; c = c->next) {
            if (isIgnorable(c))
                continue;
            if (only) {
                // Clearing only keeps the first value from being read. The "holds no value" report
                // below then has no effect, since fail keeps the earlier message.
                only = nullptr;
                reader.fail(c, "<plist> holds more than one value");
                break;
            }
            only = c;
        }
        if (only)
            result = reader.value(only, 0);
        else
            reader.fail(root, "<plist> holds no value");
    } else {
        // A document whose root is a value element itself, without a plist element around it, is
        // read too.
        result = reader.value(root, 0);
    }
    // By now the result and error_ hold what is needed from the walk, and no node is used
    // afterwards.
    xmlFreeDoc(doc);
    if (!result)
        return report(reader.error_.empty() ? "unreadable property list" : reader.error_);
    return result;
}

} // namespace brivo::platform
