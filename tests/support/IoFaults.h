#pragma once
// Fault injection for the tests, as SQLite's own fault simulation does it: one count over every
// file operation of a folder, whether SQLite makes it (through a VFS that wraps the system one
// and is registered as the default for every connection opened after instance()) or the game
// makes it itself (device::FileFaults under DurableFile). When armed with n, the nth operation
// fails as a full or broken disk would; every other one runs as usual.
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>

namespace testsupport {

class IoFaults {
public:
    enum class Kind {
        IoError,  // reads, writes, syncs and truncations fail with an I/O error
        DiskFull, // writes fail because the disk is full; the rest as IoError
    };

    // The one instance of the process; the first call registers the VFS and the file hook.
    static IoFaults& instance();

    // Which operations are counted: reads only, or everything that opens, changes or removes a
    // file (a start reads hundreds of pages, so the two are tried apart).
    enum class Counted { Changes, Reads };
    // Counts the operations on files below folder from now on; the nth fails with kind (0: none).
    void arm(const QString& folder, int n, Kind kind = Kind::IoError, Counted counted = Counted::Changes);
    // Stops counting and failing.
    void disarm();
    // Operations counted since arm.
    int operations() const { return count_.load(); }
    // Whether the armed fault has happened, and where ("write /…/VesperineDB.db-journal").
    bool fired() const { return fired_.load(); }
    QString firedAt() const;

    // Called by the layers below: true (with the error's text in why) when this operation on
    // path is the one that must fail.
    bool shouldFail(const char* operation, const QString& path);
    Kind kind() const { return kind_; }

private:
    IoFaults();
    std::atomic<bool> armed_{false};
    std::atomic<int> count_{0};
    std::atomic<int> target_{0};
    std::atomic<bool> fired_{false};
    Kind kind_ = Kind::IoError;
    Counted counted_ = Counted::Changes;
    QString folder_;
    mutable std::mutex mutex_;
    QString firedAt_;
};

// Runs attempt(n) for n = 1, 2, 3 … until an attempt in which the armed fault never fired
// (the scenario performs fewer than n operations), or until maxRuns attempts. attempt arms
// IoFaults itself, around just the work under test. Returns the number of operations the last,
// clean attempt performed (-1 when maxRuns was reached first). stride > 1 tries every stride-th n
// only, for scenarios whose reads run into the thousands; starting at first instead of 1, the
// strides of a long sweep run as tests of their own, side by side.
int forEachFault(const std::function<void(int n)>& attempt, int maxRuns = 5000, int stride = 1,
                 int first = 1);

// PRAGMA integrity_check of a database file, opened as the next start opens it (a journal left
// hot by a failed write is played back first): "ok", or what it found.
QString integrityOf(const QString& path);
// Files below folder that a write left unfinished (DurableFile's ".part"), relative to folder.
QStringList unfinishedFiles(const QString& folder);

} // namespace testsupport
