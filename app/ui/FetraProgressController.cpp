// The two download progress panels (catalog and release notes; firmware file) of the flows.
#include "ui/FetraProgressController.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "ui/PanelSupport.h"
#include "ui/UiLoader.h"

namespace quenta {

// Shows one of two progress panels during a download and drives its bar through a FetraWrapper.
// downloadType_ selects the panel: kinds 0 and 1 share the first, 2 and above use the second.
// startDownloadWithProgressInfo comes first, as it creates or keeps the wrapper that progress and
// ended work on. cancel stops no download itself but calls the handler that was set.
FetraProgressController::FetraProgressController() {
    nib_ = UiLoader::load(QStringLiteral("FetraProgress"));
    oFetraXMLProgressPanel_ = outlet<QDialog>(nib_, "oFetraXMLProgressPanel");
    oFetraXMLProgressInd = outlet<QProgressBar>(nib_, "oFetraXMLProgressInd");
    oFetraXMLMsgLabel = outlet<QLabel>(nib_, "oFetraXMLMsgLabel");
    oFetraXMLCancelBtn = outlet<QPushButton>(nib_, "oFetraXMLCancelBtn");
    oFetraJDLProgressPanel_ = outlet<QDialog>(nib_, "oFetraJDLProgressPanel");
    oFetraJDLProgressInd = outlet<QProgressBar>(nib_, "oFetraJDLProgressInd");
    oFetraJDLMsgLabel = outlet<QLabel>(nib_, "oFetraJDLMsgLabel");
    oFetraJDLCancelBtn = outlet<QPushButton>(nib_, "oFetraJDLCancelBtn");
    for (QDialog *panel : {oFetraXMLProgressPanel_.data(), oFetraJDLProgressPanel_.data()}) {
        if (!panel)
            continue;
        panel->setWindowTitle(PanelSupport::text("WID103"));
        panel->setWindowModality(Qt::ApplicationModal);
        // Esc or the close box would only hide the panel and leave the download running.
        panel->setWindowFlag(Qt::WindowCloseButtonHint, false);
        PanelSupport::keepOpenUntilClosedByController(panel);
    }
    if (oFetraXMLMsgLabel)
        oFetraXMLMsgLabel->setText(PanelSupport::text("WID302"));
    if (oFetraJDLMsgLabel)
        oFetraJDLMsgLabel->setText(
            PanelSupport::fill(PanelSupport::text("WID303"), PanelSupport::text("WID304")));
    // A range of 0 to 0 makes the bar indeterminate, and FetraWrapper then never sets a value on
    // it. The firmware bar below gets 0 to 100 because the wrapper writes percentages.
    if (oFetraXMLProgressInd)
        oFetraXMLProgressInd->setRange(0, 0);
    if (oFetraJDLProgressInd)
        oFetraJDLProgressInd->setRange(0, 100);
    for (QPushButton *button : {oFetraXMLCancelBtn, oFetraJDLCancelBtn}) {
        if (!button)
            continue;
        button->setText(PanelSupport::text("WID147"));
        button->setDefault(true);
        connect(button, &QPushButton::clicked, this, &FetraProgressController::cancel);
    }
}

FetraProgressController::~FetraProgressController() {
    // Panels still parented to the root die with it; their QPointers turn null, so the deletes
    // below do nothing for them.
    delete nib_.data();
    // Panels that are windows of their own are not children of the layout's root widget.
    delete oFetraXMLProgressPanel_.data();
    delete oFetraJDLProgressPanel_.data();
}

QDialog *FetraProgressController::currentPanel() const {
    return downloadType_ > 1 ? oFetraJDLProgressPanel_.data() : oFetraXMLProgressPanel_.data();
}

void FetraProgressController::startDownloadWithProgressInfo(int kind, int64_t knownSize) {
    // Must be worked out before downloadType_ is overwritten. Kind 1 right after kind 0 keeps the
    // wrapper; kind 1 after kind 2 gets a new one.
    const bool continuesCatalog = kind == FlowPrompter::ReleaseNoteDownload && fetraWrapper_ &&
                                  downloadType_ == FlowPrompter::CatalogDownload;
    downloadType_ = kind;
    // knownSize is used only for a new wrapper; a continued catalog download keeps the size it was
    // given.
    if (!continuesCatalog) {
        fetraWrapper_ = std::make_unique<FetraWrapper>();
        fetraWrapper_->setDownloadFileSize(knownSize);
        fetraWrapper_->setProgressIndicator(kind > 1 ? oFetraJDLProgressInd : oFetraXMLProgressInd);
    }
    QDialog *panel = currentPanel();
    if (panel) {
        // A panel that is already up is not centered again, so it stays where the user moved it
        // when the release notes follow.
        if (!panel->isVisible())
            PanelSupport::centerOnScreen(panel);
        panel->show();
        panel->raise();
        panel->activateWindow();
    }
    // Runs for a kept wrapper too, so its byte counts start again at 0.
    fetraWrapper_->startDownloading();
}

void FetraProgressController::progress(int64_t received, int64_t expected) {
    if (fetraWrapper_)
        fetraWrapper_->updateProgress(received, expected);
}

void FetraProgressController::ended(FlowPrompter::DownloadEnd how) {
    // A failed or cancelled download closes the panel at once, without filling the bar.
    if (how != FlowPrompter::DownloadEnd::Finished) {
        closePanel();
        return;
    }
    if (fetraWrapper_)
        fetraWrapper_->finishedDownloading();
    // After the catalog the panel stays up: the release notes follow in it.
    if (downloadType_ != FlowPrompter::CatalogDownload) {
        // Leaves the end state readable. For a firmware file this adds to the wrapper's own 500,
        // so the full bar stays about 1.5 seconds.
        PanelSupport::pause(1000);
        closePanel();
    }
}

void FetraProgressController::cancel() {
    // The handler runs with the panel already hidden; if none is set, hiding is all that happens.
    closePanel();
    if (cancelHandler_)
        cancelHandler_();
}

void FetraProgressController::closePanel() {
    // The panel is found through downloadType_, so this hides the one of the latest download
    // started, not both.
    QDialog *panel = currentPanel();
    if (panel && panel->isVisible())
        panel->hide();
}

} // namespace quenta
