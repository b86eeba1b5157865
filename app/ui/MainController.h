// The application's controller: launch and quit, the main window with the printer list, and the
// start of every flow. The firmware source panel and the menu bar have controllers of their own.
#pragma once

#include <QDialog>
#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "manager/SearchFlow.h"
#include "manager/UpdateFlow.h"
#include "printers/PrinterInfo.h"
#include "ui/UpdateListDelegate.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace quenta {

class QuentaManager;
class SearchViewController;
class StopSignals;
class UpdateViewController;
class FleetViewController;
class DowngradeViewController;
class HistoryViewController;
class AboutViewController;
class CustomTableView;
class FirmSelectViewController;
class MenuController;
class PrinterTableModel;

class MainController : public QObject, public UpdateListDelegate {
    Q_OBJECT
public:
    struct Column {
        const char *identifier;
        const char *headerKey; // empty: no header text
        int width;
        const char *sortKey; // the record's field the column sorts by
    };
    static const std::vector<Column> &columns();

    // Loads the main layout, the firmware source panel and the menus (awakeFromNib).
    explicit MainController(QObject *parent = nullptr);
    ~MainController() override;

    // Creates the manager, shows the launch notice, then the firmware source panel. False when
    // the manager cannot be created (the alert has been shown and termination requested).
    bool applicationDidFinishLaunching();
    // 1 terminate now, 0 cancel.
    int applicationShouldTerminate();
    void applicationWillTerminate();
    bool windowShouldClose();
    int showMessageForQuittingApp();
    // Asks to quit through the quit rules; on yes the terminate handler runs (the application's
    // quit() unless replaced).
    void requestTermination();
    void setTerminateHandler(std::function<void()> handler) {
        terminateHandler_ = std::move(handler);
    }
    // Catches SIGTERM and SIGHUP (a logout, a closed terminal) for as long as the controller
    // lives. While firmware is being sent the update goes on and the terminate handler runs once
    // it has ended; at any other time the application ends as the signal asks, after deleting
    // the downloaded catalog files as on quitting.
    void installStopSignals();
    void stopSignalReceived(int signalNumber);
    bool isQuitAfterUpdate() const { return isQuitAfterUpdate_; }

    // Actions.
    void searchPrinters();
    void searchDowngradePrinters();
    void startUpdating();
    // "Update..." with several rows selected: one fleet update of those that allow an update.
    void startFleetUpdating();
    // A status step for printer's own row (a fleet update's).
    void updatePrinterRow(const PrinterInfoPtr &printer, const QVariantMap &statusDictionary);
    void showUpdateHistory();
    void showDowngradePanel();
    void showAboutView();
    void selectPrinterType();
    void selectPrinter();

    // The firmware source panel's part in the window's state: a catalog download disables it and
    // searching; offering it again allows quitting.
    void startXMLDownload();
    void changeSelectionViewStatus();

    // The printer list.
    int numberOfRowsInTableView() const;
    QVariant tableViewObjectValue(const QString &identifier, int row) const;
    QString columnHeader(int column) const;
    void sortByColumn(int column, bool ascending);
    void setSortDescriptors(const QList<PrinterInfoSortDescriptor> &descriptors);
    QList<PrinterInfoSortDescriptor> sortDescriptors() const { return sortDescriptors_; }
    static QString StatusStringInTable(uint32_t statusType);
    static QPixmap StatusIconInTable(uint32_t iconId);
    static bool isEnabledUpdate(uint32_t statusType);
    void showPrinterListMenu(const QPoint &globalPosition);
    void pushEnterInTable();
    void pushUpDownInTable();

    // Enables every menu item as the window's state allows.
    void validateMenus();

    // UpdateListDelegate
    void updatePrinterLists(const QVariantMap &statusDictionary) override;
    void showUpdateMessage(const QVariantMap &outcome) override;
    void changeEnableInView(bool enabled) override;

