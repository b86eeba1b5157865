// Process-wide notification center: observers by name, posts delivered synchronously.
#include "platform/NotificationCenter.h"

#include <algorithm>
#include <atomic>

namespace quenta {

// Keeps observers in registration order behind one mutex and calls them on the posting thread. A
// post collects the matching entries as shared pointers under the lock and runs their handlers
// after releasing it, so an entry erased meanwhile stays alive until the post is done with it.
// Removal also clears the entry's active flag, which is how a post already under way learns to
// skip it.
struct NotificationCenter::Entry {
    ObserverId id;
    QString name;
    Handler handler;
    const void *owner;
    std::atomic<bool> active{true};
};

NotificationCenter &NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const QString &name, Handler handler,
                                                               const void *owner) {
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->handler = std::move(handler);
    entry->owner = owner;
    std::lock_guard lock(mutex_);
    // Taken under the lock together with the append, so ids are unique and rise in the order of
    // delivery.
    entry->id = nextId_++;
    entries_.push_back(entry);
    return entry->id;
}

void NotificationCenter::removeObserver(ObserverId id) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [id](const auto &entry) { return entry->id == id; });
    if (it != entries_.end()) {
        (*it)->active = false;
        entries_.erase(it);
    }
}

void NotificationCenter::removeObserversOf(const void *owner) {
    std::lock_guard lock(mutex_);
    // Matches by pointer value alone, so a null owner removes every observer that was registered
    // without one.
    std::erase_if(entries_, [owner](const auto &entry) {
        if (entry->owner != owner)
            return false;
        entry->active = false;
        return true;
    });
}

void NotificationCenter::post(const QString &name, const QVariantMap &userInfo) {
    // Observers run without the lock held, so that they may register, remove or post themselves,
    // or block on another thread that does.
    std::vector<std::shared_ptr<Entry>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto &entry : entries_) {
            if (entry->name.isEmpty() || entry->name == name)
                targets.push_back(entry);
        }
    }
    const Notification notification{name, userInfo};
    for (const auto &entry : targets) {
        // Checked right before each call: if the first observer removes the second, the second is
        // skipped in this same post. Observers added during the post are not in targets and wait
        // for the next one.
        if (entry->active && entry->handler)
            entry->handler(notification);
    }
}

int NotificationCenter::observerCount(const QString &name) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const auto &entry) {
        return entry->name.isEmpty() || entry->name == name;
    }));
}

} // namespace quenta
