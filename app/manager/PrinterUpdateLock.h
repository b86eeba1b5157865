// The lock that lets one update at a time reach a printer, across processes (the window and
// every quenta): an flock on a file named after the printer's unique id.
#pragma once

#include <QString>

namespace quenta {

class PrinterUpdateLock {
public:
    PrinterUpdateLock() = default;
    ~PrinterUpdateLock() { unlock(); }
    PrinterUpdateLock(const PrinterUpdateLock &) = delete;
    PrinterUpdateLock &operator=(const PrinterUpdateLock &) = delete;

    // Takes the lock of the printer with this unique id. False when another update holds it
    // (in this or another process: locks are per open file), or when the lock file cannot be
    // made (problem() says why).
    bool tryLock(const QString &printerUniqId);
    void unlock();
    bool isLocked() const { return fd_ >= 0; }
    // Set when tryLock failed for another reason than a running update.
    const QString &problem() const { return problem_; }
    // Why tryLock failed, for the user: another update of the printer named name is running,
    // or the lock cannot be made.
    QString refusal(const QString &name) const;

    // Where the lock files live: $XDG_RUNTIME_DIR/quenta, else a folder of this user's in the
    // temporary folder. Made with mode 0700 when missing.
    static QString lockFolder();

private:
    int fd_ = -1;
    QString problem_;
};

} // namespace quenta
