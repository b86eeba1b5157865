// The search progress panel over the shared search flow: downloads, modal progress and alerts.
#include "ui/SearchViewController.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "manager/FlowTexts.h"
#include "manager/QuentaManager.h"
#include "ui/FetraProgressController.h"
#include "ui/PanelSupport.h"
#include "ui/UiLoader.h"

namespace quenta {

// Shows a search's progress in the panel loaded here and answers the callbacks of the SearchFlow
// that does the work. startSearching creates the flow on first use and resets the widgets;
// searchStarted then shows the panel and blocks in a nested event loop until searchEnded,
// searchAborted or the destructor stops it. Downloads get a separate panel through a
// FetraProgressController, made at the first download. Widgets are tested before use, so without
// one of them only its part of the display is lost.
SearchViewController::SearchViewController() {
    QWidget *root = UiLoader::load(QStringLiteral("Search"));
    oSearchProgressPanel_ = qobject_cast<QDialog *>(root);
    oSearchLabel = outlet<QLabel>(root, "oSearchLabel");
    oSearchProgressIndicator = outlet<QProgressBar>(root, "oSearchProgressIndicator");
    oCancelProgressIndicator = outlet<QProgressBar>(root, "oCancelProgressIndicator");
    oCancelBtn = outlet<QPushButton>(root, "oCancelBtn");
    if (oSearchProgressPanel_) {
        oSearchProgressPanel_->setWindowTitle(PanelSupport::text("WID101"));
        oSearchProgressPanel_->setWindowModality(Qt::ApplicationModal);
        oSearchProgressPanel_->setWindowFlag(Qt::WindowCloseButtonHint, false);
        PanelSupport::keepOpenUntilClosedByController(oSearchProgressPanel_);
    }
    if (oCancelProgressIndicator) {
        // Equal limits of 0 turn the bar into a busy indicator, as a cancel has no measurable
        // progress.
        oCancelProgressIndicator->setRange(0, 0);
        oCancelProgressIndicator->hide();
    }
    if (oSearchProgressIndicator)
        oSearchProgressIndicator->setRange(0, 100);
    if (oCancelBtn) {
        oCancelBtn->setText(PanelSupport::text("WID147"));
        oCancelBtn->setDefault(true);
        connect(oCancelBtn, &QPushButton::clicked, this, &SearchViewController::cancelSearching);
    }
}

SearchViewController::~SearchViewController() {
    stopModalLoop();
    // The flow goes first: its worker may still call back into this controller.
    flow_.reset();
    fetraProgressCon_.reset();
    // The QPointer is null if the panel was already destroyed elsewhere, and deleting null does
    // nothing.
    delete oSearchProgressPanel_.data();
}

QWidget *SearchViewController::dialogParent() const {
    // A visible download panel gets the dialogs, so that they open over it and not over the search
    // panel.
    if (fetraProgressCon_ && fetraProgressCon_->currentPanel() &&
        fetraProgressCon_->currentPanel()->isVisible())
        return fetraProgressCon_->currentPanel();
    return oSearchProgressPanel_;
}

void SearchViewController::startSearching(QuentaManager &manager, bool isFirstLaunch) {
    // The flow is kept for later searches, so finished is connected once and searchFinished is
    // emitted once for each finish.
    if (!flow_) {
        flow_ = std::make_unique<SearchFlow>(manager, *this);
        connect(flow_.get(), &SearchFlow::finished, this, [this](SearchFlow::Outcome outcome) {
            // Cleared before the signal, so a slot that asks isRunning gets false.
            running_ = false;
            Q_EMIT searchFinished(outcome);
        });
    }
    if (oSearchLabel)
        oSearchLabel->setText(FlowTexts::searchingMessage());
    if (oSearchProgressIndicator)
        oSearchProgressIndicator->setValue(0);
    if (oCancelBtn)
        oCancelBtn->setEnabled(true);
    if (oCancelProgressIndicator)
        oCancelProgressIndicator->hide();
    // Set before the call, so that a finish reported during startSearching is not overwritten
    // afterwards.
    running_ = true;
    flow_->startSearching(isFirstLaunch);
}

void SearchViewController::cancelSearching() {
    if (flow_)
        flow_->cancelSearching();
}

void SearchViewController::searchStarted(const QString &searchMessage) {
    if (!oSearchProgressPanel_)
        return;
    if (oSearchLabel)
        oSearchLabel->setText(searchMessage);
    PanelSupport::centerOnScreen(oSearchProgressPanel_);
    oSearchProgressPanel_->show();
    oSearchProgressPanel_->raise();
    oSearchProgressPanel_->activateWindow();
    if (oCancelBtn)
        oCancelBtn->setFocus();
    // Everything else waits until the end or an error stops this loop; the flow's calls from
    // the worker are delivered inside it.
    QEventLoop loop;
    // modalLoop_ points at a local object, so it is valid only while exec runs; it is cleared
    // right after, and a later stopModalLoop then does nothing.
    modalLoop_ = &loop;
    loop.exec();
    modalLoop_ = nullptr;
}

void SearchViewController::stopModalLoop() {
    // quit only marks the loop to end. searchStarted continues once the running callback has
    // returned, so the rest of searchEnded or searchAborted runs first.
    if (modalLoop_)
        modalLoop_->quit();
}

void SearchViewController::takePanelOff() {
    if (oSearchProgressPanel_ && oSearchProgressPanel_->isVisible())
        oSearchProgressPanel_->hide();
}

void SearchViewController::searchProgress(double percent) {
    // The fraction is cut off, not rounded: 99.7 shows as 99, so the bar is not full early.
    if (oSearchProgressIndicator)
        oSearchProgressIndicator->setValue(int(percent));
}

void SearchViewController::searchCancelling(const QString &cancelMessage) {
    // One cancel request is enough; the button stays off until the next startSearching enables it.
    if (oCancelBtn)
        oCancelBtn->setEnabled(false);
    if (oSearchProgressIndicator)
        oSearchProgressIndicator->setValue(0);
    if (oSearchLabel)
        oSearchLabel->setText(cancelMessage);
    if (oCancelProgressIndicator)
        oCancelProgressIndicator->show();
}

void SearchViewController::searchEnded(bool cancelled) {
    stopModalLoop();
    if (cancelled) {
        if (oCancelProgressIndicator)
            oCancelProgressIndicator->hide();
    } else {
        if (oSearchProgressIndicator)
            oSearchProgressIndicator->setValue(100);
        // Leaves the full bar in view for half a second before the panel goes; a cancelled search
        // skips this.
        PanelSupport::pause(500);
    }
    takePanelOff();
}

void SearchViewController::searchAborted() {
    // The download panel may still be up when a search aborts, so it is closed along with the
    // search panel.
    if (fetraProgressCon_)
        fetraProgressCon_->closePanel();
    stopModalLoop();
    takePanelOff();
}

void SearchViewController::showAlert(const Alert &alert) {
    // A catalog that cannot be read is reported while the catalog's panel is still up.
    if (fetraProgressCon_)
        fetraProgressCon_->closePanel();
    PanelPrompter::showAlert(alert);
}

void SearchViewController::downloadStarted(int kind, const QString &, const QString &,
                                           int64_t knownSize) {
    if (!fetraProgressCon_) {
        fetraProgressCon_ = std::make_unique<FetraProgressController>();
        // The handler looks up flow_ when it is called, and it cancels through cancelDownload,
        // whereas the search panel's button goes through cancelSearching.
        fetraProgressCon_->setCancelHandler([this] {
            if (flow_)
                flow_->cancelDownload();
        });
    }
    fetraProgressCon_->startDownloadWithProgressInfo(kind, knownSize);
}

void SearchViewController::downloadProgress(int, int64_t received, int64_t expected) {
    if (fetraProgressCon_)
        fetraProgressCon_->progress(received, expected);
}

void SearchViewController::downloadEnded(int, DownloadEnd how) {
    if (fetraProgressCon_)
        fetraProgressCon_->ended(how);
}

} // namespace quenta
