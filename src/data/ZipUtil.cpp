/*
 * Unpacks a zip archive into a folder under a set of rules. unzip resolves both paths inside
 * application storage and hands them to extract, which puts the whole table of contents through
 * checkEntryName and the size limits, and only then writes file by file. Reasons travel as
 * strings, and an empty one means success. A failure while writing removes the files and folders
 * recorded so far. The work is done before unzip returns; only the report waits for a timer, and a
 * newer call replaces a report still waiting.
 */
#include "data/ZipUtil.h"

#include "platform/Guard.h"
#include "platform/device/DurableFile.h"
#include "platform/device/Storage.h"
#include "platform/time/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

namespace {

// Applies to the whole entry path, not to each segment, and counts UTF-16 units.
constexpr int MAX_NAME_LENGTH = 255;
constexpr qint64 CHUNK = 64 * 1024;

bool hasControlCharacter(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

// dirs must be in order of creation, parents before children, as ensureDir records them: "a", then
// "a/b". The files go first because rmdir takes only empty folders.
void removeAll(const QStringList& files, const QStringList& dirs) {
    for (const QString& f : files)
        QFile::remove(f);
    // Deepest first, and only when empty: what was there before stays.
    for (auto it = dirs.crbegin(); it != dirs.crend(); ++it)
        QDir().rmdir(*it);
}

} // namespace

ZipUtil::ZipUtil(QObject* parent) : QObject(parent) {
    // QuaZip needs no set-up of its own; the extractor is there whenever the library is linked.
    available_ = true;
}

// Judges a name by its text alone, without looking at the disk; an empty result means accepted.
// With rules.folder "pack", "pack/a.png" has two segments and passes, "pack/x/a.png" has three and
// is refused, and "a.png" fails because its first segment is not the folder.
QString ZipUtil::checkEntryName(const QString& name, bool isDir, const ZipRules& rules) {
    if (name.isEmpty()) return QStringLiteral("an entry without a name");
    if (name.size() > MAX_NAME_LENGTH)
        return QStringLiteral("an entry name longer than %1").arg(MAX_NAME_LENGTH);
    if (hasControlCharacter(name)) return QStringLiteral("a control character in an entry name");
    // Must come before the split, which knows only "/": "a\..\b" would pass as a single
    // harmless-looking segment, though Windows reads three steps in it.
    if (name.contains(u'\\') || name.contains(u':'))
        return QStringLiteral("\"%1\": backslash or drive in the path").arg(name);
    if (name.startsWith(u'/') || QDir::isAbsolutePath(name))
        return QStringLiteral("\"%1\": an absolute path").arg(name);
    QStringList segments = name.split(u'/');
    // "pack/" splits into "pack" and an empty segment, which is normal for a folder. An empty
    // segment elsewhere, as in "a//b", is refused below.
    if (isDir && segments.last().isEmpty()) segments.removeLast();
    if (segments.isEmpty()) return QStringLiteral("\"%1\": no path").arg(name);
    for (const QString& s : segments) {
        if (s.isEmpty()) return QStringLiteral("\"%1\": an empty path segment").arg(name);
        if (s == QLatin1String("..") || s == QLatin1String("."))
            return QStringLiteral("\"%1\": a relative step in the path").arg(name);
    }
    if (!rules.folder.isEmpty()) {
        if (segments.first() != rules.folder)
            return QStringLiteral("\"%1\": outside the package folder").arg(name);
        if (isDir && segments.size() != 1)
            return QStringLiteral("\"%1\": a folder inside the package").arg(name);
        if (!isDir && segments.size() != 2)
            return QStringLiteral("\"%1\": not directly in the package folder").arg(name);
    }
    if (isDir) return QString();
    const QString file = segments.last();
    // With neither suffixes nor names in the rules, every file type is accepted.
    if (rules.suffixes.isEmpty() && rules.names.isEmpty()) return QString();
    if (rules.names.contains(file)) return QString();
    const qsizetype dot = file.lastIndexOf(u'.');
    // Only the part after the last dot counts: "a.tar.gz" gives "gz". A name without a dot, or
    // with its only dot in front as in ".png", has no suffix and passes only through rules.names.
    const QString suffix = dot <= 0 ? QString() : file.mid(dot + 1);
    if (!suffix.isEmpty() && rules.suffixes.contains(suffix)) return QString();
    return QStringLiteral("\"%1\": a file type the package may not hold").arg(name);
}

// written receives each target path as its file is finished, and failWith empties it again. The
// refusals made before the target folder is created leave it as it was passed in.
QString ZipUtil::extract(const QString& archivePath, const QString& dstDir, const ZipRules& rules,
                         QStringList* written) {
    QuaZip zip(archivePath);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdUnzip))
        return QStringLiteral("not a zip archive (error %1)").arg(zip.getZipError());

    // The whole table of contents is checked before the first byte is written.
    const QList<QuaZipFileInfo64> entries = zip.getFileInfoList64();
    // Asked before isEmpty, because a failed listing also comes back empty and would be reported
    // as an empty archive.
    if (zip.getZipError() != UNZ_OK) return QStringLiteral("broken table of contents");
    if (entries.isEmpty()) return QStringLiteral("an empty archive");
    if (entries.size() > rules.maxEntries)
        return QStringLiteral("more than %1 entries").arg(rules.maxEntries);
    QSet<QString> seen;
    quint64 total = 0;
    for (const QuaZipFileInfo64& info : entries) {
        const bool isDir = info.name.endsWith(u'/');
        // A link unpacked here could lead a later entry written through its name out of the target
        // folder.
        if (info.isSymbolicLink()) return QStringLiteral("\"%1\": a link").arg(info.name);
        const QString why = checkEntryName(info.name, isDir, rules);
        if (!why.isEmpty()) return why;
        // In the zip format bit 0 of the flags marks an encrypted entry.
        if (info.flags & 1) return QStringLiteral("\"%1\": encrypted").arg(info.name);
        // Lower case makes "A.png" and "a.png" one name, as they would be one file where the file
        // system ignores case. cleanPath drops the closing "/", so a folder "a/" and a file "a"
        // also clash.
        const QString key = QDir::cleanPath(info.name).toLower();
        if (seen.contains(key)) return QStringLiteral("\"%1\": named twice").arg(info.name);
        // Each file is written as "<name>.part" first: an entry of that name would be lost.
        if (key.endsWith(QLatin1String(".part")))
            return QStringLiteral("\"%1\": a name kept for unfinished files").arg(info.name);
        seen.insert(key);
        if (isDir) continue;
        if (info.uncompressedSize > quint64(rules.maxEntryBytes))
            return QStringLiteral("\"%1\": larger than %2 bytes").arg(info.name).arg(rules.maxEntryBytes);
        // The entry has passed its own limit and the sum is tested after each step, so it ends at
        // most one entry past the total limit and cannot run on until it wraps.
        total += info.uncompressedSize;
        if (total > quint64(rules.maxTotalBytes))
            return QStringLiteral("more than %1 bytes unpacked").arg(rules.maxTotalBytes);
    }

    if (!QDir().mkpath(dstDir)) return QStringLiteral("the target folder cannot be made");
    // Comes after mkpath, since canonicalFilePath is empty for a path that does not exist. Links
    // in dstDir itself are resolved here, so the link tests below concern only what lies under
    // root.
    const QString root = QFileInfo(dstDir).canonicalFilePath();
    QStringList files;
    QStringList dirs;
    // Once writing has begun, each failure has to leave through here, or its files and folders
    // stay behind. The target folder itself is not in dirs and is kept.
    auto failWith = [&](const QString& why) {
        removeAll(files, dirs);
        if (written) written->clear();
        return why;
    };

    // Goes down one segment at a time instead of using mkpath, so that each level is tested for a
    // link and only folders made by this call are recorded for removal.
    auto ensureDir = [&](const QString& relative) -> bool {
        QString path = root;
        for (const QString& segment : relative.split(u'/', Qt::SkipEmptyParts)) {
            path += u'/' + segment;
            const QFileInfo fi(path);
            if (fi.isSymLink()) return false; // never follow a link that lies in the way
            // isDir also says yes to a link that points to a folder, so the link test has to come
            // first.
            if (fi.isDir()) continue;
            if (fi.exists() || !QDir().mkdir(path)) return false;
            dirs.append(path);
        }
        return true;
    };

    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) return failWith(QStringLiteral("an entry cannot be read"));
        const bool isDir = info.name.endsWith(u'/');
        const QString relative = QDir::cleanPath(info.name);
        if (isDir) {
            if (!ensureDir(relative))
                return failWith(QStringLiteral("\"%1\": cannot be made").arg(info.name));
            continue;
        }
        // An archive may hold "pack/a.png" without an entry for "pack/", so the parent is made
        // here. A name without "/" gives -1 and goes straight into root.
        const qsizetype slash = relative.lastIndexOf(u'/');
        if (slash > 0 && !ensureDir(relative.left(slash)))
            return failWith(QStringLiteral("\"%1\": its folder cannot be made").arg(info.name));
        const QString target = device::Storage::resolveInside(root, relative);
        if (target.isEmpty()) return failWith(QStringLiteral("\"%1\": outside the target").arg(info.name));
        if (QFileInfo(target).isSymLink())
            return failWith(QStringLiteral("\"%1\": a link lies in the way").arg(info.name));

        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly))
            return failWith(
                QStringLiteral("\"%1\": cannot be opened (error %2)").arg(info.name).arg(in.getZipError()));
        // Each file appears whole or not at all, so a cut-short unpack leaves no truncated file.
        device::DurableFile out(target);
        if (!out.open()) return failWith(QStringLiteral("\"%1\": cannot be written").arg(info.name));
        qint64 count = 0;
        bool ok = true;
        QString why;
        while (ok) {
            const QByteArray chunk = in.read(CHUNK);
            // Empty at the end of the entry and also on a read error; the error code asked for
            // below tells the two apart.
            if (chunk.isEmpty()) break;
            // Counted before the write, so the chunk that goes over a limit never reaches out.
            count += chunk.size();
            // The header's size is only a claim: the bytes themselves are counted.
            if (quint64(count) > info.uncompressedSize || count > rules.maxEntryBytes) {
                why = QStringLiteral("\"%1\": more bytes than its header says").arg(info.name);
                ok = false;
            } else if (!out.write(chunk)) {
                why = QStringLiteral("\"%1\": writing failed: %2").arg(info.name, out.errorString());
                ok = false;
            }
        }
        // Kept before close, which sets the error code anew. A checksum mismatch shows only when
        // the entry is closed, so the code is asked for a second time afterwards.
        const bool readError = in.getZipError() != UNZ_OK;
        in.close();
        // commit stands last in the chain, so a file takes its final name only after its checksum
        // and length have proved right. When ok is false, why is already set.
        if (ok && (readError || in.getZipError() != UNZ_OK))
            why = QStringLiteral("\"%1\": damaged (error %2)").arg(info.name).arg(in.getZipError());
        else if (ok && quint64(count) != info.uncompressedSize)
            why = QStringLiteral("\"%1\": fewer bytes than its header says").arg(info.name);
        else if (ok && !out.commit())
            why = QStringLiteral("\"%1\": writing failed: %2").arg(info.name, out.errorString());
        if (!why.isEmpty()) return failWith(why);
        files.append(target);
        if (written) written->append(target);
    }
    // goToNextFile returns false at the end of the list and on an error alike; only the error code
    // shows that the loop stopped early.
    if (zip.getZipError() != UNZ_OK)
        return failWith(QStringLiteral("broken archive (error %1)").arg(zip.getZipError()));
    zip.close();
    return QString();
}

