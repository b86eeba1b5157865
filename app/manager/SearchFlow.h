// One printer search as the user meets it, shared by the window and the command line: the
// catalog and release-note downloads of a first web search, the manager's search on a worker
// queue, its notifications turned into progress and alerts on the main thread.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

#include "manager/FlowPrompter.h"

namespace quenta {

class QuentaManager;
class FlowDownload;
class OperationQueue;

inline const QString StartXMLDownloadNotification = QStringLiteral("kStartXMLDownloadNotification");
inline const QString EndDownloadNotification = QStringLiteral("kEndDownloadNotification");
inline const QString ChangeSelectViewStatusNotification =
    QStringLiteral("kChangeSelectViewStatusNotification");

class SearchFlow : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Completed,         // the search ran to its end; the manager holds the printers
        Cancelled,         // the user cancelled the search; it still ended normally
        DownloadCancelled, // the user cancelled the catalog or release-note download
        DownloadFailed,    // a download failed; its alert has been shown
        FirmError,         // the chosen firmware file is missing or unusable; alert shown
        XMLError,          // the catalog or the release notes cannot be read; alert shown
        AlreadySearching,  // the manager was already searching; nothing started
    };
    Q_ENUM(Outcome)

    // The prompter must outlive the flow. Observers are registered at creation.
    SearchFlow(QuentaManager &manager, FlowPrompter &prompter, QObject *parent = nullptr);
    ~SearchFlow() override;

    // The full catalog address; by default the configured base and the fixed path.
    void setCatalogURL(const QString &url) { catalogURL_ = url; }
    QString catalogURL() const { return catalogURL_; }

    // Starts a search (main thread). isFirstLaunch: no search has completed yet in this run;
    // with the web catalog the catalog and release notes are downloaded first.
    void startSearching(bool isFirstLaunch);
    // The user's cancel of the running search (main thread).
    void cancelSearching();
    // The user's cancel of the running catalog or release-note download (main thread).
    void cancelDownload();

    bool isCancel() const { return isCancel_.load(); }
    bool isDownloading() const;
    // Whether the manager's search of this flow has been queued and has not returned yet.
    bool isSearchRunning() const { return searchRunning_->load(); }
    double progress() const { return progressIndforSearching_; }
    // The error code of the last catalog error, 0 without one.
    int xmlErrorCode() const { return xmlErrorCode_; }
    // The reason of the last download failure in plain words.
    QString downloadError() const { return downloadError_; }

Q_SIGNALS:
    // Once per start, on the main thread, after the worker has finished.
    void finished(SearchFlow::Outcome outcome);

private:
    void startDownload(int kind, const QString &url, const QString &destination);
    void downloadDone(int kind);
    void downloadFailed(const QString &reason);
    void queueSearch();
    void finish(Outcome outcome);

    void progressSearching(const QVariantMap &userInfo);
    void receiveStartSearching();
    void endSearching();
    void receiveFirmError();
    void receiveXMLError(const QVariantMap &userInfo);

    QuentaManager &quentaMgr_;
    FlowPrompter &prompter_;
    // False once the flow is being destroyed; shared with the calls it forwards.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    // Shared with the worker, which clears it when the manager's search returns.
    std::shared_ptr<std::atomic<bool>> searchRunning_ = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<OperationQueue> searchOpQueue_;
    std::unique_ptr<FlowDownload> download_;
    QString catalogURL_;
    double progressIndforSearching_ = 0.0;
    std::atomic<bool> isCancel_{false};
    bool panelShown_ = false;
    int downloadKind_ = 0;
    int xmlErrorCode_ = 0;
    QString downloadError_;
    Outcome outcome_ = Outcome::Completed;
};

} // namespace quenta
