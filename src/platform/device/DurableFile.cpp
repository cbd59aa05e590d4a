/*
 * Writes a temporary file and renames it onto the target. The order is open, write as often as
 * needed, then commit; a failure on the way goes through failWith, which removes the temporary and
 * keeps the reason, so later writes and the commit fail too and report that first reason. The two
 * static helpers run the whole sequence.
 */
#include "platform/device/DurableFile.h"

#include "platform/device/FileFaults.h"

#include <QFile>
#include <cstdio>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace device {

namespace {

bool syncHandle(int handle) {
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

} // namespace

DurableFile::DurableFile(const QString& target, bool sync) : target_(target), sync_(sync) {}

DurableFile::~DurableFile() {
    if (temp_ && !committed_) cancel();
}

bool DurableFile::failWith(const QString& why) {
    error_ = why;
    cancel();
    return false;
}

bool DurableFile::open() {
    committed_ = false;
    error_.clear();
    if (const QString fault = FileFaults::check(FileFaults::Operation::Open, target_); !fault.isEmpty())
        return failWith(fault);
    temp_ = std::make_unique<QFile>(partialPath(target_));
    if (!temp_->open(QIODevice::WriteOnly | QIODevice::Truncate)) return failWith(temp_->errorString());
    return true;
}

bool DurableFile::write(const QByteArray& bytes) {
    if (!temp_ || !temp_->isOpen()) return failWith(error_.isEmpty() ? QStringLiteral("not open") : error_);
    if (const QString fault = FileFaults::check(FileFaults::Operation::Write, target_); !fault.isEmpty())
        return failWith(fault);
    // A short write, as on a full disk, counts as a failure.
    if (temp_->write(bytes) != bytes.size()) return failWith(temp_->errorString());
    return true;
}

bool DurableFile::commit() {
    if (!temp_ || !temp_->isOpen()) return failWith(error_.isEmpty() ? QStringLiteral("not open") : error_);
    if (const QString fault = FileFaults::check(FileFaults::Operation::Commit, target_); !fault.isEmpty())
        return failWith(fault);
    // flush moves Qt's buffer to the system and syncHandle forces the system's copy to the disk,
    // so the order matters: syncing first would miss bytes still buffered.
    if (!temp_->flush()) return failWith(temp_->errorString());
    if (sync_ && !syncHandle(temp_->handle()))
        return failWith(QStringLiteral("the file cannot be forced to the disk"));
    // Closed first because Windows refuses to rename a file that is still open.
    temp_->close();
    // rename() replaces the target in one step where the system allows it; elsewhere the target
    // goes first.
    if (std::rename(QFile::encodeName(temp_->fileName()).constData(),
                    QFile::encodeName(target_).constData()) != 0) {
        QFile::remove(target_);
        if (!QFile::rename(temp_->fileName(), target_))
            return failWith(QStringLiteral("the file cannot be put in place"));
    }
    // From here the destructor leaves the file alone.
    committed_ = true;
    return true;
}

void DurableFile::cancel() {
    if (!temp_) return;
    temp_->close();
    temp_->remove();
    temp_.reset();
}

QString DurableFile::writeWhole(const QString& target, const QByteArray& bytes, bool sync) {
    DurableFile file(target, sync);
    if (file.open() && file.write(bytes) && file.commit()) return QString();
    return file.errorString();
}

QString DurableFile::copyWhole(const QString& from, const QString& target, bool sync) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read: %2").arg(from, in.errorString());
    DurableFile file(target, sync);
    if (!file.open()) return file.errorString();
    constexpr qint64 CHUNK = 256 * 1024;
    // A 600 KB source goes over in chunks of 256, 256 and 88 KB; an empty one skips the loop and
    // commits an empty target.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(CHUNK);
        // A read error ends the copy before commit; otherwise a shortened copy would replace the
        // target.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            file.failWith(QStringLiteral("%1 cannot be read: %2").arg(from, in.errorString()));
            return file.errorString();
        }
        if (!file.write(chunk)) return file.errorString();
    }
    return file.commit() ? QString() : file.errorString();
}

} // namespace device
