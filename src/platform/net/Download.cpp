/*
 * Fetches one address into one file and reports the result once. Downloader::get makes a Download,
 * which takes an HttpConnection from the Downloader's idle pool or a new one, streams the body
 * into a TargetFile and commits it when the response ends complete. A redirect or a stale
 * kept-alive connection sends the same Download through request() again. Failures meet in fail(),
 * which drops the connection and cancels the file. Both ways out pass through report(), where
 * reported_ lets only the first result through.
 */
#include "platform/net/Download.h"

#include "platform/Guard.h"
#include "platform/device/DurableFile.h"
#include "platform/net/HttpConnection.h"
#include "platform/net/ServerAddress.h"

#include <QMetaObject>

namespace net {

// The file a body streams into beside its target, put in place only by commit() (synced to the
// disk first when asked); one download a target at a time, so its temporary name is its own.
class TargetFile : public QObject {
public:
    // Being a QObject child of its Download, the file lives exactly as long as the download does,
    // on success and failure alike.
    TargetFile(const QString& target, bool sync, QObject* parent) : QObject(parent), file_(target, sync) {}
    bool open() { return file_.open(); }
    bool write(const QByteArray& bytes) { return file_.write(bytes); }
    QString errorString() const { return file_.errorString(); }
    bool commit() { return file_.commit(); }
    void cancel() { file_.cancel(); }

private:
    device::DurableFile file_;
};

namespace {

// Beyond this a server sends us in circles.
constexpr int kMaxRedirects = 10;
// Kept-alive connections waiting for the next download; the queue runs at most three at once.
constexpr int kMaxIdleConnections = 4;

// Other 3xx statuses, such as 304, are no redirects here and end as HttpError in onHead().
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

Download::Download(Downloader* downloader, Finished finished, Progress progress, qint64 maxBytes)
    : QObject(downloader), downloader_(downloader), finished_(std::move(finished)),
      progress_(std::move(progress)), maxBytes_(maxBytes) {}

// The connection belongs to the Downloader and its handlers hold a bare pointer to this object, so
// they must be cleared before it goes.
Download::~Download() {
    dropConnection();
}

// Runs once, after the file was opened. A download refused earlier never gets here, which is why
// fail() has to bear a null file_.
void Download::begin(const QUrl& url, TargetFile* file, int idleTimeoutMs) {
    url_ = url;
    file_ = file;
    file_->setParent(this);
    idleTimeoutMs_ = idleTimeoutMs;
    request(false);
}

// Sends the GET for url_ and resets what belongs to a single response. redirects_ and retried_ are
// left alone because they limit the whole download. The file needs no rewinding: a redirect's body
// is never written, and a retry happens only when no byte had arrived.
void Download::request(bool freshConnection) {
    received_ = 0;
    total_ = -1;
    httpStatus_ = 0;
    redirecting_ = false;
    connection_ = downloader_->connectionFor(url_, freshConnection);
    HttpConnection::Handlers handlers;
    handlers.head = [this](const HttpConnection::Head& head) { onHead(head); };
    handlers.body = [this](const QByteArray& bytes) { onBody(bytes); };
    handlers.end = [this](HttpConnection::End end, const QString& reason) { onEnd(end, reason); };
    connection_->get(url_, idleTimeoutMs_, std::move(handlers));
}

// abort() clears the handlers, so nothing more is called back from this connection. connection_ is
// a QPointer and reads null if the connection was deleted first.
void Download::dropConnection() {
    if (connection_) connection_->abort();
    connection_ = nullptr;
}

void Download::cancel() {
    if (reported_) return;
    fail(DownloadResult::Outcome::Cancelled, QStringLiteral("cancelled"));
}

// Decides from status and headers what the body will be: a redirect to skip, a failure, or the
// file itself. A redirect status without a Location falls through to the 2xx check and fails as
// HttpError.
void Download::onHead(const HttpConnection::Head& head) {
    const int status = head.status;
    const qint64 length = head.length;
    httpStatus_ = status;
    if (isRedirect(status) && !head.location.isEmpty()) {
        // Its body is not the file; the file comes from where it points, on the same server only.
        const QUrl next = url_.resolved(QUrl::fromEncoded(head.location));
        // Scheme, host and port must all match, so a step from https to http on the same host is
        // refused as well. A target that carries a user name or password is refused too.
        if (!HttpConnection::sameOrigin(next, url_) || !next.userInfo().isEmpty()) {
            fail(DownloadResult::Outcome::SecurityFailure, QStringLiteral("redirect off the server"));
            return;
        }
        // Ten redirects are followed; the eleventh makes the count 11 and fails.
        if (++redirects_ > kMaxRedirects) {
            fail(DownloadResult::Outcome::TransportFailure, QStringLiteral("too many redirects"));
            return;
        }
        // The next request waits for onEnd(): once this response has been read to its end, its
        // connection can carry the new request.
        url_ = next;
        redirecting_ = true;
        return;
    }
    if (status < 200 || status > 299) {
        fail(DownloadResult::Outcome::HttpError, QStringLiteral("HTTP status %1").arg(status));
        return;
    }
    total_ = length;
    // A body announced larger than the cap is not fetched at all.
    if (maxBytes_ > 0 && length > maxBytes_)
        fail(DownloadResult::Outcome::TooLarge,
             QStringLiteral("announced %1 bytes, more than the cap of %2").arg(length).arg(maxBytes_));
}

void Download::onBody(const QByteArray& bytes) {
    if (failed_ || redirecting_) return;
    // Counted before the write, so the chunk that passes the cap never reaches the file. With a
    // cap of 100 and 90 bytes received, a chunk of 20 gives 110 and fails, and the result reports
    // 110 bytes.
    received_ += bytes.size();
    if (maxBytes_ > 0 && received_ > maxBytes_) {
        fail(DownloadResult::Outcome::TooLarge,
             QStringLiteral("more than the cap of %1 bytes").arg(maxBytes_));
        return;
    }
    if (!file_->write(bytes)) {
        fail(DownloadResult::Outcome::FileError,
             QStringLiteral("writing failed: %1").arg(file_->errorString()));
        return;
    }
    if (progress_) {
        // progress_ may call cancel(), which changes this object's state, so it gets copies and
        // stays the last step here.
        const qint64 received = received_;
        const qint64 total = total_;
        platform::guarded("Download progress", [&] { progress_(received, total); });
    }
}

void Download::onEnd(HttpConnection::End end, const QString& reason) {
    if (failed_) return;
    using End = HttpConnection::End;
    // Cleared before anything else, because fail() aborts whatever connection_ holds. If commit()
    // fails below, the connection is already back in the pool and may be serving another download.
    HttpConnection* connection = connection_;
    connection_ = nullptr;
    if (end == End::Complete) {
        // Free for the next download before this one reports, which may start it.
        downloader_->release(connection);
        // Usually gets back the very connection just released, as the redirect stays on the same
        // origin. request() clears redirecting_ for the new response.
        if (redirecting_) {
            request(false);
            return;
        }
        // Only a successful commit counts as complete; until then the target keeps its old
        // content.
        if (!file_->commit()) {
            fail(DownloadResult::Outcome::FileError,
                 QStringLiteral("could not be put in place: %1").arg(file_->errorString()));
            return;
        }
        DownloadResult result;
        result.outcome = DownloadResult::Outcome::Complete;
        result.httpStatus = httpStatus_;
        result.bytes = received_;
        report(result);
        return;
    }
    // A kept-alive connection the server closed meanwhile fails before the first byte: once, a
    // new connection is tried.
    if (end == End::Transport && connection && connection->wasReused() && !connection->receivedAny() &&
        !retried_) {
        // Set once for the whole download, redirects included, so a server that keeps closing
        // connections cannot cause an endless loop. A fresh connection is asked for because others
        // in the pool may have gone stale in the same way.
        retried_ = true;
        request(true);
        return;
    }
    fail(end == End::Security   ? DownloadResult::Outcome::SecurityFailure
         : end == End::TimedOut ? DownloadResult::Outcome::TimedOut
                                : DownloadResult::Outcome::TransportFailure,
         reason);
}

// Stops the transfer first, then discards the file, then reports. failed_ makes onBody() and
// onEnd() ignore anything that still comes in.
void Download::fail(DownloadResult::Outcome outcome, const QString& reason) {
    failed_ = true;
    dropConnection();
    if (file_) file_->cancel();
    DownloadResult result;
    result.outcome = outcome;
    result.reason = reason;
    result.bytes = received_;
    result.httpStatus = httpStatus_;
    report(result);
}

void Download::report(DownloadResult result) {
    if (reported_) return;
    // Set before the callback runs, so a cancel() from inside finished does nothing.
    reported_ = true;
    // The temporary file goes with its TargetFile, which removes it uncommitted on failure.
    Finished finished = std::move(finished_);
    // Moved out and emptied so that the callback and what it captured are released when this call
    // ends, not when the object is deleted.
    finished_ = nullptr;
    // Deletion waits for the event loop, so this object still exists while finished runs.
    deleteLater();
    if (finished) platform::guarded("Download finished", [&] { finished(result); });
}

QString DownloadResult::outcomeName(Outcome outcome) {
    // Without a default case a compiler can point out an outcome added to the enum but not here.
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

Downloader::Downloader(QObject* parent) : QObject(parent) {}

bool Downloader::isAllowedUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}

Download* Downloader::get(const QUrl& url, const QString& targetPath, const DownloadOptions& options,
                          Download::Finished finished, Download::Progress progress) {
    auto* download = new Download(this, std::move(finished), std::move(progress), options.maxBytes);
    // Queued, so that get() has returned the object before finished is called. With the download
    // as context, the call is dropped if the object is deleted first; after a cancel() it finds
    // reported_ set and reports nothing.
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
    download->begin(url, file, options.idleTimeoutMs);
    return download;
}

// Searches from the newest entry to the oldest, which also keeps the index valid when an entry is
// removed. Dead entries met on the way are cleared out, even when a fresh connection is wanted. A
// returned connection leaves the list, so two downloads never share one.
HttpConnection* Downloader::connectionFor(const QUrl& url, bool fresh) {
    for (qsizetype i = idle_.size() - 1; i >= 0; --i) {
        HttpConnection* connection = idle_[i];
        if (!connection || !connection->isIdle()) {
            idle_.removeAt(i);
            if (connection) connection->abort();
            continue;
        }
        if (!fresh && HttpConnection::sameOrigin(connection->origin(), url)) {
            idle_.removeAt(i);
            return connection;
        }
    }
    return new HttpConnection(url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment),
                              this);
}

void Downloader::release(HttpConnection* connection) {
    if (!connection) return;
    // A connection that closed after its response, or a fifth one for a pool of four, is aborted
    // and deletes itself.
    if (!connection->isIdle() || idle_.size() >= kMaxIdleConnections) {
        connection->abort();
        return;
    }
    idle_.append(connection);
}

} // namespace net
