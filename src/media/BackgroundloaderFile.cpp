#include "media/BackgroundloaderFile.h"

#include "core/Config.h"
#include "core/Start.h"
#include "media/Backgroundloader.h"
#include "media/BackgroundloadsModel.h"
#include "platform/Trace.h"
#include "platform/net/Download.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cmath>

BackgroundloaderFile::BackgroundloaderFile(const QVariantMap& fileToLoad, Backgroundloader* queue)
    : QObject(queue), fileToLoad_(fileToLoad), queue_(queue) {}

BackgroundloaderFile::~BackgroundloaderFile() {
    // A download that is still in flight ends with this object; its report reaches nobody.
    done_ = true;
    if (download_) download_->cancel();
}

QString BackgroundloaderFile::hash() const {
    return fileToLoad_.value(QStringLiteral("hash")).toString();
}

void BackgroundloaderFile::start() {
    // The name is made of plain parts below a media folder or refused: that one check keeps the
    // file inside storage.
    const QString relative = BackgroundloadsModel::localFileName(fileToLoad_, queue_->language());
    const QString remote = BackgroundloadsModel::remotePath(fileToLoad_);
    if (relative.isEmpty() || remote.isEmpty()) {
        // A name from content or the server that would leave the media folders: nothing is
        // fetched or written, and trying again would not make it any better.
        platform::trace(QStringLiteral("error"), QStringLiteral("download refused: unsafe file name"));
        fileToLoad_.insert(QStringLiteral("loadtries"), Backgroundloader::MAX_LOADTRIES - 1);
        fail(QStringLiteral("unsafePath"));
        return;
    }
    localFile_ = QDir(queue_->storageFolder()).filePath(relative);
    const QUrl base(Config::getInstance()->url());
    const QUrl url(base.toString() + remote);
    // The address stays on the game server's host, whatever the names held.
    if (!net::Downloader::isAllowedUrl(url) || url.host() != base.host() || url.port() != base.port()) {
        fail(QStringLiteral("onStreamSecurityError"));
        return;
    }
    remoteUrl_ = url.toString();
    // Most files go to a folder that exists already; a look is cheaper than making it again,
    // which locks the folder against the other downloads' writes.
    const QString folder = QFileInfo(localFile_).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        done_ = true;
        queue_->fileWriteFailed(fileToLoad_, QStringLiteral("the folder cannot be made"));
        return;
    }
    net::DownloadOptions options;
    options.idleTimeoutMs = queue_->idleTimeoutMs();
    // A media file that is lost with a power cut is simply fetched again; no wait for the disk.
    options.syncToDisk = false;
    QPointer<BackgroundloaderFile> self(this);
    download_ = queue_->downloader()->get(
        url, localFile_, options,
        [self](const net::DownloadResult& result) {
            if (self) self->onFinished(result);
        },
        [self](qint64 received, qint64 total) {
            if (self) self->onProgress(received, total);
        });
}

void BackgroundloaderFile::onProgress(qint64 received, qint64 total) {
    if (done_) return;
    const double speed = double(received - received_) / 1024 / 1024;
    received_ = received;
    // Without an announced length the share is not known until the end.
    const int progress = total > 0 ? int(std::lround(double(received) / double(total) * 100)) : 0;
    fileToLoad_.insert(QStringLiteral("file_progress"), progress);
    fileToLoad_.insert(QStringLiteral("download_speed"), speed);
    if (queue_) queue_->fileProgressed(fileToLoad_);
}

void BackgroundloaderFile::onFinished(const net::DownloadResult& result) {
    if (done_) return;
    download_ = nullptr;
    using Outcome = net::DownloadResult::Outcome;
    switch (result.outcome) {
    case Outcome::Complete: {
        // Complete means the body was put in place under the local name: no second look.
        done_ = true;
        fileToLoad_.insert(QStringLiteral("status"), QStringLiteral("loaded"));
        fileToLoad_.insert(QStringLiteral("file_progress"), 100);
        // The outcome goes to the list at once and to its table in the statement queue's order;
        // the slot is free now, so the next file starts without waiting for the write. During a
        // reload (or while a start is being made) there is no list: the file is in place and the
        // next start finds it again.
        if (Start* start = Start::ready()) start->backgroundloadsModel().save(fileToLoad_);
        if (queue_) queue_->fileFinishedLoading(fileToLoad_, true, QStringLiteral("loaded"));
        return;
    }
    case Outcome::Cancelled:
        done_ = true;
        if (queue_) queue_->fileStopped(fileToLoad_);
        return;
    case Outcome::FileError:
        done_ = true;
        platform::trace(QStringLiteral("error"), QStringLiteral("download not written: ") + result.reason);
        if (queue_) queue_->fileWriteFailed(fileToLoad_, result.reason);
        return;
    case Outcome::SecurityFailure:
        fail(QStringLiteral("onStreamSecurityError"));
        return;
    default:
        fail(QStringLiteral("onStreamIoError"));
        return;
    }
}

void BackgroundloaderFile::fail(const QString& kind) {
    done_ = true;
    if (!queue_) return;
    queue_->sendError(kind, fileToLoad_);
    deleteFileToLoad();
    queue_->fileFinishedLoading(fileToLoad_, false, QStringLiteral("failed"));
}

void BackgroundloaderFile::stopLoading() {
    if (done_) return;
    if (download_) {
        download_->cancel(); // reports Cancelled at once
        return;
    }
    done_ = true;
    if (queue_) queue_->fileStopped(fileToLoad_);
}

void BackgroundloaderFile::deleteFileToLoad() {
    // One call: removing a file that is not there simply fails.
    if (!localFile_.isEmpty()) QFile::remove(localFile_);
}
