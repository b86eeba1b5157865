// The menu bar: item titles and actions by tag, and the enabling of every item from the main
// controller's state.
#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMenuBar;

namespace quenta {

class MainController;

class MenuController : public QObject {
    Q_OBJECT
public:
    // The menus of menuBar run the actions of owner and follow its state.
    MenuController(MainController &owner, QMenuBar *menuBar, QObject *parent = nullptr);

    // Sets every item's title and action from its tag, then validates the menus.
    void menuInitialize();
    bool validateMenuItem(QAction *item) const;
    // Applies validateMenuItem to every item of the menu bar.
    void validateMenus();
    QAction *menuItemWithTag(int tag) const;

private:
    void connectItem(QAction *item, int tag);
    // Runs action on the item's trigger only while the item validates.
    void connectChecked(QAction *item, std::function<void()> action);

    MainController &owner_;
    QMenuBar *oMainMenu = nullptr;
};

} // namespace quenta
