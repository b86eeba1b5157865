// A plain view that turns Alt+Up into the request to open the downgrade panel.
#include "ui/CustomView.h"

#include <QKeyEvent>

#include "platform/NotificationCenter.h"
#include "ui/UiNames.h"

namespace quenta {

CustomView::CustomView(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

bool CustomView::isDowngradeKey(const QKeyEvent *event) {
    return event->key() == Qt::Key_Up && (event->modifiers() & Qt::AltModifier);
}

void CustomView::keyPressEvent(QKeyEvent *event) {
    if (isDowngradeKey(event)) {
        NotificationCenter::defaultCenter().post(DowngradeNotification);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace quenta
