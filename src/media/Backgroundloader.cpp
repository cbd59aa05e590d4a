#include "media/Backgroundloader.h"
#include "core/hub/DeviceServices.h"
#include "core/hub/Overlays.h"

#include "core/Config.h"
#include "core/Hub.h"
#include "core/NetworkUtil.h"
#include "core/Start.h"
#include "data/Network.h"
#include "data/SettingsModel.h"
#include "media/BackgroundloaderFile.h"
#include "media/BackgroundloadsModel.h"
#include "media/GalleriesModel.h"
#include "platform/Guard.h"
#include "platform/device/Storage.h"
#include "platform/display/Sprite.h"
#include "platform/net/Download.h"

#include <QDir>
#include <QJsonObject>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace {

Hub* hub() {
    return Hub::active();
}

// The loader lives for the whole run: its downloads finish and its restart timer fires also
// between two starts and while a start is still being made, when there are no models to read.
Start* startSoFar() {
    return Start::ready();
}

BackgroundloadsModel* downloadList() {
    Start* start = startSoFar();
    return start ? &start->backgroundloadsModel() : nullptr;
}

// Reachable, as far as the device knows, and a file store to reach: without a server address
// the game plays offline and waits like it does for a network.
bool reachableNow() {
    Hub* app = hub();
    const bool network = !app || !DeviceServices::current().networkUtility() ||
                         DeviceServices::current().networkUtility()->isReachable();
    return network && Backgroundloader::hasFileStore();
}

QString text(const QVariantMap& r, const char* key) {
    const QVariant v = r.value(QLatin1String(key));
    return v.isNull() ? QString() : v.toString();
}

} // namespace

Backgroundloader::Backgroundloader(QObject* parent) : downloader_(new net::Downloader(this)) {
    setParent(parent);
    networkReachable_ = reachableNow();
    if (Hub* app = hub()) {
        // NetworkUtil relays every change to the hub as well; the hub lives for the whole run.
        app->sprite().addEventListener(
            Hub::NETWORK_CHANGED,
            [this](const display::Event& e) {
                const QVariantMap record = e.data.toMap();
                onNetworkChanged(record.value(QStringLiteral("isReachable"), true).toBool());
            },
            this);
    }
    if (BackgroundloadsModel* list = downloadList()) list->resetFailedFiles();
}

Backgroundloader::~Backgroundloader() = default;

QString Backgroundloader::storageFolder() const {
    return storage_.isEmpty() ? device::Storage::applicationStorage() : storage_;
}

bool Backgroundloader::hasFileStore() {
    return !Config::getInstance()->url().isEmpty();
}

void Backgroundloader::setCallback(QVariantMap& record, FileCallback callback) {
    if (callback)
        record.insert(QStringLiteral("callback"), QVariant::fromValue(std::move(callback)));
    else
        record.remove(QStringLiteral("callback"));
}

Backgroundloader::FileCallback Backgroundloader::callbackOf(const QVariantMap& record) {
    const QVariant v = record.value(QStringLiteral("callback"));
    return v.canConvert<FileCallback>() ? v.value<FileCallback>() : FileCallback();
}

bool Backgroundloader::prepareAdd() {
    // Without a start (a download asked for between two) the language of the last start this
    // queue saw; before any start the device's, as an unset language setting reads.
    if (const Start* start = startSoFar())
        language_ = start->settingsModel().getLangugeString();
    else if (language_.isEmpty())
        language_ = Config::getInstance()->device_lang();
    networkReachable_ = reachableNow();
    restartTimer_.stop();
    // An add is a new request from the game or the player: after a write error it is the moment
    // to try again (the player may have made room meanwhile).
    paused_ = false;
    storage_ = device::Storage::applicationStorage();
    const QString assets = QDir(storage_).filePath(QStringLiteral("assets"));
    if (!QDir().mkpath(assets)) {
        finish();
        return false;
    }
    return true;
}

int Backgroundloader::indexInQueue(const QString& key) const {
    for (int i = 0; i < filesToLoad_.size(); ++i)
        if (BackgroundloadsModel::keyOf(filesToLoad_[i]) == key) return i;
    return -1;
}

