#pragma once
// Content update packages: the server announces a zip of semicolon-separated files in its
// settings answer; this downloads it, unpacks it, checks the index and every file against the
// schema, and applies all of it with the package's id in one transaction. Nothing of a package
// reaches the database unless every step succeeds, and every failure is reported to the server.
#include "data/DBConnection.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>

class ZipUtil;
namespace net {
class Downloader;
class Download;
} // namespace net

class Appupdate : public QObject {
public:
    static inline const QString FOLDER = QStringLiteral("appupdates");
    static inline const QString INDEX = QStringLiteral("appupdate.json");
    static inline const QString ERROR_PATH = QStringLiteral("appupdateErrors/saveError");
    static constexpr qint64 MAX_DOWNLOAD_BYTES = 32LL * 1024 * 1024;
    static constexpr qint64 MAX_UNPACKED_BYTES = 128LL * 1024 * 1024;
    static constexpr qint64 MAX_INDEX_BYTES = 1024 * 1024;

    explicit Appupdate(QObject* parent = nullptr);
    ~Appupdate() override;

    // data: the announcement {id, path, filename}. cb(true) once the package is in the database,
    // cb(false) when anything failed (then the database is as it was); exactly once, never
    // before this call has returned. A call while an update runs fails at once and leaves the
    // running one alone.
    void startUpdate(const QJsonObject& data, std::function<void(bool)> cb);
    bool isRunning() const { return running_; }

    // The error kind and a description of the last failure (for logs and tests), empty after a
    // success.
    QString lastErrorKind() const { return lastErrorKind_; }
    QString lastError() const { return lastError_; }

    // Tests: a smaller download cap. The extractor to use (default: the hub's, else one of its own).
    void setMaxDownloadBytes(qint64 bytes) { maxDownloadBytes_ = bytes; }
    void setZipUtil(ZipUtil* zip) { zip_ = zip; }
    // What fetches the package in place of the download, so that a harness can hand archive
    // bytes to the same unpacking and import a finished download reaches: it writes the archive
    // to target and calls done once, on a later turn. Unset (the game): the download.
    using Fetch = std::function<void(const QUrl& url, const QString& target,
                                     std::function<void(bool ok, const QString& why)> done)>;
    void setFetch(Fetch fetch) { fetch_ = std::move(fetch); }

    // The statements of one package file for its table and the index's mode ("add", "update",
    // "remove"; the table "custom" holds raw statements in any mode). columns: the table's
    // columns. Empty on success, else "line N: ..." (nothing is appended then).
    static QString convertFile(const QByteArray& bytes, const QString& table, const QString& mode,
                               const QSet<QString>& columns, QList<DBStatement>* out);
    // The announcement's id when it is sound (a whole number above 0), else 0.
    static qint64 announcementId(const QJsonObject& data);
    // Whether path and filename may go into the download address and a storage path.
    static bool isSafeAnnouncement(const QJsonObject& data);

private:
    void downloadFinished(bool ok, const QString& why);
    void unzipFinished(bool ok);
    void readIndex();
    void convertNext();
    void transactionFinished(bool committed);
    void fail(const QString& kind, const QString& why);
    void finish(bool success);
    void cleanup();
    QString storagePath(const QString& relative) const;
    ZipUtil* zip();

    bool running_ = false;
    quint64 run_ = 0; // which run a late callback belongs to
    std::function<void(bool)> cb_;
    qint64 id_ = 0;
    QString path_;
    QString filename_;
    QString mode_;
    bool modeReplace_ = false;
    QStringList files_;
    int fileIndex_ = 0;
    QList<DBStatement> statements_;
    QString lastErrorKind_;
    QString lastError_;
    qint64 maxDownloadBytes_ = MAX_DOWNLOAD_BYTES;
    net::Downloader* downloader_ = nullptr;
    QPointer<net::Download> download_;
    QPointer<ZipUtil> zip_;
    ZipUtil* ownZip_ = nullptr;
    Fetch fetch_;
};
