// One firmware update as the window shows it: confirmation, download panel, modal transfer
// panel and the outcome, over the shared update flow.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>

#include <memory>

#include "manager/UpdateFlow.h"
#include "printers/PrinterInfo.h"
#include "ui/HistoryViewController.h"
#include "ui/PanelPrompter.h"

class QDialog;
class QLabel;
class QProgressBar;

namespace quenta {

class QuentaManager;
class FetraProgressController;
class UpdateListDelegate;

class UpdateViewController : public QObject, public PanelPrompter, public HistoryDelegate {
    Q_OBJECT
public:
    UpdateViewController();
    ~UpdateViewController() override;

    void setDelegate(UpdateListDelegate *delegate) { delegate_ = delegate; }
    void setBaseWindow(QWidget *window) { baseWindow_ = window; }
    // Starts the update of printer; nothing happens while the manager already runs one.
    void startFirmUpdating(QuentaManager &manager, const PrinterInfoPtr &printer);
    bool isRunning() const { return running_; }
    bool isTransferring() const { return flow_ && flow_->isTransferring(); }
    // Set when the application quits once this update has ended: the outcome is then written to
    // standard error instead of waiting in an alert for someone to press OK.
    void setQuitAfterUpdate(bool value) { quitAfterUpdate_ = value; }

    // The lines that name the printer of a confirmation and its location.
    static QString updateTargetText(const UpdateConfirmation &confirmation);

    QDialog *oUpdateProgressPanel() const { return oUpdateProgressPanel_; }
    QProgressBar *oUpdateProgressIndicator() const { return oUpdateProgressIndicator_; }
    FetraProgressController *fetraProgressController() const { return fetraProgressCon_.get(); }
    UpdateFlow *flow() const { return flow_.get(); }

    // FlowPrompter
    bool askUpdateConfirmation(const UpdateConfirmation &confirmation) override;
    void downloadStarted(int kind, const QString &url, const QString &destination,
                         int64_t knownSize) override;
    void downloadProgress(int kind, int64_t received, int64_t expected) override;
    void downloadEnded(int kind, DownloadEnd how) override;
    void transferStarted() override;
    void transferProgress(int percent) override;
    void transferEnded(bool succeeded) override;
    void changeEnableInView(bool enabled) override;
    void updatePrinterStatus(const QVariantMap &statusDictionary) override;
    void showAlert(const Alert &alert) override;

    // HistoryDelegate
    void startUpdatingFromHistory() override;
    void cancelUpdatingFromHistory() override;

Q_SIGNALS:
    void updateFinished(const quenta::UpdateFlow::Result &result);

protected:
    QWidget *dialogParent() const override;

private:
    QPointer<QDialog> oUpdateProgressPanel_;
    QProgressBar *oUpdateProgressIndicator_ = nullptr;
    QLabel *oUpdateMessageLabel = nullptr;
    QLabel *oUpdateAttentionLabel = nullptr;
    QLabel *oIconView = nullptr;
    std::unique_ptr<UpdateFlow> flow_;
    UpdateListDelegate *delegate_ = nullptr;
    QPointer<QWidget> baseWindow_;
    std::unique_ptr<FetraProgressController> fetraProgressCon_;
    QEventLoop *modalLoop_ = nullptr;
    bool historyAnswer_ = false;
    bool running_ = false;
    bool quitAfterUpdate_ = false;
};

} // namespace quenta
