// One download of a flow (catalog, release notes, firmware) on the download layer: keeps the byte
// counts and the size the progress is measured against, and reports the outcome once.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace quenta {

class FetraManager;

class FlowDownload {
public:
    // The announced length when the server does not say.
    static constexpr int64_t UNKNOWNSIZE = -1;

    struct Callbacks {
        std::function<void(int64_t received, int64_t expected)> progress;
        std::function<void()> finished;
        // A plain-words reason: the address, the HTTP status or the file error.
        std::function<void(const QString &reason)> failed;
        // The server asks for credentials; false cancels (the download then fails).
        std::function<bool(const QString &url, const QString &realm, QString &user,
                           QString &password)>
            credentials;
    };

    explicit FlowDownload(Callbacks callbacks);
    ~FlowDownload();
    FlowDownload(const FlowDownload &) = delete;
    FlowDownload &operator=(const FlowDownload &) = delete;

    // Starts fetching url into destination; knownSize is 0 when unknown. Main thread; the
    // callbacks come on the main thread later.
    void start(const QString &url, const QString &destination, int64_t knownSize);
    // Stops the running download; no callback follows.
    void cancel();
    bool isRunning() const { return running_; }

    // The size the bar is measured against: the larger of the known and the announced size,
    // the known one when the server does not announce any.
    static int64_t expectedSize(int64_t knownSize, int64_t announced);

private:
    // Receives the download layer's callbacks for this download.
    class Delegate;
    friend class Delegate;
    void onStart(int64_t announced);
    void onProgress(uint32_t bytes);
    void onFinished();
    void onFailed(const QString &reason);
    bool onCredentials(const QString &url, const QString &realm, QString &user, QString &password);

    Callbacks callbacks_;
    std::unique_ptr<Delegate> delegate_;
    std::unique_ptr<FetraManager> manager_;
    QString url_;
    int64_t knownSize_ = 0;
    int64_t expected_ = 0;
    int64_t received_ = 0;
    bool running_ = false;
};

} // namespace quenta
