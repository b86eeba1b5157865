// A plain view that turns Alt+Up into the request to open the downgrade panel.
#pragma once

#include <QWidget>

namespace quenta {

class CustomView : public QWidget {
    Q_OBJECT
public:
    explicit CustomView(QWidget *parent = nullptr);

    // Alt+Up posts the downgrade request; true when the event was such a key.
    static bool isDowngradeKey(const QKeyEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace quenta
