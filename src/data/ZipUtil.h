#pragma once
// Unpacks zip archives from application storage into a folder of application storage. Every
// entry is checked before anything is written: no absolute path, no "..", no link, no drive or
// backslash, no duplicate, only the folders and file types the caller allows, within limits of
// count and size. A failure part-way removes what this extraction wrote.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

struct ZipRules {
    // Every entry lies directly inside this one folder of the archive (empty: anywhere).
    QString folder;
    // File suffixes allowed (lower case, without the dot) and whole file names allowed besides
    // them; both empty: any file.
    QStringList suffixes;
    QStringList names;
    int maxEntries = 1000;
    qint64 maxEntryBytes = 64LL * 1024 * 1024;
    qint64 maxTotalBytes = 256LL * 1024 * 1024;
};

class ZipUtil : public QObject {
public:
    explicit ZipUtil(QObject* parent = nullptr);

    // Whether the zip extractor could be set up; without it every unzip fails.
    bool available() const { return available_; }

    // src (an archive) and dst (a folder, created when missing) relative to application storage.
    // cb(true) on the next turn when the whole archive is out, cb(false) when it failed; one
    // extraction at a time: a second call replaces the callback of the first.
    void unzip(const QString& src, const QString& dst, std::function<void(bool)> cb,
               const ZipRules& rules = {});
    // Why the last unzip failed, for logs (entry names, never contents).
    QString lastError() const { return lastError_; }

    // The same on absolute paths, at once: empty on success, else why. written receives the files
    // it created (removed again on failure).
    static QString extract(const QString& archivePath, const QString& dstDir, const ZipRules& rules,
                           QStringList* written = nullptr);
    // Empty when an entry of that name may be written, else why.
    static QString checkEntryName(const QString& name, bool isDir, const ZipRules& rules);

private:
    bool available_ = false;
    std::function<void(bool)> cb_;
    quint64 pending_ = 0;
    QString lastError_;
};
