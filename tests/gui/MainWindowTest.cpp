// The window against the real model, library, Tunnix, simulated printers and a local HTTP server:
// launch, firmware source panel, searches, the list, updates, downgrade, history, menus, quitting.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <vector>

#include "GuiTestSupport.h"
#include "PrinterFixture.h"
#include "firmware/DownloadFileManager.h"
#include "manager/FlowTexts.h"
#include "manager/QuentaManager.h"
#include "manager/QuentaManagerTestHooks.h"
#include "platform/NotificationCenter.h"
#include "ui/AboutViewController.h"
#include "ui/CustomTableView.h"
#include "ui/CustomTextField.h"
#include "ui/FetraProgressController.h"
#include "ui/FleetViewController.h"
#include "ui/HistoryViewController.h"
#include "ui/MainController.h"
#include "ui/MenuController.h"
#include "ui/PanelSupport.h"
#include "ui/SearchViewController.h"
#include "ui/UiNames.h"
#include "ui/UpdateViewController.h"

using namespace quenta;
using namespace quenta::guitest;

namespace {

// Holds a worker thread in a test hook until the test's thread lets it go: the hook counts its
// calls with arrive() and waits in waitOpen(); open() lets every waiter, present and later, go on.
class HookGate {
public:
    // This call's number, from 1.
    int arrive() {
        std::lock_guard guard(lock_);
        // Counting under the lock gives concurrent callers distinct numbers, which lets a hook
        // hold one chosen call, such as the first or the second, and pass the others.
        return ++arrived_;
    }
    // Waits until open() was called, for at most 20 seconds so that a failure cannot hang; false
    // when it was not.
    bool waitOpen() {
        std::unique_lock guard(lock_);
        // The predicate is checked before sleeping, so a waiter that comes after open() returns
        // true at once. opened_ is not set back, which makes a gate good for one opening only.
        return changed_.wait_for(guard, std::chrono::seconds(20), [this] { return opened_; });
    }
    void open() {
        std::lock_guard guard(lock_);
        opened_ = true;
        changed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool opened_ = false;
};

// The catalog's place below a site's root. The same relative path is used for the main site and
// for the second, stalling one, so both look alike to the download.
const QString kCatalogPath = QStringLiteral("rmds/ij/ijs/lfp/quenta/mxml_quenta.xml");

// Expected texts are looked up by key, so the comparisons follow the language in force. Where a
// test must prove the wording itself, it compares with a literal instead.
QString text(const char *key) {
    return FlowTexts::text(QString::fromLatin1(key));
}

// The longest gap between the ticks of a 5 ms timer on the main thread.
class LatencyProbe {
public:
    // The timer can only tick while the main thread runs its event loop, so a blocked thread shows
    // as a long gap between two ticks. Ticks at 5, 10 and 130 ms give a worst gap of 120; a thread
    // that is never held up reads about 5.
    LatencyProbe() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            worst_ = std::max(worst_, now - last_);
            last_ = now;
        });
        clock_.start();
        timer_.start();
    }
    qint64 worstMs() const { return worst_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
};

// The two lines that name the printer of an update's confirmation.
QString targetText(const QString &name, const QString &location) {
    // Both lines are filled separately and then joined, so a placeholder-like text in the name
    // cannot take the location's place.
    return PanelSupport::fill(text("WID330"), name) + QLatin1Char('\n') +
           PanelSupport::fill(text("WID331"), location);
}

// Whether label shows the style's standard icon (as the panels draw it, 48 pixels).
bool showsStandardIcon(const QLabel *label, QStyle::StandardPixmap icon) {
    // The pictures are compared pixel by pixel, so the expected icon has to be drawn at the same
    // 48 pixels. A missing label counts as not showing the icon.
    return label && label->pixmap().toImage() ==
                        QApplication::style()->standardIcon(icon).pixmap(48, 48).toImage();
}

} // namespace

// Qt Test runs the slots in the order they are declared, and they build on each other: one window,
// one set of printers and one download folder serve most of them. The web update leaves alpha on
// 1.10 and a firmware file on disk, for example, and later tests expect both. Moving, skipping or
// inserting a slot changes what the following ones find.
class MainWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void launchNoticeAndSourcePanel();
    void sourcePanelChoicesAndLimits();
    void catalogDownloadCancelOffersThePanelAgain();
    void firstWebSearchDownloadsAndShowsTheList();
    void listFilterSortAndSelection();
    void contextMenuAndKeys();
    void historyViewModeAndMenuRules();
    void webUpdateWithFreeSpaceCheckAndHistoryConfirmation();
    void failedTransferAfterUsingTheExistingFile();
    void searchCancel();
    void localFileUpdateWithConfirmationAlert();
    void fleetUpdateOfTwoSelectedPrinters();
    void stopSignalDuringTransferQuitsAfterIt();
    void downgradePanelAndDowngradeSearch();
    void aboutPanelOpenedTwice();
    void catalogDownloadAsksForCredentials();
    void catalogDownloadErrorShowsTheAlertAndThePanel();
    void firmwareDownloadCancel();
    void unusableFirmwareFileOffersThePanelAgain();
    void japaneseScreens();
    void closeBoxesAskOrRefuse();
    void quitAsksOnceAndDeletesTheCatalog();
    void launchWithoutTheLibraryAlertsAndQuits();
    void updateMessages_data();
    void updateMessages();
    void updateTargetWithoutNameOrLocation();
    void realQuitAsksOnceAndQuits_data();
    void realQuitAsksOnceAndQuits();

private:
    test::PrinterFixture &addPrinter(const std::string &model, const std::string &version,
                                     const std::string &info, bool offline = false);
    // Where downloads land once initTestCase() has pointed XDG_DATA_HOME into the temporary
    // folder.
    QString downloads() const { return root_.filePath("data/Velmora/HolmQuenta"); }
    QTableView *table() const { return mc_->oPrinterListTable(); }
    // The row is valid only until the next sort, filter, search or status change, so the tests
    // look it up again after each of these.
    int rowOf(const QString &machineName) const;
    void selectRow(int row);
    QPushButton *button(QWidget *root, const char *name) const {
        // A null root gives a null button, so callers may pass a panel that does not exist.
        return root ? root->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
    }
    // Runs a search from the firmware source panel's Next (web choice) until the list refresh.
    void waitForSearchEnd(int timeoutMs = 30000);
    // A search with the firmware file at path, as chosen in the firmware source panel.
    void searchWithFirmwareFile(const QString &path);
    void recordLatency(const char *what, qint64 ms);

    // Declared first and so destroyed last: the servers read from this folder and the downloads
    // are written into it.
    QTemporaryDir root_;
    std::unique_ptr<HttpServer> server_;
    std::unique_ptr<HttpServer> slowServer_;
    // Tests address the printers by position as well as by name: 0 is alpha, 1 beta, 2 gamma and 3
    // delta, the order in which initTestCase() adds them.
    std::vector<std::unique_ptr<test::PrinterFixture>> printers_;
    std::unique_ptr<MainController> mc_;
    // The true size of the QX-100 file. Both catalogs announce it, and the free-space test works
    // out its limit from the size recorded for the printer.
    qint64 firmwareSize_ = 0;
    int terminateRequests_ = 0;
    // The two end counters only grow. A test notes the value before it starts something and waits
    // for a larger one, which also works when the end comes inside a modal's nested event loop,
    // before the starting call has returned.
    int searchEnds_ = 0;
    int updateEnds_ = 0;
};

namespace {
// Every text cell of the list fits its column: none is shown cut off with an ellipsis.
void verifyNoCutTexts(const QTableView *table) {
    // QVERIFY2 only leaves this helper, not the test that called it. Callers therefore ask
    // QTest::currentTestFailed() afterwards and return themselves.
    const QAbstractItemModel *model = table->model();
    const QFontMetrics metrics(table->font());
    // Column 0 holds the icon and the last column is left out: with nine columns, 1 to 7 are
    // measured.
    for (int column = 1; column < model->columnCount() - 1; ++column)
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString cell = model->data(model->index(row, column)).toString();
            // Six pixels on top of the text's width stand for the cell's margins, so a text that
            // fits only without them is reported as cut.
            QVERIFY2(metrics.horizontalAdvance(cell) + 6 <= table->columnWidth(column),
                     qPrintable(QStringLiteral("column %1 cuts \"%2\"").arg(column).arg(cell)));
        }
}
} // namespace

// info serves as the printer's name and, with "Studio " before it, as its location: "alpha" stands
// in "Studio alpha". The returned reference stays good when more printers are added, because the
// vector holds pointers and the fixture itself does not move.
test::PrinterFixture &MainWindowTest::addPrinter(const std::string &model,
                                                 const std::string &version,
                                                 const std::string &info, bool offline) {
    test::PrinterSimOptions options;
    options.model = model;
    options.version = version;
    options.offline = offline;
    options.extraArgs = {"--info", info, "--location", "Studio " + info};
    printers_.push_back(std::make_unique<test::PrinterFixture>(options));
    return *printers_.back();
}

// The environment, the servers and the printers have to be in place before the first
// MainController is made, since the window, the library and the downloads take their settings from
// here.
void MainWindowTest::initTestCase() {
    QVERIFY(root_.isValid());
    for (const char *folder :
         {"home", "data", "config", "site/rmds/ij/ijs/lfp/quenta", "site/fw", "local"})
        QVERIFY(QDir().mkpath(root_.filePath(QString::fromLatin1(folder))));
    // Home, data, settings and runtime folders all move into the temporary folder, so the run
    // neither reads nor changes those of the person running it.
    qputenv("HOME", root_.filePath("home").toUtf8());
    qputenv("XDG_DATA_HOME", root_.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", root_.filePath("config").toUtf8());
    qputenv("XDG_RUNTIME_DIR", root_.filePath("runtime").toUtf8());
    QVERIFY(QDir().mkpath(root_.filePath("runtime")));
    // The tests compare with English texts; japaneseScreens() switches this for its own windows
    // and puts it back.
    qputenv("LANGUAGE", "en");
    qputenv("QUENTA_COMMONLIB_PATH", QUENTA_COMMONLIB_FILE);
    qputenv("BRIVO_TUNNIX_PATH", QUENTA_TUNNIX_FILE);
    qputenv("BRIVO_BROWSE_SECONDS", "0");

    server_ = std::make_unique<HttpServer>(root_.filePath("site"));
    QVERIFY2(server_->ok(), "the HTTP server did not start");
    // This server offers the same folder as the other one but answers late, which keeps the
    // catalog's progress panel open long enough for a test to press Cancel.
    slowServer_ =
        std::make_unique<HttpServer>(root_.filePath("site"), QStringList{"--delay", "20"});
    QVERIFY2(slowServer_->ok(), "the slow HTTP server did not start");
    qputenv("QUENTA_CATALOG_BASE", server_->base().toUtf8());

    // The size is needed below, where the catalog has to announce exactly what the server will
    // send.
    firmwareSize_ = writeFirmware(root_.filePath("site/fw/qx100.jdl"), "QX-100", 1, 10);
    QVERIFY(firmwareSize_ > 0);
    QVERIFY(writeFirmware(root_.filePath("site/fw/qx200.jdl"), "QX-200", 2, 0) > 0);
    // The versions decide the list the tests expect: the QX-100 printers start on 1.00 and are
    // offered 1.10, while beta, a QX-200 on 2.00, already has the catalog's version and counts as
    // up to date.
    QVERIFY(
        writeText(root_.filePath("site/" + kCatalogPath),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<update_info version=\"1.0\" release_note=\"%1/notes.xml\">\n"
                                 "<update_data_item><model>QX-100</model><version>01.10</version>"
                                 "<url>%1/fw/qx100.jdl</url><size>%2</size>"
                                 "<filename>qx100_0110.jdl</filename></update_data_item>\n"
                                 "<update_data_item><model>QX-200</model><version>02.00</version>"
                                 "<url>%1/fw/qx200.jdl</url><size>1000</size>"
                                 "<filename>qx200_0200.jdl</filename></update_data_item>\n"
                                 "</update_info>\n")
                      .arg(server_->base())
                      .arg(firmwareSize_)));
    // Only QX-100 has notes, in both languages. The "100% faster" in the English text checks that
    // a percent sign reaches the history panel as it is and is not taken for a placeholder.
    QVERIFY(writeText(root_.filePath("site/notes.xml"),
                      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<update_info version=\"1.0\"><update_data_item>"
                                     "<model>QX-100</model>"
                                     "<release_note_en>Version 1.10: richer blacks, 100% "
                                     "faster start.</release_note_en>"
                                     "<release_note_ja>バージョン 1.10：黒がより深くなりました。"
                                     "</release_note_ja></update_data_item></update_info>\n")));

    // alpha and gamma can be updated, beta is up to date and delta is offline, so each kind of row
    // is in the list. Keep the order: tests use printers_[0] and printers_[2] for alpha and gamma.
    addPrinter("QX-100", "1.00", "alpha");
    addPrinter("QX-200", "2.00", "beta");
    addPrinter("QX-100", "1.00", "gamma");
    addPrinter("QX-100", "1.00", "delta", true);
    // The addresses are known only once the simulated printers run, so the variable that lists
    // them is set last, separated by spaces.
    QStringList uris;
    for (const auto &printer : printers_) {
        QVERIFY2(printer->ok(), printer->error().c_str());
        uris << QString::fromStdString(printer->uri());
    }
    qputenv("BRIVO_PRINTER_URIS", uris.join(' ').toUtf8());

    // The search's pause and the download's polling are cut to 50 ms to keep the whole run short;
    // cleanupTestCase() takes all hooks back.
    QuentaManagerTestHooks::setSearchPause(std::chrono::milliseconds(50));
    QuentaManagerTestHooks::setDownloadPollInterval(std::chrono::milliseconds(50));
}