void ZipUtil::unzip(const QString& src, const QString& dst, std::function<void(bool)> cb,
                    const ZipRules& rules) {
    // Replaces the callback of an earlier call that has not reported yet; that one is then never
    // called.
    cb_ = std::move(cb);
    bool ok = false;
    if (!available_) {
        lastError_ = QStringLiteral("no zip extractor on this device");
    } else {
        const QString storage = device::Storage::applicationStorage();
        const QString archive = device::Storage::resolveInside(storage, src);
        const QString folder = device::Storage::resolveInside(storage, dst);
        if (archive.isEmpty() || folder.isEmpty()) {
            lastError_ = QStringLiteral("a path outside application storage");
        } else if (!QFileInfo(archive).isFile()) {
            lastError_ = QStringLiteral("no archive at the given path");
        } else {
            lastError_ = extract(archive, folder, rules);
            ok = lastError_.isEmpty();
        }
    }
    // The caller hears of it on the next turn, as of any other asynchronous step.
    const quint64 ticket = ++pending_;
    timekeeping::Clock::instance().singleShot(
        0,
        [this, ticket, ok] {
            if (ticket != pending_) return; // a later call took over
            // Moved out and cleared before the call, so that done may start another unzip without
            // its new callback being wiped afterwards.
            std::function<void(bool)> done = std::move(cb_);
            cb_ = nullptr;
            if (done) platform::guarded("ZipUtil.unzip", [&] { done(ok); });
        },
        this);
}
