// The callbacks of a download started on a FetraManager.
#pragma once

#include "download/FetraError.h"

#include <QString>
#include <QUrl>
#include <QtGlobal>

class QObject;

namespace quenta {

// What the server asked for when it wants credentials.
struct FetraAuthRequest {
    QUrl url;                      // the address being fetched (without any credentials)
    QString realm;                 // the server's realm text
    int attempt = 1;               // 1 for the first request of this download, then 2, 3
    QObject *baseWindow = nullptr; // the window given to setBaseWindowForAuthSheetWindow
};

// All callbacks arrive on the thread that runs the manager (the main thread), from its event
// loop, never from inside startDownloading(). A download reports startProgress() once its
// response has begun, any number of updateProgressIndex(), then exactly one of
// finishedDownloading(), showURLError() or cancelledAuth(); after cancelDownloading() nothing
// more. The delegate may start the next download or destroy the manager from any callback.
// Each callback has a default that does nothing, for delegates that do not need it.
class FetraDelegate {
public:
    virtual ~FetraDelegate() = default;

    // Announced length in bytes, or UNKNOWNSIZE (-1) when the server does not say.
    virtual void startProgress(qint64 expectedLength) {}
    // Bytes written to the file since the previous call.
    virtual void updateProgressIndex(quint32 receivedBytes) {}
    // The whole file now lies at the destination path.
    virtual void finishedDownloading() {}
    // The download failed; nothing was left at the destination path by it.
    virtual void showURLError(const FetraError &error) {}
    // The user declined to give credentials; the download did not happen.
    virtual void cancelledAuth() {}

    // The server asks for credentials: fill user and password and return true to go on, return
    // false to cancel (the download then ends with cancelledAuth()). The default cancels. The
    // credentials are used for this request only and are not kept by the manager.
    virtual bool authenticationRequired(const FetraAuthRequest &request, QString &user,
                                        QString &password) {
        return false;
    }
};

} // namespace quenta
