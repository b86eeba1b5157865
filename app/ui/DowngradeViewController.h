// The downgrade panel: the firmware files of the downgrade folder, one to choose.
#pragma once

#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;

namespace quenta {

class QuentaManager;

class DowngradeViewController : public QObject {
    Q_OBJECT
public:
    DowngradeViewController();
    ~DowngradeViewController() override;

    // Shows the panel (or the alert when the downgrade folder has no usable firmware); returns
    // when it has been closed.
    void showPanel(QuentaManager &manager);
    void startDowngrade();
    void cancelDowngrade();
    void closePanel();

    // "%@ : ver %02d.%02d" with the firmware name, version and revision.
    static QString itemTitle(const QVariantMap &firmware);

    QDialog *oDowngradePanel() const { return oDowngradePanel_; }
    QComboBox *oSelectFirmPopupBtn() const { return oSelectFirmPopupBtn_; }

private:
    QPointer<QDialog> oDowngradePanel_;
    QLabel *oDowngradeSelectLabel = nullptr;
    QLabel *oDowngradePrinterLabel = nullptr;
    QLabel *oDowngradeNoticeLabel = nullptr;
    QPushButton *oDowngradeOKBtn = nullptr;
    QPushButton *oDowngradeCancelBtn = nullptr;
    QComboBox *oSelectFirmPopupBtn_ = nullptr;
    QLabel *oIconView = nullptr;
    QuentaManager *quentaMgr_ = nullptr;
    QList<QVariantMap> allFirmDictArray_;
    QEventLoop *modalLoop_ = nullptr;
};

} // namespace quenta
