#include "platform/net/Download.h"

#include "platform/Guard.h"
#include "platform/device/DurableFile.h"
#include "platform/net/ServerAddress.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace net {

// The file a body streams into beside its target, put in place only by commit() (synced to the
// disk first when asked); one download a target at a time, so its temporary name is its own.
class TargetFile : public QObject {
public:
    TargetFile(const QString& target, bool sync, QObject* parent) : QObject(parent), file_(target, sync) {}
    bool open() { return file_.open(); }
    bool write(const QByteArray& bytes) { return file_.write(bytes); }
    QString errorString() const { return file_.errorString(); }
    bool commit() { return file_.commit(); }
    void cancel() { file_.cancel(); }

private:
    device::DurableFile file_;
};

Download::Download(QObject* parent, Finished finished, Progress progress, qint64 maxBytes)
    : QObject(parent), finished_(std::move(finished)), progress_(std::move(progress)), maxBytes_(maxBytes) {}

void Download::begin(QNetworkReply* reply, TargetFile* file) {
    reply_ = reply;
    file_ = file;
    reply_->setParent(this);
    file_->setParent(this);
    // Not ignoring the errors keeps the certificate check on; we only note the failure's kind.
    connect(reply_, &QNetworkReply::sslErrors, this, [this] { sawSslErrors_ = true; });
    connect(reply_, &QNetworkReply::metaDataChanged, this, &Download::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &Download::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &Download::onFinished);
}

void Download::cancel() {
    if (reported_) return;
    fail(DownloadResult::Outcome::Cancelled, QStringLiteral("cancelled"));
}

void Download::onMetaData() {
    if (!reply_ || failed_) return;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && (status < 200 || status > 299)) {
        failure_.httpStatus = status;
        fail(DownloadResult::Outcome::HttpError, QStringLiteral("HTTP status %1").arg(status));
        return;
    }
    // A body announced larger than the cap is not fetched at all.
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (maxBytes_ > 0 && length.isValid() && length.toLongLong() > maxBytes_)
        fail(DownloadResult::Outcome::TooLarge, QStringLiteral("announced %1 bytes, more than the cap of %2")
                                                    .arg(length.toLongLong())
                                                    .arg(maxBytes_));
}

void Download::onReadyRead() {
    if (!reply_ || failed_) return;
    const QByteArray chunk = reply_->readAll();
    received_ += chunk.size();
    if (maxBytes_ > 0 && received_ > maxBytes_) {
        fail(DownloadResult::Outcome::TooLarge,
             QStringLiteral("more than the cap of %1 bytes").arg(maxBytes_));
        return;
    }
    if (!file_->write(chunk)) {
        fail(DownloadResult::Outcome::FileError,
             QStringLiteral("writing failed: %1").arg(file_->errorString()));
        return;
    }
    if (progress_) {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        const qint64 total = length.isValid() ? length.toLongLong() : -1;
        const qint64 received = received_;
        platform::guarded("Download progress", [&] { progress_(received, total); });
    }
}

