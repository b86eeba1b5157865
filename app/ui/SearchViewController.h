// The search progress panel over the shared search flow: downloads, modal progress and alerts.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>

#include <memory>

#include "manager/SearchFlow.h"
#include "ui/PanelPrompter.h"

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

namespace quenta {

class QuentaManager;
class FetraProgressController;
class UpdateListDelegate;

class SearchViewController : public QObject, public PanelPrompter {
    Q_OBJECT
public:
    SearchViewController();
    ~SearchViewController() override;

    void setDelegate(UpdateListDelegate *delegate) { delegate_ = delegate; }
    // Starts a search with manager; isFirstLaunch when no search has completed in this run.
    void startSearching(QuentaManager &manager, bool isFirstLaunch);
    void cancelSearching();
    bool isCancel() const { return flow_ && flow_->isCancel(); }
    bool isRunning() const { return running_; }

    QDialog *oSearchProgressPanel() const { return oSearchProgressPanel_; }
    FetraProgressController *fetraProgressController() const { return fetraProgressCon_.get(); }
    SearchFlow *flow() const { return flow_.get(); }

    // FlowPrompter
    void searchStarted(const QString &searchMessage) override;
    void searchProgress(double percent) override;
    void searchCancelling(const QString &cancelMessage) override;
    void searchEnded(bool cancelled) override;
    void searchAborted() override;
    void showAlert(const Alert &alert) override;
    void downloadStarted(int kind, const QString &url, const QString &destination,
                         int64_t knownSize) override;
    void downloadProgress(int kind, int64_t received, int64_t expected) override;
    void downloadEnded(int kind, DownloadEnd how) override;

Q_SIGNALS:
    // Once per start, after the search, its downloads or its error alert have ended.
    void searchFinished(quenta::SearchFlow::Outcome outcome);

protected:
    QWidget *dialogParent() const override;

private:
    void stopModalLoop();
    void takePanelOff();

    QPointer<QDialog> oSearchProgressPanel_;
    QLabel *oSearchLabel = nullptr;
    QProgressBar *oSearchProgressIndicator = nullptr;
    QProgressBar *oCancelProgressIndicator = nullptr;
    QPushButton *oCancelBtn = nullptr;
    std::unique_ptr<SearchFlow> flow_;
    std::unique_ptr<FetraProgressController> fetraProgressCon_;
    UpdateListDelegate *delegate_ = nullptr;
    QEventLoop *modalLoop_ = nullptr;
    bool running_ = false;
};

} // namespace quenta
