// Process-wide notification center: observers by name, posts delivered synchronously.
#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quenta {

// One posted notification as its observers see it.
struct Notification {
    QString name;
    QVariantMap userInfo;
};

// post() calls every observer registered for the name (and every observer registered with an
// empty name, which observes all notifications) synchronously on the posting thread, in the
// order of registration. Registration and removal are thread-safe and may happen from inside an
// observer. A removed observer is never called by a post that starts after removeObserver()
// returns; a call already running on another thread is not waited for.
class NotificationCenter {
public:
    using ObserverId = quint64;
    using Handler = std::function<void(const Notification &)>;

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    // The default center of the process.
    static NotificationCenter &defaultCenter();

    // Registers handler for name (empty: all names). owner groups observers for
    // removeObserversOf(); it is never dereferenced. Returns an id for removeObserver(), never 0.
    ObserverId addObserver(const QString &name, Handler handler, const void *owner = nullptr);
    void removeObserver(ObserverId id);
    void removeObserversOf(const void *owner);

    void post(const QString &name, const QVariantMap &userInfo = {});

    // Number of observers that a post of name would reach.
    int observerCount(const QString &name) const;

private:
    struct Entry;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
    ObserverId nextId_ = 1;
};

} // namespace quenta
