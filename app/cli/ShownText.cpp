// Text from outside sources made safe to show on a terminal.
#include "cli/ShownText.h"

#include <QList>

namespace quenta {

// Replaces code points that could steer a terminal or reorder its text with visible escapes. Both
// converters walk whole code points, test each with isUnshownCodePoint() and write a hit through
// escaped(). If nothing was replaced, they return their input itself.
bool isUnshownCodePoint(char32_t c) {
    if (c == U'\n' || c == U'\t')
        return false;
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
        return true;
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069);
}

namespace {
QString escaped(char32_t c) {
    return QStringLiteral("\\u") +
           QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}
} // namespace

QString shownText(const QString &text) {
    QString shown;
    bool changed = false;
    for (const uint code : text.toUcs4()) {
        const char32_t c = code;
        if (isUnshownCodePoint(c)) {
            if (!changed) {
                shown.reserve(text.size() + 8);
                changed = true;
            }
            shown += escaped(c);
        } else {
            const char32_t one[1] = {c};
            shown += QString::fromUcs4(one, 1);
        }
    }
    return changed ? shown : text;
}

QByteArray shownJson(const QByteArray &json) {
    const QString text = QString::fromUtf8(json);
    QString shown;
    bool changed = false;
    for (const uint code : text.toUcs4()) {
        const char32_t c = code;
        if (isUnshownCodePoint(c)) {
            changed = true;
            shown += escaped(c);
        } else {
            const char32_t one[1] = {c};
            shown += QString::fromUcs4(one, 1);
        }
    }
    // Without a hit the original bytes go back, not a re-encoded copy.
    return changed ? shown.toUtf8() : json;
}

} // namespace quenta