void MainWindowTest::cleanupTestCase() {
    // The window goes first, while the printers and servers it may still be talking to are up; the
    // hooks are reset when nothing is left that uses them.
    mc_.reset();
    printers_.clear();
    server_.reset();
    slowServer_.reset();
    QuentaManagerTestHooks::reset();
}

// The index in the window's record array is used as the table's row, so both must be in the same
// order after a sort or a filter. A name that the current filter hides gives -1.
int MainWindowTest::rowOf(const QString &machineName) const {
    const auto rows = mc_->printerInfoArray();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]->machineName() == machineName)
            return i;
    return -1;
}

void MainWindowTest::selectRow(int row) {
    // A row of -1 from rowOf() stops here with a failure. The caller goes on, however, as the
    // check only leaves this helper.
    QVERIFY(row >= 0);
    table()->selectRow(row);
    // selectPrinter() is called directly after the table's selection changes, so that the window
    // has taken the row over by the time this returns.
    mc_->selectPrinter();
}

void MainWindowTest::waitForSearchEnd(int timeoutMs) {
    // Only an end that comes after this line counts. Call this before the event loop had a chance
    // to deliver the end; if the starting click may open a modal, note searchEnds_ before the
    // click instead, as several tests do.
    const int before = searchEnds_;
    QTRY_VERIFY_WITH_TIMEOUT(searchEnds_ > before, timeoutMs);
}

void MainWindowTest::searchWithFirmwareFile(const QString &file) {
    // The manager reads a firmware file only before its first completed search, as in a fresh
    // run of the program; start from that state.
    QuentaManagerTestHooks::resetFirstLaunch();
    // Brings the source panel back, which is closed once a search has shown the list.
    mc_->changeSelectionViewStatus();
    QDialog *panel = mc_->oFirmSelectPanel();
    QVERIFY(panel->isVisible());
    QTest::mouseClick(panel->findChild<QRadioButton *>("oFileRadioBtn"), Qt::LeftButton);
    auto *path = panel->findChild<CustomTextField *>("oFirmRefTxtFld");
    path->setText(file);
    {
        // Presses the first button of whatever message box appears. Without it an unwanted alert
        // would block the run in its modal loop; with it the search ends and the check below
        // prints the alert's text.
        ModalAnswerer unexpected([](QWidget *modal) -> QAbstractButton * {
            auto *box = qobject_cast<QMessageBox *>(modal);
            return box ? box->buttons().value(0) : nullptr;
        });
        QTest::mouseClick(button(panel, "oNextBtn"), Qt::LeftButton);
        waitForSearchEnd();
        QVERIFY2(!unexpected.answered(), qPrintable(unexpected.seen().text));
    }
    // 0 is the type that stands for a file chosen in the panel; the search from the downgrade
    // panel is expected to leave 2.
    QCOMPARE(mc_->manager()->firmLocationType(), 0u);
    QVERIFY(!panel->isVisible());
}

void MainWindowTest::recordLatency(const char *what, qint64 ms) {
    // The figure is only reported, not checked against a limit, as it depends on how busy the
    // machine is. It also goes into a text file beside the screenshot folder.
    qInfo("longest main-thread stall during %s: %lld ms", what, static_cast<long long>(ms));
    QFile file(screenshotFolder() + QStringLiteral("/../gui-latency.txt"));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(QStringLiteral("%1: %2 ms\n").arg(QLatin1String(what)).arg(ms).toUtf8());
}

void MainWindowTest::launchNoticeAndSourcePanel() {
    // recordLatency() appends, so the first test removes the file and it ends up holding the
    // figures of one run.
    QFile::remove(screenshotFolder() + QStringLiteral("/../gui-latency.txt"));
    mc_ = std::make_unique<MainController>();
    // Counts the requests to quit instead of carrying them out; otherwise the first test that
    // quits would end the whole run.
    mc_->setTerminateHandler([this] { ++terminateRequests_; });
    connect(mc_.get(), &MainController::searchEnded, this, [this] { ++searchEnds_; });
    connect(mc_.get(), &MainController::updateEnded, this, [this] { ++updateEnds_; });
    // The notice is modal, so applicationDidFinishLaunching() returns only when it has been
    // answered. The answerer has to be watching before the call, and answered() can be checked
    // right after it.
    ModalAnswerer notice(messageBoxButton(text("WID143")));
    notice.setBeforePress([](QWidget *box) { saveScreenshot(box, "en-launch-notice"); });
    QVERIFY(mc_->applicationDidFinishLaunching());
    QVERIFY(notice.answered());
    QCOMPARE(notice.seen().text, text("WID214"));
    QVERIFY(mc_->oFirmSelectPanel()->isVisible());
    // Before a search has completed, the source panel is the only window on screen; the list stays
    // hidden.
    QVERIFY(!mc_->oPrinterListWindow()->isVisible());
    QCOMPARE(mc_->oFirmSelectPanel()->windowTitle(), text("WID318"));
    QVERIFY(mc_->isCanAppTerminate());
    saveScreenshot(mc_->oFirmSelectPanel(), "en-firmware-source-panel");
}

void MainWindowTest::sourcePanelChoicesAndLimits() {
    QDialog *panel = mc_->oFirmSelectPanel();
    auto *web = panel->findChild<QRadioButton *>("oWebRadioBtn");
    auto *file = panel->findChild<QRadioButton *>("oFileRadioBtn");
    auto *path = panel->findChild<CustomTextField *>("oFirmRefTxtFld");
    QPushButton *browse = button(panel, "oFirmRefBtn");
    QVERIFY(web && file && path && browse);
    // The web is the choice at start, and with it the path field and the browse button are off;
    // choosing the file turns both on.
    QVERIFY(web->isChecked());
    QVERIFY(!path->isEnabled());
    QVERIFY(!browse->isEnabled());
    QTest::mouseClick(file, Qt::LeftButton);
    QVERIFY(path->isEnabled());
    QVERIFY(browse->isEnabled());

    // A long paste is cut to 1023 characters; a short text is kept.
    path->setText(QString(1500, QLatin1Char('a')));
    QCOMPARE(path->text().size(), 1023);
    path->clear();
    // Typed key by key, so the text passes through the field's own input handling and not only
    // through setText() as the long text above.
    QTest::keyClicks(path, QStringLiteral("/tmp/x.jdl"));
    QCOMPARE(path->text(), QStringLiteral("/tmp/x.jdl"));
    // Switching to the web keeps the typed path but disables the field.
    QTest::mouseClick(web, Qt::LeftButton);
    QVERIFY(!path->isEnabled());
    QCOMPARE(path->text(), QStringLiteral("/tmp/x.jdl"));

    // The file choice with an empty path: the alert, then the panel again; nothing started.
    QTest::mouseClick(file, Qt::LeftButton);
    path->clear();
    const uint32_t typeBefore = mc_->manager()->firmLocationType();
    // 7 serves as a marker. If Next set the type before it had checked the path, the marker would
    // be overwritten; finding 7 after the alert shows that nothing was taken over. The real value
    // is put back below.
    mc_->manager()->setFirmLocationType(7);
    ModalAnswerer alert(messageBoxButton(text("WID143")));
    QTest::mouseClick(button(panel, "oNextBtn"), Qt::LeftButton);
    QTRY_VERIFY(alert.answered());
    QCOMPARE(alert.seen().text, text("WID312"));
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(mc_->manager()->firmLocationType(), 7u);
    // Holds only because no test before this one has started a search: the controller is made when
    // a search begins.
    QVERIFY(!mc_->searchViewController());
    mc_->manager()->setFirmLocationType(typeBefore);
    // The next test presses Next and expects the web choice.
    QTest::mouseClick(web, Qt::LeftButton);
}

void MainWindowTest::catalogDownloadCancelOffersThePanelAgain() {
    // With the slow server the download is still running when the test looks at its panel and
    // presses Cancel.
    QVERIFY(DownloadFileManager::setCatalogBase(slowServer_->base()));
    QDialog *panel = mc_->oFirmSelectPanel();
    QTest::mouseClick(button(panel, "oNextBtn"), Qt::LeftButton);
    QVERIFY(mc_->searchViewController());
    FetraProgressController *fetra = mc_->searchViewController()->fetraProgressController();
    QVERIFY(fetra);
    QTRY_VERIFY(fetra->oFetraXMLProgressPanel()->isVisible());
    // Quitting is refused for as long as the catalog is being downloaded, and is allowed again
    // once the cancel has been dealt with.
    QVERIFY(!mc_->isCanAppTerminate());
    // The source panel is closed while the catalog downloads; its controls are disabled.
    QVERIFY(!panel->isVisible());
    QVERIFY(!button(panel, "oNextBtn")->isEnabled());
    saveScreenshot(fetra->oFetraXMLProgressPanel(), "en-catalog-download-panel");
    QTest::mouseClick(button(fetra->oFetraXMLProgressPanel(), "oFetraXMLCancelBtn"),
                      Qt::LeftButton);
    // The cancelled download is still a search that ends: the end signal comes in this case too,
    // so the same wait serves here.
    waitForSearchEnd();
    QVERIFY(!fetra->oFetraXMLProgressPanel()->isVisible());
    QVERIFY(mc_->searchViewController()->isCancel());
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(button(panel, "oNextBtn")->isEnabled());
    QVERIFY(!mc_->oPrinterListWindow()->isVisible());
    QVERIFY(mc_->isCanAppTerminate());
    QVERIFY(mc_->isCloseWindow());
    // isFirstSearch() turns true when a search has completed, as the next test shows. A cancelled
    // one does not count, so the catalog will be downloaded at the next try.
    QVERIFY(!MainController::isFirstSearch());
    QVERIFY(!QFile::exists(downloads() + "/mxml_quenta.xml"));
    QVERIFY(DownloadFileManager::setCatalogBase(QString()));
}

