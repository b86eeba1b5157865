// The release-note window: view mode from the menu, update mode as an update's confirmation.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>

class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quenta {

class HistoryDelegate {
public:
    virtual ~HistoryDelegate() = default;
    virtual void startUpdatingFromHistory() {}
    virtual void cancelUpdatingFromHistory() {}
};

class HistoryViewController : public QObject {
    Q_OBJECT
public:
    enum PanelType { ViewMode = 0, UpdateMode = 1 };

    HistoryViewController();
    ~HistoryViewController() override;

    QPlainTextEdit *oUpdateTxtView() const { return oUpdateTxtView_; }
    QLineEdit *oUpdateVerTxtField() const { return oUpdateVerTxtField_; }
    QLineEdit *oCurrentVerTxtField() const { return oCurrentVerTxtField_; }
    QDialog *oHistoryWindow() const { return oHistoryWindow_; }
    void setDelegate(HistoryDelegate *delegate) { delegate_ = delegate; }
    // The printer that update mode asks about, shown above the versions.
    void setUpdateTarget(const QString &text) { updateTarget_ = text; }

    // Shows the window in the given mode; returns when it has been closed.
    void showPanel(int type);
    void startUpdating();
    void cancelUpdating();
    void closePanel();

private:
    QPointer<QDialog> oHistoryWindow_;
    QLabel *oCurrentVerLabel = nullptr;
    QLabel *oUpdateVerLabel = nullptr;
    QLabel *oUpdateContentLabel = nullptr;
    QLabel *oUpdateExecLabel = nullptr;
    QLabel *oUpdateTargetLabel = nullptr;
    QPushButton *oUpdateOKBtn = nullptr;
    QPushButton *oUpdateCancelBtn = nullptr;
    QLineEdit *oCurrentVerTxtField_ = nullptr;
    QLineEdit *oUpdateVerTxtField_ = nullptr;
    QPlainTextEdit *oUpdateTxtView_ = nullptr;
    int updateType_ = ViewMode;
    QString updateTarget_;
    HistoryDelegate *delegate_ = nullptr;
    QEventLoop *modalLoop_ = nullptr;
};

} // namespace quenta
