// Notification names and user-info keys posted by the printer access controller.
#pragma once

#include <QString>

namespace quenta {

// Posted once per printer read by an attribute pass (no user info).
inline const QString SearchDidInfoNotification = QStringLiteral("kSearchDidInfoNotification");
// Posted per chunk of a firmware job and once at its end, with the two keys below.
inline const QString JobSendNotification = QStringLiteral("kJobSendNotification");
// Unsigned 32-bit: bytes not yet sent when the chunk was handed over (0 at the end).
inline const QString JobSendSizeKey = QStringLiteral("kJobSendSize");
// Signed 32-bit: 0 chunk accepted, the I/O service's error, or 64 after the whole file.
inline const QString JobStateKey = QStringLiteral("kJobState");

} // namespace quenta
