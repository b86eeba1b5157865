// A strict reader for the property lists this project writes, without a document tree: it takes
// only a narrow, plainly well-formed form of XML and leaves every other document to the full
// reader, so that what it reads, the full reader reads the same, and all refusals are the full
// reader's.
#pragma once

#include <optional>
#include <string_view>

#include "platform/Value.h"

namespace brivo::platform {

class PlistSubsetReader {
public:
    // The value of the document, or null when the document is not of the form taken here:
    // the XML declaration of our writer, optionally its DOCTYPE, <plist version="1.0">, one
    // value and </plist>; the value elements without attributes or blank space inside their
    // tags (<true/>, <false/>, <dict/>, <array/> as empty elements); only whitespace between
    // elements; text of ASCII without control characters but tabs and line feeds, without
    // "]]>", with no references but the predefined entities and "&#13;" (and none in data);
    // nesting of at most PropertyListReader::kMaxDepth; and leaf texts that read as their kind.
    static ValuePtr read(std::string_view xml);

    // As read(), but the top-level dictionary's <data> entry under deferKey (when it has one
    // such entry, and its text holds no '&') is not decoded: it is left out of the dictionary
    // and its text, a view into xml, is given in deferred. That text is checked by nobody
    // here: decodeBase64 refuses it where the full reader would refuse the document.
    static ValuePtr read(std::string_view xml, std::string_view deferKey,
                         std::optional<std::string_view> &deferred);
};

} // namespace brivo::platform
