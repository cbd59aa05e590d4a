#pragma once
// A file the game writes itself, put in place only whole: the bytes go into "<target>.part"
// beside the target, which is flushed (and, with sync, forced to the disk) and then renamed over
// the target in one step. A crash or a failure at any point leaves the target as it was; a stale
// ".part" from a crash is simply overwritten by the next write. Every game file write goes
// through here, which is also where tests inject write faults (FileFaults).
#include <QByteArray>
#include <QString>
#include <memory>

class QFile;

namespace device {

class DurableFile {
public:
    // sync: force the bytes to the disk before the rename (content, saves); media that can simply
    // be fetched again do without the wait.
    explicit DurableFile(const QString& target, bool sync = true);
    ~DurableFile(); // an uncommitted temporary file is removed
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    bool open();
    bool write(const QByteArray& bytes);
    // Puts the whole file in place; false (and the temporary removed) when it could not.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();
    QString errorString() const { return error_; }
    QString target() const { return target_; }
    static QString partialPath(const QString& target) { return target + QStringLiteral(".part"); }

    // The whole file at once: empty on success, else why.
    static QString writeWhole(const QString& target, const QByteArray& bytes, bool sync = true);
    // A copy of from at target (which it replaces): empty on success, else why.
    static QString copyWhole(const QString& from, const QString& target, bool sync = true);

private:
    bool failWith(const QString& why);
    QString target_;
    bool sync_;
    std::unique_ptr<QFile> temp_;
    QString error_;
    bool committed_ = false;
};

} // namespace device
