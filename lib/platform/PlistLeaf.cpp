// The texts of property-list leaf elements read as numbers, shared by both readers.
#include "platform/PlistLeaf.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "platform/ValueOps.h"

namespace brivo::platform {

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimXmlSpace(std::string_view s) {
    while (!s.empty() && isXmlSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isXmlSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::optional<int64_t> parsePlistInteger(std::string_view s) {
    s = trimXmlSpace(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return std::nullopt;
    uint64_t magnitude = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    if (negative) {
        if (magnitude > uint64_t(INT64_MAX) + 1)
            return std::nullopt;
        return magnitude == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(magnitude);
    }
    if (magnitude > uint64_t(INT64_MAX))
        return std::nullopt;
    return static_cast<int64_t>(magnitude);
}

std::optional<double> parsePlistReal(std::string_view s) {
    s = trimXmlSpace(s);
    std::string lowered(s);
    for (char &c : lowered)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (lowered == "nan" || lowered == "+nan" || lowered == "-nan")
        return std::numeric_limits<double>::quiet_NaN();
    if (lowered == "inf" || lowered == "+inf" || lowered == "infinity" || lowered == "+infinity")
        return std::numeric_limits<double>::infinity();
    if (lowered == "-inf" || lowered == "-infinity")
        return -std::numeric_limits<double>::infinity();
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() == '+')
        return std::nullopt;
    double d = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::general);
    if (r.ptr != s.data() + s.size())
        return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        // Too large for a double becomes infinity, too small becomes zero, as other readers do.
        size_t e = s.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
        bool negative = s.front() == '-';
        d = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -d : d;
    }
    if (r.ec != std::errc())
        return std::nullopt;
    return d;
}

ValuePtr makePlistInteger(int64_t value) {
    if (value >= INT32_MIN && value <= INT32_MAX)
        return makeSInt32(static_cast<int32_t>(value));
    return makeSInt64(value);
}

} // namespace brivo::platform
