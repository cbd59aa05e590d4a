#pragma once
// The one queue through which every media download runs: the missing files of a story day, of a
// gallery group, of the cross-promotion cards, or single files a view waits for. Every add, end
// of a download and network change starts at most one download, and up to three run at once; a
// failed file goes back to the end of the queue until it has failed five times; nothing starts
// while the network is unreachable or after a write error (disk full, no permission), which
// pauses the queue until the next add and tells the player. Listeners follow
// "bgload_progress"; whenever the queue runs empty it fetches, 5 s later, what is still missing.
// Built once per run (App::prepareDownloads) and kept across reloads.
#include "platform/display/EventDispatcher.h"
#include "platform/time/Clock.h"

#include <QList>
#include <QMetaType>
#include <QVariantMap>
#include <functional>

class BackgroundloaderFile;
namespace net {
class Downloader;
}

class Backgroundloader : public display::EventDispatcher {
public:
    static inline const QString BGLOAD_PROGRESS = QStringLiteral("bgload_progress");
    static inline const QString SEND_ERROR = QStringLiteral("bgloaderErrors/saveError");
    static constexpr int MAX_LOADTRIES = 5;
    static constexpr int MAX_PARALLEL_DOWNLOADS = 3;
    static constexpr int MAX_DAYS_TO_LOAD = 6;
    static constexpr int RESTART_DELAY_MS = 5000;
    static constexpr int IDLE_TIMEOUT_MS = 30000;
    using FileCallback = std::function<void(const QVariantMap& report)>; // {object, success, outcome}

    explicit Backgroundloader(QObject* parent = nullptr);
    ~Backgroundloader() override;

    void addFilesToLoad(const QList<QVariantMap>& files, bool unshift = false);
    void startLoading(int dayToLoad = -1, bool unshift = false, bool restOfFiles = false);
    int startLoadingGallery(int gallery_group_id, bool unshift = false, FileCallback callback = {});
    // The same for a group's files as getUnfinishedGalleryFiles has just given them.
    int startLoadingGallery(QList<QVariantMap> files, bool unshift = false, FileCallback callback = {});
    int startLoadingReflinks(bool unshift = false, FileCallback callback = {});
    void startLoadingInBackground();
    void stopLoading();

    // Set on a record before it is queued: called with {object, success, outcome} for every
    // reported failure (success false) and at the end of every attempt; outcome is "loaded",
    // "failed", "write_error" or "stopped".
    static void setCallback(QVariantMap& record, FileCallback callback);
    static FileCallback callbackOf(const QVariantMap& record);
    // Whether a game server, and so its file store, is configured at all.
    static bool hasFileStore();

    // What a running download tells the queue.
    void fileProgressed(const QVariantMap& fileToLoad);
    void fileFinishedLoading(const QVariantMap& fileToLoad, bool success = true,
                             const QString& outcome = QString());
    void sendError(const QString& kind, QVariantMap& fileToLoad);
    // The file could not be written: the attempt ends without counting a try, the file waits at
    // the front of the queue and the queue pauses.
    void fileWriteFailed(const QVariantMap& fileToLoad, const QString& reason);
    // The download was stopped: its caller hears "stopped"; nothing is counted.
    void fileStopped(const QVariantMap& fileToLoad);

    net::Downloader* downloader() const { return downloader_; }
    int idleTimeoutMs() const { return idleTimeoutMs_; }
    // The application storage as of the last add: looked up once a batch, not once a file.
    QString storageFolder() const;
    // The player's language as of the last add, which names the files of the batch.
    QString language() const { return language_; }
    void setIdleTimeoutMs(int ms) { idleTimeoutMs_ = ms; }

    // State, for the views and tests.
    const QList<QVariantMap>& queued() const { return filesToLoad_; }
    int runningCount() const { return int(filesLoading_.size()); }
    bool isPaused() const { return paused_; }
    bool networkReachable() const { return networkReachable_; }
    int filesToLoadStartcount() const { return filesToLoadStartcount_; }
    int dayLoading() const { return dayLoading_; }

private:
    bool prepareAdd();
    // Queues files, each with callback when one is given; how many were handed in.
    int addWithCallback(QList<QVariantMap> files, bool unshift, const FileCallback& callback);
    void startNextFile();
    void finish();
    void dispatchProgress(const QString& kind, const QVariantMap& fileToLoad = {});
    void onNetworkChanged(bool reachable);
    void takeOutOfRunning(const QVariantMap& fileToLoad);
    void notify(const QVariantMap& fileToLoad, bool success, const QString& outcome);
    int indexInQueue(const QString& key) const;
    BackgroundloaderFile* runningFor(const QString& key) const;

    QList<QVariantMap> filesToLoad_;
    QList<BackgroundloaderFile*> filesLoading_;
    int filesToLoadStartcount_ = 0;
    bool networkReachable_ = true;
    QString language_;
    QString storage_;
    int dayLoading_ = 1;
    timekeeping::Timer restartTimer_;
    bool paused_ = false;
    bool starting_ = false; // inside startNextFile: a nested call is owed, not run inside it
    int callsOwed_ = 0;
    net::Downloader* downloader_ = nullptr;
    int idleTimeoutMs_ = IDLE_TIMEOUT_MS;
};

Q_DECLARE_METATYPE(Backgroundloader::FileCallback)
