// One firmware update as the window shows it: confirmation, download panel, modal transfer
// panel and the outcome, over the shared update flow.
#include "ui/UpdateViewController.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "manager/FlowTexts.h"
#include "manager/QuentaManager.h"
#include "ui/FetraProgressController.h"
#include "ui/PanelSupport.h"
#include "ui/UiLoader.h"
#include "ui/UpdateListDelegate.h"

namespace quenta {

// The panel is loaded once and reused for each update. When the layout cannot be loaded, root is
// null, outlet() returns null for each control, and the later methods skip what is missing.
UpdateViewController::UpdateViewController() {
    QWidget *root = UiLoader::load(QStringLiteral("Update"));
    oUpdateProgressPanel_ = qobject_cast<QDialog *>(root);
    oUpdateProgressIndicator_ = outlet<QProgressBar>(root, "oUpdateProgressIndicator");
    oUpdateMessageLabel = outlet<QLabel>(root, "oUpdateMessageLabel");
    oUpdateAttentionLabel = outlet<QLabel>(root, "oUpdateAttentionLabel");
    oIconView = outlet<QLabel>(root, "oIconView");
    if (oUpdateProgressPanel_) {
        oUpdateProgressPanel_->setWindowTitle(PanelSupport::text("WID144"));
        oUpdateProgressPanel_->setWindowModality(Qt::ApplicationModal);
        // The panel offers no close button because its visibility follows the transfer:
        // transferStarted shows it and transferEnded hides it.
        oUpdateProgressPanel_->setWindowFlag(Qt::WindowCloseButtonHint, false);
        PanelSupport::keepOpenUntilClosedByController(oUpdateProgressPanel_);
    }
    if (oUpdateMessageLabel)
        oUpdateMessageLabel->setText(PanelSupport::text("WID145"));
    if (oUpdateAttentionLabel)
        oUpdateAttentionLabel->setText(PanelSupport::text("WID146"));
    if (oIconView)
        oIconView->setPixmap(PanelSupport::stopAlertIcon());
    if (oUpdateProgressIndicator_)
        oUpdateProgressIndicator_->setRange(0, 100);
}

// A nested loop still running in transferStarted is told to quit first. The flow goes next, since
// it was given this object as its prompter and its callbacks use the panels. The update panel was
// loaded without a parent, so it is deleted here; the QPointer yields null if it is already gone.
UpdateViewController::~UpdateViewController() {
    if (modalLoop_)
        modalLoop_->quit();
    flow_.reset();
    fetraProgressCon_.reset();
    delete oUpdateProgressPanel_.data();
}

// Picks the panel on top at the moment: the download panel, then the transfer panel, then the main
// window. Visibility is checked because both panels outlive their phase; fetraProgressCon_ is kept
// after a download until the next one replaces it.
QWidget *UpdateViewController::dialogParent() const {
    if (fetraProgressCon_ && fetraProgressCon_->currentPanel() &&
        fetraProgressCon_->currentPanel()->isVisible())
        return fetraProgressCon_->currentPanel();
    if (oUpdateProgressPanel_ && oUpdateProgressPanel_->isVisible())
        return oUpdateProgressPanel_;
    return baseWindow_;
}

void UpdateViewController::startFirmUpdating(QuentaManager &manager,
                                             const PrinterInfoPtr &printer) {
    if (manager.isFirmUpdating())
        return;
    // The flow is built on the first start and kept, so it stays bound to the manager of that
    // first call. Connecting here as well keeps updateFinished from being emitted twice per
    // update.
    if (!flow_) {
        flow_ = std::make_unique<UpdateFlow>(manager, *this);
        connect(flow_.get(), &UpdateFlow::finished, this, [this](const UpdateFlow::Result &result) {
            // Cleared before the signal so that slots already see isRunning() as false.
            running_ = false;
            Q_EMIT updateFinished(result);
        });
    }
    if (oUpdateProgressIndicator_)
        oUpdateProgressIndicator_->setValue(0);
    running_ = flow_->startFirmUpdating(printer);
    // Refused although this window runs no update: another process updates the printer.
    if (!running_ && !manager.isFirmUpdating())
        PanelPrompter::showAlert(FlowTexts::alert(FlowPrompter::AlertStyle::Critical,
                                                  flow_->startRefusal(), QString(), QString()));
}

QString UpdateViewController::updateTargetText(const UpdateConfirmation &confirmation) {
    // Named as the list names them: a printer without a name or a location says so.
    const QString name = confirmation.machineName.isEmpty() ? PanelSupport::text("WID137")
                                                            : confirmation.machineName;
    const QString location = confirmation.locationName.isEmpty() ? PanelSupport::text("WID136")
                                                                 : confirmation.locationName;
    return PanelSupport::fill(PanelSupport::text("WID330"), name) + QLatin1Char('\n') +
           PanelSupport::fill(PanelSupport::text("WID331"), location);
}

// Returns true when the user agrees. Firmware that is not from the web gets a plain question; web
// firmware goes through the history panel, which answers through the two HistoryDelegate methods
// below.
bool UpdateViewController::askUpdateConfirmation(const UpdateConfirmation &confirmation) {
    if (!confirmation.fromWeb) {
        Question question = confirmation.question;
        // The question is copied so that the caller's confirmation stays unchanged. The text
        // becomes the name line, the location line, a blank line, then the original informative
        // text.
        question.informativeText =
            updateTargetText(confirmation) + QStringLiteral("\n\n") + question.informativeText;
        return PanelSupport::runQuestion(question, dialogParent());
    }
    // Web firmware: the release notes in update mode are the confirmation.
    HistoryViewController history;
    history.setUpdateTarget(updateTargetText(confirmation));
    if (history.oUpdateTxtView())
        history.oUpdateTxtView()->setPlainText(confirmation.releaseNote);
    if (history.oUpdateVerTxtField())
        history.oUpdateVerTxtField()->setText(confirmation.newVersion);
    if (history.oCurrentVerTxtField())
        history.oCurrentVerTxtField()->setText(confirmation.currentVersion);
    history.setDelegate(this);
    // The answer starts as a refusal, so a panel that closes without calling the delegate does not
    // start an update. It is read right after showPanel, so the delegate's call must come before
    // showPanel returns.
    historyAnswer_ = false;
    history.showPanel(HistoryViewController::UpdateMode);
    return historyAnswer_;
}

void UpdateViewController::startUpdatingFromHistory() {
    historyAnswer_ = true;
}

void UpdateViewController::cancelUpdatingFromHistory() {
    historyAnswer_ = false;
}

void UpdateViewController::downloadStarted(int kind, const QString &, const QString &,
                                           int64_t knownSize) {
    // Disabled for the length of the download; downloadEnded enables them again, whatever the
    // value of how.
    PanelSupport::setTitleBarButtonsEnabled(baseWindow_, false);
    fetraProgressCon_ = std::make_unique<FetraProgressController>();
    // The handler looks flow_ up when the user cancels, not when the handler is set, so it does
    // nothing once the flow has been released.
    fetraProgressCon_->setCancelHandler([this] {
        if (flow_)
            flow_->cancelDownload();
    });
    fetraProgressCon_->startDownloadWithProgressInfo(kind, knownSize);
}

void UpdateViewController::downloadProgress(int, int64_t received, int64_t expected) {
    if (fetraProgressCon_)
        fetraProgressCon_->progress(received, expected);
}

void UpdateViewController::downloadEnded(int, DownloadEnd how) {
    if (fetraProgressCon_)
        fetraProgressCon_->ended(how);
    PanelSupport::setTitleBarButtonsEnabled(baseWindow_, true);
}

// Blocks its caller in a nested event loop until transferEnded or the destructor quits it;
// progress is shown by events handled inside that loop. Without a panel it returns at once and
// modalLoop_ stays null.
void UpdateViewController::transferStarted() {
    if (!oUpdateProgressPanel_)
        return;
    PanelSupport::centerOnScreen(oUpdateProgressPanel_);
    oUpdateProgressPanel_->show();
    oUpdateProgressPanel_->raise();
    oUpdateProgressPanel_->activateWindow();
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
    // The loop lives on this stack frame, so the pointer must not outlast it; transferEnded and
    // the destructor test it before use.
    modalLoop_ = nullptr;
}

void UpdateViewController::transferProgress(int percent) {
    // Clamped to the range set in the constructor: 130 shows as 100 and -5 as 0.
    if (oUpdateProgressIndicator_)
        oUpdateProgressIndicator_->setValue(qBound(0, percent, 100));
}

// Ends what transferStarted began. After a success the bar is filled and held for half a second so
// that the full bar can be seen; after a failure the panel is hidden immediately.
void UpdateViewController::transferEnded(bool succeeded) {
    const bool onScreen = oUpdateProgressPanel_ && oUpdateProgressPanel_->isVisible();
    // quit() only marks the loop to stop. When this runs inside that loop, exec() returns after
    // this method has finished, so the panel is hidden before transferStarted goes on.
    if (modalLoop_)
        modalLoop_->quit();
    if (succeeded) {
        if (oUpdateProgressIndicator_)
            oUpdateProgressIndicator_->setValue(100);
        PanelSupport::pause(500);
    }
    if (onScreen)
        oUpdateProgressPanel_->hide();
}

void UpdateViewController::changeEnableInView(bool enabled) {
    if (delegate_)
        delegate_->changeEnableInView(enabled);
}

void UpdateViewController::updatePrinterStatus(const QVariantMap &statusDictionary) {
    if (delegate_)
        delegate_->updatePrinterLists(statusDictionary);
}

} // namespace quenta

namespace quenta {

// An alert would wait for someone to press OK and hold up the quit, so in that mode the text goes
// to the log on one line.
void UpdateViewController::showAlert(const Alert &alert) {
    if (!quitAfterUpdate_) {
        PanelPrompter::showAlert(alert);
        return;
    }
    QStringList parts{alert.message, alert.informativeText, alert.detail};
    // Empty parts would leave double spaces: "Failed", "" and "code 5" are written as "Failed code
    // 5".
    parts.removeAll(QString());
    qInfo("QuentaTool: %s", qPrintable(parts.join(QLatin1Char(' '))));
}

} // namespace quenta
