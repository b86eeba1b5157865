// The application's controller: launch and quit, the main window with the printer list, and the
// start of every flow. The firmware source panel and the menu bar have controllers of their own.
#include "ui/MainController.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <csignal>

#include "firmware/DownloadFileManager.h"
#include "manager/FlowTexts.h"
#include "manager/QuentaManager.h"
#include "platform/NotificationCenter.h"
#include "platform/StopSignals.h"
#include "printers/IOSWrapController.h"
#include "ui/AboutViewController.h"
#include "ui/CustomTableView.h"
#include "ui/DowngradeViewController.h"
#include "ui/FirmSelectViewController.h"
#include "ui/FleetViewController.h"
#include "ui/HistoryViewController.h"
#include "ui/MenuController.h"
#include "ui/PanelSupport.h"
#include "ui/PrinterTableModel.h"
#include "ui/SearchViewController.h"
#include "ui/UiLoader.h"
#include "ui/UiNames.h"
#include "ui/UpdateViewController.h"

namespace quenta {

namespace {
// Reads the other way round from its name: false until the printer list window has been shown for
// the first time, then true. It belongs to the process and not to one controller, so a new
// MainController starts with the old value unless resetFirstSearch() is called.
bool gIsFirstSearch = false;

// A selected printer is read again only when its data is at least this old.
constexpr qint64 kRereadAfterMs = 5000;

QString txt(const char *key) {
    return PanelSupport::text(key);
}
} // namespace

const std::vector<MainController::Column> &MainController::columns() {
    // One entry per column, in display order: identifier, header text key, layout width and sort
    // key. The position is the column number used by columnHeader(), sortByColumn() and the width
    // code, and the identifiers must match the ones tableViewObjectValue() compares.
    static const std::vector<Column> table = {
        {"icon", "", 30, "iconId"},
        {"machine", "WID118", 120, "machineName"},
        {"status", "WID119", 100, "statusTypeStr"},
        {"product", "WID120", 120, "productName"},
        {"currentver", "WID121", 70, "printerVerRev"},
        {"updatever", "WID122", 70, "firmVerRev"},
        {"connection", "WID123", 110, "portType"},
        {"location", "WID124", 110, "locationName"},
        {"admin", "WID125", 110, "adminName"},
    };
    return table;
}

bool MainController::isFirstSearch() {
    return gIsFirstSearch;
}

void MainController::resetFirstSearch() {
    gIsFirstSearch = false;
}

MainController::MainController(QObject *parent) : QObject(parent) {
    terminateHandler_ = [] { QCoreApplication::quit(); };
    awakeFromNib();
}

MainController::~MainController() {
    // Observers go first, so that a notification posted while the flows and panels are torn down
    // does not reach a half-destroyed controller.
    NotificationCenter::defaultCenter().removeObserversOf(this);
    // The flows go before the manager they use.
    searchViewCon_.reset();
    updateViewCon_.reset();
    fleetViewCon_.reset();
    aboutViewCon_.reset();
    firmSelectViewCon_.reset();
    delete oPrinterListWindow_.data();
    quentaMgr_.reset();
}

void MainController::awakeFromNib() {
    // Runs from the constructor, before a manager exists, so the handlers connected here have to
    // cope with a null quentaMgr_. A widget missing from the layout leaves a null pointer, which
    // is why the outlets are tested before they are set up.
    QWidget *root = UiLoader::load(QStringLiteral("MainWindow"));
    oPrinterListWindow_ = qobject_cast<QMainWindow *>(root);
    oPrinterFilterLabel = outlet<QLabel>(root, "oPrinterFilterLabel");
    oPrinterListTable_ = outlet<CustomTableView>(root, "oPrinterListTable");
    oUpdateBtn = outlet<QPushButton>(root, "oUpdateBtn");
    oCurrentStateBtn = outlet<QPushButton>(root, "oCurrentStateBtn");
    oPrinterTypePopUpBtn = outlet<QComboBox>(root, "oPrinterTypePopUpBtn");
    oPrinterListMenu_ = new QMenu(oPrinterListWindow_);
    oPrinterListMenu_->setObjectName(QStringLiteral("oPrinterListMenu"));

    firmSelectViewCon_ = std::make_unique<FirmSelectViewController>();
    connect(firmSelectViewCon_.get(), &FirmSelectViewController::searchRequested, this,
            [this] { searchPrinters(); });
    // The panel's close box follows the same quit rules as the main window's. The handler returns
    // true just while the application is terminating, which lets the panel close.
    firmSelectViewCon_->setCloseHandler([this] { return closeBoxPressed(oFirmSelectPanel()); });

    if (oPrinterFilterLabel)
        oPrinterFilterLabel->setText(txt("WID202"));
    if (oPrinterListTable_) {
        tableModel_ = new PrinterTableModel(*this, this);
        // The model has to be set before the selection signal is connected below, because
        // setModel() gives the view a new selection model.
        oPrinterListTable_->setModel(tableModel_);
        oPrinterListTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Shift and Ctrl select several printers for one fleet update.
        oPrinterListTable_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        oPrinterListTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        oPrinterListTable_->setSortingEnabled(true);
        // setSortingEnabled() turns the sort arrow on, so it is hidden afterwards; sortByColumn()
        // shows it once a column is sorted.
        oPrinterListTable_->horizontalHeader()->setSortIndicatorShown(false);
        oPrinterListTable_->horizontalHeader()->setSectionsMovable(false);
        oPrinterListTable_->verticalHeader()->hide();
        oPrinterListTable_->setAlternatingRowColors(true);
        oPrinterListTable_->setShowGrid(false);
        oPrinterListTable_->setWordWrap(false);
        oPrinterListTable_->setIconSize(QSize(18, 18));
        oPrinterListTable_->verticalHeader()->setDefaultSectionSize(26);
        setTableHeaderColumn();
        connect(oPrinterListTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] {
                    // Records are remembered instead of row numbers, since sorting and filtering
                    // move rows. reloadTable() uses them to restore the highlight.
                    highlightedRecords_.clear();
                    for (const int row : selectedRows())
                        highlightedRecords_ << recordAt(row);
                });
        connect(oPrinterListTable_, &QAbstractItemView::clicked, this, [this] { selectPrinter(); });
        connect(oPrinterListTable_, &QAbstractItemView::doubleClicked, this,
                [this] { startUpdating(); });
    }
    if (oCurrentStateBtn) {
        oCurrentStateBtn->setText(txt("WID204"));
        connect(oCurrentStateBtn, &QPushButton::clicked, this, [this] { searchPrinters(); });
    }
    if (oUpdateBtn) {
        oUpdateBtn->setText(txt("WID205"));
        oUpdateBtn->setDefault(true);
        connect(oUpdateBtn, &QPushButton::clicked, this, [this] { startUpdating(); });
    }
    if (oPrinterTypePopUpBtn) {
        oPrinterTypePopUpBtn->clear();
        // The order of the entries is the filter index that refill() reads: 0 for the full list, 1
        // for printers that need an update, 2 for updated ones.
        oPrinterTypePopUpBtn->addItems({txt("WID203"), txt("WID126"), txt("WID133")});
        connect(oPrinterTypePopUpBtn, &QComboBox::activated, this, [this] { selectPrinterType(); });
    }
    if (oPrinterListWindow_) {
        oPrinterListWindow_->setWindowTitle(txt("WID103"));
        oPrinterListWindow_->setWindowIcon(QIcon(QStringLiteral(":/quenta/images/QuentaTool.png")));
        oPrinterListWindow_->installEventFilter(this);
    }
    oPrinterListMenu_->clear();
    isCanAppTerminate_ = true;
    isSearchBtnEnabled_ = false;
    isFirmupBtnEnabled_ = false;
    menuCon_ = std::make_unique<MenuController>(*this, outlet<QMenuBar>(root, "oMainMenu"));
    menuCon_->menuInitialize();
}

