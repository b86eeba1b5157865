// The downgrade panel: the firmware files of the downgrade folder, one to choose.
#include "ui/DowngradeViewController.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "firmware/DownloadFileManager.h"
#include "firmware/FirmAnalyzer.h"
#include "manager/FlowTexts.h"
#include "manager/QuentaManager.h"
#include "platform/NotificationCenter.h"
#include "ui/PanelSupport.h"
#include "ui/UiLoader.h"
#include "ui/UiNames.h"

namespace quenta {

// Offers a list of firmware entries and hands the chosen one to the manager. showPanel fills the
// combo box and allFirmDictArray_ from the same candidates, shows the panel and waits in a local
// event loop that modalLoop_ points to. OK runs startDowngrade, Cancel and the dialog's rejected
// signal run cancelDowngrade, and both use closePanel to end that loop, so showPanel can return.
DowngradeViewController::DowngradeViewController() {
    QWidget *root = UiLoader::load(QStringLiteral("Downgrade"));
    oDowngradePanel_ = qobject_cast<QDialog *>(root);
    oDowngradeSelectLabel = outlet<QLabel>(root, "oDowngradeSelectLabel");
    oDowngradePrinterLabel = outlet<QLabel>(root, "oDowngradePrinterLabel");
    oDowngradeNoticeLabel = outlet<QLabel>(root, "oDowngradeNoticeLabel");
    oDowngradeOKBtn = outlet<QPushButton>(root, "oDowngradeOKBtn");
    oDowngradeCancelBtn = outlet<QPushButton>(root, "oDowngradeCancelBtn");
    oSelectFirmPopupBtn_ = outlet<QComboBox>(root, "oSelectFirmPopupBtn");
    oIconView = outlet<QLabel>(root, "oIconView");
    if (oDowngradePanel_) {
        oDowngradePanel_->setWindowTitle(PanelSupport::text("WID139"));
        oDowngradePanel_->setWindowModality(Qt::ApplicationModal);
        // Esc and the close box reject the dialog without pressing a button; unless this is
        // connected, the loop in showPanel would keep running behind a hidden panel.
        connect(oDowngradePanel_, &QDialog::rejected, this,
                &DowngradeViewController::cancelDowngrade);
    }
    if (oDowngradeSelectLabel)
        oDowngradeSelectLabel->setText(PanelSupport::text("WID140"));
    if (oDowngradePrinterLabel)
        oDowngradePrinterLabel->setText(PanelSupport::text("WID141"));
    if (oDowngradeNoticeLabel)
        oDowngradeNoticeLabel->setText(PanelSupport::text("WID142"));
    if (oDowngradeOKBtn) {
        oDowngradeOKBtn->setText(PanelSupport::text("WID143"));
        oDowngradeOKBtn->setDefault(true);
        connect(oDowngradeOKBtn, &QPushButton::clicked, this,
                &DowngradeViewController::startDowngrade);
    }
    if (oDowngradeCancelBtn) {
        oDowngradeCancelBtn->setText(PanelSupport::text("WID147"));
        connect(oDowngradeCancelBtn, &QPushButton::clicked, this,
                &DowngradeViewController::cancelDowngrade);
    }
    if (oSelectFirmPopupBtn_)
        oSelectFirmPopupBtn_->clear();
    if (oIconView)
        oIconView->setPixmap(PanelSupport::stopAlertIcon());
}

DowngradeViewController::~DowngradeViewController() {
    if (modalLoop_)
        modalLoop_->quit();
    delete oDowngradePanel_.data();
}

QString DowngradeViewController::itemTitle(const QVariantMap &firmware) {
    // Numbers are padded to two digits, so version 1 and revision 5 read "ver 01.05". asprintf
    // expects UTF-8 for %s, hence the conversion.
    return QString::asprintf(
        "%s : ver %02d.%02d", firmware.value(FM_FirmName).toString().toUtf8().constData(),
        firmware.value(FM_FirmVersion).toInt(), firmware.value(FM_FirmRevision).toInt());
}

void DowngradeViewController::showPanel(QuentaManager &manager) {
    // The manager is borrowed, not owned, and the pointer stays set after the return, so it must
    // outlive later calls of startDowngrade.
    quentaMgr_ = &manager;
    // Cleared before the lookup so that an empty result leaves no entries of an earlier call to
    // choose from.
    allFirmDictArray_.clear();
    const QList<QVariantMap> candidates = manager.AllArrangedFirmDictArray();
    if (candidates.isEmpty()) {
        PanelSupport::runAlert(
            FlowTexts::alert(FlowPrompter::AlertStyle::Critical, PanelSupport::text("WID158"),
                             PanelSupport::text("WID159") + QStringLiteral("\n\n") +
                                 DownloadFileManager::DownloadDataDir()));
        return;
    }
    // Both lists keep the same order, because startDowngrade uses the combo box index directly as
    // the index into this list.
    allFirmDictArray_ = candidates;
    if (oSelectFirmPopupBtn_) {
        oSelectFirmPopupBtn_->clear();
        for (const QVariantMap &candidate : candidates)
            oSelectFirmPopupBtn_->addItem(itemTitle(candidate));
        oSelectFirmPopupBtn_->setCurrentIndex(0);
    }
    // Without a panel nothing could end the loop below, so the method leaves before starting it.
    if (!oDowngradePanel_)
        return;
    PanelSupport::centerOnScreen(oDowngradePanel_);
    oDowngradePanel_->show();
    oDowngradePanel_->raise();
    oDowngradePanel_->activateWindow();
    if (oSelectFirmPopupBtn_)
        oSelectFirmPopupBtn_->setFocus();
    // show() does not block; this loop does. The pointer is set before exec and reset after it,
    // because the loop lives on the stack and closePanel must not reach it once it is gone.
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
    modalLoop_ = nullptr;
}

void DowngradeViewController::startDowngrade() {
    // quit only asks the loop to end. When OK was clicked, showPanel goes on after this handler
    // returns, with the choice already stored and the notification posted.
    closePanel();
    const int index = oSelectFirmPopupBtn_ ? oSelectFirmPopupBtn_->currentIndex() : -1;
    if (!quentaMgr_ || index < 0 || index >= allFirmDictArray_.size())
        return;
    // The downgrade mark goes into a copy; the entry in the list stays as the manager delivered
    // it.
    QVariantMap choice = allFirmDictArray_.at(index);
    choice.insert(FM_Downgrade, true);
    quentaMgr_->changeNewFirmDictArray(choice);
    NotificationCenter::defaultCenter().post(DowngradeSearchingNotification);
}

void DowngradeViewController::cancelDowngrade() {
    closePanel();
}

void DowngradeViewController::closePanel() {
    if (modalLoop_)
        modalLoop_->quit();
    if (oDowngradePanel_ && oDowngradePanel_->isVisible())
        oDowngradePanel_->hide();
}

} // namespace quenta