void MainWindowTest::firstWebSearchDownloadsAndShowsTheList() {
    QDialog *panel = mc_->oFirmSelectPanel();
    QList<int> progress;
    bool sawReleaseNoteDownload = false;
    // The same notification starts the download of the catalog and that of the release notes. If
    // the catalog's file is already there when it arrives, it is the second download, which is how
    // the two are told apart.
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        StartXMLDownloadNotification, [&](const Notification &) {
            if (QFile::exists(downloads() + "/mxml_quenta.xml"))
                sawReleaseNoteDownload = true;
        });
    LatencyProbe probe;
    QTest::mouseClick(button(panel, "oNextBtn"), Qt::LeftButton);
    // The search controller and its progress panel exist as soon as the click has returned. The
    // bar is connected before the event loop runs again, so its first value, 25, is not missed.
    SearchViewController *search = mc_->searchViewController();
    QVERIFY(search && search->oSearchProgressPanel());
    auto *bar =
        search->oSearchProgressPanel()->findChild<QProgressBar *>("oSearchProgressIndicator");
    QVERIFY(bar);
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        progress << value;
        if (value == 50)
            saveScreenshot(search->oSearchProgressPanel(), "en-search-panel");
    });
    waitForSearchEnd();
    // The observer refers to variables of this test, so it has to go before they do.
    NotificationCenter::defaultCenter().removeObserver(observer);
    recordLatency("a first web search", probe.worstMs());
    QVERIFY(sawReleaseNoteDownload);
    QVERIFY(QFile::exists(downloads() + "/mxml_quenta.xml"));
    QVERIFY(QFile::exists(downloads() + "/firm_releaseinfo.xml"));
    // 25 and 50 for the address searches, the printers' steps above 50, 100 at the end.
    QVERIFY2(progress.size() >= 4, qPrintable(QStringLiteral("%1").arg(progress.size())));
    QCOMPARE(progress.at(0), 25);
    QCOMPARE(progress.at(1), 50);
    for (int i = 2; i < progress.size(); ++i)
        QVERIFY(progress.at(i) >= 50 && progress.at(i) >= progress.at(i - 1));
    QCOMPARE(progress.last(), 100);
    QVERIFY(!search->oSearchProgressPanel()->isVisible());
    QVERIFY(mc_->oPrinterListWindow()->isVisible());
    QVERIFY(!panel->isVisible());
    QVERIFY(MainController::isFirstSearch());
    // The offline printer is listed too, hence four rows and not three.
    QCOMPARE(mc_->printerInfoArray().size(), 4);
    QVERIFY(mc_->isSearchBtnEnabled());
    QVERIFY(mc_->isCanAppTerminate());
    const int alpha = rowOf("alpha");
    QVERIFY(alpha >= 0);
    const auto model = table()->model();
    // The columns the tests rely on: 0 the icon, 1 the name, 2 the status, 3 the model, 4 the
    // printer's version, 5 the version offered, 7 the location.
    QCOMPARE(model->columnCount(), 9);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), text("WID118"));
    QCOMPARE(model->data(model->index(alpha, 3)).toString(), QStringLiteral("QX-100"));
    QCOMPARE(model->data(model->index(alpha, 4)).toString(), QStringLiteral("1.00"));
    QCOMPARE(model->data(model->index(alpha, 5)).toString(), QStringLiteral("1.10"));
    QCOMPARE(model->data(model->index(alpha, 6)).toString(), text("WID211"));
    QCOMPARE(model->data(model->index(alpha, 7)).toString(), QStringLiteral("Studio alpha"));
    QCOMPARE(model->data(model->index(alpha, 2)).toString(), text("WID126"));
    // The first column marks a printer that can be updated with an icon; beta, which is up to
    // date, has none there.
    QVERIFY(!model->data(model->index(alpha, 0), Qt::DecorationRole).value<QIcon>().isNull());
    const int beta = rowOf("beta");
    QCOMPARE(model->data(model->index(beta, 2)).toString(), text("WID133"));
    QVERIFY(model->data(model->index(beta, 0), Qt::DecorationRole).isNull());
    // Nothing is selected yet, so there is no printer the button could act on.
    QVERIFY(!mc_->oPrinterListWindow()->findChild<QPushButton *>("oUpdateBtn")->isEnabled());
    verifyNoCutTexts(table());
    if (QTest::currentTestFailed())
        return;
    saveScreenshot(mc_->oPrinterListWindow(), "en-main-window");
}

void MainWindowTest::listFilterSortAndSelection() {
    auto *filter = mc_->oPrinterListWindow()->findChild<QComboBox *>("oPrinterTypePopUpBtn");
    QVERIFY(filter);
    // Entry 0 shows every printer, 1 those that need an update and 2 those that are up to date.
    // delta is offline and shows under neither 1 nor 2, so the two filtered lists together have
    // three of the four printers.
    QCOMPARE(filter->count(), 3);
    filter->setCurrentIndex(1);
    // Setting the index from code does not stand for the user's choice here, so the window's
    // handler is called by hand after each change.
    mc_->selectPrinterType();
    QStringList needUpdate;
    for (const auto &record : mc_->printerInfoArray())
        needUpdate << record->machineName();
    needUpdate.sort();
    QCOMPARE(needUpdate, (QStringList{"alpha", "gamma"}));
    filter->setCurrentIndex(2);
    mc_->selectPrinterType();
    QStringList upToDateNames;
    for (const auto &record : mc_->printerInfoArray())
        upToDateNames << record->machineName() + QLatin1Char(':') + record->statusTypeStr();
    upToDateNames.sort();
    QCOMPARE(upToDateNames, (QStringList{"beta:" + text("WID133")}));
    filter->setCurrentIndex(0);
    mc_->selectPrinterType();
    QCOMPARE(mc_->printerInfoArray().size(), 4);

    // A click on the name column sorts by name, descending on the second click; the order
    // survives a filter change.
    QHeaderView *header = table()->horizontalHeader();
    // Sorting through the table gives the order a click on the header would. Descending by name
    // puts gamma first and alpha last.
    table()->sortByColumn(1, Qt::DescendingOrder);
    QStringList names;
    for (const auto &record : mc_->printerInfoArray())
        names << record->machineName();
    QCOMPARE(names, (QStringList{"gamma", "delta", "beta", "alpha"}));
    filter->setCurrentIndex(1);
    mc_->selectPrinterType();
    // The filter leaves alpha and gamma. gamma comes first only if the descending order was kept;
    // in ascending order it would be alpha.
    QCOMPARE(mc_->printerInfoArray().first()->machineName(), QStringLiteral("gamma"));
    filter->setCurrentIndex(0);
    mc_->selectPrinterType();
    table()->sortByColumn(1, Qt::AscendingOrder);
    // Ascending order by name is also what the next test starts from, with alpha in the first row
    // and another row below it.
    QCOMPARE(mc_->printerInfoArray().first()->machineName(), QStringLiteral("alpha"));
    QVERIFY(header->isSortIndicatorShown());

    // Selecting an old record reads it again; a second selection within 5 s does not.
    const int alpha = rowOf("alpha");
    PrinterInfoPtr record = mc_->printerInfoArray().at(alpha);
    // The record is made 60 seconds old, well past the 5 second limit, so selecting it has to read
    // the printer again.
    record->setInfoDate(QDateTime::currentDateTime().addSecs(-60));
    QElapsedTimer reread;
    reread.start();
    selectRow(alpha);
    recordLatency("the re-read of a selected printer (synchronous by design)", reread.elapsed());
    const QDateTime read = mc_->selectedPrinterInfo()->infoDate();
    // A fresh date proves the read: without one the record would still be about 60 seconds old.
    QVERIFY(read.secsTo(QDateTime::currentDateTime()) < 10);
    selectRow(rowOf("alpha"));
    QCOMPARE(mc_->selectedPrinterInfo()->infoDate(), read);
    QVERIFY(mc_->isFirmupBtnEnabled());
    QVERIFY(mc_->oPrinterListWindow()->findChild<QPushButton *>("oUpdateBtn")->isEnabled());
    // An up-to-date printer is never read again and cannot be updated.
    const int beta = rowOf("beta");
    PrinterInfoPtr upToDate = mc_->printerInfoArray().at(beta);
    const QDateTime betaRead = QDateTime::currentDateTime().addSecs(-60);
    // Given the same age as alpha's record. That the date is unchanged after the selection shows
    // that no read took place.
    upToDate->setInfoDate(betaRead);
    selectRow(beta);
    QCOMPARE(mc_->selectedPrinterInfo()->infoDate(), betaRead);
    QVERIFY(!mc_->isFirmupBtnEnabled());
    // The printer that is offline shows it and still offers the update.
    const int delta = rowOf("delta");
    QCOMPARE(table()->model()->data(table()->model()->index(delta, 2)).toString(), text("WID128"));
    selectRow(delta);
    // Offline alone does not hold the update back here; the update flow decides.
    QVERIFY(mc_->selectedPrinterInfo()->statusType() & 0x8);
    QVERIFY(mc_->isFirmupBtnEnabled());
    // Clearing the selection turns the update off again, since there is no selected printer to
    // offer it for.
    table()->clearSelection();
    mc_->selectPrinter();
    QVERIFY(!mc_->isFirmupBtnEnabled());
}

void MainWindowTest::contextMenuAndKeys() {
    const int alpha = rowOf("alpha");
    const int beta = rowOf("beta");
    selectRow(alpha);
    // A right click on beta: the menu for beta, the table's selection moves, the selected
    // printer stays alpha.
    const QRect cell = table()->visualRect(table()->model()->index(beta, 1));
    // The event goes straight to the viewport with both its local and its screen position, as a
    // right click would deliver it. The table finds the row from the first and the menu its place
    // on screen from the second.
    QContextMenuEvent click(QContextMenuEvent::Mouse, cell.center(),
                            table()->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(table()->viewport(), &click);
    QMenu *menu = mc_->oPrinterListMenu();
    QTRY_VERIFY(menu->isVisible());
    const auto items = menu->actions();
    QCOMPARE(items.size(), 2);
    // The items are told apart by their tag: 200 is the update and 201 the history.
    QCOMPARE(items[0]->property("tag").toInt(), 200);
    QCOMPARE(items[0]->text(), text("WIDM113M"));
    QVERIFY(!items[0]->isEnabled()); // beta is up to date (0x2)
    QCOMPARE(items[1]->property("tag").toInt(), 201);
    QCOMPARE(items[1]->text(), text("WID309"));
    QCOMPARE(mc_->selectedRow(), beta);
    QCOMPARE(mc_->selectedPrinterInfo()->machineName(), QStringLiteral("alpha"));
    // Hidden so that the next check for a visible menu cannot be met by this one.
    menu->hide();

    // Alt+Up asks for the downgrade panel; with an empty downgrade folder the alert names it.
    selectRow(alpha);
    // The alert opens inside the key's handling and holds keyClick() until it is answered, so the
    // answerer is made first.
    ModalAnswerer alert(messageBoxButton(text("WID143")));
    QTest::keyClick(table(), Qt::Key_Up, Qt::AltModifier);
    QTRY_VERIFY(alert.answered());
    QCOMPARE(alert.seen().text, text("WID158"));
    QVERIFY(alert.seen().informativeText.endsWith(DownloadFileManager::DownloadDataDir()));
    QCOMPARE(mc_->selectedRow(), alpha); // the selection did not move
    // Down moves the selection and re-evaluates the selected printer.
    table()->setCurrentIndex(table()->model()->index(alpha, 1));
    selectRow(alpha);
    QTest::keyClick(table(), Qt::Key_Down);
    // Works because the list is still sorted by name from the test before: alpha is the first row,
    // so there is one below it.
    QCOMPARE(mc_->selectedRow(), alpha + 1);
    QCOMPARE(mc_->selectedPrinterInfo(), mc_->printerInfoArray().at(alpha + 1));
    // Up without Alt moves back and re-evaluates as well.
    QTest::keyClick(table(), Qt::Key_Up);
    QCOMPARE(mc_->selectedRow(), alpha);
    QCOMPARE(mc_->selectedPrinterInfo(), mc_->printerInfoArray().at(alpha));

    // A right click while no row is selected shows no menu.
    table()->clearSelection();
    // The point lies on beta's cell, just as the first click did, so the missing selection alone
    // is what keeps the menu away.
    QContextMenuEvent unselected(QContextMenuEvent::Mouse, cell.center(),
                                 table()->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(table()->viewport(), &unselected);
    QCoreApplication::processEvents();
    QVERIFY(!menu->isVisible());
    QCOMPARE(mc_->selectedRow(), -1);

    // An update started from the context menu of another row reports its status into the
    // printer it updates, not into the one clicked before.
    selectRow(beta);
    const int gamma = rowOf("gamma");
    const PrinterInfoPtr betaRecord = mc_->printerInfoArray().at(beta);
    const PrinterInfoPtr gammaRecord = mc_->printerInfoArray().at(gamma);
    const QRect gammaCell = table()->visualRect(table()->model()->index(gamma, 1));
    QContextMenuEvent onGamma(QContextMenuEvent::Mouse, gammaCell.center(),
                              table()->viewport()->mapToGlobal(gammaCell.center()));
    QApplication::sendEvent(table()->viewport(), &onGamma);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(menu->actions().value(0)->isEnabled());
    ModalAnswerer decline(panelButton("oHistoryWindow", "oUpdateCancelBtn"));
    // Noted before the trigger: the confirmation is modal, so the update may already have ended
    // when trigger() returns.
    const int before = updateEnds_;
    menu->actions().value(0)->trigger();
    menu->hide();
    QTRY_VERIFY_WITH_TIMEOUT(updateEnds_ > before, 20000);
    QVERIFY(decline.answered());
    // beta was the selected printer when gamma's menu was used. Its record must still say up to
    // date, 0x2, with the matching text.
    QCOMPARE(betaRecord->statusType(), 0x2u);
    QCOMPARE(betaRecord->statusTypeStr(), text("WID133"));
    // 0x382 is 0x200, 0x100, 0x80 and 0x2 together. Among them 0x100 marks a finished update, 0x80
    // a failed one and 0x2 an up-to-date printer; a declined update leaves none of them set.
    QCOMPARE(gammaRecord->statusType() & 0x382u, 0u);
    QVERIFY(mc_->isCanAppTerminate());
    selectRow(alpha);
}

void MainWindowTest::historyViewModeAndMenuRules() {
    // Menu items are found by tag: 111 searches, 113 updates, 114 shows the history, 107 quits and
    // 101 opens the about panel.
    QAction *search = mc_->menuController()->menuItemWithTag(111);
    QAction *update = mc_->menuController()->menuItemWithTag(113);
    QAction *history = mc_->menuController()->menuItemWithTag(114);
    QAction *quit = mc_->menuController()->menuItemWithTag(107);
    QAction *about = mc_->menuController()->menuItemWithTag(101);
    QVERIFY(search && update && history && quit && about);
    QCOMPARE(quit->text(), QStringLiteral("Quit QuentaTool")); // "%@" gets the name
    QCOMPARE(search->text(), text("WIDM111M"));
    selectRow(rowOf("alpha"));
    // The items are switched on and off by validateMenus(), so it has to run after each change
    // before their state is looked at.
    mc_->validateMenus();
    QVERIFY(search->isEnabled());
    QVERIFY(update->isEnabled());
    QVERIFY(history->isEnabled());
    QVERIFY(quit->isEnabled());
    // No release notes for QX-200: the history item stays off though searching is allowed.
    selectRow(rowOf("beta"));
    mc_->validateMenus();
    QVERIFY(!update->isEnabled());
    // The flag is cleared by hand so that the check depends on the record alone. Searching must
    // stay possible: only the history item follows this flag.
    mc_->selectedPrinterInfo()->setHasHistory(false);
    mc_->validateMenus();
    QVERIFY(!history->isEnabled());
    QVERIFY(search->isEnabled());

    // The history panel in view mode: only its OK button; every menu item is off and quitting
    // is refused while it is open.
    selectRow(rowOf("alpha"));
    // Results are kept in variables and checked after the panel has closed, since QVERIFY returns
    // without a value and cannot be used in a chooser, which has to return a button.
    bool checkedWhileOpen = false;
    bool cancelHidden = false;
    QStringList shown;
    // The chooser runs while the panel is open, which is the only moment to see how the rest of
    // the window behaves then. It looks at the menus and at both ways of quitting before it closes
    // the panel.
    ModalAnswerer close([&](QWidget *modal) -> QAbstractButton * {
        if (modal->objectName() != QLatin1String("oHistoryWindow"))
            return nullptr;
        mc_->validateMenus();
        checkedWhileOpen = !search->isEnabled() && !about->isEnabled() && !quit->isEnabled() &&
                           mc_->isVisibleHistoryView() && mc_->applicationShouldTerminate() == 0 &&
                           !mc_->windowShouldClose();
        cancelHidden = !modal->findChild<QPushButton *>("oUpdateCancelBtn")->isVisible();
        shown << modal->windowTitle()
              << modal->findChild<QLineEdit *>("oCurrentVerTxtField")->text()
              << modal->findChild<QLineEdit *>("oUpdateVerTxtField")->text()
              << modal->findChild<QPlainTextEdit *>("oUpdateTxtView")->toPlainText();
        saveScreenshot(modal, "en-history-view-mode");
        return modal->findChild<QPushButton *>("oUpdateOKBtn");
    });
    // Comes back only when the panel is closed, so everything the chooser noted is ready on the
    // next line.
    history->trigger();
    QVERIFY(close.answered());
    QCOMPARE(close.seen().pressed, text("WID310"));
    QVERIFY(checkedWhileOpen);
    QVERIFY(cancelHidden);
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0], text("WID306"));
    QCOMPARE(shown[1], QStringLiteral("1.00"));
    QCOMPARE(shown[2], QStringLiteral("1.10"));
    QVERIFY(shown[3].contains(QStringLiteral("100% faster")));
    QVERIFY(!mc_->isVisibleHistoryView());
    mc_->validateMenus();
    QVERIFY(search->isEnabled());
    QCOMPARE(terminateRequests_, 0);

    // The quit question answered with Cancel keeps everything open.
    ModalAnswerer cancel(messageBoxButton(text("WID147")));
    // False means that the window has to stay: the user answered Cancel, and the count of quit
    // requests must not have moved.
    QVERIFY(!mc_->windowShouldClose());
    QVERIFY(cancel.answered());
    QCOMPARE(cancel.seen().text, text("WID184"));
    QCOMPARE(terminateRequests_, 0);
}

