// One firmware update as the user meets it, shared by the window and the command line: the
// manager's update on a worker queue, the confirmation, the firmware download with its
// free-space check and the reuse of a file already downloaded, the transfer progress and the
// outcome.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "manager/FlowPrompter.h"
#include "manager/PrinterUpdateLock.h"
#include "manager/UpdateVerifier.h"
#include "printers/PrinterInfo.h"

namespace quenta {

class QuentaManager;
class FlowDownload;
class OperationQueue;

// Keys of the result dictionary of an update.
inline const QString StatusTypeDictKey = QStringLiteral("kStatusTypeDict");
inline const QString IconDictKey = QStringLiteral("kIconDict");
inline const QString UpdateMessageDictKey = QStringLiteral("kUpdateMessageDict");
// A status text that the list shows in place of the status type's own (the version check).
inline const QString StatusTextDictKey = QStringLiteral("kStatusTextDict");

class UpdateFlow : public QObject {
    Q_OBJECT
public:
    // The free-space margin required above the firmware file's size.
    static constexpr uint64_t downloadBufSize = 10485760;

    struct Result {
        bool success = false;
        uint32_t statusType = 0;
        uint32_t iconId = 0;
        // Why an update with status UpdatePossible did not happen.
        bool declined = false;          // the user declined the confirmation
        bool downloadCancelled = false; // the user cancelled the firmware download
        bool downloadFailed = false;    // download failed, no space, no address, or bad file
        QString failureDetail;          // the reason in plain words, when known
        // The check that the printer came back on the new firmware, when it ran (after a
        // finished transfer, unless it is turned off). A check that did not verify turns the
        // update into a failure: status UpdateFailed, with NotReachable when the printer did not
        // come back.
        std::optional<UpdateVerifier::Result> verification;
        QVariantMap dictionary() const;
    };

    UpdateFlow(QuentaManager &manager, FlowPrompter &prompter, QObject *parent = nullptr);
    ~UpdateFlow() override;

    // Starts the update of printer (main thread). False when the manager already runs an update
    // or another update of the printer holds its lock (in any process); then nothing happens and
    // startRefusal() says why.
    bool startFirmUpdating(const PrinterInfoPtr &printer);
    const QString &startRefusal() const { return refusal_; }
    // The user's cancel of the running firmware download (main thread).
    void cancelDownload();
    bool isDownloading() const;
    bool isTransferring() const { return transferring_.load(); }
    // Whether a finished transfer is followed by the version check (on by default), and how long
    // the check waits for the printer (QUENTA_VERIFY_TIMEOUT_SECONDS by default).
    void setVerifyAfterUpdate(bool verify) { verify_ = verify; }
    void setVerifyTimeout(std::chrono::milliseconds timeout) { verifyTimeout_ = timeout; }
    bool isVerifying() const { return verifying_.load(); }
    // Ends a running version check at once (main thread); its outcome is Stopped.
    void stopVerification();

Q_SIGNALS:
    // Once per started update, on the main thread, after the outcome alert and the status
    // updates have been shown.
    void finished(const UpdateFlow::Result &result);

private:
    void startTranslating(const PrinterInfoPtr &printer);
    void checkFirmUpdatingMainthread();
    void startJdlDownloading();
    void startProgressDownloading(const QString &destination);
    bool checkFreeFileSystemSize() const;
    void downloadDone();
    void downloadEndedBadly(bool cancelled, const QString &reason);
    void receiveStartUpdatingMainthread();
    void changeProgressMainthread(const QVariantMap &userInfo);
    void receiveDownloadFailMainthread();
    void beginVerificationMainthread();
    void verifyUpdate(const PrinterInfoPtr &printer, Result &result);
    void closePanel(Result result);

    QuentaManager &quentaMgr_;
    FlowPrompter &prompter_;
    // False once the flow is being destroyed; shared with the calls it forwards.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::unique_ptr<OperationQueue> updatingOpQueue_;
    std::unique_ptr<FlowDownload> download_;
    PrinterInfoPtr printerInfo_;
    std::atomic<bool> transferring_{false};
    std::atomic<bool> verifying_{false};
    bool verify_ = true;
    std::chrono::milliseconds verifyTimeout_;
    // Shared with the worker, which may still be checking when the flow goes.
    std::shared_ptr<VerifyStop> verifyStop_;
    bool declined_ = false;
    bool downloadCancelled_ = false;
    bool downloadFailed_ = false;
    QString failureDetail_;
    QString refusal_;
    PrinterUpdateLock updateLock_;
};

} // namespace quenta

Q_DECLARE_METATYPE(quenta::UpdateFlow::Result)
