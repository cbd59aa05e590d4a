#pragma once
// One download of one record (see BackgroundloadsModel) from the file store into application
// storage. The body streams into a temporary file beside its place, which becomes the local file
// only when the whole body came with a 2xx status, so a failed, short or stopped download never
// leaves a file under the local name. It reports to the queue exactly once per attempt: loaded,
// failed (counted as a try), a write error (not counted; the queue pauses) or stopped.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class Backgroundloader;
namespace net {
class Download;
struct DownloadResult;
} // namespace net

class BackgroundloaderFile : public QObject {
public:
    BackgroundloaderFile(const QVariantMap& fileToLoad, Backgroundloader* queue);
    ~BackgroundloaderFile() override;

    // Works out the addresses and starts; a refusal or a failure to begin reports before it
    // returns.
    void start();
    // Ends the download with the outcome "stopped"; nothing is counted against the file.
    void stopLoading();
    // Deletes the record's local file, if it exists.
    void deleteFileToLoad();

    const QVariantMap& fileToLoad() const { return fileToLoad_; }
    QString hash() const;
    // Where it is fetched from and stored (absolute); empty before start or when refused.
    QString remoteUrl() const { return remoteUrl_; }
    QString localFile() const { return localFile_; }
    bool isDone() const { return done_; }

private:
    void onProgress(qint64 received, qint64 total);
    void onFinished(const net::DownloadResult& result);
    void fail(const QString& kind);

    QVariantMap fileToLoad_;
    QPointer<Backgroundloader> queue_;
    QString remoteUrl_;
    QString localFile_;
    QPointer<net::Download> download_;
    qint64 received_ = 0;
    bool done_ = false;
};