BackgroundloaderFile* Backgroundloader::runningFor(const QString& key) const {
    for (BackgroundloaderFile* f : filesLoading_)
        if (BackgroundloadsModel::keyOf(f->fileToLoad()) == key) return f;
    return nullptr;
}

void Backgroundloader::addFilesToLoad(const QList<QVariantMap>& files, bool unshift) {
    if (!prepareAdd()) return;
    QList<QVariantMap> added;
    for (QVariantMap file : files) {
        const QString key = BackgroundloadsModel::keyOf(file);
        const int waiting = indexInQueue(key);
        if (waiting >= 0) {
            // Its earlier place is given up for the new one; a callback set there stays.
            const QVariantMap earlier = filesToLoad_.takeAt(waiting);
            if (!file.contains(QStringLiteral("callback")) && earlier.contains(QStringLiteral("callback")))
                file.insert(QStringLiteral("callback"), earlier.value(QStringLiteral("callback")));
        }
        if (runningFor(key)) {
            // Never two downloads of one record: the running one will tell how it went.
            continue;
        }
        file.insert(QStringLiteral("hash"), QUuid::createUuid().toString(QUuid::WithoutBraces));
        added << file;
    }
    if (unshift)
        filesToLoad_ = added + filesToLoad_;
    else
        filesToLoad_ += added;
    if (filesToLoadStartcount_ <= 0)
        filesToLoadStartcount_ = int(filesToLoad_.size());
    else
        filesToLoadStartcount_ += int(added.size());
    dispatchProgress(QStringLiteral("added"));
    startNextFile();
}

void Backgroundloader::startNextFile() {
    if (!networkReachable_ || paused_) return;
    if (starting_) {
        // A call from inside a start (a download that ended at once, a listener that added
        // files): it is served once the call under way is done, so none is lost.
        ++callsOwed_;
        return;
    }
    starting_ = true;
    callsOwed_ = 1;
    // Each call starts at most one download: a batch runs one file after the other, and more
    // run side by side only when further calls (adds, ends, network changes) come meanwhile.
    while (callsOwed_ > 0 && networkReachable_ && !paused_) {
        --callsOwed_;
        if (filesToLoad_.isEmpty() && filesLoading_.isEmpty()) {
            finish();
            dispatchProgress(QStringLiteral("next_file"));
            continue;
        }
        if (filesToLoad_.isEmpty() || filesLoading_.size() >= MAX_PARALLEL_DOWNLOADS) continue;
        auto* file = new BackgroundloaderFile(filesToLoad_.takeFirst(), this);
        filesLoading_ << file;
        file->start();
        dispatchProgress(QStringLiteral("next_file"));
    }
    callsOwed_ = 0;
    starting_ = false;
}

void Backgroundloader::finish() {
    dispatchProgress(QStringLiteral("finished"));
    restartTimer_.start(RESTART_DELAY_MS, [this] { startLoadingInBackground(); });
}

void Backgroundloader::dispatchProgress(const QString& kind, const QVariantMap& fileToLoad) {
    QVariantMap record{{"kind", kind}};
    if (kind != QLatin1String("finished")) {
        // The count and the share of the counted files taken from the queue come from one
        // figure, so the count and the percentage a view shows always agree.
        const int taken = filesToLoadStartcount_ - int(filesToLoad_.size());
        const double progress =
            filesToLoadStartcount_ > 0 ? std::round(double(taken) / filesToLoadStartcount_ * 100) : 0;
        const bool stopped = kind == QLatin1String("stopped");
        record.insert(QStringLiteral("networkReachable"), networkReachable_);
        record.insert(QStringLiteral("files_count"), stopped ? 0 : taken);
        record.insert(QStringLiteral("files_max"), stopped ? 0 : filesToLoadStartcount_);
        record.insert(QStringLiteral("files_progress"), stopped ? 0.0 : progress);
        record.insert(QStringLiteral("file_progress"), QVariant());
        record.insert(QStringLiteral("download_speed"), 0);
        record.insert(QStringLiteral("language"), language_);
        record.insert(QStringLiteral("day"), dayLoading_);
        record.insert(QStringLiteral("paused"), paused_);
        if (!fileToLoad.isEmpty()) record.insert(QStringLiteral("fileToLoad"), fileToLoad);
    }
    dispatchEventWith(BGLOAD_PROGRESS, false, record);
}

