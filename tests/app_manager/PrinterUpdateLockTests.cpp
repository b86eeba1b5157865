// The per-printer update lock: one holder per unique id, released with its holder, in a folder
// of the user's own.
#include "manager/PrinterUpdateLock.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quenta {
namespace {

class PrinterUpdateLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        saved_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", saved_); }

    QTemporaryDir runtime_;
    QByteArray saved_;
};

TEST_F(PrinterUpdateLockTest, OneHolderPerPrinterUntilItLetsGo) {
    const QString alpha = QStringLiteral("ipp://127.0.0.1:631/ipp/print");
    const QString beta = QStringLiteral("urn:uuid:beta");
    PrinterUpdateLock first;
    ASSERT_TRUE(first.tryLock(alpha)) << first.problem().toStdString();
    {
        // A second update of the same printer, even in the same process, is refused without a
        // problem; another printer is free.
        PrinterUpdateLock second;
        EXPECT_FALSE(second.tryLock(alpha));
        EXPECT_TRUE(second.problem().isEmpty()) << second.problem().toStdString();
        PrinterUpdateLock other;
        EXPECT_TRUE(other.tryLock(beta));
    }
    first.unlock();
    PrinterUpdateLock third;
    EXPECT_TRUE(third.tryLock(alpha));
    const QFileInfo folder(runtime_.filePath("quenta"));
    EXPECT_TRUE(folder.isDir());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

TEST_F(PrinterUpdateLockTest, AFolderThatIsNotADirectoryIsAProblem) {
    // Someone else's link where the folder should be is not followed.
    ASSERT_EQ(::symlink("/", runtime_.filePath("quenta").toLocal8Bit().constData()), 0);
    PrinterUpdateLock lock;
    EXPECT_FALSE(lock.tryLock(QStringLiteral("x")));
    EXPECT_TRUE(lock.problem().contains("not a folder of this user's"))
        << lock.problem().toStdString();
}

} // namespace
} // namespace quenta
