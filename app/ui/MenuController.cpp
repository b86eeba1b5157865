// The menu bar: item titles and actions by tag, and the enabling of every item from the main
// controller's state.
#include "ui/MenuController.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "manager/QuentaManager.h"
#include "ui/MainController.h"
#include "ui/PanelSupport.h"

namespace quenta {

namespace {
// Titles the menu bar, connects its actions and enables its items, all keyed by the integer tag
// that PanelSupport::tagOf reads. menuInitialize walks the top-level menus, connects and titles
// each tagged item, and ends with a validation pass. From then on a tagged submenu that is about
// to show triggers the pass again, so the enabled state is pulled from the main controller.
// validateMenuItem holds the rules, which both that pass and the checked actions consult.
QString txt(const char *key) {
    return PanelSupport::text(key);
}

QString menuTitle(int tag) {
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid while txt reads it. Tag 107 gives the key WIDM107M.
    return txt(QStringLiteral("WIDM%1M").arg(tag).toLatin1().constData());
}
} // namespace

MenuController::MenuController(MainController &owner, QMenuBar *menuBar, QObject *parent)
    : QObject(parent), owner_(owner), oMainMenu(menuBar) {}

void MenuController::menuInitialize() {
    if (!oMainMenu)
        return;
    const QString appName = txt("WID103");
    for (QAction *top : oMainMenu->actions()) {
        QMenu *submenu = top->menu();
        // A menu's tag is read from the QMenu itself; the action that opens it counts only when it
        // has no submenu.
        const int topTag = PanelSupport::tagOf(submenu ? static_cast<QObject *>(submenu) : top);
        if (topTag == 0)
            continue;
        // The menu with tag 100 keeps its own title, but its items are still titled and connected
        // below.
        if (submenu && topTag != 100)
            submenu->setTitle(menuTitle(topTag));
        if (!submenu)
            continue;
        // aboutToShow comes before the menu appears, so the user sees the current state. The slot
        // validates the whole menu bar, not just this submenu.
        connect(submenu, &QMenu::aboutToShow, this, &MenuController::validateMenus,
                Qt::UniqueConnection);
        for (QAction *item : submenu->actions()) {
            const int tag = PanelSupport::tagOf(item);
            if (tag == 0)
                continue;
            // The tag may have come from the digits in the object name. Stored as a property, it
            // is what tagOf finds first from now on, whatever the name.
            item->setProperty("tag", tag);
            connectItem(item, tag);
            QString title = menuTitle(tag);
            if (title.contains(QStringLiteral("%@")))
                title = PanelSupport::fill(title, appName);
            item->setText(title);
        }
    }
    validateMenus();
}

// The lambdas hold the main controller by reference, so it must outlive these connections, which
// end with this object or the item. A tag without a case gets no action here.
void MenuController::connectItem(QAction *item, int tag) {
    MainController &owner = owner_;
    switch (tag) {
    case 101:
        connect(item, &QAction::triggered, this, [&owner] { owner.showAboutView(); });
        break;
    case 107:
    case 109:
        connect(item, &QAction::triggered, this, [&owner] { owner.windowShouldClose(); });
        break;
    // These check their item again: a shortcut can fire while the state has changed since the
    // menu was last validated.
    case 111:
        connectChecked(item, [&owner] { owner.searchPrinters(); });
        break;
    case 113:
        connectChecked(item, [&owner] { owner.startUpdating(); });
        break;
    case 114:
        connectChecked(item, [&owner] { owner.showUpdateHistory(); });
        break;
    case 106:
        connect(item, &QAction::triggered, this, [] {
            if (QWidget *window = QApplication::activeWindow())
                window->showMinimized();
        });
        break;
    case 112:
        connect(item, &QAction::triggered, this, [] {
            if (QWidget *window = QApplication::activeWindow())
                window->isMaximized() ? window->showNormal() : window->showMaximized();
        });
        break;
    case 108:
    case 110:
        // Copy and Select All go to the focused control when it has them.
        connect(item, &QAction::triggered, this, [tag] {
            QWidget *focus = QApplication::focusWidget();
            const char *slot = tag == 108 ? "copy()" : "selectAll()";
            // indexOfMethod needs the full signature with parentheses, while invokeMethod takes
            // the bare name. A focused widget without the method is left alone.
            if (focus && focus->metaObject()->indexOfMethod(slot) >= 0)
                QMetaObject::invokeMethod(focus, tag == 108 ? "copy" : "selectAll");
        });
        break;
    default:
        break;
    }
}

void MenuController::connectChecked(QAction *item, std::function<void()> action) {
    connect(item, &QAction::triggered, this, [this, item, action = std::move(action)] {
        if (validateMenuItem(item))
            action();
    });
}

bool MenuController::validateMenuItem(QAction *item) const {
    // This test precedes the tags, so it disables even item 101, which is otherwise always
    // enabled. A null manager counts as no download.
    if (owner_.isVisibleHistoryView() || (owner_.manager() && owner_.manager()->isDownloadFirm()))
        return false;
    switch (PanelSupport::tagOf(item)) {
    case 101:
        return true;
    case 107:
    case 109:
        return owner_.isCanAppTerminate();
    case 111:
        return owner_.isSearchBtnEnabled();
    case 113:
        return owner_.isFirmupBtnEnabled();
    case 114: {
        const QList<PrinterInfoPtr> rows = owner_.printerInfoArray();
        // QList::value returns a null record for a row outside the list, such as -1, and the
        // record is tested before hasHistory is called on it.
        const PrinterInfoPtr record = rows.value(owner_.selectedRow());
        return record && !rows.isEmpty() && owner_.isSearchBtnEnabled() && record->hasHistory();
    }
    default:
        return true;
    }
}

void MenuController::validateMenus() {
    if (!oMainMenu)
        return;
    for (QAction *top : oMainMenu->actions())
        if (QMenu *submenu = top->menu())
            for (QAction *item : submenu->actions())
                if (!item->isSeparator())
                    item->setEnabled(validateMenuItem(item));
}

// Returns the first match in menu order, or null. Tag 0 would match the first untagged entry,
// because tagOf gives 0 for those.
QAction *MenuController::menuItemWithTag(int tag) const {
    if (!oMainMenu)
        return nullptr;
    for (QAction *top : oMainMenu->actions())
        if (QMenu *submenu = top->menu())
            for (QAction *item : submenu->actions())
                if (PanelSupport::tagOf(item) == tag)
                    return item;
    return nullptr;
}

} // namespace quenta