void Backgroundloader::fileProgressed(const QVariantMap& fileToLoad) {
    dispatchProgress(QStringLiteral("file_progress"), fileToLoad);
}

void Backgroundloader::notify(const QVariantMap& fileToLoad, bool success, const QString& outcome) {
    const FileCallback callback = callbackOf(fileToLoad);
    if (!callback) return;
    const QVariantMap report{{"object", fileToLoad}, {"success", success}, {"outcome", outcome}};
    platform::guarded("download callback", [&] { callback(report); });
}

void Backgroundloader::takeOutOfRunning(const QVariantMap& fileToLoad) {
    const QString hash = text(fileToLoad, "hash");
    for (int i = 0; i < filesLoading_.size(); ++i)
        if (filesLoading_[i]->hash() == hash) {
            filesLoading_.takeAt(i)->deleteLater();
            return;
        }
}

void Backgroundloader::fileFinishedLoading(const QVariantMap& fileToLoad, bool success,
                                           const QString& outcome) {
    notify(fileToLoad, success,
           outcome.isEmpty() ? (success ? QStringLiteral("loaded") : QStringLiteral("failed")) : outcome);
    dispatchProgress(QStringLiteral("file_finished"), fileToLoad);
    takeOutOfRunning(fileToLoad);
    startNextFile();
}

void Backgroundloader::fileStopped(const QVariantMap& fileToLoad) {
    notify(fileToLoad, false, QStringLiteral("stopped"));
    dispatchProgress(QStringLiteral("file_stopped"), fileToLoad);
    takeOutOfRunning(fileToLoad);
}

void Backgroundloader::fileWriteFailed(const QVariantMap& fileToLoad, const QString& reason) {
    Q_UNUSED(reason);
    const bool announce = !paused_;
    paused_ = true;
    takeOutOfRunning(fileToLoad);
    // The file keeps its place and its tries: the fault is the device's, not the file's.
    if (indexInQueue(BackgroundloadsModel::keyOf(fileToLoad)) < 0) filesToLoad_.prepend(fileToLoad);
    notify(fileToLoad, false, QStringLiteral("write_error"));
    dispatchProgress(QStringLiteral("file_finished"), fileToLoad);
    if (announce) {
        dispatchProgress(QStringLiteral("paused"), fileToLoad);
        if (hub()) Overlays::current().showPopupKey(QStringLiteral("bgload_write_error"));
    }
}

void Backgroundloader::sendError(const QString& kind, QVariantMap& fileToLoad) {
    if (fileToLoad.isEmpty()) return;
    fileToLoad.insert(QStringLiteral("status"), QStringLiteral("error"));
    const int tries = fileToLoad.value(QStringLiteral("loadtries")).toString().toInt() + 1;
    fileToLoad.insert(QStringLiteral("loadtries"), tries);
    if (BackgroundloadsModel* list = downloadList()) list->save(fileToLoad);
    notify(fileToLoad, false, QStringLiteral("failed"));
    takeOutOfRunning(fileToLoad);
    const QString key = BackgroundloadsModel::keyOf(fileToLoad);
    if (tries < MAX_LOADTRIES && indexInQueue(key) < 0) {
        QVariantMap again = fileToLoad;
        again.insert(QStringLiteral("hash"), QUuid::createUuid().toString(QUuid::WithoutBraces));
        filesToLoad_ << again;
    }
    // The record's language folder and plain name, as the server files them.
    QString filename;
    const QString filepath = text(fileToLoad, "filepath");
    if (BackgroundloadsModel::typeOf(fileToLoad) == QLatin1String("reflink"))
        filename = QStringLiteral("assets") + filepath + text(fileToLoad, "filename");
    else if (!filepath.isEmpty() && filepath != QLatin1String("null"))
        filename = QStringLiteral("assets") + filepath + QLatin1Char('/') + text(fileToLoad, "lang") +
                   QLatin1Char('/') + text(fileToLoad, "filename");
    else
        filename = QStringLiteral("assets/") + text(fileToLoad, "filetype") + QLatin1Char('/') +
                   text(fileToLoad, "lang") + QLatin1Char('/') + text(fileToLoad, "filename");
    if (hasFileStore())
        Network::getInstance()->sendRequest(SEND_ERROR, QJsonObject{{"kind", kind}, {"filename", filename}},
                                            {}, false, false);
}

