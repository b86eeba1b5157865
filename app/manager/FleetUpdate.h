// Several printers updated in one go, shared by the window and the command line: one
// confirmation for the whole set, each model's firmware fetched once, then up to N printers at a
// time, each its own job on its own accessor, each checked after its transfer like a single
// update. A failing printer never stops the others.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "manager/FlowPrompter.h"
#include "manager/UpdateVerifier.h"
#include "printers/PrinterInfo.h"

namespace quenta {

class QuentaManager;
class FlowDownload;
class OperationQueue;

class FleetUpdate : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultJobs = 4;

    // One printer of the set, as the reports name it.
    struct Member {
        int position = 0; // place in the set, 0 first
        uint32_t index = 0;
        QString machineName;
        QString printerUniqId;
        QString productName;
        QString fromVersion;
        QString toVersion;
    };

    enum class Outcome {
        Done,       // sent, and verified unless the check is off
        Failed,     // not sent, or back on another version
        Unverified, // sent, but not back in time
        NothingToDo,
        Cancelled, // not started, or its check stopped, after a stop
    };

    struct MemberResult {
        Member member;
        Outcome outcome = Outcome::Failed;
        uint32_t statusType = 0;
        std::optional<UpdateVerifier::Result> verification;
        // The outcome in the user's words.
        QString message;
    };

    // What one printer of the set is doing; percent is -1 when it has no value.
    enum class Step { Waiting, Download, Transfer, Verify, Ended };

    // How the set is asked for and reported; every call comes on the main thread.
    class Prompter {
    public:
        struct Row {
            Member member;
            QString releaseNote;
        };
        struct Confirmation {
            QList<Row> rows;
            bool fromWeb = false;
            QString currentVersionLabel;
            QString newVersionLabel;
            QString releaseNoteLabel;
            FlowPrompter::Question question;
        };
        virtual ~Prompter() = default;
        // true means update them all.
        virtual bool askFleetConfirmation(const Confirmation &confirmation) = 0;
        virtual void fleetStep(const Member &member, Step step, int percent) {}
        // A printer's new status ("kStatusTypeDict", "kIconDict", and "kStatusTextDict" while
        // checked), for the row of printer.
        virtual void fleetPrinterStatus(const PrinterInfoPtr &printer,
                                        const QVariantMap &statusDictionary) {}
        virtual void fleetPrinterEnded(const MemberResult &result) {}
        // ended of total printers are done.
        virtual void fleetOverall(int ended, int total) {}
    };

    // prompter shows the downloads (FlowPrompter) and the set's own steps (fleet).
    FleetUpdate(QuentaManager &manager, FlowPrompter &prompter, Prompter &fleet,
                QObject *parent = nullptr);
    ~FleetUpdate() override;

    void setJobs(int jobs) { jobs_ = std::max(1, jobs); }
    void setVerifyAfterUpdate(bool verify) { verify_ = verify; }
    void setVerifyTimeout(std::chrono::milliseconds timeout) { verifyTimeout_ = timeout; }

    // Asks once for the whole set, then updates it (main thread). False when the set is empty
    // or a fleet update already runs; then nothing happens.
    bool start(const QList<PrinterInfoPtr> &printers);
    // No printer starts any more; transfers under way go on, checks under way end (main thread).
    void stop();
    bool isRunning() const { return running_; }
    bool isStopping() const { return stopping_.load(); }
    // Whether any printer's firmware is being sent now.
    bool isTransferring() const { return transferring_.load() > 0; }

    // The exit code the command line gives for these results: 0 every printer done, 1 any
    // failed, 5 some not back and none failed, 3 some cancelled and none failed or not back,
    // 2 nothing to do.
    static int exitCodeFor(const QList<MemberResult> &results);

Q_SIGNALS:
    // Once per started set, on the main thread; declined when the confirmation was refused.
    void finished(const QList<FleetUpdate::MemberResult> &results, bool declined);

private:
    struct Firmware {
        QString path;
        int64_t size = 0;
        bool downgrade = false;
        QString failure; // why the model's file cannot be sent, when it cannot
    };

    void prepareNextModel();
    void modelReady(const QString &productName, const QString &path, const QString &failure);
    void startJobs();
    void runWorker();
    MemberResult runMember(const PrinterInfoPtr &printer, const Member &member);
    void memberEnded(const PrinterInfoPtr &printer, const MemberResult &result);
    void onMain(std::function<void()> call, bool wait);

    QuentaManager &manager_;
    FlowPrompter &prompter_;
    Prompter &fleet_;
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    int jobs_ = kDefaultJobs;
    bool verify_ = true;
    std::chrono::milliseconds verifyTimeout_;
    bool running_ = false;
    std::atomic<bool> stopping_{false};
    std::atomic<int> transferring_{0};
    std::shared_ptr<VerifyStop> verifyStop_;

    QList<PrinterInfoPtr> printers_;
    QList<Member> members_;
    // Main thread until the jobs start; read only afterwards.
    std::map<QString, Firmware> firmware_;
    QStringList modelsToPrepare_;
    QString preparing_;
    std::unique_ptr<FlowDownload> download_;

    // The workers take printers in order; one lock guards the next position and the results.
    std::mutex lock_;
    int next_ = 0;
    QList<MemberResult> results_;
    // Printers whose end the main thread has shown (main thread only).
    int ended_ = 0;
    std::vector<std::unique_ptr<OperationQueue>> workers_;
};

} // namespace quenta

Q_DECLARE_METATYPE(quenta::FleetUpdate::MemberResult)
