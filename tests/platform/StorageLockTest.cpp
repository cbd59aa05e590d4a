// The storage lock: one game per storage folder, and a lock file left over does not lock the
// player out.
#include "platform/device/StorageLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

using device::StorageLock;

void writeLockFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    QFile file(QDir(dir.path()).filePath(StorageLock::FILE_NAME));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(StorageLock, ALeftOverLockWhoseOwnerCannotBeReadIsTakenOver) {
    // What a power cut between making the file and writing its owner, or a repair, leaves.
    const QList<QByteArray> leftovers{QByteArray(), QByteArrayLiteral("\0\0\0\0"),
                                      QByteArrayLiteral("not a lock\n")};
    for (const QByteArray& bytes : leftovers) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        writeLockFile(dir, bytes);
        const StorageLock lock(dir.path());
        EXPECT_EQ(lock.state(), StorageLock::State::Held) << bytes.toHex().toStdString();
    }
}

TEST(StorageLock, ALockHeldByALiveGameKeepsTheStorageInUse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const StorageLock first(dir.path());
    ASSERT_EQ(first.state(), StorageLock::State::Held);
    const StorageLock second(dir.path());
    EXPECT_EQ(second.state(), StorageLock::State::InUse);
    EXPECT_TRUE(second.holder().startsWith(QStringLiteral("process "))) << second.holder().toStdString();
}

#ifdef Q_OS_UNIX
TEST(StorageLock, AnUnreadableLockThatALiveProcessHoldsIsNotTakenOver) {
    // A game that has just made its lock file holds it before it writes its owner into it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeLockFile(dir, QByteArray());
    const QByteArray path = QFile::encodeName(QDir(dir.path()).filePath(StorageLock::FILE_NAME));
    const int fd = ::open(path.constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    {
        const StorageLock lock(dir.path());
        EXPECT_EQ(lock.state(), StorageLock::State::InUse);
        EXPECT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));
    }
    ::close(fd);
}
#endif

} // namespace
