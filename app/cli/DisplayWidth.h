// How many terminal columns a text takes: wide (East Asian) characters take two, combining marks
// and other zero-width characters none.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quenta {

// Columns of one code point: 0, 1 or 2; control characters count 0.
int codePointWidth(char32_t codePoint);
// Columns of a text, the sum over its code points.
int displayWidth(QStringView text);
// The text followed by spaces up to width columns (unchanged when it is as wide or wider).
QString padToWidth(const QString &text, int width);
// The text as it fits into width columns: unchanged when it fits, else cut and ended with "...".
QString cutToWidth(const QString &text, int width);
// The rows as lines of aligned columns, measured in terminal columns, two spaces apart (the
// last column unpadded).
QStringList alignedLines(const QList<QStringList> &rows);

} // namespace quenta