void MainWindowTest::webUpdateWithFreeSpaceCheckAndHistoryConfirmation() {
    const int alpha = rowOf("alpha");
    selectRow(alpha);
    PrinterInfoPtr record = mc_->selectedPrinterInfo();
    // The space asked for is the file's size plus a fixed margin. One byte less must be refused
    // and exactly this much accepted, so the test stands on both sides of the limit.
    const uint64_t needed = uint64_t(record->firmFileSize()) + UpdateFlow::downloadBufSize;
    // One byte short of the file and its margin: the alert, and no update.
    QuentaManagerTestHooks::setFreeSpaceReader(
        [needed] { return std::optional<uint64_t>(needed - 1); });
    {
        // The confirmation comes before the space check, so both modals appear in this one attempt
        // and each needs its own answerer.
        ModalAnswerer confirm(panelButton("oHistoryWindow", "oUpdateOKBtn"));
        ModalAnswerer noSpace(messageBoxButton(text("WID143")));
        const int before = updateEnds_;
        QTest::mouseClick(mc_->oPrinterListWindow()->findChild<QPushButton *>("oUpdateBtn"),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(updateEnds_ > before, 20000);
        QVERIFY(confirm.answered());
        QVERIFY(noSpace.answered());
        QCOMPARE(noSpace.seen().text, text("WID317"));
        // 0x100 is the bit of a finished update, so the refused attempt must not have set it.
        QCOMPARE(record->statusType() & 0x100, 0u);
        QVERIFY(mc_->isCanAppTerminate());
    }
    // Exactly enough space: history panel, download panel, transfer panel, final message.
    QuentaManagerTestHooks::setFreeSpaceReader(
        [needed] { return std::optional<uint64_t>(needed); });
    // Sorted by status, the update's steps move alpha to another row: the highlight goes with it.
    table()->sortByColumn(2, Qt::AscendingOrder);
    // Kept to compare with the row at the end. If the row had not changed, the check that the
    // selection follows the printer would prove nothing.
    const int rowBefore = rowOf("alpha");
    selectRow(rowBefore);
    QList<int> transfer;
    bool transferShowsCaution = false;
    bool transferShowsError = false;
    bool downloadPanelSeen = false;
    bool menusOffWhileDownloading = false;
    QString confirmTitle;
    QString confirmTarget;
    bool cancelShown = false;
    // Title, target and Cancel button are read while the panel is open; afterwards a closed panel
    // would report its parts as not visible.
    ModalAnswerer confirm([&](QWidget *modal) -> QAbstractButton * {
        if (modal->objectName() != QLatin1String("oHistoryWindow"))
            return nullptr;
        saveScreenshot(modal, "en-history-update-mode");
        confirmTitle = modal->windowTitle();
        if (const auto *target = modal->findChild<QLabel *>("oUpdateTargetLabel"))
            confirmTarget = target->isVisible() ? target->text() : QStringLiteral("(hidden)");
        cancelShown = modal->findChild<QPushButton *>("oUpdateCancelBtn")->isVisible();
        return modal->findChild<QPushButton *>("oUpdateOKBtn");
    });
    // This message comes after the download, the transfer and the version check, so it gets 30
    // seconds rather than the default 20.
    ModalAnswerer done(messageBoxButton(text("WID143")), 30000);
    done.setBeforePress([](QWidget *box) { saveScreenshot(box, "en-update-finished-message"); });
    LatencyProbe probe;
    const int before = updateEnds_;
    mc_->startUpdating();
    UpdateViewController *update = mc_->updateViewController();
    QVERIFY(update);
    QObject::connect(
        update->oUpdateProgressIndicator(), &QProgressBar::valueChanged, this, [&](int value) {
            // The picture is taken once, at the second value reported and only if the transfer is
            // under way by then. The icon is checked at the same moment, before the outcome is
            // known.
            transfer << value;
            if (value > 0 && value < 100 && transfer.size() == 2) {
                saveScreenshot(update->oUpdateProgressPanel(), "en-transfer-panel");
                const auto *icon = update->oUpdateProgressPanel()->findChild<QLabel *>("oIconView");
                transferShowsCaution = showsStandardIcon(icon, QStyle::SP_MessageBoxWarning);
                transferShowsError = showsStandardIcon(icon, QStyle::SP_MessageBoxCritical);
            }
        });
    // Seen at every reload of the list and every few milliseconds in between.
    bool checkShownInTheRow = false;
    // Looks for two states that pass quickly: the status text of the version check and the
    // download panel. The first sight of that panel is also used to test the menus.
    const auto observe = [&] {
        const int alphaRow = rowOf("alpha");
        if (alphaRow >= 0 &&
            table()->model()->data(table()->model()->index(alphaRow, 2)).toString() ==
                text("WID410"))
            checkShownInTheRow = true;
        FetraProgressController *fetra = update->fetraProgressController();
        if (fetra && fetra->oFetraJDLProgressPanel()->isVisible() && !downloadPanelSeen) {
            downloadPanelSeen = true;
            mc_->validateMenus();
            menusOffWhileDownloading = !mc_->menuController()->menuItemWithTag(101)->isEnabled();
            saveScreenshot(fetra->oFetraJDLProgressPanel(), "en-firmware-download-panel");
        }
    };
    const QMetaObject::Connection reloads =
        connect(table()->model(), &QAbstractItemModel::modelReset, this, observe);
    // The connected function refers to variables of this test. The guard disconnects it even when
    // a failed check returns early, as the table outlives the test.
    const auto noReloads = qScopeGuard([reloads] { QObject::disconnect(reloads); });
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, this, observe);
    watch.start();
    QTRY_VERIFY_WITH_TIMEOUT(updateEnds_ > before, 40000);
    watch.stop();
    recordLatency("a web update", probe.worstMs());
    QVERIFY(confirm.answered());
    QCOMPARE(confirmTitle, text("WID200"));
    // The confirmation names the printer and where it stands.
    QCOMPARE(confirmTarget, targetText("alpha", "Studio alpha"));
    // Compared with a literal too, because targetText() builds its text with the same helpers as
    // the program and would share a mistake of theirs.
    QCOMPARE(confirmTarget, QStringLiteral("Printer: alpha\nLocation: Studio alpha"));
    QVERIFY(cancelShown);
    QVERIFY(downloadPanelSeen);
    QVERIFY(menusOffWhileDownloading);
    QVERIFY(done.answered());
    QCOMPARE(done.seen().text, text("WID186"));
    // After the transfer the row tells that the version is being checked, and the message names
    // the version the printer came back with.
    QVERIFY(checkShownInTheRow);
    // The message's placeholder is filled here with the version the printer reports after its
    // restart, 1.10, not merely with the one that was sent.
    QVERIFY(done.seen().informativeText.contains(
        text("WID411").replace(QStringLiteral("%@"), QStringLiteral("1.10"))));
    QVERIFY(!transfer.isEmpty());
    QCOMPARE(transfer.last(), 100);
    // A good transfer shows the caution sign, not the error icon.
    QVERIFY(transferShowsCaution);
    QVERIFY(!transferShowsError);
    QVERIFY(!update->oUpdateProgressPanel()->isVisible());
    QVERIFY(QFile::exists(downloads() + "/qx100_0110.jdl"));
    QVERIFY(record->statusType() & 0x100);
    const int row = rowOf("alpha");
    QCOMPARE(table()->model()->data(table()->model()->index(row, 2)).toString(), text("WID134"));
    // Sorted by status, the finished update has moved alpha; the next checks show that selection
    // and record moved along.
    QVERIFY(row != rowBefore);
    QCOMPARE(mc_->selectedRow(), row);
    QCOMPARE(mc_->selectedPrinterInfo(), record);
    table()->sortByColumn(1, Qt::AscendingOrder);
    QCOMPARE(mc_->selectedRow(), rowOf("alpha"));
    // alpha now has the version on offer, so updating it again is switched off.
    QVERIFY(!mc_->isFirmupBtnEnabled());
    QVERIFY(mc_->isCanAppTerminate());
    // The simulated printer confirms that the job arrived, whatever the window says.
    QVERIFY(printers_[0]->waitForCompletedJobs(1));
    QuentaManagerTestHooks::setFreeSpaceReader({});
}

