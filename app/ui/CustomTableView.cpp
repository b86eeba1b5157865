// The printer list's table: Enter, arrows and Alt+Up become notifications, a right click too.
#include "ui/CustomTableView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

#include "platform/NotificationCenter.h"
#include "ui/CustomView.h"
#include "ui/UiNames.h"

namespace quenta {

CustomTableView::CustomTableView(QWidget *parent) : QTableView(parent) {
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void CustomTableView::keyPressEvent(QKeyEvent *event) {
    auto &center = NotificationCenter::defaultCenter();
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        center.post(EnterKeyDownDidNotification);
        event->accept();
        return;
    case Qt::Key_Up:
        if (CustomView::isDowngradeKey(event)) {
            center.post(DowngradeNotification);
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
        center.post(EnterUpDownKeyDidNotification);
        return;
    case Qt::Key_Down:
        QTableView::keyPressEvent(event);
        center.post(EnterUpDownKeyDidNotification);
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void CustomTableView::contextMenuEvent(QContextMenuEvent *event) {
    // Only the menu that the main controller builds is shown; the table offers none itself.
    if (selectionModel() && selectionModel()->hasSelection())
        NotificationCenter::defaultCenter().post(RightMouseClickedNotification,
                                                 {{MouseEventKey, event->globalPos()}});
    event->accept();
}

} // namespace quenta
