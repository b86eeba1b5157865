// Writes values as an XML property-list document, format version 1.0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Bytes.h"
#include "platform/Value.h"

namespace brivo::platform {

class PropertyListWriter {
public:
    // Deepest nesting of arrays and dictionaries written; deeper (or self-containing) values
    // are refused.
    static constexpr int kMaxDepth = 200;

    // The lines every document written starts with, and its last line (each line ends in a line
    // feed). The tree-free reader takes documents that start the same way.
    static constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    static constexpr std::string_view kDoctype =
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
    static constexpr std::string_view kPlistStart = "<plist version=\"1.0\">";
    static constexpr std::string_view kPlistEnd = "</plist>";

    // The whole document for v appended to out. False, with a reason in error, when v holds a
    // string with characters XML cannot carry, a date out of range or nesting deeper than
    // kMaxDepth; out is then left as it was.
    static bool write(const VOK_Value *v, std::string &out, std::string *error);
    // The same document appended to a byte buffer, which is sized once up front for the
    // whole document (a large data element is encoded straight into it) and not cleared as it
    // grows: the data elements' text is written only once.
    static bool write(const VOK_Value *v, Bytes &out, std::string *error);
};

} // namespace brivo::platform
