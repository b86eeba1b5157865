// The ISO 8601 date text of property lists ("2001-01-01T00:00:00Z") and seconds since 2001.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brivo::platform {

// Whole seconds in UTC; fractions are cut toward the past. Years outside 0001-9999 give
// nothing.
std::optional<std::string> formatPlistDate(double secondsSince2001);

// Accepts exactly YYYY-MM-DDTHH:MM:SSZ with a valid calendar date and time.
std::optional<double> parsePlistDate(std::string_view text);

} // namespace brivo::platform
