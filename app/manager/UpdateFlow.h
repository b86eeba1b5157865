// One firmware update as the user meets it, shared by the window and the command line: the
// manager's update on a worker queue, the confirmation, the firmware download with its
// free-space check and the reuse of a file already downloaded, the transfer progress and the
// outcome.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "manager/FlowPrompter.h"
#include "printers/PrinterInfo.h"

namespace quenta {

class QuentaManager;
class FlowDownload;
class OperationQueue;

// Keys of the result dictionary of an update.
inline const QString StatusTypeDictKey = QStringLiteral("kStatusTypeDict");
inline const QString IconDictKey = QStringLiteral("kIconDict");
inline const QString UpdateMessageDictKey = QStringLiteral("kUpdateMessageDict");

class UpdateFlow : public QObject {
    Q_OBJECT
public:
    // The free-space margin required above the firmware file's size.
    static constexpr uint64_t downloadBufSize = 10485760;

    struct Result {
        bool success = false;
        uint32_t statusType = 0;
        uint32_t iconId = 0;
        // Why an update with status 0x1 did not happen.
        bool declined = false;          // the user declined the confirmation
        bool downloadCancelled = false; // the user cancelled the firmware download
        bool downloadFailed = false;    // download failed, no space, no address, or bad file
        QString failureDetail;          // the reason in plain words, when known
        QVariantMap dictionary() const;
    };

    UpdateFlow(QuentaManager &manager, FlowPrompter &prompter, QObject *parent = nullptr);
    ~UpdateFlow() override;

    // Starts the update of printer (main thread). False when the manager already runs an update;
    // then nothing happens.
    bool startFirmUpdating(const PrinterInfoPtr &printer);
    // The user's cancel of the running firmware download (main thread).
    void cancelDownload();
    bool isDownloading() const;
    bool isTransferring() const { return transferring_.load(); }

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
    void closePanel(Result result);

    QuentaManager &quentaMgr_;
    FlowPrompter &prompter_;
    // False once the flow is being destroyed; shared with the calls it forwards.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::unique_ptr<OperationQueue> updatingOpQueue_;
    std::unique_ptr<FlowDownload> download_;
    PrinterInfoPtr printerInfo_;
    std::atomic<bool> transferring_{false};
    bool declined_ = false;
    bool downloadCancelled_ = false;
    bool downloadFailed_ = false;
    QString failureDetail_;
};

} // namespace quenta

Q_DECLARE_METATYPE(quenta::UpdateFlow::Result)
