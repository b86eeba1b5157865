// Reading numbers out of the version and size texts of catalogs and firmware names.
#include "NumberText.h"

#include <QStringList>

#include <limits>

namespace quenta {

namespace {

template <typename T> T integerValue(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // Accumulate towards the sign's side so that the most negative value is reachable.
    T value = 0;
    constexpr T maxValue = std::numeric_limits<T>::max();
    constexpr T minValue = std::numeric_limits<T>::min();
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        const T digit = T(c - u'0');
        if (negative) {
            if (value < (minValue + digit) / 10)
                return minValue;
            value = value * 10 - digit;
        } else {
            if (value > (maxValue - digit) / 10)
                return maxValue;
            value = value * 10 + digit;
        }
    }
    return value;
}

} // namespace

int intValueOfText(QStringView text) {
    return integerValue<int>(text);
}

qint64 longLongValueOfText(QStringView text) {
    return integerValue<qint64>(text);
}

void integerFromPointStr(const QString &text, int &outMajorVer, int &outMinorVer) {
    const QStringList pieces = text.split(u'.');
    if (pieces.size() < 2) {
        outMajorVer = 0;
        outMinorVer = 0;
        return;
    }
    outMajorVer = intValueOfText(pieces.at(0));
    outMinorVer = intValueOfText(pieces.at(1));
}

bool isNewerThanReaderVersion(int major, int minor) {
    // The reference is the fixed text "1.0.0".
    int refMajor = 0;
    int refMinor = 0;
    integerFromPointStr(QStringLiteral("1.0.0"), refMajor, refMinor);
    return major > refMajor || (major == refMajor && minor > refMinor);
}

} // namespace quenta
