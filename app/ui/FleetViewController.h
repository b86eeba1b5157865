// A fleet update as the window shows it: one confirmation listing the printers with each
// model's release notes, each row's own status steps, the overall progress in the transfer
// panel ("2 of 5 printers") and a final report, over the shared fleet update.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

#include "manager/FleetUpdate.h"
#include "ui/PanelPrompter.h"

class QDialog;
class QLabel;
class QProgressBar;

namespace quenta {

class QuentaManager;
class UpdateListDelegate;

class FleetViewController : public QObject, public PanelPrompter, public FleetUpdate::Prompter {
    Q_OBJECT
public:
    // rowStatus writes a printer's status step into its own row.
    using RowStatus = std::function<void(const PrinterInfoPtr &, const QVariantMap &)>;

    FleetViewController(UpdateListDelegate &delegate, RowStatus rowStatus, QWidget *baseWindow);
    ~FleetViewController() override;

    // Starts the fleet update of printers; false when nothing started.
    bool start(QuentaManager &manager, const QList<PrinterInfoPtr> &printers);
    bool isRunning() const { return running_; }
    bool isTransferring() const { return fleet_ && fleet_->isTransferring(); }

    QDialog *oFleetProgressPanel() const { return oFleetProgressPanel_; }
    QLabel *oFleetProgressLabel() const { return oFleetProgressLabel_; }

    // FleetUpdate::Prompter
    bool askFleetConfirmation(const Confirmation &confirmation) override;
    void fleetPrinterStatus(const PrinterInfoPtr &printer,
                            const QVariantMap &statusDictionary) override;
    void fleetOverall(int ended, int total) override;

    // FlowPrompter
    void changeEnableInView(bool enabled) override;

    // The report's texts for an outcome and for the check.
    static QString outcomeText(FleetUpdate::Outcome outcome);

Q_SIGNALS:
    void fleetFinished(const QList<quenta::FleetUpdate::MemberResult> &results);

protected:
    QWidget *dialogParent() const override { return baseWindow_; }

private:
    void showReport(const QList<FleetUpdate::MemberResult> &results);

    UpdateListDelegate &delegate_;
    RowStatus rowStatus_;
    QPointer<QWidget> baseWindow_;
    std::unique_ptr<FleetUpdate> fleet_;
    QPointer<QDialog> oFleetProgressPanel_;
    QLabel *oFleetProgressLabel_ = nullptr;
    QProgressBar *oFleetProgressIndicator_ = nullptr;
    bool running_ = false;
};

} // namespace quenta
