/*
 * Makes one chosen file operation fail, counting SQLite's calls and the game's own file calls in a
 * single sequence. SQLite reaches shouldFail through a wrapping VFS whose methods ask first and
 * then forward to the system VFS, while the game reaches it through a hook that returns an error
 * text. Both are installed when instance() is first called, so connections opened earlier bypass
 * the count. A sweep arms the fault inside each attempt, disarms it afterwards and reads the count
 * and the fired flag, which outlive disarming.
 */
#include "support/IoFaults.h"

#include "platform/device/FileFaults.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cstring>
#include <sqlite3.h>

namespace testsupport {

namespace {

// A file of the wrapping VFS: our header, then the real file's own storage right behind it.
struct FaultFile {
    // Has to stay the first member: SQLite hands back a sqlite3_file pointer, and real() and
    // failing() cast that same address to FaultFile.
    sqlite3_file base;
    sqlite3_file* real;
    char path[512];
};

sqlite3_vfs* realVfs = nullptr;

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<FaultFile*>(f)->real;
}

bool failing(sqlite3_file* f, const char* operation) {
    return IoFaults::instance().shouldFail(operation,
                                           QString::fromUtf8(reinterpret_cast<FaultFile*>(f)->path));
}

bool diskFull() {
    return IoFaults::instance().kind() == IoFaults::Kind::DiskFull;
}

// The wrapper can be open while its real file has no methods, so that case counts as closed.
// Clearing pMethods marks the wrapper closed as well.
int xClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (failing(f, "read")) return SQLITE_IOERR_READ;
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Only a write distinguishes the two kinds for SQLite; reads, syncs and truncations return
    // their I/O error code under DiskFull too.
    if (failing(f, "write")) return diskFull() ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (failing(f, "truncate")) return SQLITE_IOERR_TRUNCATE;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (failing(f, "sync")) return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
// Memory mapping would read pages past xRead; the database is opened without it.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    // SQLITE_OK with a null pointer means that nothing is mapped, so SQLite falls back to xRead,
    // where the fault can be counted.
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

// The leading 3 is the version of the method table; it tells SQLite that the shared memory and
// fetch entries are present.
const sqlite3_io_methods faultMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

// SQLite passes a null name for temporary files. Their path stays empty, which matches no armed
// folder, so their operations are neither counted nor failed.
int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<FaultFile*>(file);
    f->base.pMethods = nullptr;
    // Points just past the wrapper, into the extra room that szOsFile asks SQLite to allocate.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->path[0] = 0;
    // strncpy writes no terminator when the name fills the buffer, so the last byte is set by
    // hand.
    if (name) std::strncpy(f->path, name, sizeof f->path - 1), f->path[sizeof f->path - 1] = 0;
    // pMethods is still null at this point, so SQLite will not call xClose on a file whose real
    // part was never opened.
    if (name && IoFaults::instance().shouldFail("open", QString::fromUtf8(name))) return SQLITE_CANTOPEN;
    // The system VFS must receive itself as the first argument, not the wrapper, and its own part
    // of the file storage.
    const int rc = realVfs->xOpen(realVfs, name, f->real, flags, outFlags);
    // SQLite closes a file whose pMethods is set even when the open failed.
    if (f->real->pMethods) f->base.pMethods = &faultMethods;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (IoFaults::instance().shouldFail("delete", QString::fromUtf8(name))) return SQLITE_IOERR_DELETE;
    return realVfs->xDelete(realVfs, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs->xAccess(realVfs, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return realVfs->xFullPathname(realVfs, name, size, out);
}

sqlite3_vfs faultVfs;

} // namespace

IoFaults& IoFaults::instance() {
    static IoFaults faults;
    return faults;
}

IoFaults::IoFaults() {
    // Looked up before the wrapper is registered as default; afterwards the same lookup would
    // return the wrapper, and each call would forward to itself.
    realVfs = sqlite3_vfs_find(nullptr);
    faultVfs = *realVfs;
    // SQLite allocates this many bytes for each open file: the wrapper first, then whatever the
    // system VFS needs for its own file.
    faultVfs.szOsFile = int(sizeof(FaultFile)) + realVfs->szOsFile;
    faultVfs.zName = "faults";
    faultVfs.pAppData = nullptr;
    faultVfs.xOpen = vfsOpen;
    faultVfs.xDelete = vfsDelete;
    faultVfs.xAccess = vfsAccess;
    faultVfs.xFullPathname = vfsFullPathname;
    // Dynamic libraries, randomness, sleep and time stay the system VFS's own (copied above),
    // which needs only its own pAppData for them.
    faultVfs.pAppData = realVfs->pAppData;
    // The 1 makes this the default VFS, so connections that name no VFS go through it.
    sqlite3_vfs_register(&faultVfs, 1);
    device::FileFaults::install([](device::FileFaults::Operation operation, const QString& path) {
        const char* name = operation == device::FileFaults::Operation::Open    ? "file open"
                           : operation == device::FileFaults::Operation::Write ? "file write"
                                                                               : "file commit";
        // A null string means that this operation is not the chosen one. Otherwise the text names
        // the error, and an open never reports a full disk, whatever the kind.
        if (!instance().shouldFail(name, path)) return QString();
        return instance().kind() == Kind::DiskFull && operation != device::FileFaults::Operation::Open
                   ? QStringLiteral("No space left on device (injected)")
                   : QStringLiteral("Input/output error (injected)");
    });
}

void IoFaults::arm(const QString& folder, int n, Kind kind, Counted counted) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The closing slash keeps sibling folders out: armed on "/tmp/a", the prefix "/tmp/a/" matches
    // "/tmp/a/x.db" but not "/tmp/ab/x.db".
    folder_ = QDir::cleanPath(folder) + QLatin1Char('/');
    kind_ = kind;
    counted_ = counted;
    count_ = 0;
    // Counting begins at 1, so a target of 0 is never met and the run only counts.
    target_ = n;
    fired_ = false;
    firedAt_.clear();
    armed_ = true;
}

