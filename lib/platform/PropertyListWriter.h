// Writes values as an XML property-list document, format version 1.0.
#pragma once

#include <string>

#include "platform/Value.h"

namespace brivo::platform {

class PropertyListWriter {
public:
    // Deepest nesting of arrays and dictionaries written; deeper (or self-containing) values
    // are refused.
    static constexpr int kMaxDepth = 200;

    // The whole document for v appended to out. False, with a reason in error, when v holds a
    // string with characters XML cannot carry, a date out of range or nesting deeper than
    // kMaxDepth; out is then left as it was.
    static bool write(const VOK_Value *v, std::string &out, std::string *error);

private:
    explicit PropertyListWriter(std::string &out) : out_(out) {}
    bool value(const VOK_Value *v, int depth);
    bool text(std::string_view s);
    void indent(int depth) { out_.append(static_cast<size_t>(depth), '\t'); }

    std::string &out_;
    std::string error_;
};

} // namespace brivo::platform
