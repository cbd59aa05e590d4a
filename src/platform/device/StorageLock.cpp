#include "platform/device/StorageLock.h"

#include <QDir>

namespace device {

StorageLock::StorageLock(const QString& folder)
    : file_(std::make_unique<QLockFile>(QDir(folder).filePath(FILE_NAME))) {
    // Never stale by age: a run may last for days. A holder that is no longer running is
    // recognised by its process id.
    file_->setStaleLockTime(0);
    if (file_->tryLock(0)) {
        state_ = State::Held;
        return;
    }
    switch (file_->error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host, application;
        state_ = State::InUse;
        if (file_->getLockInfo(&pid, &host, &application))
            holder_ = QStringLiteral("process %1 (%2 on %3)")
                          .arg(pid)
                          .arg(application.isEmpty() ? QStringLiteral("unknown program") : application,
                               host.isEmpty() ? QStringLiteral("an unknown host") : host);
        else
            holder_ = QStringLiteral("another process");
        break;
    }
    case QLockFile::PermissionError:
        problem_ = QStringLiteral("no permission to create %1").arg(file_->fileName());
        break;
    default:
        problem_ = QStringLiteral("%1 cannot be created").arg(file_->fileName());
        break;
    }
}

} // namespace device
