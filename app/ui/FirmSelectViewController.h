// The firmware source panel: the choice between the web catalog and a firmware file, the path
// field and its browse dialog, and the Next button that hands the choice to the manager.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace quenta {

class QuentaManager;
class CustomTextField;

class FirmSelectViewController : public QObject {
    Q_OBJECT
public:
    // Loads the panel's layout and sets up its texts and controls.
    explicit FirmSelectViewController(QObject *parent = nullptr);
    ~FirmSelectViewController() override;

    // The manager that Next writes the firmware location into; set once it exists.
    void setManager(QuentaManager *manager) { quentaMgr_ = manager; }
    // Asked when the panel's close box is used; the panel closes only when it returns true.
    void setCloseHandler(std::function<bool()> handler) { closeHandler_ = std::move(handler); }

    void selectFirmInfo();
    void openRefFirmPath();
    void showNextWindow();
    void closeSelectionWindow();
    void changeSubviewsEnable(bool enabled);
    // Centers the panel and brings it to the front with Next focused.
    void showFirmSelectPanel();

    QDialog *oFirmSelectPanel() const { return oFirmSelectPanel_; }

Q_SIGNALS:
    // Next was pressed with a usable choice, now written into the manager.
    void searchRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int selectedFirmTag() const;

    QPointer<QDialog> oFirmSelectPanel_;
    QButtonGroup *oSelectRadioBtn = nullptr;
    QLabel *oWebDownloadLabel = nullptr;
    QLabel *oFirmSelectionLabel = nullptr;
    CustomTextField *oFirmRefTxtFld = nullptr;
    QPushButton *oFirmRefBtn = nullptr;
    QPushButton *oNextBtn = nullptr;
    QuentaManager *quentaMgr_ = nullptr;
    std::function<bool()> closeHandler_;
};

} // namespace quenta
