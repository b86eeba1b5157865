// The two download progress panels (catalog and release notes; firmware file) of the flows.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

#include "manager/FlowPrompter.h"
#include "ui/FetraWrapper.h"

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace quenta {

class FetraProgressController : public QObject {
    Q_OBJECT
public:
    FetraProgressController();
    ~FetraProgressController() override;

    // Called when the user presses Cancel in a panel (after the panel has closed).
    void setCancelHandler(std::function<void()> handler) { cancelHandler_ = std::move(handler); }

    // A download of kind begins (0 catalog, 1 release notes, 2 and above firmware file); the
    // panel of its kind comes to the front. The release-note download keeps the catalog's
    // wrapper and panel.
    void startDownloadWithProgressInfo(int kind, int64_t knownSize);
    void progress(int64_t received, int64_t expected);
    // The download of the current kind ended.
    void ended(FlowPrompter::DownloadEnd how);
    // The user's cancel.
    void cancel();
    // Hides the panel of the current kind.
    void closePanel();

    QDialog *oFetraXMLProgressPanel() const { return oFetraXMLProgressPanel_; }
    QDialog *oFetraJDLProgressPanel() const { return oFetraJDLProgressPanel_; }
    // The panel of the current kind: the window the credentials dialog goes over.
    QDialog *currentPanel() const;
    int downloadType() const { return downloadType_; }

private:
    QPointer<QWidget> nib_;
    QPointer<QDialog> oFetraXMLProgressPanel_;
    QProgressBar *oFetraXMLProgressInd = nullptr;
    QLabel *oFetraXMLMsgLabel = nullptr;
    QPushButton *oFetraXMLCancelBtn = nullptr;
    QPointer<QDialog> oFetraJDLProgressPanel_;
    QProgressBar *oFetraJDLProgressInd = nullptr;
    QLabel *oFetraJDLMsgLabel = nullptr;
    QPushButton *oFetraJDLCancelBtn = nullptr;
    std::unique_ptr<FetraWrapper> fetraWrapper_;
    std::function<void()> cancelHandler_;
    int downloadType_ = 0;
};

} // namespace quenta
