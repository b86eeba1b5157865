// Reading numbers out of the version and size texts of catalogs and firmware names.
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace quenta {

// The integer value of text read the usual way: leading white space skipped, an optional sign,
// then decimal digits up to the first other character; 0 when no digit comes first. Values
// beyond the type's range saturate at its limits.
int intValueOfText(QStringView text);
qint64 longLongValueOfText(QStringView text);

// Splits a dotted version text into its first two numbers; with fewer than two pieces both
// numbers are 0, further pieces are ignored.
void integerFromPointStr(const QString &text, int &outMajorVer, int &outMinorVer);

// True when (major, minor) is newer than the 1.0 the readers understand (signed comparison).
bool isNewerThanReaderVersion(int major, int minor);

} // namespace quenta
