// The texts of property-list leaf elements read as numbers, shared by both readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Value.h"

namespace brivo::platform {

// The XML whitespace characters: space, tab, line feed, carriage return.
bool isXmlSpace(char c);
std::string_view trimXmlSpace(std::string_view s);

// An <integer>'s text: decimal or 0x hexadecimal, signed, within 64 bits; whitespace around it
// is allowed.
std::optional<int64_t> parsePlistInteger(std::string_view s);
// A <real>'s text, with nan and infinity in the usual spellings.
std::optional<double> parsePlistReal(std::string_view s);
// The number value of an integer: 32-bit where it fits, else 64-bit.
ValuePtr makePlistInteger(int64_t value);

} // namespace brivo::platform
