// The printer list's table: Enter, arrows and Alt+Up become notifications, a right click too.
#pragma once

#include <QTableView>

namespace quenta {

class CustomTableView : public QTableView {
    Q_OBJECT
public:
    explicit CustomTableView(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

} // namespace quenta
