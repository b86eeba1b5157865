// One update at a time per printer, across processes.
#include "manager/PrinterUpdateLock.h"

#include <QCryptographicHash>
#include <QDir>

#include "manager/FlowTexts.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenta {

QString PrinterUpdateLock::refusal(const QString &name) const {
    return problem_.isEmpty()
               ? FlowTexts::text(QStringLiteral("quenta.flow.lockedElsewhere")).arg(name)
               : FlowTexts::text(QStringLiteral("quenta.flow.cannotLock")).arg(name, problem_);
}

QString PrinterUpdateLock::lockFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(runtime)))
        return QString::fromLocal8Bit(runtime) + QStringLiteral("/quenta");
    return QDir::tempPath() + QStringLiteral("/quenta-%1").arg(::getuid());
}

bool PrinterUpdateLock::tryLock(const QString &printerUniqId) {
    unlock();
    problem_.clear();
    const QByteArray folder = lockFolder().toLocal8Bit();
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
        problem_ =
            QStringLiteral("cannot make the lock folder %1: %2")
                .arg(QString::fromLocal8Bit(folder), QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // The folder may lie in a shared temporary folder: only a folder of this user's is used.
    struct stat info {};
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid()) {
        problem_ = QStringLiteral("the lock folder %1 is not a folder of this user's")
                       .arg(QString::fromLocal8Bit(folder));
        return false;
    }
    // Unique ids are addresses or serial numbers: the file is named by their hash.
    const QByteArray name =
        QCryptographicHash::hash(printerUniqId.toUtf8(), QCryptographicHash::Sha256).toHex();
    const QByteArray path = folder + "/update-" + name + ".lock";
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        problem_ = QStringLiteral("cannot open the lock file %1: %2")
                       .arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (errno != EWOULDBLOCK)
            problem_ =
                QStringLiteral("cannot lock %1: %2")
                    .arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(strerror(errno)));
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void PrinterUpdateLock::unlock() {
    if (fd_ < 0)
        return;
    // Closing the descriptor releases the lock; the file stays for the next update.
    ::close(fd_);
    fd_ = -1;
}

} // namespace quenta