void MainController::setTableHeaderColumn() {
    if (!oPrinterListTable_)
        return;
    QHeaderView *header = oPrinterListTable_->horizontalHeader();
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The widths are points; text columns get at least the room their header needs.
    const QFontMetrics metrics(header->font());
    // The icon column gets 30 + 4 = 34. A text column laid out at 70 whose header measures 60 gets
    // 60 + 24 = 84, while a header of 40 leaves it at 70.
    for (int i = 0; i < int(columns().size()); ++i) {
        int width = i == 0 ? columns()[i].width + 4 : columns()[i].width;
        if (i > 0)
            width = std::max(width, metrics.horizontalAdvance(columnHeader(i)) + 24);
        oPrinterListTable_->setColumnWidth(i, width);
        // Appended, so this method is meant to run once per controller: fitColumnsToContents()
        // works only while there is exactly one width per column.
        startWidths_.push_back(width);
    }
    fittedWidths_ = startWidths_;
    header->setSectionResizeMode(0, QHeaderView::Fixed);
}

bool MainController::applicationDidFinishLaunching() {
    quentaMgr_ = QuentaManager::create();
    if (!quentaMgr_) {
        PanelSupport::runAlert(FlowTexts::alert(FlowPrompter::AlertStyle::Critical,
                                                txt("WID171") + QLatin1Char('\n') + txt("WID172"),
                                                QString()));
        // Without a manager the start fails. This flag makes the quit go through without a
        // question, and the false below tells the caller that nothing was set up.
        isCloseWindow_ = true;
        requestTermination();
        return false;
    }
    PanelSupport::runAlert(
        FlowTexts::alert(FlowPrompter::AlertStyle::Informational, txt("WID214"), QString()));
    printerInfoArray_.clear();
    registerObservers();
    isCloseWindow_ = false;
    setUpdateButtonEnabled(false);
    isVisibleHistoryView_ = false;
    // Set before the panel appears, because Next writes the firmware location into the manager.
    // The printer list window is not shown here; updatePrinterLists() brings it up after a search.
    firmSelectViewCon_->setManager(quentaMgr_.get());
    firmSelectViewCon_->showFirmSelectPanel();
    return true;
}