void Download::onFinished() {
    if (!reply_ || failed_) return;
    onReadyRead(); // whatever is left in the buffer
    if (failed_) return;
    QNetworkReply* reply = reply_;
    DownloadResult result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.bytes = received_;
    const QNetworkReply::NetworkError error = reply->error();
    if (sawSslErrors_ || error == QNetworkReply::SslHandshakeFailedError ||
        error == QNetworkReply::InsecureRedirectError) {
        result.outcome = DownloadResult::Outcome::SecurityFailure;
        result.reason = QStringLiteral("TLS failure (error %1)").arg(int(error));
    } else if (result.httpStatus != 0 && (result.httpStatus < 200 || result.httpStatus > 299)) {
        result.outcome = DownloadResult::Outcome::HttpError;
        result.reason = QStringLiteral("HTTP status %1").arg(result.httpStatus);
    } else if (error == QNetworkReply::OperationCanceledError) {
        // Our own cancel disconnects before it aborts, so a cancellation that reaches us here is
        // the transfer time-out: no data for the idle time.
        result.outcome = DownloadResult::Outcome::TimedOut;
        result.reason = QStringLiteral("no data within the idle time-out");
    } else if (error != QNetworkReply::NoError || result.httpStatus == 0) {
        result.outcome = DownloadResult::Outcome::TransportFailure;
        result.reason = QStringLiteral("transport failure (error %1)").arg(int(error));
    } else if (const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
               length.isValid() && length.toLongLong() != received_) {
        // A body that ended before its announced length is no file, whatever the transport says.
        result.outcome = DownloadResult::Outcome::TransportFailure;
        result.reason =
            QStringLiteral("body of %1 bytes, %2 announced").arg(received_).arg(length.toLongLong());
    } else if (!file_->commit()) {
        result.outcome = DownloadResult::Outcome::FileError;
        result.reason = QStringLiteral("could not be put in place: %1").arg(file_->errorString());
    } else {
        result.outcome = DownloadResult::Outcome::Complete;
    }
    if (!result.ok()) file_->cancel();
    report(result);
}

void Download::fail(DownloadResult::Outcome outcome, const QString& reason) {
    failed_ = true;
    failure_.outcome = outcome;
    failure_.reason = reason;
    failure_.bytes = received_;
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
    if (file_) file_->cancel();
    report(failure_);
}

void Download::report(DownloadResult result) {
    if (reported_) return;
    reported_ = true;
    if (reply_) {
        reply_->disconnect(this);
        reply_->deleteLater();
        reply_ = nullptr;
    }
    // The temporary file goes with its TargetFile, which removes it uncommitted on failure.
    Finished finished = std::move(finished_);
    finished_ = nullptr;
    deleteLater();
    if (finished) platform::guarded("Download finished", [&] { finished(result); });
}

QString DownloadResult::outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Complete:
        return QStringLiteral("complete");
    case Outcome::TransportFailure:
        return QStringLiteral("transport failure");
    case Outcome::SecurityFailure:
        return QStringLiteral("security failure");
    case Outcome::HttpError:
        return QStringLiteral("http error");
    case Outcome::TooLarge:
        return QStringLiteral("too large");
    case Outcome::FileError:
        return QStringLiteral("file error");
    case Outcome::Cancelled:
        return QStringLiteral("cancelled");
    case Outcome::TimedOut:
        return QStringLiteral("timed out");
    }
    return QString();
}

Downloader::Downloader(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {
    // A redirect may not leave the server that was asked (nor its scheme or port).
    manager_->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

bool Downloader::isAllowedUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}

Download* Downloader::get(const QUrl& url, const QString& targetPath, const DownloadOptions& options,
                          Download::Finished finished, Download::Progress progress) {
    auto* download = new Download(this, std::move(finished), std::move(progress), options.maxBytes);
    auto failLater = [download](DownloadResult::Outcome outcome, const QString& reason) {
        QMetaObject::invokeMethod(
            download, [download, outcome, reason] { download->fail(outcome, reason); }, Qt::QueuedConnection);
    };
    if (!isAllowedUrl(url)) {
        failLater(DownloadResult::Outcome::SecurityFailure, QStringLiteral("address refused (not https)"));
        return download;
    }
    auto* file = new TargetFile(targetPath, options.syncToDisk, download);
    if (!file->open()) {
        failLater(DownloadResult::Outcome::FileError,
                  QStringLiteral("target cannot be written: %1").arg(file->errorString()));
        return download;
    }
    // A proxy from the environment must not sit between the game and a server on this machine.
    const bool loopback = isLoopbackHost(url.host());
    if (proxyFor_ != (loopback ? 1 : 2)) {
        manager_->setProxy(loopback ? QNetworkProxy(QNetworkProxy::NoProxy)
                                    : QNetworkProxy(QNetworkProxy::DefaultProxy));
        proxyFor_ = loopback ? 1 : 2;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(options.idleTimeoutMs);
    download->begin(manager_->get(request), file);
    return download;
}

} // namespace net
