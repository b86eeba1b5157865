// Notification names and user-info keys posted by the update manager during a search and an update.
#pragma once

#include <QString>

// The per-printer notification of the attribute passes, which the manager observes.
#include "printers/IOSWrapControllerNames.h"

namespace quenta {

inline const QString StartSearchingNotification = QStringLiteral("kStartSearchingNotification");
inline const QString SearchPrintersNotification = QStringLiteral("kSearchPrintersNotification");
inline const QString SearchProgressIndexKey = QStringLiteral("kSearchProgressIndexKey");
inline const QString SearchEndNotification = QStringLiteral("kSearchEndNotification");
inline const QString ShowFirmErrorNotification = QStringLiteral("kShowFirmErrorNotification");
inline const QString ShowXMLErrorNotification = QStringLiteral("kShowXMLErrorNotification");
inline const QString XMLErrorKey = QStringLiteral("kXMLErrorKey");

inline const QString CheckUpdatingNotification = QStringLiteral("kCheckUpdatingNotification");
inline const QString StartUpdatingNotification = QStringLiteral("kStartUpdatingNotification");
inline const QString DownloadFailErrorNotification =
    QStringLiteral("kDownloadFailErrorNotification");

} // namespace quenta
