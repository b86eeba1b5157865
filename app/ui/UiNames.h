// Notification names and keys posted by the window's own controls and panels.
#pragma once

#include <QString>

namespace quenta {

inline const QString EnterKeyDownDidNotification = QStringLiteral("kEnterKeyDownDidNotification");
inline const QString EnterUpDownKeyDidNotification =
    QStringLiteral("kEnterUpDownKeyDidNotification");
inline const QString RightMouseClickedNotification =
    QStringLiteral("kRightMouseClickedNotification");
// User info of RightMouseClickedNotification: the click position in global screen coordinates
// (a QPoint), standing for the mouse event.
inline const QString MouseEventKey = QStringLiteral("kMouseEvent");
inline const QString DowngradeNotification = QStringLiteral("kDowngradeNotification");
inline const QString DowngradeSearchingNotification =
    QStringLiteral("kDowngradeSearchingNotification");
inline const QString UpdateHistoryViewStatusNotification =
    QStringLiteral("kUpdateHistoryViewStatusNotification");

} // namespace quenta