void MainWindowTest::failedTransferAfterUsingTheExistingFile() {
    // gamma drops the connection in the middle of the job.
    QCOMPARE(QString::fromStdString(printers_[2]->control("fail-after 40000")),
             QStringLiteral("ok"));
    const int gamma = rowOf("gamma");
    selectRow(gamma);
    PrinterInfoPtr record = mc_->selectedPrinterInfo();
    ModalAnswerer confirm(panelButton("oHistoryWindow", "oUpdateOKBtn"));
    // The web update of alpha left the firmware file in the download folder and gamma is the same
    // model, so the program asks whether to use it. This button answers yes, so nothing is
    // downloaded.
    ModalAnswerer existing(messageBoxButton(text("WID155")));
    ModalAnswerer failed(
        [&](QWidget *modal) -> QAbstractButton * {
            auto *box = qobject_cast<QMessageBox *>(modal);
            // Several message boxes pass during this update. Matching the text keeps this answerer
            // from pressing a button of the question about the existing file.
            if (!box || box->text() != text("WID190"))
                return nullptr;
            saveScreenshot(box, "en-update-failed-message");
            return box->buttons().value(0);
        },
        40000);
    const int before = updateEnds_;
    // Enter in the list starts the update of the selected row.
    table()->setFocus();
    // The key goes to the table directly, which has been given the focus first.
    QTest::keyClick(table(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(updateEnds_ > before, 40000);
    QVERIFY(confirm.answered());
    QVERIFY(existing.answered());
    QCOMPARE(existing.seen().text, text("WID324"));
    QVERIFY(failed.answered());
    QCOMPARE(failed.seen().informativeText, text("WID191"));
    // 0x80 is the bit of a failed update; the row's status text follows it.
    QVERIFY(record->statusType() & 0x80);
    QCOMPARE(table()->model()->data(table()->model()->index(rowOf("gamma"), 2)).toString(),
             text("WID132"));
    QVERIFY(mc_->isCanAppTerminate());
    // gamma has to take whole jobs again, as later tests update it.
    QCOMPARE(QString::fromStdString(printers_[2]->control("fail-after off")), QStringLiteral("ok"));
}

void MainWindowTest::searchCancel() {
    bool pressed = false;
    // The progress panel is modal during a search, so the answerer can press its Cancel just as it
    // would answer an alert.
    ModalAnswerer cancel([&](QWidget *modal) -> QAbstractButton * {
        if (modal->objectName() != QLatin1String("oSearchProgressPanel"))
            return nullptr;
        pressed = true;
        return modal->findChild<QPushButton *>("oCancelBtn");
    });
    mc_->menuController()->menuItemWithTag(111)->trigger();
    QVERIFY(!mc_->isCanAppTerminate());
    waitForSearchEnd();
    QVERIFY(pressed);
    SearchViewController *search = mc_->searchViewController();
    QVERIFY(search->isCancel());
    auto *bar =
        search->oSearchProgressPanel()->findChild<QProgressBar *>("oSearchProgressIndicator");
    // The bar is set back to empty, so the next search does not begin with the old value on show.
    QCOMPARE(bar->value(), 0);
    QVERIFY(!search->oSearchProgressPanel()->isVisible());
    // Unlike the catalog's cancel before the first search, the list is already there: it stays and
    // the source panel does not come back.
    QVERIFY(mc_->oPrinterListWindow()->isVisible());
    QVERIFY(mc_->isCanAppTerminate());
    QVERIFY(mc_->isSearchBtnEnabled());
}

void MainWindowTest::localFileUpdateWithConfirmationAlert() {
    const QString file = root_.filePath("local/qx100_0120.jdl");
    // 1.20 is above the 1.10 that alpha has had since its web update, so the file counts as an
    // update for it.
    QVERIFY(writeFirmware(file, "QX-100", 1, 20) > 0);
    searchWithFirmwareFile(file);
    if (QTest::currentTestFailed())
        return;
    const int alpha = rowOf("alpha");
    QVERIFY(alpha >= 0);
    QCOMPARE(table()->model()->data(table()->model()->index(alpha, 5)).toString(),
             QStringLiteral("1.20"));
    // The search read the version that alpha reports since its web update.
    QCOMPARE(table()->model()->data(table()->model()->index(alpha, 4)).toString(),
             QStringLiteral("1.10"));
    selectRow(alpha);
    QVERIFY(mc_->isFirmupBtnEnabled());
    // For a chosen file the question is a plain message box, not the history panel that the web
    // update shows.
    ModalAnswerer confirm(messageBoxButton(text("WID143")));
    confirm.setBeforePress(
        [](QWidget *box) { saveScreenshot(box, "en-file-update-confirmation"); });
    // The outcome comes inside the confirmation's own event loop; watch for it from the start.
    ModalAnswerer done(
        [](QWidget *modal) -> QAbstractButton * {
            auto *box = qobject_cast<QMessageBox *>(modal);
            // The confirmation is left to the other answerer; this one takes the message box that
            // follows it, whatever it says, and the text is compared afterwards.
            if (!box || box->text() == text("WID200"))
                return nullptr;
            return box->buttons().value(0);
        },
        60000);
    const int before = updateEnds_;
    mc_->startUpdating();
    QTRY_VERIFY_WITH_TIMEOUT(updateEnds_ > before, 40000);
    QVERIFY(confirm.answered());
    QCOMPARE(confirm.seen().text, text("WID200"));
    // The printer's name and location come first, then an empty line and the explanation.
    QCOMPARE(confirm.seen().informativeText,
             targetText("alpha", "Studio alpha") + "\n\n" + text("WID201"));
    QVERIFY(done.answered());
    QCOMPARE(done.seen().text, text("WID186"));
    QVERIFY(mc_->selectedPrinterInfo()->statusType() & 0x100);
    // Two jobs in all: the web update's and this one.
    QVERIFY(printers_[0]->waitForCompletedJobs(2));
}

void MainWindowTest::stopSignalDuringTransferQuitsAfterIt() {
    // SIGTERM, as a logout sends it, arrives while the firmware is being sent to gamma: the
    // transfer goes on to its end, the outcome goes to standard error rather than into an alert
    // nobody may answer, and the application quits afterwards.
    mc_->installStopSignals();
    selectRow(rowOf("gamma"));
    QVERIFY(mc_->isFirmupBtnEnabled());
    PrinterInfoPtr record = mc_->selectedPrinterInfo();
    ModalAnswerer confirm(messageBoxButton(text("WID143")));
    // Nothing should be there for this answerer to press. It is needed so that an unwanted alert
    // is closed and reported by the check below instead of holding the run.
    ModalAnswerer outcome(
        [](QWidget *modal) -> QAbstractButton * {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box || box->text() == text("WID200"))
                return nullptr;
            return box->buttons().value(0);
        },
        60000);
    bool sent = false;
    bool quitWaited = false;
    // The signal is handled from the event loop, after the progress already posted; on a busy
    // machine the whole transfer could be over by then. So the transfer holds after its second
    // piece until the window has handled the signal: it is handled while the firmware is sent.
    const auto gate = std::make_shared<HookGate>();
    // The first piece passes, so that a progress value reaches the window and the signal is sent;
    // the second waits at the gate. Later pieces find it open. A call with nothing remaining
    // returns before it is counted, so the end of the transfer is not held.
    QuentaManagerTestHooks::setTransferProgressHook([gate](uint32_t remaining) {
        if (remaining == 0 || gate->arrive() < 2)
            return;
        gate->waitOpen();
    });
    // On an early return the hook is removed and the gate opened, so that a held transfer goes on
    // at once and does not sit out its 20 seconds.
    const auto noHook = qScopeGuard([gate] {
        QuentaManagerTestHooks::setTransferProgressHook({});
        gate->open();
    });
    QTimer handled;
    handled.setInterval(5);
    // isQuitAfterUpdate() tells that the window has taken note of the signal. Only then is the
    // transfer let go, which proves that the signal came in the middle.
    connect(&handled, &QTimer::timeout, this, [&] {
        if (sent && mc_->isQuitAfterUpdate()) {
            handled.stop();
            gate->open();
        }
    });
    handled.start();
    const int terminatesBefore = terminateRequests_;
    const int before = updateEnds_;
    mc_->startUpdating();
    UpdateViewController *update = mc_->updateViewController();
    QVERIFY(update);
    QObject::connect(
        update->oUpdateProgressIndicator(), &QProgressBar::valueChanged, this, [&](int value) {
            if (!sent && value > 0 && value < 100) {
                // Sent to this very process, and only once, at the first value that lies strictly
                // between 0 and 100.
                sent = ::kill(::getpid(), SIGTERM) == 0;
            } else if (sent && !quitWaited) {
                // Looked at on the next value: the quit is noted but has not been carried out
                // while the firmware is still being sent.
                quitWaited = mc_->isQuitAfterUpdate() && terminateRequests_ == terminatesBefore;
            }
        });
    QTRY_VERIFY_WITH_TIMEOUT(updateEnds_ > before, 40000);
    QVERIFY(confirm.answered());
    QVERIFY(sent);
    QVERIFY(quitWaited);
    QVERIFY(!outcome.answered());
    QVERIFY(record->statusType() & 0x100);
    // Exactly one request to quit, made after the update and without the quit question.
    QCOMPARE(terminateRequests_, terminatesBefore + 1);
    QVERIFY(!mc_->isQuitAfterUpdate());
    QVERIFY(printers_[2]->waitForCompletedJobs(1));
    // Back to the state the later steps expect: no quit counted, gamma on its older firmware
    // once its restart is over.
    terminateRequests_ = terminatesBefore;
    QTest::qWait(1500);
    QCOMPARE(QString::fromStdString(printers_[2]->control("version 1.00")), QStringLiteral("ok"));
}

void MainWindowTest::downgradePanelAndDowngradeSearch() {
    QVERIFY(QDir().mkpath(DownloadFileManager::DownloadDataDir()));
    // 1.05 is older than what alpha runs. The file lies in the folder that was still empty when
    // the context menu test got its alert.
    QVERIFY(writeFirmware(DownloadFileManager::DownloadDataDir() + "/qx100_0105.jdl", "QX-100", 1,
                          5) > 0);
    selectRow(rowOf("alpha"));
    QString item;
    bool caution = false;
    ModalAnswerer choose([&](QWidget *modal) -> QAbstractButton * {
        if (modal->objectName() != QLatin1String("oDowngradePanel"))
            return nullptr;
        auto *popup = modal->findChild<QComboBox *>("oSelectFirmPopupBtn");
        // With a single entry its text is kept, otherwise the number of entries, so a failed
        // comparison shows which of the two went wrong.
        item = popup->count() == 1 ? popup->itemText(0) : QString::number(popup->count());
        caution = showsStandardIcon(modal->findChild<QLabel *>("oIconView"),
                                    QStyle::SP_MessageBoxWarning);
        saveScreenshot(modal, "en-downgrade-panel");
        return modal->findChild<QPushButton *>("oDowngradeOKBtn");
    });
    // The panel's OK starts the search from inside the key's handling, so the count is noted
    // before the key is sent.
    const int before = searchEnds_;
    QTest::keyClick(table(), Qt::Key_Up, Qt::AltModifier);
    QVERIFY(choose.answered());
    QCOMPARE(item, QStringLiteral("QX-100 : ver 01.05"));
    QVERIFY(caution);
    QTRY_VERIFY_WITH_TIMEOUT(searchEnds_ > before, 30000);
    // 2 marks firmware from the downgrade folder, as against 0 for a file chosen in the source
    // panel.
    QCOMPARE(mc_->manager()->firmLocationType(), 2u);
    const int alpha = rowOf("alpha");
    QVERIFY(alpha >= 0);
    // The older 1.05 is offered although alpha has a newer version: such a search takes the chosen
    // file as its target.
    QCOMPARE(table()->model()->data(table()->model()->index(alpha, 5)).toString(),
             QStringLiteral("1.05"));
}

void MainWindowTest::aboutPanelOpenedTwice() {
    mc_->menuController()->menuItemWithTag(101)->trigger();
    AboutViewController *first = mc_->aboutViewController();
    QVERIFY(first && first->oAboutPanel()->isVisible());
    QDialog *panel = first->oAboutPanel();
    QCOMPARE(panel->findChild<QLabel *>("oApplicationNameLabel")->text(),
             QStringLiteral("QuentaTool"));
    QCOMPARE(panel->findChild<QLabel *>("oApplicationVersionLabel")->text(),
             QStringLiteral("Version %1 (%2)").arg(QUENTA_VERSION_STRING, QUENTA_BUILD_VERSION));
    saveScreenshot(panel, "en-about-panel");
    mc_->showAboutView();
    // A second call brings back the same controller and the same panel rather than a second one;
    // the test then closes it and shows that it can be opened again.
    QCOMPARE(mc_->aboutViewController(), first);
    QCOMPARE(first->oAboutPanel(), panel);
    first->closeAboutPanel();
    QVERIFY(!panel->isVisible());
    mc_->showAboutView();
    QVERIFY(mc_->aboutViewController()->oAboutPanel()->isVisible());
    mc_->aboutViewController()->closeAboutPanel();
}

void MainWindowTest::catalogDownloadAsksForCredentials() {
    // The server asks for a login for the catalog and for the release notes; the dialog's answerer
    // below types the matching one.
    HttpServer guarded(root_.filePath("site"),
                       {"--auth", "/rmds/*=demo:s3cret", "--auth", "/notes.xml=demo:s3cret"});
    QVERIFY(guarded.ok());
    QVERIFY(DownloadFileManager::setCatalogBase(guarded.base()));
    // As in a fresh run: the catalog is downloaded again.
    MainController::resetFirstSearch();
    // Both states have to be reset: the window's, so that the catalog is downloaded again, and the
    // manager's, so that it reads its firmware source as at a first launch.
    QuentaManagerTestHooks::resetFirstLaunch();
    mc_->changeSelectionViewStatus();
    QDialog *panel = mc_->oFirmSelectPanel();
    QTest::mouseClick(panel->findChild<QRadioButton *>("oWebRadioBtn"), Qt::LeftButton);
    int asked = 0;
    QString parentName;
    QString prompt;
    ModalAnswerer credentials(
        [&](QWidget *modal) -> QAbstractButton * {
            if (modal->objectName() != QLatin1String("oAuthenticationDialog"))
                return nullptr;
            ++asked;
            parentName = modal->parentWidget() ? modal->parentWidget()->objectName() : QString();
            // The texts of all labels are collected in one string, because only the dialog knows
            // which label holds the prompt.
            for (QLabel *label : modal->findChildren<QLabel *>())
                prompt += label->text() + QLatin1Char('|');
            // The fields are filled before the button is returned, as the answerer presses it
            // straight away.
            modal->findChild<QLineEdit *>("oAuthUserField")->setText("demo");
            modal->findChild<QLineEdit *>("oAuthPasswordField")->setText("s3cret");
            saveScreenshot(modal, "en-credentials-dialog");
            for (QPushButton *candidate : modal->findChildren<QPushButton *>())
                if (candidate->text() == text("WID143"))
                    return candidate;
            return nullptr;
        },
        20000);
    const int before = searchEnds_;
    QTest::mouseClick(button(panel, "oNextBtn"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(searchEnds_ > before, 30000);
    QVERIFY(credentials.answered());
    // The dialog goes over the catalog's progress panel, the download's base window.
    QCOMPARE(parentName, QStringLiteral("oFetraXMLProgressPanel"));
    // The prompt names the server by host and port and the realm it asks for.
    const QUrl base(guarded.base());
    const QString server = QStringLiteral("%1:%2").arg(base.host()).arg(base.port());
    QVERIFY2(prompt.contains(PanelSupport::fill(text("WID321"), server) + QLatin1Char('\n') +
                             PanelSupport::fill(text("WID322"), QStringLiteral("quenta-test"))),
             qPrintable(prompt));
    // The catalog's file is there only if the server accepted the login.
    QVERIFY(QFile::exists(downloads() + "/mxml_quenta.xml"));
    QVERIFY(!mc_->printerInfoArray().isEmpty());
    QVERIFY(MainController::isFirstSearch());
    QVERIFY(DownloadFileManager::setCatalogBase(QString()));
}

void MainWindowTest::catalogDownloadErrorShowsTheAlertAndThePanel() {
    // Every address below the catalog's folder answers with status 503, so the download reaches a
    // server but fails.
    HttpServer failing(root_.filePath("site"), {"--status", "/rmds/*=503"});
    QVERIFY(failing.ok());
    QVERIFY(DownloadFileManager::setCatalogBase(failing.base()));
    MainController::resetFirstSearch();
    QuentaManagerTestHooks::resetFirstLaunch();
    mc_->changeSelectionViewStatus();
    QDialog *panel = mc_->oFirmSelectPanel();
    ModalAnswerer alert(messageBoxButton(text("WID143")));
    alert.setBeforePress([](QWidget *box) { saveScreenshot(box, "en-download-error-alert"); });
    const int before = searchEnds_;
    QTest::mouseClick(button(panel, "oNextBtn"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(searchEnds_ > before, 20000);
    QVERIFY(alert.answered());
    // One text is set into the other at its placeholder, the same way the alert builds it.
    QCOMPARE(alert.seen().text,
             QString(text("WID305")).replace(QStringLiteral("%@"), text("WID304")));
    QVERIFY(!mc_->searchViewController()
                 ->fetraProgressController()
                 ->oFetraXMLProgressPanel()
                 ->isVisible());
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(button(panel, "oNextBtn")->isEnabled());
    QVERIFY(mc_->isCanAppTerminate());
    // A failed download must not leave its partial file behind.
    QVERIFY(!QFile::exists(downloads() + "/mxml_quenta.xml.part"));
    QVERIFY(DownloadFileManager::setCatalogBase(QString()));
    // The next Next downloads from the working server again and brings the list back.
    const int again = searchEnds_;
    QTest::mouseClick(button(panel, "oNextBtn"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(searchEnds_ > again, 30000);
    QVERIFY(MainController::isFirstSearch());
    QVERIFY(!panel->isVisible());
}

void MainWindowTest::firmwareDownloadCancel() {
    // A second site whose firmware files stall half way, so that the download can be cancelled.
    QVERIFY(QDir().mkpath(root_.filePath("site2/rmds/ij/ijs/lfp/quenta")));
    QVERIFY(QDir().mkpath(root_.filePath("site2/fw")));
    HttpServer stalling(root_.filePath("site2"), {"--stall", "/fw/*=20"});
    QVERIFY(stalling.ok());
    // The same model, version and payload must give a file of the same size, as this site's
    // catalog announces firmwareSize_ as well.
    QVERIFY(writeFirmware(root_.filePath("site2/fw/qx100.jdl"), "QX-100", 1, 10) == firmwareSize_);
    QVERIFY(QFile::copy(root_.filePath("site/notes.xml"), root_.filePath("site2/notes.xml")));
    QVERIFY(
        writeText(root_.filePath("site2/" + kCatalogPath),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<update_info version=\"1.0\" release_note=\"%1/notes.xml\">\n"
                                 "<update_data_item><model>QX-100</model><version>01.10</version>"
                                 "<url>%1/fw/qx100.jdl</url><size>%2</size>"
                                 "<filename>qx100_0110.jdl</filename></update_data_item>\n"
                                 "</update_info>\n")
                      .arg(stalling.base())
                      .arg(firmwareSize_)));
    QVERIFY(DownloadFileManager::setCatalogBase(stalling.base()));
    MainController::resetFirstSearch();
    QuentaManagerTestHooks::resetFirstLaunch();
    mc_->changeSelectionViewStatus();
    const int searched = searchEnds_;
    QTest::mouseClick(button(mc_->oFirmSelectPanel(), "oNextBtn"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(searchEnds_ > searched, 30000);
    // The base is given back as soon as the catalog has been read. The firmware's address in that
    // catalog is a full one and still leads to the stalling server.
    QVERIFY(DownloadFileManager::setCatalogBase(QString()));
    const int gamma = rowOf("gamma");
    QVERIFY(gamma >= 0);
    selectRow(gamma);
    const QString kept = downloads() + "/qx100_0110.jdl";
    // Left by the earlier web update. It makes the program ask whether to use it, and it is what
    // the cancelled download could damage.
    QVERIFY(QFile::exists(kept));
    const QByteArray keptBytes = [&] {
        QFile file(kept);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ModalAnswerer confirm(panelButton("oHistoryWindow", "oUpdateOKBtn"));
    // Download it again instead of using the file already there.
    ModalAnswerer again(messageBoxButton(text("WID156")));
    bool cancelled = false;
    // The server stops half way through the file, so the panel is sure to be open when this
    // answerer looks for its Cancel button.
    ModalAnswerer cancel([&](QWidget *modal) -> QAbstractButton * {
        if (modal->objectName() != QLatin1String("oFetraJDLProgressPanel"))
            return nullptr;
        cancelled = true;
        return modal->findChild<QPushButton *>("oFetraJDLCancelBtn");
    });
    ModalAnswerer unexpected(
        [](QWidget *modal) -> QAbstractButton * {
            auto *box = qobject_cast<QMessageBox *>(modal);
            // The question about the existing file is expected and left to its own answerer; any
            // other message box is closed and makes the test fail with its text.
            return box && box->text() != text("WID324") ? box->buttons().value(0) : nullptr;
        },
        15000);
    const int before = updateEnds_;
    mc_->startUpdating();
    QTRY_VERIFY_WITH_TIMEOUT(updateEnds_ > before, 30000);
    QVERIFY(confirm.answered());
    QVERIFY(again.answered());
    QVERIFY(cancelled);
    QVERIFY2(!unexpected.answered(), qPrintable(unexpected.seen().text));
    // 0x1e0 is 0x100, 0x80, 0x40 and 0x20 together, which include the bits of a finished, a failed
    // and a running transfer. A cancelled download sets none of them.
    QCOMPARE(mc_->selectedPrinterInfo()->statusType() & 0x1e0, 0u);
    QVERIFY(mc_->isCanAppTerminate());
    QVERIFY(!mc_->manager()->isDownloadFirm());
    // The cancelled download left the kept file as it was.
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte by byte: a new download may replace the kept file only once it is complete.
    QCOMPARE(file.readAll(), keptBytes);
}

void MainWindowTest::unusableFirmwareFileOffersThePanelAgain() {
    const QString file = root_.filePath("local/not-firmware.jdl");
    QVERIFY(writeText(file, QStringLiteral("this is not a firmware file\n")));
    // Without this the manager would not read the chosen file at all, as it does so only before
    // its first completed search.
    QuentaManagerTestHooks::resetFirstLaunch();
    mc_->changeSelectionViewStatus();
    QDialog *panel = mc_->oFirmSelectPanel();
    QTest::mouseClick(panel->findChild<QRadioButton *>("oFileRadioBtn"), Qt::LeftButton);
    panel->findChild<CustomTextField *>("oFirmRefTxtFld")->setText(file);
    ModalAnswerer alert(messageBoxButton(text("WID143")));
    const int before = searchEnds_;
    QTest::mouseClick(button(panel, "oNextBtn"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(searchEnds_ > before, 20000);
    QVERIFY(alert.answered());
    // The same alert as for an empty path, but this time the search had begun and has to end
    // before the panel returns.
    QCOMPARE(alert.seen().text, text("WID312"));
    QVERIFY(!mc_->searchViewController()->oSearchProgressPanel()->isVisible());
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(panel->findChild<CustomTextField *>("oFirmRefTxtFld")->isEnabled());
    QVERIFY(mc_->isCanAppTerminate());
    // Back to the web choice and out of sight, which is the state the tests after this one expect.
    QTest::mouseClick(panel->findChild<QRadioButton *>("oWebRadioBtn"), Qt::LeftButton);
    panel->hide();
}

void MainWindowTest::japaneseScreens() {
    // Set before any of the windows below is made. They live in inner blocks, so they are gone
    // again before the language is switched back.
    qputenv("LANGUAGE", "ja");
    {
        MainController ja;
        ja.setTerminateHandler([] {});
        QCOMPARE(ja.oFirmSelectPanel()->windowTitle(), QStringLiteral("ファームウェアの選択"));
        ja.oFirmSelectPanel()->show();
        saveScreenshot(ja.oFirmSelectPanel(), "ja-firmware-source-panel");
        AboutViewController about;
        about.showAbout();
        QCOMPARE(
            about.oAboutPanel()->findChild<QLabel *>("oApplicationVersionLabel")->text(),
            QStringLiteral("バージョン %1 (%2)").arg(QUENTA_VERSION_STRING, QUENTA_BUILD_VERSION));
        saveScreenshot(about.oAboutPanel(), "ja-about-panel");
        FetraProgressController fetra;
        // Kind 2 uses the firmware's panel, and 400 of 1000 gives it a partly filled bar for the
        // picture; kind 0, below, uses the catalog's panel.
        fetra.startDownloadWithProgressInfo(2, 1000);
        fetra.progress(400, 1000);
        saveScreenshot(fetra.oFetraJDLProgressPanel(), "ja-firmware-download-panel");
        fetra.closePanel();
        FetraProgressController catalog;
        catalog.startDownloadWithProgressInfo(0, 0);
        saveScreenshot(catalog.oFetraXMLProgressPanel(), "ja-catalog-download-panel");
        catalog.closePanel();
        HistoryViewController confirmation;
        confirmation.oUpdateTxtView()->setPlainText(
            QStringLiteral("バージョン 1.10：黒がより深くなりました。"));
        confirmation.oCurrentVerTxtField()->setText(QStringLiteral("1.00"));
        confirmation.oUpdateVerTxtField()->setText(QStringLiteral("1.10"));
        ModalAnswerer cancelIt([](QWidget *modal) -> QAbstractButton * {
            if (modal->objectName() != QLatin1String("oHistoryWindow"))
                return nullptr;
            saveScreenshot(modal, "ja-history-update-mode");
            return modal->findChild<QPushButton *>("oUpdateCancelBtn");
        });
        // Returns only when the answerer has pressed Cancel, so the title can be compared right
        // after it.
        confirmation.showPanel(HistoryViewController::UpdateMode);
        QVERIFY(cancelIt.answered());
        QCOMPARE(cancelIt.seen().title,
                 QStringLiteral("プリンターのファームウェアをアップデートしますか？"));
        UpdateViewController update;
        update.oUpdateProgressPanel()->show();
        update.oUpdateProgressIndicator()->setValue(60);
        saveScreenshot(update.oUpdateProgressPanel(), "ja-transfer-panel");
        update.oUpdateProgressPanel()->hide();
    }
    // The list in Japanese: a new window over the same printers (the downgrade firmware list).
    {
        MainController ja;
        ja.setTerminateHandler([] {});
        // This window's searches count into the same member, which is what lets waitForSearchEnd()
        // serve it too.
        connect(&ja, &MainController::searchEnded, this, [this] { ++searchEnds_; });
        ModalAnswerer notice(messageBoxButton(QStringLiteral("OK")));
        notice.setBeforePress([](QWidget *box) { saveScreenshot(box, "ja-launch-notice"); });
        QVERIFY(ja.applicationDidFinishLaunching());
        QVERIFY(notice.answered());
        QVERIFY(notice.seen().text.contains(QStringLiteral("アップデート")));
        const bool first = MainController::isFirstSearch();
        // The state is shared by all windows of the process. It is reset so that this one searches
        // as at a first start, although others have searched before it.
        MainController::resetFirstSearch();
        QTest::mouseClick(button(ja.oFirmSelectPanel(), "oNextBtn"), Qt::LeftButton);
        SearchViewController *search = ja.searchViewController();
        auto *bar =
            search->oSearchProgressPanel()->findChild<QProgressBar *>("oSearchProgressIndicator");
        connect(bar, &QProgressBar::valueChanged, this, [search](int value) {
            if (value == 50)
                saveScreenshot(search->oSearchProgressPanel(), "ja-search-panel");
        });
        waitForSearchEnd();
        QVERIFY(ja.oPrinterListWindow()->isVisible());
        QCOMPARE(ja.oPrinterListTable()->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("プリンター名"));
        verifyNoCutTexts(ja.oPrinterListTable());
        if (QTest::currentTestFailed())
            return;
        saveScreenshot(ja.oPrinterListWindow(), "ja-main-window");
        const auto rows = ja.printerInfoArray();
        int gammaRow = -1;
        // rowOf() looks into the first window's list, so the row is searched here in the new
        // window's own.
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i]->machineName() == QLatin1String("gamma"))
                gammaRow = i;
        ja.oPrinterListTable()->selectRow(gammaRow);
        ja.selectPrinter();
        // The columns fit the window at start; an update's longer status texts come and go
        // without leaving a horizontal scrollbar behind.
        QScrollBar *across = ja.oPrinterListTable()->horizontalScrollBar();
        QTRY_COMPARE(across->maximum(), 0);
        // The three states of an update in their order: the transfer, the version check with its
        // longer text, and the end with its outcome.
        const QList<QVariantMap> steps = {
            {{StatusTypeDictKey, 0x20u}, {IconDictKey, 128u}},
            {{StatusTypeDictKey, 0x100u}, {IconDictKey, 128u}, {StatusTextDictKey, text("WID410")}},
            {{StatusTypeDictKey, 0x100u}, {IconDictKey, 0u}, {UpdateMessageDictKey, true}},
        };
        for (const QVariantMap &step : steps)
            ja.updatePrinterLists(step);
        QCOMPARE(ja.selectedPrinterInfo()->machineName(), QStringLiteral("gamma"));
        verifyNoCutTexts(ja.oPrinterListTable());
        if (QTest::currentTestFailed())
            return;
        // Gives a layout that was put off until the event loop runs the time to show a scrollbar,
        // should there be one.
        QTest::qWait(50);
        QCOMPARE(across->maximum(), 0);
        saveScreenshot(ja.oPrinterListWindow(), "ja-main-window-after-update");
        // A column the user has widened keeps its width through reloads, scrollbar or not.
        ja.oPrinterListTable()->setColumnWidth(3, 300);
        // One more status change reloads the list; 300 pixels must still be there, or a width the
        // user chose would be lost at every step.
        ja.updatePrinterLists({{StatusTypeDictKey, 0x100u}, {IconDictKey, 0u}});
        QCOMPARE(ja.oPrinterListTable()->columnWidth(3), 300);
        verifyNoCutTexts(ja.oPrinterListTable());
        if (QTest::currentTestFailed())
            return;
        ModalAnswerer close([](QWidget *modal) -> QAbstractButton * {
            if (modal->objectName() != QLatin1String("oHistoryWindow"))
                return nullptr;
            saveScreenshot(modal, "ja-history-view-mode");
            return modal->findChild<QPushButton *>("oUpdateOKBtn");
        });
        ja.showUpdateHistory();
        QVERIFY(close.answered());
        QCOMPARE(close.seen().pressed, QStringLiteral("閉じる"));
        ModalAnswerer downgrade([](QWidget *modal) -> QAbstractButton * {
            if (modal->objectName() != QLatin1String("oDowngradePanel"))
                return nullptr;
            saveScreenshot(modal, "ja-downgrade-panel");
            return modal->findChild<QPushButton *>("oDowngradeCancelBtn");
        });
        ja.showDowngradePanel();
        QVERIFY(downgrade.answered());
        if (first)
            QVERIFY(MainController::isFirstSearch());
    }
    qputenv("LANGUAGE", "en");
}

void MainWindowTest::fleetUpdateOfTwoSelectedPrinters() {
    // The printers' versions now, to leave them so for the tests after this one.
    const auto versionOf = [&](const char *name) {
        // Column 4 is the version the printer itself reports, which makes it the right value to
        // give back at the end.
        return table()->model()->data(table()->model()->index(rowOf(name), 4)).toString();
    };
    const QString alphaBefore = versionOf("alpha");
    const QString gammaBefore = versionOf("gamma");
    const QString file = root_.filePath("local/qx100_0150.jdl");
    // 1.50 is above what alpha and gamma run at this point, so both are offered it.
    QVERIFY(writeFirmware(file, "QX-100", 1, 50) > 0);
    searchWithFirmwareFile(file);
    if (QTest::currentTestFailed())
        return;
    const int alpha = rowOf("alpha");
    const int gamma = rowOf("gamma");
    QVERIFY(alpha >= 0 && gamma >= 0);
    // Ctrl-click: alpha, then gamma too.
    const auto clickRow = [&](int row, Qt::KeyboardModifiers modifiers) {
        // The click lands in the middle of the name cell and goes to the viewport, so the table's
        // own handling of Ctrl decides what is selected.
        const QRect cell = table()->visualRect(table()->model()->index(row, 1));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, modifiers, cell.center());
    };
    clickRow(alpha, Qt::NoModifier);
    clickRow(gamma, Qt::ControlModifier);
    QCOMPARE(table()->selectionModel()->selectedRows().size(), 2);

    QStringList listed;
    ModalAnswerer confirm([&](QWidget *modal) -> QAbstractButton * {
        if (modal->objectName() != QLatin1String("oFleetConfirmWindow"))
            return nullptr;
        saveScreenshot(modal, "en-fleet-confirmation");
        auto *printers = modal->findChild<QTableWidget *>("oFleetPrinterTable");
        // Column 0 of the confirmation is the printer's name and column 3 the version it will get,
        // giving entries such as "alpha 1.50".
        for (int row = 0; printers && row < printers->rowCount(); ++row)
            listed << printers->item(row, 0)->text() + QLatin1Char(' ') +
                          printers->item(row, 3)->text();
        return modal->findChild<QPushButton *>("oFleetOKBtn");
    });
    QList<QStringList> reported;
    ModalAnswerer report(
        [&](QWidget *modal) -> QAbstractButton * {
            if (modal->objectName() != QLatin1String("oFleetReportWindow"))
                return nullptr;
            saveScreenshot(modal, "en-fleet-report");
            auto *table = modal->findChild<QTableWidget *>("oFleetReportTable");
            for (int row = 0; table && row < table->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < table->columnCount(); ++column)
                    cells << table->item(row, column)->text();
                // The whole row is kept, so the checks after the update can pick their columns
                // without the panel being open.
                reported << cells;
            }
            return modal->findChild<QPushButton *>("oFleetReportOKBtn");
        },
        40000);
    // Each row shows its own steps; the panel counts the printers done.
    // Seen at every reload of the list (each step reloads it, however late the main thread gets
    // to it) and every few milliseconds in between.
    QSet<QString> alphaSteps, gammaSteps, overall;
    // The printer that ends first reaches the window only after the other's end has been shown
    // there, as it may on a busy machine: the panel and the report still wait for both.
    const auto otherShown = std::make_shared<HookGate>();
    const auto observe = [&] {
        const auto status = [&](const char *name) {
            const int row = rowOf(name);
            return row < 0 ? QString()
                           : table()->model()->data(table()->model()->index(row, 2)).toString();
        };
        // Sets collect every text that was seen, in no order and without repeats; the test only
        // asks whether a step was shown at all.
        alphaSteps << status("alpha");
        gammaSteps << status("gamma");
        if (FleetViewController *fleet = mc_->fleetViewController();
            fleet && fleet->oFleetProgressLabel() && fleet->oFleetProgressPanel()->isVisible()) {
            overall << fleet->oFleetProgressLabel()->text();
            // One of two printers done is the state in question. Once the label says so, the
            // printer held in the hook may report its own end.
            if (fleet->oFleetProgressLabel()->text() == text("WID417").arg(1).arg(2))
                otherShown->open();
        }
    };
    const QMetaObject::Connection reloads =
        connect(table()->model(), &QAbstractItemModel::modelReset, this, observe);
    const auto noReloads = qScopeGuard([reloads] { QObject::disconnect(reloads); });
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, this, observe);
    watch.start();
    // Written on the thread that runs the hook and read here, hence atomic; shared, because the
    // hook may still hold it when this test is left.
    const auto heldUntilShown = std::make_shared<std::atomic<bool>>(false);
    QuentaManagerTestHooks::setFleetMemberEndedHook([otherShown, heldUntilShown](int) {
        // Only the first printer to end is held. The second passes at once, and it is its end that
        // opens the gate; if both waited, neither would ever be shown.
        if (otherShown->arrive() == 1)
            heldUntilShown->store(otherShown->waitOpen());
    });
    // On an early return the hook goes and a held printer is released, so no thread is left
    // waiting for this test.
    const auto noHook = qScopeGuard([otherShown] {
        QuentaManagerTestHooks::setFleetMemberEndedHook({});
        otherShown->open();
    });
    const int before = updateEnds_;
    mc_->startUpdating();
    QTRY_VERIFY_WITH_TIMEOUT(updateEnds_ > before, 40000);
    watch.stop();
    // True only if the gate was opened by the label. After a wait that ran out, the printer would
    // have gone on too, but without proving anything.
    QVERIFY(heldUntilShown->load());
    QVERIFY(confirm.answered());
    QCOMPARE(listed, (QStringList{"alpha 1.50", "gamma 1.50"}));
    QVERIFY(report.answered());
    QCOMPARE(reported.size(), 2);
    // For each printer the report gives the version in column 2 and its outcome in columns 3 and
    // 4.
    for (const QStringList &row : reported) {
        QCOMPARE(row.value(2), QStringLiteral("1.50"));
        QCOMPARE(row.value(3), text("WID421"));
        QCOMPARE(row.value(4), text("WID426"));
    }
    for (const QSet<QString> *steps : {&alphaSteps, &gammaSteps}) {
        // Each row went through the transfer and the version check, and these two texts stand for
        // them.
        QVERIFY(steps->contains(text("WID130")));
        QVERIFY(steps->contains(text("WID410")));
    }
    QVERIFY(overall.contains(text("WID417").arg(0).arg(2)));
    QCOMPARE(mc_->fleetViewController()->oFleetProgressLabel()->text(),
             text("WID417").arg(2).arg(2));
    QCOMPARE(table()->model()->data(table()->model()->index(rowOf("alpha"), 2)).toString(),
             text("WID134"));
    QCOMPARE(table()->model()->data(table()->model()->index(rowOf("gamma"), 2)).toString(),
             text("WID134"));
    QVERIFY(!mc_->fleetViewController()->oFleetProgressPanel()->isVisible());
    QVERIFY(mc_->isCanAppTerminate());
    // The rows re-sorted and reloaded at every step; both printers are still the selection.
    QStringList selected;
    for (const QModelIndex &index : table()->selectionModel()->selectedRows())
        selected << mc_->printerInfoArray().at(index.row())->machineName();
    // The rows may have changed places during the update, so the names are sorted before they are
    // compared.
    selected.sort();
    QCOMPARE(selected, (QStringList{"alpha", "gamma"}));
    // Both got the file; the other printers got nothing new.
    const QByteArray sent = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (auto *printer : {printers_[0].get(), printers_[2].get()}) {
        const auto jobs = printer->completedJobs();
        QVERIFY(!jobs.empty());
        // The last job is the one from this update; alpha has taken others before it.
        QFile last(QString::fromStdString(jobs.back()));
        QVERIFY(last.open(QIODevice::ReadOnly));
        QCOMPARE(last.readAll(), sent);
    }
    // A plain click selects one printer again, for the single update.
    clickRow(rowOf("alpha"), Qt::NoModifier);
    QCOMPARE(table()->selectionModel()->selectedRows().size(), 1);

    // The printers are told to report their earlier versions again, since the following tests
    // count on them.
    QCOMPARE(printers_[0]->control("version " + alphaBefore.toStdString()), std::string("ok"));
    QCOMPARE(printers_[2]->control("version " + gammaBefore.toStdString()), std::string("ok"));
    // Reads the restored versions back into the list and makes 1.20 the version on offer, which is
    // what the stop signal test then sends to gamma.
    searchWithFirmwareFile(root_.filePath("local/qx100_0120.jdl"));
}

void MainWindowTest::closeBoxesAskOrRefuse() {
    QWidget *window = mc_->oPrinterListWindow();
    QVERIFY(window->isVisible());
    QVERIFY(mc_->isCanAppTerminate());
    // While an update has the title-bar buttons off, the close box does nothing and asks nothing.
    PanelSupport::setTitleBarButtonsEnabled(window, false);
    {
        // Given only 1.5 seconds, as no question is expected; should one come, its Cancel is
        // pressed and the check below reports it.
        ModalAnswerer unexpected(messageBoxButton(text("WID147")), 1500);
        QVERIFY(!window->close());
        // Lets the event loop run once, so that a question that was merely posted would have a
        // chance to appear.
        QCoreApplication::processEvents();
        QVERIFY(!unexpected.answered());
    }
    PanelSupport::setTitleBarButtonsEnabled(window, true);
    QVERIFY(window->isVisible());
    // Otherwise it asks the quit question, and Cancel keeps the window.
    {
        ModalAnswerer cancel(messageBoxButton(text("WID147")));
        // close() returns false when the window has refused, which it does after the Cancel.
        QVERIFY(!window->close());
        QVERIFY(cancel.answered());
        QCOMPARE(cancel.seen().text, text("WID184"));
    }
    QVERIFY(window->isVisible());
    // The firmware source panel's close box asks the same question: without the panel nothing
    // would be left on screen before the first search.
    QDialog *panel = mc_->oFirmSelectPanel();
    panel->show();
    {
        ModalAnswerer cancel(messageBoxButton(text("WID147")));
        QVERIFY(!panel->close());
        QVERIFY(cancel.answered());
        QCOMPARE(cancel.seen().text, text("WID184"));
    }
    QVERIFY(panel->isVisible());
    // Hidden rather than closed, because closing it would ask once more.
    panel->hide();
    // Neither of the two questions led to a request to quit. The stop signal test has put the
    // count back, so 0 is the right number here.
    QCOMPARE(terminateRequests_, 0);
}

void MainWindowTest::quitAsksOnceAndDeletesTheCatalog() {
    // The file has to be there beforehand, or its absence at the end would say nothing about the
    // quit.
    QVERIFY(QFile::exists(downloads() + "/mxml_quenta.xml"));
    ModalAnswerer ok(messageBoxButton(text("WID143")));
    QVERIFY(mc_->windowShouldClose());
    QVERIFY(ok.answered());
    QCOMPARE(ok.seen().text, text("WID184"));
    // The window's own close and the answer OK make one request.
    QCOMPARE(terminateRequests_, 1);
    QVERIFY(mc_->isCloseWindow());
    // A second request terminates without asking.
    mc_->requestTermination();
    QCOMPARE(terminateRequests_, 2);
    QVERIFY(!QFile::exists(downloads() + "/mxml_quenta.xml"));
    QVERIFY(!QFile::exists(downloads() + "/firm_releaseinfo.xml"));
}

void MainWindowTest::launchWithoutTheLibraryAlertsAndQuits() {
    mc_.reset();
    // The first window is gone by now, so only the new one meets the path without a library.
    qputenv("QUENTA_COMMONLIB_PATH", root_.filePath("no-such-library.so").toUtf8());
    MainController broken;
    int terminated = 0;
    broken.setTerminateHandler([&] { ++terminated; });
    ModalAnswerer alert(messageBoxButton(text("WID143")));
    QVERIFY(!broken.applicationDidFinishLaunching());
    // Put back before the checks, so that a failure below does not leave the later tests without a
    // library.
    qputenv("QUENTA_COMMONLIB_PATH", QUENTA_COMMONLIB_FILE);
    QVERIFY(alert.answered());
    QCOMPARE(alert.seen().text, text("WID171") + QLatin1Char('\n') + text("WID172"));
    // It quits at once, without the quit question.
    QCOMPARE(terminated, 1);
    // Marked as closing already, which is why no question comes up on the way out.
    QVERIFY(broken.isCloseWindow());
    QVERIFY(!broken.oFirmSelectPanel()->isVisible());
}

void MainWindowTest::updateMessages_data() {
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<uint>("status");
    QTest::addColumn<QString>("shownText"); // empty: no alert
    QTest::addColumn<QString>("shownDetail");
    QTest::addColumn<int>("icon");
    // Rows with two or more bits fix which one wins. Here 0x482 has the failure bit 0x80 and the
    // up-to-date bit 0x2 set, and the reported success still decides the text.
    QTest::newRow("success whatever the bits")
        << true << 0x482u << text("WID186") << text("WID188") + "\n\n" + text("WID216")
        << int(QMessageBox::Information);
    QTest::newRow("unreachable before its state")
        << false << 0x410u << text("WID196") << text("WID197") << int(QMessageBox::Critical);
    // An empty message: the fixed explanatory text is what the alert shows.
    QTest::newRow("transfer before finished") << false << 0x120u << QStringLiteral("Translating")
                                              << QString() << int(QMessageBox::Information);
    QTest::newRow("failed") << false << 0x80u << text("WID190") << text("WID191")
                            << int(QMessageBox::Critical);
    // 0x6 is 0x2 and 0x4 together: the up-to-date text is chosen and the other one is not shown.
    QTest::newRow("up to date before stopped")
        << false << 0x6u << text("WID133") << text("WID116") << int(QMessageBox::Information);
    QTest::newRow("offline") << false << 0x8u << text("WID128")
                             << text("WID194") + "\n" + text("WID195")
                             << int(QMessageBox::Information);
    // An empty expected text tells updateMessages() that no alert may appear.
    QTest::newRow("cancelled or not downloaded") << false << 0x1u << QString() << QString() << 0;
}

void MainWindowTest::updateMessages() {
    QFETCH(bool, succeeded);
    QFETCH(uint, status);
    QFETCH(QString, shownText);
    QFETCH(QString, shownDetail);
    QFETCH(int, icon);
    // A window of its own that is not launched: the message depends only on the values passed to
    // it, so neither a search nor a printer is needed.
    MainController window;
    int seenIcon = 0;
    ModalAnswerer alert(
        [&](QWidget *modal) -> QAbstractButton * {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return nullptr;
            // SeenModal does not keep the icon, so it is read here while the box is open.
            seenIcon = int(box->icon());
            return box->buttons().value(0);
        },
        shownText.isEmpty() ? 300 : 10000);
    window.showUpdateMessage(
        {{StatusTypeDictKey, status}, {IconDictKey, 0u}, {UpdateMessageDictKey, succeeded}});
    if (shownText.isEmpty()) {
        // Keeps the event loop running for 100 ms, about five polls, so that an alert opened late
        // would still be noticed.
        QTest::qWait(100);
        QVERIFY(!alert.answered());
        return;
    }
    // The alert is modal, so the call above has come back only after it was answered.
    QVERIFY(alert.answered());
    QCOMPARE(alert.seen().text, shownText);
    QCOMPARE(alert.seen().informativeText, shownDetail);
    QCOMPARE(alert.seen().pressed, text("WID143"));
    QCOMPARE(seenIcon, icon);
}

void MainWindowTest::updateTargetWithoutNameOrLocation() {
    FlowPrompter::UpdateConfirmation confirmation;
    // An empty name and an empty location are each replaced by their own text, so the two lines
    // keep their form.
    QCOMPARE(UpdateViewController::updateTargetText(confirmation),
             targetText(text("WID137"), text("WID136")));
    // Names come from the printers and may contain percent signs. "50%" and even "%@" must come
    // out as they are, so a text that was filled in must not be filled a second time.
    confirmation.machineName = QStringLiteral("50% Plotter");
    confirmation.locationName = QStringLiteral("Room %@");
    QCOMPARE(UpdateViewController::updateTargetText(confirmation),
             QStringLiteral("Printer: 50% Plotter\nLocation: Room %@"));
}

void MainWindowTest::realQuitAsksOnceAndQuits_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("quit menu item") << QStringLiteral("menu");
    QTest::newRow("Ctrl+Q") << QStringLiteral("shortcut");
    QTest::newRow("close box of the list") << QStringLiteral("window");
    QTest::newRow("close box of the source panel") << QStringLiteral("panel");
}

// The application's own quit, inside its own event loop: quitting closes every window, and none
// of them may ask the question again.
void MainWindowTest::realQuitAsksOnceAndQuits() {
    QFETCH(QString, how);
    mc_.reset();
    // Keeps Qt from ending the loop by itself when the last window closes; the program's own quit
    // has to do it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // No terminate handler is set here, unlike in the other tests, so the real quit is carried
    // out.
    MainController app;
    {
        ModalAnswerer notice(messageBoxButton(text("WID143")));
        QVERIFY(app.applicationDidFinishLaunching());
        QVERIFY(notice.answered());
    }
    QMainWindow *window = app.oPrinterListWindow();
    QDialog *panel = app.oFirmSelectPanel();
    // In the panel's case the source panel stays as the only window, as before a first search. The
    // other three need the list, and the shortcut needs it active to get the key.
    if (how != QLatin1String("panel")) {
        panel->hide();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    ModalAnswerer ok(messageBoxButton(text("WID143")));
    // A second question is turned down, so that a faulty quit stays in the loop.
    ModalAnswerer again([&](QWidget *modal) -> QAbstractButton * {
        // Waits until the first question has been answered; otherwise this answerer might press
        // Cancel on that one and the quit would not happen.
        return ok.answered() ? messageBoxButton(text("WID147"))(modal) : nullptr;
    });
    bool quitting = false;
    const auto connection =
        connect(qApp, &QCoreApplication::aboutToQuit, this, [&] { quitting = true; });
    // Put off to the first turn of the event loop, so that the quit comes from inside exec() as in
    // the real program.
    QTimer::singleShot(0, &app, [&] {
        if (how == QLatin1String("menu"))
            app.menuController()->menuItemWithTag(107)->trigger();
        else if (how == QLatin1String("shortcut"))
            QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        else if (how == QLatin1String("window"))
            window->close();
        else
            panel->close();
    });
    // Ends the loop after 10 seconds if the quit failed; the code 3 tells this from a proper quit
    // with 0. The timer belongs to app and goes with it, so it cannot fire into the next row.
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(3); });
    const int code = QApplication::exec();
    disconnect(connection);
    // Restored before the checks, as they may return early.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    QVERIFY(ok.answered());
    QCOMPARE(ok.seen().text, text("WID184"));
    QVERIFY2(!again.answered(), "the quit question was asked a second time");
    // 0 means that the quit itself ended the loop and not the timer.
    QCOMPARE(code, 0);
    QVERIFY(quitting);
    QVERIFY(app.isCloseWindow());
}

// Makes the full QApplication that widgets need, then runs the slots.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