void Backgroundloader::startLoading(int dayToLoad, bool unshift, bool restOfFiles) {
    const Start* start = startSoFar();
    int day = dayToLoad > -1
                  ? dayToLoad
                  : int(start ? start->settingsModel().getSettingInt(QStringLiteral("current_day")) : 1);
    BackgroundloadsModel* list = downloadList();
    for (day = std::clamp(day, 1, MAX_DAYS_TO_LOAD); day <= MAX_DAYS_TO_LOAD; ++day) {
        dayLoading_ = day;
        if (!list || !list->hasDayFinishedLoading(day, restOfFiles)) break;
    }
    if (day > MAX_DAYS_TO_LOAD || !list) return;
    addFilesToLoad(list->getUnfinishedFilesUntilDay(day, restOfFiles), unshift);
}

int Backgroundloader::startLoadingGallery(int gallery_group_id, bool unshift, FileCallback callback) {
    BackgroundloadsModel* list = downloadList();
    return addWithCallback(list ? list->getUnfinishedGalleryFiles(gallery_group_id) : QList<QVariantMap>(),
                           unshift, callback);
}

int Backgroundloader::startLoadingGallery(QList<QVariantMap> files, bool unshift, FileCallback callback) {
    return addWithCallback(std::move(files), unshift, callback);
}

int Backgroundloader::startLoadingReflinks(bool unshift, FileCallback callback) {
    BackgroundloadsModel* list = downloadList();
    if (!list) return 0;
    return addWithCallback(list->getUnfinishedReflinkFiles(), unshift, callback);
}

int Backgroundloader::addWithCallback(QList<QVariantMap> files, bool unshift, const FileCallback& callback) {
    if (callback)
        for (QVariantMap& f : files)
            setCallback(f, callback);
    addFilesToLoad(files, unshift);
    return int(files.size());
}

void Backgroundloader::startLoadingInBackground() {
    const Start* start = startSoFar();
    if (!start) return;
    const SettingsModel& settings = start->settingsModel();
    if (settings.getSetting(QStringLiteral("backgroundload")).isValid() &&
        settings.getSettingInt(QStringLiteral("backgroundload")) != 1)
        return;
    BackgroundloadsModel* list = downloadList();
    if (!list) return;
    // Each list is read once: the files found are the ones queued.
    if (const QList<QVariantMap> cards = list->getUnfinishedReflinkFiles(); !cards.isEmpty()) {
        addFilesToLoad(cards);
        return;
    }
    const int day = int(settings.getSettingInt(QStringLiteral("current_day")));
    if (!list->hasDayFinishedLoading(day, true)) {
        startLoading(day, false, true);
        return;
    }
    QList<int> groups;
    for (const DBRow& row : start->galleriesModel().rows()) {
        const int id = row.value(QStringLiteral("gallery_group_id")).toInt();
        if (!groups.contains(id)) groups << id;
    }
    std::sort(groups.begin(), groups.end());
    for (int group : groups)
        if (const QList<QVariantMap> files = list->getUnfinishedGalleryFiles(group); !files.isEmpty()) {
            addFilesToLoad(files);
            return;
        }
}

void Backgroundloader::stopLoading() {
    const QList<BackgroundloaderFile*> running = filesLoading_;
    for (BackgroundloaderFile* file : running)
        if (filesLoading_.contains(file)) file->stopLoading();
    for (BackgroundloaderFile* file : std::as_const(filesLoading_))
        file->deleteLater();
    filesLoading_.clear();
    filesToLoadStartcount_ = 0;
    filesToLoad_.clear();
    dispatchProgress(QStringLiteral("stopped"));
}

void Backgroundloader::onNetworkChanged(bool reachable) {
    networkReachable_ = reachable && hasFileStore();
    // Desktop systems too: a queue that waited for the network goes on when it is back.
    dispatchProgress(QStringLiteral("network_changed"));
    if (!networkReachable_) return;
    if (!filesToLoad_.isEmpty())
        startNextFile();
    else if (filesLoading_.isEmpty())
        startLoadingInBackground();
}
