// Helpers of the manager's tests: firmware, catalog and release-note files, a recorder of the
// notifications posted, an event loop that waits for a condition, and a scripted prompter.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <QProcess>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "manager/FlowPrompter.h"
#include "platform/NotificationCenter.h"

namespace quenta::test {

// Writes a firmware file for the models at path; returns its size, or -1.
qint64 writeFirmware(const QString &path, const QStringList &models, int version, int revision,
                     qint64 payload = 4096);

// A firmware catalog item.
struct CatalogItem {
    QString models;  // "A,B"
    QString version; // "01.10"
    QString url;
    qint64 size = -1; // absent when negative
    QString filename;
};
void writeCatalog(const QString &path, const std::vector<CatalogItem> &items,
                  const QString &releaseNoteURL = QStringLiteral("http://127.0.0.1:1/notes.xml"));
// Release notes: pairs of (models, English text).
void writeReleaseNotes(const QString &path, const std::vector<std::pair<QString, QString>> &notes);

// The firmware version word of the printer's attribute for version.revision.
int32_t versionWord(int version, int revision);

// Runs the event loop until done() holds or the time runs out; returns done().
bool waitFor(const std::function<bool()> &done, int timeoutMs = 10000);

// The project's test HTTP server serving a folder on a free loopback port; stopped by pid.
class HttpServer {
public:
    explicit HttpServer(const QString &folder, const QStringList &rules = {});
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;
    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    QString base() const;
    // The request lines the server logged so far.
    QStringList requests();

private:
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    QString log_;
};

// Records every notification posted while it lives, with the thread it was posted on.
class NotificationRecorder {
public:
    NotificationRecorder();
    ~NotificationRecorder();
    std::vector<Notification> all() const;
    QStringList names() const;
    // The notifications of one name, in order.
    std::vector<QVariantMap> userInfos(const QString &name) const;
    int count(const QString &name) const;

private:
    mutable std::mutex lock_;
    std::vector<Notification> seen_;
    NotificationCenter::ObserverId id_ = 0;
};

// A prompter with scripted answers that records what it was asked and shown.
class ScriptedPrompter : public FlowPrompter {
public:
    bool confirm = true;
    bool useExisting = true;
    std::function<void()> onTransferProgress;
    // Called at the start of each showAlert, before the alert is recorded.
    std::function<void(const Alert &)> onAlert;

    std::vector<UpdateConfirmation> confirmations;
    std::vector<Question> existingFileQuestions;
    std::vector<Alert> alerts;
    std::vector<double> searchValues;
    std::vector<int> transferValues;
    std::vector<QVariantMap> statusUpdates;
    std::vector<std::pair<int, DownloadEnd>> downloadEnds;
    QStringList events;

    bool askUpdateConfirmation(const UpdateConfirmation &confirmation) override;
    bool askUseExistingFile(const Question &question, const QString &path) override;
    void showAlert(const Alert &alert) override;
    void searchStarted(const QString &) override { events << "searchStarted"; }
    void searchProgress(double percent) override { searchValues.push_back(percent); }
    void searchCancelling(const QString &) override { events << "searchCancelling"; }
    void searchEnded(bool cancelled) override {
        events << (cancelled ? "searchEnded(cancelled)" : "searchEnded");
    }
    void searchAborted() override { events << "searchAborted"; }
    void downloadStarted(int kind, const QString &, const QString &, int64_t) override {
        events << QStringLiteral("downloadStarted(%1)").arg(kind);
    }
    void downloadEnded(int kind, DownloadEnd how) override { downloadEnds.emplace_back(kind, how); }
    void transferStarted() override { events << "transferStarted"; }
    void transferProgress(int percent) override;
    void transferEnded(bool succeeded) override {
        events << (succeeded ? "transferEnded(ok)" : "transferEnded(failed)");
    }
    void updatePrinterStatus(const QVariantMap &status) override {
        statusUpdates.push_back(status);
    }
};

} // namespace quenta::test