// Leaves count_, fired_ and firedAt_ untouched, because forEachFault reads the results after
// disarming.
void IoFaults::disarm() {
    armed_ = false;
}

QString IoFaults::firedAt() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return firedAt_;
}

// The first test spares unarmed runs the lock; the second, under the lock, sees the state left by
// whoever held it before. Only operations that pass the folder and category tests are counted, and
// only an exact match fails. With target 3, operations 1 and 2 pass, 3 fails and 4 passes again,
// so a retry can succeed.
bool IoFaults::shouldFail(const char* operation, const QString& path) {
    if (!armed_) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!armed_ || !QDir::cleanPath(path).startsWith(folder_)) return false;
    // Skips the operation when exactly one side is about reads: a "read" under Changes, or
    // anything else under Reads.
    if ((std::strcmp(operation, "read") == 0) != (counted_ == Counted::Reads)) return false;
    const int n = ++count_;
    if (n != target_) return false;
    fired_ = true;
    firedAt_ = QString::fromLatin1(operation) + QLatin1Char(' ') + path;
    return true;
}

// For a scenario of four operations, n = 1 to 4 each fire and n = 5 does not, so the result is 4.
// With first 3 and stride 10 the attempts are 3, 13, 23 and so on; maxRuns limits the attempts,
// not n. Each attempt has to call arm, since nothing else resets the fired flag and the count.
int forEachFault(const std::function<void(int n)>& attempt, int maxRuns, int stride, int first) {
    IoFaults& faults = IoFaults::instance();
    for (int run = 0, n = first; run < maxRuns; ++run, n += stride) {
        attempt(n);
        faults.disarm();
        if (!faults.fired()) return faults.operations();
    }
    return -1;
}

// Opens without the create flag, so a missing file is reported instead of being made anew. The
// connection uses the default VFS, so a fault still armed on this folder could strike the check
// itself; disarm first.
QString integrityOf(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        const QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("cannot open");
        // SQLite usually hands out a handle even when opening fails, so it is closed here too;
        // closing null does nothing.
        sqlite3_close(db);
        return why;
    }
    QStringList found;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
        found << QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        // The loop also ends on an error, and adding its message keeps a check that broke off from
        // passing as "ok".
        if (rc != SQLITE_DONE) found << QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return found.join(QLatin1Char('\n'));
}

QStringList unfinishedFiles(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, {QStringLiteral("*.part")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    return out;
}

} // namespace testsupport