void MainController::registerObservers() {
    auto &center = NotificationCenter::defaultCenter();
    const auto on = [this, &center](const QString &name,
                                    std::function<void(const Notification &)> fn) {
        // Posted on the main thread by the window's own controls and panels.
        center.addObserver(name, std::move(fn), this);
    };
    on(DowngradeNotification, [this](const Notification &) { showDowngradePanel(); });
    on(DowngradeSearchingNotification, [this](const Notification &) { searchDowngradePrinters(); });
    on(RightMouseClickedNotification, [this](const Notification &note) {
        showPrinterListMenu(note.userInfo.value(MouseEventKey).toPoint());
    });
    on(EnterKeyDownDidNotification, [this](const Notification &) { pushEnterInTable(); });
    on(EnterUpDownKeyDidNotification, [this](const Notification &) { pushUpDownInTable(); });
    // The next three follow the catalog download through the source panel: the end closes it, the
    // start disables its controls, and the status change enables and shows it again.
    on(EndDownloadNotification,
       [this](const Notification &) { firmSelectViewCon_->closeSelectionWindow(); });
    on(StartXMLDownloadNotification, [this](const Notification &) { startXMLDownload(); });
    on(ChangeSelectViewStatusNotification,
       [this](const Notification &) { changeSelectionViewStatus(); });
    on(UpdateHistoryViewStatusNotification, [this](const Notification &) {
        // Flipped, not set: it stays correct because the release-note window posts once when it
        // opens and once when it closes. While it is true, quitting is refused.
        isVisibleHistoryView_ = !isVisibleHistoryView_;
        validateMenus();
    });
}

// Quitting.

int MainController::applicationShouldTerminate() {
    // The order matters: an open release-note window or a running flow refuses the quit before the
    // user is asked, and isCloseWindow_ skips a question that was already answered. The result is
    // 1 to quit and 0 to stay.
    if (isVisibleHistoryView_)
        return 0;
    if (!isCanAppTerminate_)
        return 0;
    if (isCloseWindow_)
        return 1;
    return showMessageForQuittingApp();
}

int MainController::showMessageForQuittingApp() {
    FlowPrompter::Question question;
    question.style = FlowPrompter::AlertStyle::Informational;
    question.message = txt("WID184");
    question.informativeText = txt("WID185");
    question.defaultButtonTitle = txt("WID143");
    question.otherButtonTitle = txt("WID147");
    return PanelSupport::runQuestion(question, oPrinterListWindow_) ? 1 : 0;
}

bool MainController::windowShouldClose() {
    // A quit that the rules refuse anyway is not asked about.
    if (isVisibleHistoryView_ || !isCanAppTerminate_)
        return false;
    if (!showMessageForQuittingApp())
        return false;
    isCloseWindow_ = true;
    if (aboutViewCon_)
        aboutViewCon_->closeAboutPanel();
    requestTermination();
    return true;
}

void MainController::requestTermination() {
    if (applicationShouldTerminate() != 1)
        return;
    // The catalog files are deleted while the manager still knows their paths. isTerminating_ is
    // set around the handler because quitting closes the windows, and closeBoxPressed() must let
    // those close events through.
    applicationWillTerminate();
    isTerminating_ = true;
    if (terminateHandler_)
        terminateHandler_();
    isTerminating_ = false;
}

void MainController::installStopSignals() {
    stopSignals_ = std::make_unique<StopSignals>(std::initializer_list<int>{SIGTERM, SIGHUP});
    connect(stopSignals_.get(), &StopSignals::received, this,
            [this](int signalNumber) { stopSignalReceived(signalNumber); });
}

