// The ISO 8601 date text of property lists ("2001-01-01T00:00:00Z") and seconds since 2001.
#include "platform/PlistDate.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace brivo::platform {

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February count as the end of the previous year, so a leap day is the last day of
    // its counted year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the year counted from 1 March: 1 March gives 0 and 1 April gives (153 + 2) / 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil: z = 0 gives era 4, year of era 369 and day 306, which is 1 January
// 1970.
void civilFromDays(int64_t z, int64_t &y, int64_t &m, int64_t &d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = yoe + era * 400 + (m <= 2);
}

constexpr int64_t kSecondsFrom1970To2001 = 978307200;

bool isLeap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

} // namespace

std::optional<std::string> formatPlistDate(double secondsSince2001) {
    // The bound keeps the conversion to int64_t defined; the exact year range is checked after the
    // split.
    if (!std::isfinite(secondsSince2001) || std::fabs(secondsSince2001) > 4e11)
        return std::nullopt;
    int64_t t = static_cast<int64_t>(std::floor(secondsSince2001)) + kSecondsFrom1970To2001;
    // Rounds down for times before 1970, so the seconds stay within 0 to 86399: t = -1 gives day
    // -1 and second 86399, or 23:59:59.
    int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    int64_t secs = t - days * 86400;
    int64_t y, m, d;
    civilFromDays(days, y, m, d);
    if (y < 1 || y > 9999)
        return std::nullopt;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", static_cast<int>(y),
                  static_cast<int>(m), static_cast<int>(d), static_cast<int>(secs / 3600),
                  static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
    return std::string(buf);
}

std::optional<double> parsePlistDate(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
        s[16] != ':' || s[19] != 'Z')
        return std::nullopt;
    auto num = [&](size_t pos, size_t len, int64_t &out) {
        out = 0;
        for (size_t i = pos; i < pos + len; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return false;
            out = out * 10 + (s[i] - '0');
        }
        return true;
    };
    int64_t y, mo, d, h, mi, se;
    if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d) || !num(11, 2, h) || !num(14, 2, mi) ||
        !num(17, 2, se))
        return std::nullopt;
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes monthDays; four digits already limit the year to
    // 9999.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 59)
        return std::nullopt;
    // 2000-02-29 passes, 1900-02-29 does not.
    if (d > monthDays[mo - 1] + (mo == 2 && isLeap(y) ? 1 : 0))
        return std::nullopt;
    int64_t t = daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + se;
    return static_cast<double>(t - kSecondsFrom1970To2001);
}

} // namespace brivo::platform