    // For the window's tests and the demo.
    QMainWindow *oPrinterListWindow() const { return oPrinterListWindow_; }
    QDialog *oFirmSelectPanel() const;
    FirmSelectViewController *firmSelectViewController() const { return firmSelectViewCon_.get(); }
    MenuController *menuController() const { return menuCon_.get(); }
    CustomTableView *oPrinterListTable() const { return oPrinterListTable_; }
    QMenu *oPrinterListMenu() const { return oPrinterListMenu_; }
    QuentaManager *manager() const { return quentaMgr_.get(); }
    SearchViewController *searchViewController() const { return searchViewCon_.get(); }
    UpdateViewController *updateViewController() const { return updateViewCon_.get(); }
    FleetViewController *fleetViewController() const { return fleetViewCon_.get(); }
    AboutViewController *aboutViewController() const { return aboutViewCon_.get(); }
    QList<PrinterInfoPtr> printerInfoArray() const { return printerInfoArray_; }
    PrinterInfoPtr selectedPrinterInfo() const { return selectedPrinterInfo_; }
    int selectedRow() const;
    // Every selected row, in order.
    QList<int> selectedRows() const;
    bool isCloseWindow() const { return isCloseWindow_; }
    bool isFirmupBtnEnabled() const { return isFirmupBtnEnabled_; }
    bool isSearchBtnEnabled() const { return isSearchBtnEnabled_; }
    bool isCanAppTerminate() const { return isCanAppTerminate_; }
    bool isVisibleHistoryView() const { return isVisibleHistoryView_; }
    static bool isFirstSearch();
    static void resetFirstSearch();

Q_SIGNALS:
    // After each list refresh at the end of a search (or a cancelled download).
    void searchEnded();
    // After an update has ended and the list shows its outcome.
    void updateEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A close box of the main window or of the firmware source panel: true when the window may
    // close now.
    bool closeBoxPressed(QWidget *window);
    void awakeFromNib();
    void setTableHeaderColumn();
    void registerObservers();
    void applyStatus(const PrinterInfoPtr &printer, const QVariantMap &statusDictionary);
    void refill(int filterIndex);
    void sortAndReload();
    void reloadTable();
    void fitColumnsToContents();
    PrinterInfoPtr recordAt(int row) const;
    void setUpdateButtonEnabled(bool enabled);
    void searchFinished(SearchFlow::Outcome outcome);
    void startSearchController(bool downgrade);

    QPointer<QMainWindow> oPrinterListWindow_;
    QLabel *oPrinterFilterLabel = nullptr;
    CustomTableView *oPrinterListTable_ = nullptr;
    QPushButton *oUpdateBtn = nullptr;
    QPushButton *oCurrentStateBtn = nullptr;
    QComboBox *oPrinterTypePopUpBtn = nullptr;
    QMenu *oPrinterListMenu_ = nullptr;
    std::unique_ptr<FirmSelectViewController> firmSelectViewCon_;
    std::unique_ptr<MenuController> menuCon_;
    std::unique_ptr<SearchViewController> searchViewCon_;
    std::unique_ptr<UpdateViewController> updateViewCon_;
    std::unique_ptr<FleetViewController> fleetViewCon_;
    std::unique_ptr<AboutViewController> aboutViewCon_;
    QList<PrinterInfoPtr> printerInfoArray_;
    std::unique_ptr<QuentaManager> quentaMgr_;
    PrinterInfoPtr selectedPrinterInfo_;
    // The records shown in the table's selected rows, so that a reload selects those records'
    // rows again wherever the sort or the filter has put them.
    QList<PrinterInfoPtr> highlightedRecords_;
    PrinterTableModel *tableModel_ = nullptr;
    QList<PrinterInfoSortDescriptor> sortDescriptors_;
    std::function<void()> terminateHandler_;
    // Each column's width from the layout, and the width the last fit gave it.
    std::vector<int> startWidths_;
    std::vector<int> fittedWidths_;
    bool isCloseWindow_ = false;
    bool isFirmupBtnEnabled_ = false;
    bool isSearchBtnEnabled_ = false;
    bool isCanAppTerminate_ = true;
    bool isVisibleHistoryView_ = false;
    bool isObtainingPrinterInfo_ = false;
    bool willTerminateDone_ = false;
    // True while the terminate handler runs: quitting closes the windows, and they go without a
    // question then.
    bool isTerminating_ = false;
    bool isQuitAfterUpdate_ = false;
    std::unique_ptr<StopSignals> stopSignals_;
};

} // namespace quenta