void MainController::stopSignalReceived(int signalNumber) {
    // A stop that arrives while this update is transferring is put off until updateFinished. A
    // further signal in that time sets the same flags again without repeating the log line.
    if (updateViewCon_ && updateViewCon_->isTransferring()) {
        if (!isQuitAfterUpdate_)
            qInfo("QuentaTool: the firmware is being sent; the application quits once the "
                  "transfer has ended.");
        isQuitAfterUpdate_ = true;
        updateViewCon_->setQuitAfterUpdate(true);
        return;
    }
    // With no such transfer to wait for, the process ends by the signal itself: the files are
    // deleted, the handler is dropped, the default action restored and the signal raised again. A
    // parent process then sees a death by that signal and not a normal exit.
    applicationWillTerminate();
    stopSignals_.reset();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void MainController::applicationWillTerminate() {
    // Several ways of quitting lead here, and the first one to arrive with a manager does the
    // work. Without a manager there are no paths to delete.
    if (willTerminateDone_ || !quentaMgr_)
        return;
    willTerminateDone_ = true;
    QStringList paths;
    if (!quentaMgr_->xmlPath().isEmpty())
        paths << quentaMgr_->xmlPath();
    if (!quentaMgr_->historyPath().isEmpty())
        paths << quentaMgr_->historyPath();
    if (!paths.isEmpty())
        DownloadFileManager::deleteXML(paths);
}

bool MainController::closeBoxPressed(QWidget *window) {
    // The application's quit closes every window after the question was answered.
    if (isTerminating_)
        return true;
    // Once changeEnableInView(false) has turned the title bar buttons off, a close that still
    // arrives, such as from a keyboard shortcut, is dropped without a question.
    if (window == oPrinterListWindow_ && !PanelSupport::titleBarButtonsEnabled(window))
        return false;
    // A close box quits with the question, as the quit menu items do; the window itself stays
    // until the quit closes it (without the firmware source panel nothing would be left).
    windowShouldClose();
    return false;
}

bool MainController::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Close && watched == oPrinterListWindow_) {
        // Returning false lets the event go on to the window, which closes. Otherwise it is
        // ignored as well as filtered, because a close event counts as accepted by default.
        if (closeBoxPressed(oPrinterListWindow_))
            return false;
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Flows.

void MainController::startSearchController(bool downgrade) {
    if (!quentaMgr_)
        return;
    // A running search is kept; a finished one is replaced by a fresh controller, so nothing of
    // the old controller's state carries over.
    if (searchViewCon_ && searchViewCon_->isRunning())
        return;
    searchViewCon_ = std::make_unique<SearchViewController>();
    searchViewCon_->setDelegate(this);
    connect(searchViewCon_.get(), &SearchViewController::searchFinished, this,
            &MainController::searchFinished);
    // Set before startSearching() gets the manager; an ordinary search leaves the location type as
    // it is. The second argument below is true until the printer list has been shown once.
    if (downgrade)
        quentaMgr_->setFirmLocationType(2);
    searchViewCon_->startSearching(*quentaMgr_, !gIsFirstSearch);
}

void MainController::searchPrinters() {
    if (!quentaMgr_)
        return;
    // Quitting is held back from here on. updatePrinterLists() or changeSelectionViewStatus()
    // allows it again when the search comes back to them.
    isCanAppTerminate_ = false;
    if (oCurrentStateBtn)
        oCurrentStateBtn->setEnabled(false);
    startSearchController(false);
    if (oPrinterListTable_)
        oPrinterListTable_->clearSelection();
    validateMenus();
}

void MainController::searchDowngradePrinters() {
    startSearchController(true);
}

void MainController::searchFinished(SearchFlow::Outcome outcome) {
    switch (outcome) {
    case SearchFlow::Outcome::Completed:
    case SearchFlow::Outcome::Cancelled:
    case SearchFlow::Outcome::DownloadCancelled:
        // An empty map tells updatePrinterLists() that a search has ended rather than that an
        // update made a step. searchEnded goes out for every outcome, including those that leave
        // the list alone.
        updatePrinterLists({});
        break;
    default:
        break;
    }
    Q_EMIT searchEnded();
}

void MainController::startUpdating() {
    // The button, a double click, Enter and the context menu all come here, so the guards sit
    // here. Nothing starts while selectPrinter() is reading a printer again, and more than one
    // selected row goes to the fleet update.
    if (isObtainingPrinterInfo_ || !quentaMgr_)
        return;
    if (selectedRows().size() > 1) {
        startFleetUpdating();
        return;
    }
    const PrinterInfoPtr record = recordAt(selectedRow());
    if (!record)
        return;
    if (updateViewCon_ && updateViewCon_->isRunning())
        return;
    isCanAppTerminate_ = false;
    // The update's status steps are written into the selected printer; a context menu on another
    // row moves only the table's selection, so the printer updated becomes the selected one here.
    selectedPrinterInfo_ = record;
    updateViewCon_ = std::make_unique<UpdateViewController>();
    updateViewCon_->setDelegate(this);
    updateViewCon_->setBaseWindow(oPrinterListWindow_);
    updateViewCon_->setQuitAfterUpdate(isQuitAfterUpdate_);
    connect(updateViewCon_.get(), &UpdateViewController::updateFinished, this, [this] {
        Q_EMIT updateEnded();
        if (isQuitAfterUpdate_) {
            // Asked for once: the handler ends the application, whose end deletes the
            // downloaded catalog files (applicationWillTerminate on aboutToQuit).
            isQuitAfterUpdate_ = false;
            isTerminating_ = true;
            if (terminateHandler_)
                terminateHandler_();
            isTerminating_ = false;
        }
    });
    updateViewCon_->startFirmUpdating(*quentaMgr_, record);
    if (!updateViewCon_->isRunning()) {
        // The manager was busy: nothing started, so nothing holds quitting back.
        isCanAppTerminate_ = true;
    }
    validateMenus();
}

void MainController::startFleetUpdating() {
    if ((updateViewCon_ && updateViewCon_->isRunning()) ||
        (fleetViewCon_ && fleetViewCon_->isRunning()))
        return;
    QList<PrinterInfoPtr> printers;
    for (const int row : selectedRows()) {
        const PrinterInfoPtr record = recordAt(row);
        // Rows whose status rules out an update are dropped: five selected printers with two such
        // rows give a fleet of three. The rest keep the table's order from top to bottom.
        if (record && isEnabledUpdate(record->statusType()))
            printers << record;
    }
    if (printers.isEmpty())
        return;
    fleetViewCon_ = std::make_unique<FleetViewController>(
        *this,
        [this](const PrinterInfoPtr &printer, const QVariantMap &status) {
            updatePrinterRow(printer, status);
        },
        oPrinterListWindow_);
    connect(fleetViewCon_.get(), &FleetViewController::fleetFinished, this,
            [this] { Q_EMIT updateEnded(); });
    // Cleared before start(), because the end of a fleet sets it again through
    // changeEnableInView(true). Clearing it afterwards could undo that.
    isCanAppTerminate_ = false;
    if (!fleetViewCon_->start(*quentaMgr_, printers))
        isCanAppTerminate_ = true;
    validateMenus();
}

void MainController::updatePrinterRow(const PrinterInfoPtr &printer,
                                      const QVariantMap &statusDictionary) {
    if (!printer || !quentaMgr_)
        return;
    // Unlike updatePrinterLists(), this leaves the buttons and the selected printer alone. The
    // list is refilled because a new status can move the printer into or out of the chosen filter.
    applyStatus(printer, statusDictionary);
    refill(oPrinterTypePopUpBtn ? oPrinterTypePopUpBtn->currentIndex() : 0);
    sortAndReload();
}

void MainController::applyStatus(const PrinterInfoPtr &printer,
                                 const QVariantMap &statusDictionary) {
    // The callers check quentaMgr_ first, since it is used below without a test. A text in the map
    // wins over the standard text for the status, and a missing icon or status entry reads as 0.
    const uint32_t status = statusDictionary.value(StatusTypeDictKey).toUInt();
    printer->setIconId(statusDictionary.value(IconDictKey).toUInt());
    printer->setStatusType(status);
    printer->setStatusTypeStr(statusDictionary.contains(StatusTextDictKey)
                                  ? statusDictionary.value(StatusTextDictKey).toString()
                                  : StatusStringInTable(status));
    quentaMgr_->changePrinterInfoArray(printer);
}

QList<int> MainController::selectedRows() const {
    QList<int> rows;
    if (!oPrinterListTable_ || !oPrinterListTable_->selectionModel())
        return rows;
    for (const QModelIndex &index : oPrinterListTable_->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model lists rows in the order of the selection, which need not be the table's:
    // choosing row 4 and then row 1 gives 1, 4 after the sort.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MainController::showUpdateHistory() {
    const PrinterInfoPtr record = recordAt(selectedRow());
    if (!record || !quentaMgr_)
        return;
    const QString text = quentaMgr_->UpdateHistory(record->productName());
    // A local object is enough, since showPanel() returns after the window has been closed.
    HistoryViewController history;
    if (history.oUpdateTxtView())
        history.oUpdateTxtView()->setPlainText(text);
    if (history.oUpdateVerTxtField())
        history.oUpdateVerTxtField()->setText(
            FlowTexts::versionText(record->firmVerNo(), record->firmRevNo()));
    if (history.oCurrentVerTxtField())
        history.oCurrentVerTxtField()->setText(
            FlowTexts::versionText(record->printerVerNo(), record->printerRevNo()));
    history.showPanel(HistoryViewController::ViewMode);
}

void MainController::showDowngradePanel() {
    if (!quentaMgr_)
        return;
    DowngradeViewController downgrade;
    downgrade.showPanel(*quentaMgr_);
}

void MainController::showAboutView() {
    if (aboutViewCon_ && aboutViewCon_->isAboutPanelShown())
        return;
    aboutViewCon_ = std::make_unique<AboutViewController>();
    aboutViewCon_->showAbout();
}

// The firmware source panel.

QDialog *MainController::oFirmSelectPanel() const {
    return firmSelectViewCon_ ? firmSelectViewCon_->oFirmSelectPanel() : nullptr;
}

void MainController::startXMLDownload() {
    isFirmupBtnEnabled_ = false;
    isSearchBtnEnabled_ = false;
    firmSelectViewCon_->changeSubviewsEnable(false);
    validateMenus();
}

void MainController::changeSelectionViewStatus() {
    // Reached by notification and from updatePrinterLists() when a search was cancelled before the
    // list was shown. Both hand control back to the source panel, where quitting is allowed again.
    isCanAppTerminate_ = true;
    firmSelectViewCon_->changeSubviewsEnable(true);
    firmSelectViewCon_->selectFirmInfo();
    firmSelectViewCon_->showFirmSelectPanel();
    validateMenus();
}

// Menus.

void MainController::validateMenus() {
    menuCon_->validateMenus();
}

// The printer list.

PrinterInfoPtr MainController::recordAt(int row) const {
    // Rejecting -1 here lets callers pass selectedRow() or rowAt() straight in and test just the
    // result for null.
    if (row < 0 || row >= printerInfoArray_.size())
        return nullptr;
    return printerInfoArray_.at(row);
}

int MainController::selectedRow() const {
    if (!oPrinterListTable_ || !oPrinterListTable_->selectionModel())
        return -1;
    const QModelIndexList rows = oPrinterListTable_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int MainController::numberOfRowsInTableView() const {
    return int(printerInfoArray_.size());
}

QString MainController::columnHeader(int column) const {
    const char *key = columns().at(column).headerKey;
    return *key ? txt(key) : QString();
}

QVariant MainController::tableViewObjectValue(const QString &identifier, int row) const {
    const PrinterInfoPtr record = recordAt(row);
    if (!record)
        return {};
    if (identifier == QLatin1String("icon")) {
        const QPixmap image = StatusIconInTable(record->iconId());
        return image.isNull() ? QVariant() : QVariant(QIcon(image));
    }
    if (identifier == QLatin1String("machine"))
        return record->machineName().isEmpty() ? txt("WID137") : record->machineName();
    if (identifier == QLatin1String("status"))
        return record->statusTypeStr();
    if (identifier == QLatin1String("product"))
        return record->productName();
    if (identifier == QLatin1String("currentver"))
        return FlowTexts::versionText(record->printerVerNo(), record->printerRevNo());
    if (identifier == QLatin1String("updatever"))
        return FlowTexts::versionText(record->firmVerNo(), record->firmRevNo());
    if (identifier == QLatin1String("connection")) {
        if (record->portType() == 1)
            return QStringLiteral("USB");
        if (record->portType() == 2)
            return txt("WID211");
        return QString();
    }
    if (identifier == QLatin1String("location"))
        return record->locationName().isEmpty() ? txt("WID136") : record->locationName();
    if (identifier == QLatin1String("admin"))
        return record->adminName().isEmpty() ? txt("WID136") : record->adminName();
    return {};
}

QString MainController::StatusStringInTable(uint32_t statusType) {
    return FlowTexts::text(IOSWrapController::StatusKeyFromType(statusType));
}

QPixmap MainController::StatusIconInTable(uint32_t iconId) {
    // The resources have to be registered before the static images below are built: they load on
    // the first call, and an image missing then would stay null for the whole run.
    UiLoader::initResources();
    // Asked for every visible row on each repaint; read the two images once.
    static const QPixmap nowUpdate(QStringLiteral(":/quenta/images/QuentaV2_NowUpdate.png"));
    static const QPixmap possible(QStringLiteral(":/quenta/images/QuentaV2_Possible.png"));
    if (iconId == kIconTransferring)
        return nowUpdate;
    if (iconId == kIconUpdatePossible)
        return possible;
    return QPixmap();
}

bool MainController::isEnabledUpdate(uint32_t statusType) {
    return !StatusFlags::fromInt(statusType).testAnyFlags(kStatusNoUpdate);
}

void MainController::setUpdateButtonEnabled(bool enabled) {
    if (oUpdateBtn)
        oUpdateBtn->setEnabled(enabled);
}

void MainController::refill(int filterIndex) {
    // This changes the row data but not the view, and the manager's order comes back with it.
    // Callers therefore follow it with sortAndReload(), which sorts again and resets the model.
    printerInfoArray_.clear();
    if (!quentaMgr_)
        return;
    if (filterIndex == 2)
        printerInfoArray_ = quentaMgr_->UpdatedPrinterInfoArray();
    else if (filterIndex == 1)
        printerInfoArray_ = quentaMgr_->NeedUpdatePrinterInfoArray();
    else
        printerInfoArray_ = quentaMgr_->PrinterInfoArray();
}

void MainController::reloadTable() {
    if (!tableModel_)
        return;
    // A model reset clears the view's selection (without a signal); the highlight goes back to
    // the rows that now hold the same records, and leaves a record no longer listed.
    const QList<PrinterInfoPtr> highlighted = highlightedRecords_;
    tableModel_->reloadData();
    highlightedRecords_.clear();
    QItemSelection rows;
    for (const PrinterInfoPtr &record : highlighted) {
        const int row = int(printerInfoArray_.indexOf(record));
        if (row < 0)
            continue;
        highlightedRecords_ << record;
        rows.select(tableModel_->index(row, 0),
                    tableModel_->index(row, tableModel_->columnCount() - 1));
    }
    if (!rows.isEmpty() && oPrinterListTable_) {
        // The first row becomes the current one, as a click on it would make it.
        oPrinterListTable_->selectionModel()->setCurrentIndex(rows.first().topLeft(),
                                                              QItemSelectionModel::NoUpdate);
        oPrinterListTable_->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
    }
    fitColumnsToContents();
}

void MainController::fitColumnsToContents() {
    if (!oPrinterListTable_ || fittedWidths_.size() != columns().size())
        return;
    // Status texts and names are longer than the layout's widths in some languages. Each text
    // column needs its header and its widest cell; it wants its layout width, or what it needs
    // when that is more. A column the user has resized since the last fit wants its own width.
    const QAbstractItemView *view = oPrinterListTable_;
    const QFontMetrics metrics(oPrinterListTable_->horizontalHeader()->font());
    const int count = int(columns().size());
    const int last = count - 1;
    std::vector<int> need(count, 0);
    std::vector<int> want(count, 0);
    std::vector<bool> userSized(count, false);
    int total = oPrinterListTable_->columnWidth(0);
    for (int i = 1; i < count; ++i) {
        // A little room after the text keeps it clear of the next column.
        need[i] = std::max(metrics.horizontalAdvance(columnHeader(i)) + 24,
                           view->sizeHintForColumn(i) + 12);
        const int current = oPrinterListTable_->columnWidth(i);
        // A width that differs from the one set by the last fit was changed in between, by the
        // user dragging the header.
        userSized[i] = current != fittedWidths_[i];
        const int base = userSized[i] ? current : startWidths_[i];
        // With a layout width of 100 and a need of 140 the column wants 140; once the text shrinks
        // to a need of 90 it wants 100 again. The last column is stretched by the header, so its
        // current width says nothing and its need alone counts.
        want[i] = i == last ? need[i] : std::max(base, need[i]);
        total += want[i];
    }
    // The last column stretches over what is left. When the columns would not fit the window,
    // those wider than their texts give up the difference, so that a longer status text (an
    // update's steps) does not bring a horizontal scrollbar. The user's widths stay.
    int excess = oPrinterListTable_->isVisible() ? total - view->viewport()->width() : 0;
    for (int i = 1; i < last && excess > 0; ++i) {
        if (userSized[i])
            continue;
        // Columns give from left to right, down to their need at most. With 40 too many, a column
        // wanting 120 and needing 95 gives 25 and the next one gives up to 15. If the texts alone
        // are too wide, some excess remains.
        const int give = std::min(excess, want[i] - need[i]);
        want[i] -= give;
        excess -= give;
    }
    for (int i = 1; i < count; ++i) {
        oPrinterListTable_->setColumnWidth(i, want[i]);
        fittedWidths_[i] = want[i];
    }
}

void MainController::sortAndReload() {
    if (!sortDescriptors_.isEmpty())
        sortPrinterInfoArray(printerInfoArray_, sortDescriptors_);
    reloadTable();
}

void MainController::sortByColumn(int column, bool ascending) {
    const QString key = QString::fromLatin1(columns().at(column).sortKey);
    // The clicked column leads; the earlier keys still order rows it leaves equal.
    sortDescriptors_.removeIf([&](const PrinterInfoSortDescriptor &d) { return d.key == key; });
    sortDescriptors_.prepend({key, ascending});
    if (oPrinterListTable_)
        oPrinterListTable_->horizontalHeader()->setSortIndicatorShown(true);
    sortAndReload();
}

void MainController::setSortDescriptors(const QList<PrinterInfoSortDescriptor> &descriptors) {
    sortDescriptors_ = descriptors;
    sortAndReload();
}

void MainController::selectPrinterType() {
    refill(oPrinterTypePopUpBtn ? oPrinterTypePopUpBtn->currentIndex() : 0);
    sortAndReload();
    if (selectedRow() < 0) {
        setUpdateButtonEnabled(false);
        isFirmupBtnEnabled_ = false;
    }
    if (oPrinterListTable_)
        oPrinterListTable_->clearSelection();
    validateMenus();
}

void MainController::selectPrinter() {
    const int row = selectedRow();
    PrinterInfoPtr printer = recordAt(row);
    if (!printer) {
        setUpdateButtonEnabled(false);
        isFirmupBtnEnabled_ = false;
        validateMenus();
        return;
    }
    const StatusFlags status = printer->statusFlags();
    const QDateTime read = printer->infoDate();
    // With the limit of 5000 ms, data read 4.2 s ago is used as it is and data read 5 s ago is
    // read again. A printer without a valid date counts as old.
    const bool old =
        !read.isValid() || read.msecsTo(QDateTime::currentDateTime()) >= kRereadAfterMs;
    // The status has to equal one of the three finished states to be skipped; a combination with
    // other flags is still read again.
    if (status != StatusFlag::UpdateFinished && status != StatusFlag::FinishedState &&
        status != StatusFlag::UpToDate && !isObtainingPrinterInfo_ && old && quentaMgr_) {
        // Held until the table is reloaded, so that events handled during the read start neither
        // an update nor a second read.
        isObtainingPrinterInfo_ = true;
        if (quentaMgr_->onePrinterAttribute(printer)) {
            quentaMgr_->changePrinterInfoArray(printer);
            refill(oPrinterTypePopUpBtn ? oPrinterTypePopUpBtn->currentIndex() : 0);
        }
        sortAndReload();
        isObtainingPrinterInfo_ = false;
    }
    const bool enabled = isEnabledUpdate(printer->statusType());
    setUpdateButtonEnabled(enabled);
    isFirmupBtnEnabled_ = enabled;
    selectedPrinterInfo_ = printer;
    validateMenus();
}

void MainController::pushEnterInTable() {
    startUpdating();
}

void MainController::pushUpDownInTable() {
    selectPrinter();
}

void MainController::showPrinterListMenu(const QPoint &globalPosition) {
    if (!oPrinterListTable_ || !oPrinterListMenu_)
        return;
    const QPoint local = oPrinterListTable_->viewport()->mapFromGlobal(globalPosition);
    // Below the last row rowAt() gives -1 and no menu appears. The same happens while
    // isSearchBtnEnabled_ is off, as during a catalog download or an update.
    const int row = oPrinterListTable_->rowAt(local.y());
    const PrinterInfoPtr record = recordAt(row);
    if (!record || !isSearchBtnEnabled_)
        return;
    oPrinterListMenu_->clear();
    QAction *update = oPrinterListMenu_->addAction(txt("WIDM113M"));
    update->setProperty("tag", 200);
    update->setEnabled(
        !record->statusFlags().testAnyFlags(StatusFlag::UpToDate | StatusFlag::UpdateFinished));
    connect(update, &QAction::triggered, this, [this] { startUpdating(); });
    QAction *history = oPrinterListMenu_->addAction(txt("WID309"));
    history->setProperty("tag", 201);
    history->setEnabled(record->hasHistory());
    connect(history, &QAction::triggered, this, [this] { showUpdateHistory(); });
    // Only the table's selection moves; the selected printer stays the one chosen last.
    oPrinterListTable_->clearSelection();
    // The menu's actions work on the selection, so the clicked row has to be the single selected
    // one before popup(), which returns before an action is chosen. Several rows left selected
    // would send the update to the fleet.
    oPrinterListTable_->selectRow(row);
    oPrinterListMenu_->popup(globalPosition);
}

void MainController::updatePrinterLists(const QVariantMap &statusDictionary) {
    const int filterIndex = oPrinterTypePopUpBtn ? oPrinterTypePopUpBtn->currentIndex() : 0;
    // Read before the code below can clear the selection; the test after the refill still uses
    // this value.
    const int row = selectedRow();
    // A filled map is a status step of an update, an empty one the end of a search.
    if (!statusDictionary.isEmpty()) {
        const uint32_t status = statusDictionary.value(StatusTypeDictKey).toUInt();
        if (selectedPrinterInfo_ && quentaMgr_)
            applyStatus(selectedPrinterInfo_, statusDictionary);
        const StatusFlags flags = StatusFlags::fromInt(status);
        if (row >= 0 && (flags == StatusFlag::UpToDate || flags == StatusFlag::UpdateFinished)) {
            isFirmupBtnEnabled_ = false;
            setUpdateButtonEnabled(false);
        }
        // Clearing also empties highlightedRecords_, so the reload below does not select the
        // printer again.
        if (filterIndex == 1 && flags.testFlag(StatusFlag::Transferring) && oPrinterListTable_)
            oPrinterListTable_->clearSelection();
    } else {
        printerInfoArray_.clear();
        const bool cancelled = searchViewCon_ && searchViewCon_->isCancel();
        if (quentaMgr_ && quentaMgr_->PrinterInfoArray().isEmpty() && !cancelled) {
            // The table is emptied before the alert, which waits for the user. This branch
            // finishes on its own and returns, with searching and quitting allowed again.
            reloadTable();
            if (oCurrentStateBtn)
                oCurrentStateBtn->setEnabled(true);
            PanelSupport::runAlert(
                FlowTexts::alert(FlowPrompter::AlertStyle::Warning, txt("WID209"), txt("WID210")),
                oPrinterListWindow_);
            if (!gIsFirstSearch && oPrinterListWindow_) {
                PanelSupport::centerOnScreen(oPrinterListWindow_);
                oPrinterListWindow_->show();
                oPrinterListWindow_->raise();
                gIsFirstSearch = true;
            }
            isFirmupBtnEnabled_ = false;
            setUpdateButtonEnabled(false);
            isSearchBtnEnabled_ = true;
            isCanAppTerminate_ = true;
            sortAndReload();
            if (oCurrentStateBtn)
                oCurrentStateBtn->setEnabled(true);
            validateMenus();
            return;
        }
        if (!gIsFirstSearch && cancelled) {
            // A search cancelled before the list was ever shown goes back to the source panel, and
            // applicationShouldTerminate() stops asking. After the first showing, a cancelled
            // search falls through instead and lists what the manager holds.
            isCloseWindow_ = true;
            isCanAppTerminate_ = true;
            if (!(oPrinterListWindow_ && oPrinterListWindow_->isVisible()))
                changeSelectionViewStatus();
            validateMenus();
            return;
        }
    }
    refill(filterIndex);
    if (!gIsFirstSearch && oPrinterListWindow_) {
        // Done at the first showing alone, so a size the user chooses later is kept. A window 900
        // wide becomes 1010 by 440; one already 1000 wide keeps its size.
        if (oPrinterListWindow_->size().width() < 1000)
            oPrinterListWindow_->resize(1010, 440);
        PanelSupport::centerOnScreen(oPrinterListWindow_);
        oPrinterListWindow_->show();
        oPrinterListWindow_->raise();
        oPrinterListWindow_->activateWindow();
        gIsFirstSearch = true;
    }
    // A row of -1 means that no printer was selected on entry; the button then waits for
    // selectPrinter().
    if (row == -1 || printerInfoArray_.isEmpty()) {
        isFirmupBtnEnabled_ = false;
        setUpdateButtonEnabled(false);
    }
    isSearchBtnEnabled_ = true;
    isCanAppTerminate_ = true;
    sortAndReload();
    if (oCurrentStateBtn)
        oCurrentStateBtn->setEnabled(true);
    validateMenus();
}

void MainController::showUpdateMessage(const QVariantMap &outcome) {
    if (const auto alert = FlowTexts::updateOutcomeAlert(outcome))
        PanelSupport::runAlert(*alert, oPrinterListWindow_);
}

void MainController::changeEnableInView(bool enabled) {
    if (oPrinterTypePopUpBtn)
        oPrinterTypePopUpBtn->setEnabled(enabled);
    if (oCurrentStateBtn)
        oCurrentStateBtn->setEnabled(enabled);
    setUpdateButtonEnabled(enabled);
    if (oPrinterListTable_) {
        oPrinterListTable_->setEnabled(enabled);
        // A disabled widget loses the keyboard focus, so the table takes it back for the arrow
        // keys and Enter.
        if (enabled)
            oPrinterListTable_->setFocus();
    }
    // The menus, the context menu and quitting follow the same switch as the controls. The title
    // bar state set below is what closeBoxPressed() reads to drop a close.
    isFirmupBtnEnabled_ = isSearchBtnEnabled_ = isCanAppTerminate_ = enabled;
    PanelSupport::setTitleBarButtonsEnabled(oPrinterListWindow_, enabled);
    validateMenus();
}

} // namespace quenta
