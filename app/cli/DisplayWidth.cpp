// How many terminal columns a text takes, from the Unicode East Asian Width property.
#include "cli/DisplayWidth.h"

#include <algorithm>

#include <QList>

#include <unicode/uchar.h>

namespace quenta {

int codePointWidth(char32_t codePoint) {
    const auto c = static_cast<UChar32>(codePoint);
    if (c == 0 || u_iscntrl(c))
        return 0;
    const auto category = static_cast<UCharCategory>(u_charType(c));
    // Marks that combine with the character before them, format characters (joiners, marks of
    // direction) and the Hangul vowels and finals that join a syllable take no column.
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK ||
        category == U_FORMAT_CHAR || (c >= 0x1160 && c <= 0x11FF))
        return 0;
    const auto width =
        static_cast<UEastAsianWidth>(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
    // Ambiguous characters are one column wide on most terminals outside East Asian locales.
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

int displayWidth(QStringView text) {
    int columns = 0;
    for (const char32_t codePoint : text.toUcs4())
        columns += codePointWidth(codePoint);
    return columns;
}

QString padToWidth(const QString &text, int width) {
    const int columns = displayWidth(text);
    return columns >= width ? text : text + QString(width - columns, QLatin1Char(' '));
}

QString cutToWidth(const QString &text, int width) {
    if (displayWidth(text) <= width)
        return text;
    const QString ellipsis = QStringLiteral("...");
    const int room = std::max(0, width - int(ellipsis.size()));
    QList<char32_t> kept;
    int columns = 0;
    for (const char32_t codePoint : text.toUcs4()) {
        columns += codePointWidth(codePoint);
        if (columns > room)
            break;
        kept.append(codePoint);
    }
    return (QString::fromUcs4(kept.constData(), kept.size()) + ellipsis).left(std::max(0, width));
}

QStringList alignedLines(const QList<QStringList> &rows) {
    QList<int> widths;
    for (const auto &row : rows) {
        if (widths.size() < row.size())
            widths.resize(row.size(), 0);
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(row[i]));
    }
    QStringList lines;
    for (const auto &row : rows) {
        QStringList cells;
        for (qsizetype i = 0; i < row.size(); ++i)
            cells << (i + 1 < row.size() ? padToWidth(row[i], widths[i]) : row[i]);
        lines << cells.join(QStringLiteral("  "));
    }
    return lines;
}

} // namespace quenta
