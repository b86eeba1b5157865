// The release-note window: view mode from the menu, update mode as an update's confirmation.
#include "ui/HistoryViewController.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/NotificationCenter.h"
#include "ui/PanelSupport.h"
#include "ui/UiLoader.h"
#include "ui/UiNames.h"

namespace quenta {

namespace {
// The close box and Esc answer like the Cancel button (or OK in view mode).
class CloseFilter : public QObject {
public:
    CloseFilter(QObject *parent, std::function<void()> onClose)
        : QObject(parent), onClose_(std::move(onClose)) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Close) {
            // A close event arrives accepted, so it is ignored here to keep Qt from closing the
            // window itself. onClose_ then goes through closePanel(), which does the hiding.
            event->ignore();
            onClose_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onClose_;
};
} // namespace

HistoryViewController::HistoryViewController() {
    QWidget *root = UiLoader::load(QStringLiteral("UpdateHistory"));
    // Null when the layout's root is no QDialog; showPanel() then returns without showing
    // anything. The outlets may be missing too, hence the checks before their use.
    oHistoryWindow_ = qobject_cast<QDialog *>(root);
    oCurrentVerLabel = outlet<QLabel>(root, "oCurrentVerLabel");
    oUpdateVerLabel = outlet<QLabel>(root, "oUpdateVerLabel");
    oUpdateContentLabel = outlet<QLabel>(root, "oUpdateContentLabel");
    oUpdateExecLabel = outlet<QLabel>(root, "oUpdateExecLabel");
    oUpdateTargetLabel = outlet<QLabel>(root, "oUpdateTargetLabel");
    oUpdateOKBtn = outlet<QPushButton>(root, "oUpdateOKBtn");
    oUpdateCancelBtn = outlet<QPushButton>(root, "oUpdateCancelBtn");
    oCurrentVerTxtField_ = outlet<QLineEdit>(root, "oCurrentVerTxtField");
    oUpdateVerTxtField_ = outlet<QLineEdit>(root, "oUpdateVerTxtField");
    oUpdateTxtView_ = outlet<QPlainTextEdit>(root, "oUpdateTxtView");
    if (oCurrentVerLabel)
        oCurrentVerLabel->setText(PanelSupport::text("WID121"));
    if (oUpdateVerLabel)
        oUpdateVerLabel->setText(PanelSupport::text("WID307"));
    if (oUpdateContentLabel)
        oUpdateContentLabel->setText(PanelSupport::text("WID306"));
    if (oUpdateCancelBtn) {
        oUpdateCancelBtn->setText(PanelSupport::text("WID156"));
        connect(oUpdateCancelBtn, &QPushButton::clicked, this,
                &HistoryViewController::cancelUpdating);
    }
    if (oUpdateOKBtn)
        connect(oUpdateOKBtn, &QPushButton::clicked, this, &HistoryViewController::startUpdating);
    if (oUpdateTxtView_)
        oUpdateTxtView_->setReadOnly(true);
    if (oHistoryWindow_) {
        oHistoryWindow_->setWindowModality(Qt::ApplicationModal);
        // The mode is read when the window is dismissed, so one handler serves both modes.
        const auto dismissed = [this] {
            if (updateType_ == UpdateMode)
                cancelUpdating();
            else
                startUpdating();
        };
        oHistoryWindow_->installEventFilter(new CloseFilter(this, dismissed));
        // Esc makes a QDialog reject and hide itself without a close event, so the filter above
        // does not see it and the signal has to be handled too.
        connect(oHistoryWindow_, &QDialog::rejected, this, dismissed);
    }
}

HistoryViewController::~HistoryViewController() {
    if (modalLoop_)
        modalLoop_->quit();
    delete oHistoryWindow_.data();
}

void HistoryViewController::showPanel(int type) {
    if (!oHistoryWindow_)
        return;
    updateType_ = type;
    if (oUpdateCancelBtn)
        oUpdateCancelBtn->setVisible(type != ViewMode);
    if (oUpdateTargetLabel) {
        oUpdateTargetLabel->setText(type == ViewMode ? QString() : updateTarget_);
        oUpdateTargetLabel->setVisible(type != ViewMode && !updateTarget_.isEmpty());
    }
    if (type == ViewMode) {
        if (oUpdateExecLabel) {
            oUpdateExecLabel->clear();
            oUpdateExecLabel->hide();
        }
        if (oUpdateOKBtn)
            oUpdateOKBtn->setText(PanelSupport::text("WID310"));
        oHistoryWindow_->setWindowTitle(PanelSupport::text("WID306"));
    } else {
        if (oUpdateExecLabel) {
            oUpdateExecLabel->setText(PanelSupport::text("WID308"));
            oUpdateExecLabel->show();
        }
        if (oUpdateOKBtn)
            oUpdateOKBtn->setText(PanelSupport::text("WID155"));
        oHistoryWindow_->setWindowTitle(PanelSupport::text("WID200"));
    }
    if (oUpdateOKBtn) {
        oUpdateOKBtn->setDefault(true);
        oUpdateOKBtn->setAutoDefault(true);
    }
    // Posted once on opening and once in closePanel(). MainController flips a flag on each post,
    // so an unpaired one would leave its flag inverted.
    NotificationCenter::defaultCenter().post(UpdateHistoryViewStatusNotification);
    PanelSupport::centerOnScreen(oHistoryWindow_);
    // Enlarged to at least 520 by 400, each side on its own: 480 by 450 becomes 520 by 450.
    oHistoryWindow_->resize(oHistoryWindow_->size().expandedTo(QSize(520, 400)));
    oHistoryWindow_->show();
    oHistoryWindow_->raise();
    oHistoryWindow_->activateWindow();
    if (oUpdateOKBtn)
        oUpdateOKBtn->setFocus();
    // showPanel() blocks here until closePanel() quits the loop. The loop lives on this stack
    // frame, so the pointer is cleared as soon as exec() returns.
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
    modalLoop_ = nullptr;
}

void HistoryViewController::startUpdating() {
    // Quitting the loop takes effect after the current handler returns, so the delegate is called
    // with the window already hidden but before showPanel() returns to its caller. In view mode
    // the button just closes.
    closePanel();
    if (updateType_ == UpdateMode && delegate_)
        delegate_->startUpdatingFromHistory();
}

void HistoryViewController::cancelUpdating() {
    // No mode check is needed for the calls made in this file: view mode hides the Cancel button
    // and sends a dismissal to startUpdating().
    closePanel();
    if (delegate_)
        delegate_->cancelUpdatingFromHistory();
}

void HistoryViewController::closePanel() {
    // Either sign of an open panel is enough, because Esc has already hidden the window while the
    // loop still runs. A repeated call after showPanel() has ended returns here and so posts no
    // extra notification.
    if (!modalLoop_ && !(oHistoryWindow_ && oHistoryWindow_->isVisible()))
        return;
    if (modalLoop_)
        modalLoop_->quit();
    if (oHistoryWindow_)
        oHistoryWindow_->hide();
    NotificationCenter::defaultCenter().post(UpdateHistoryViewStatusNotification);
}

} // namespace quenta
