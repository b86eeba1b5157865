// Reads XML property-list documents (format version 1.0) into values, on libxml2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"
#include "platform/Value.h"

typedef struct _xmlNode xmlNode;

namespace brivo::platform {

class PropertyListReader {
public:
    // Deepest nesting of arrays and dictionaries accepted; deeper documents are refused with
    // an error instead of exhausting the stack.
    static constexpr int kMaxDepth = 200;

    // The value of the document, or null with a reason in error. Never fetches the DOCTYPE's
    // address or any other external resource; entity references other than the predefined
    // ones and character references are refused.
    static ValuePtr read(std::string_view xml, std::string *error);
    // The same, except that where the document is one of our own writer's form (see
    // PlistSubsetReader), the top-level <data> entry under deferKey is left out of the value and
    // its base64 text handed out in deferred undecoded, for the caller to decode (and refuse)
    // later. Otherwise deferred stays empty and the entry is decoded as read() does.
    static ValuePtr read(std::string_view xml, std::string_view deferKey,
                         std::optional<std::string_view> &deferred, std::string *error);
    // The same, with every data element read through libxml2's text nodes; read() must give
    // exactly what this gives, which the tests check.
    static ValuePtr readThroughTextNodes(std::string_view xml, std::string *error);

private:
    ValuePtr parse(std::string_view xml, std::string *error);
    bool extractBlobs(std::string_view xml, std::string &skeleton);
    ValuePtr value(xmlNode *node, int depth);
    bool textOf(xmlNode *node, std::string &out);
    ValuePtr fail(xmlNode *node, std::string_view what);

    std::string error_;
    // Data elements decoded ahead of the parse, in document order, and the next one to use.
    std::vector<Bytes> blobs_;
    size_t nextBlob_ = 0;
};

} // namespace brivo::platform
