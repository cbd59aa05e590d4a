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
    // Any other error: no lock file can be made, and the game finds out why when it writes.
    if (file_->error() != QLockFile::LockFailedError) return;
    qint64 pid = 0;
    QString host, application;
    const bool readable = file_->getLockInfo(&pid, &host, &application);
    // A lock whose owner cannot be read (a power cut or a file-system repair left it empty or
    // garbled) would never go stale by its process id. Its maker holds a native lock on it from
    // the moment it creates the file, before it writes the owner: one that nobody holds so is
    // left over, and removing it fails while a live process still holds it.
    if (!readable && file_->removeStaleLockFile() && file_->tryLock(0)) {
        state_ = State::Held;
        return;
    }
    state_ = State::InUse;
    if (readable)
        holder_ = QStringLiteral("process %1 (%2 on %3)")
                      .arg(pid)
                      .arg(application.isEmpty() ? QStringLiteral("unknown program") : application,
                           host.isEmpty() ? QStringLiteral("an unknown host") : host);
    else
        holder_ = QStringLiteral("another process");
}

} // namespace device
