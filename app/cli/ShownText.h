// Text from outside sources (printers, the catalog, release notes, file names) made safe to show
// on a terminal.
#pragma once

#include <QString>

namespace quenta {

// Whether a code point must not reach a terminal as it is: control characters other than newline
// and tab (C0, DEL, C1 such as U+009B, which a terminal takes as the start of a control sequence)
// and the bidirectional controls (U+202A to U+202E, U+2066 to U+2069, the marks U+200E, U+200F,
// U+061C), which reorder what is shown after them.
bool isUnshownCodePoint(char32_t codePoint);
// The text with each such code point written visibly as \uXXXX; all else unchanged.
QString shownText(const QString &text);
// A compact JSON text with each such code point written as the JSON escape \uXXXX (JSON gives
// them only inside strings, where the escape stands for the same character).
QByteArray shownJson(const QByteArray &json);

} // namespace quenta
