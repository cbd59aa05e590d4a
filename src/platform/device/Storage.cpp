#include "platform/device/Storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace device {
namespace {
QString& storageSlot() {
    static QString dir;
    return dir;
}
// The folder made last: every file lookup asks for the storage folder, so it is made once,
// again after a new folder is set (a test may have removed the old one).
QString& madeSlot() {
    static QString dir;
    return dir;
}
QString& folderSlot() {
    static QString dir;
    return dir;
}
} // namespace

QString Storage::applicationStorage() {
    QString& dir = storageSlot();
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (madeSlot() != dir && QDir().mkpath(dir)) madeSlot() = dir;
    return dir;
}

QString Storage::writeProblem(const QString& folder) {
    if (!QDir().mkpath(folder)) return QStringLiteral("the folder %1 cannot be created").arg(folder);
    // Only a file actually written shows it: permissions, read-only mounts and full disks all
    // answer here.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-check-XXXXXX")));
    if (!probe.open())
        return QStringLiteral("no file can be created in %1: %2").arg(folder, probe.errorString());
    if (probe.write("ok") != 2 || !probe.flush())
        return QStringLiteral("no file can be written in %1: %2").arg(folder, probe.errorString());
    return QString();
}

void Storage::setApplicationStorage(const QString& dir) {
    storageSlot() = QDir(dir).absolutePath();
    madeSlot().clear();
}

QString Storage::applicationFolder() {
    QString& dir = folderSlot();
    if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath();
    return dir;
}

void Storage::setApplicationFolder(const QString& dir) {
    folderSlot() = QDir(dir).absolutePath();
}

QString Storage::resolveInside(const QString& dir, const QString& relative) {
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains('\\') ||
        relative.contains(':'))
        return QString();
    const QString cleaned = QDir::cleanPath(relative);
    if (cleaned == ".." || cleaned.startsWith("../") || cleaned.startsWith('/')) return QString();
    const QStringList segments = relative.split('/');
    if (segments.contains(QStringLiteral(".."))) return QString();
    return QDir(dir).filePath(cleaned);
}

} // namespace device
