#pragma once
// A streaming HTTP GET into a file: the transport under content packages and media files. The
// body is written as it arrives into a temporary file beside the target, which is renamed into
// place only when the whole body came with a 2xx status (all of its announced length); any other
// end leaves the target as it was. A size cap ends a body that grows past it, an idle time-out a
// transfer that stalls. Certificate checks stay on; only https:// addresses are fetched, and
// plain http:// for loopback hosts. A redirect is followed only on the server that was asked.
// Connections are kept open between downloads from one server and reused.
#include "platform/net/HttpConnection.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

namespace net {

class Downloader;
class TargetFile;

struct DownloadOptions {
    qint64 maxBytes = 0;        // 0: no cap
    int idleTimeoutMs = 120000; // no data for this long ends the download (0: never)
    // Whether the file is forced to the disk before it is put in place. Packages that replace
    // content want it; media files that can simply be fetched again do without the wait.
    bool syncToDisk = true;
};

struct DownloadResult {
    enum class Outcome {
        Complete,         // the whole body is in the target file
        TransportFailure, // no connection, refused, cut off, shorter than announced
        SecurityFailure,  // TLS refused, or an address that is not secure
        HttpError,        // the server answered with a status outside 2xx
        TooLarge,         // the body (or its announced length) passed the cap
        FileError,        // the target could not be written or put in place (disk full, no permission)
        Cancelled,        // cancel() was called
        TimedOut,         // no data came for the idle time-out
    };
    Outcome outcome = Outcome::TransportFailure;
    int httpStatus = 0;
    qint64 bytes = 0; // bytes received
    QString reason;   // for logs: never the address or the body

    bool ok() const { return outcome == Outcome::Complete; }
    static QString outcomeName(Outcome outcome);
};

// One download in flight. It reports once, then deletes itself; cancel() ends it with the
// outcome Cancelled.
class Download : public QObject {
public:
    using Progress = std::function<void(qint64 received, qint64 total)>; // total -1 when unknown
    using Finished = std::function<void(const DownloadResult& result)>;

    void cancel();

private:
    friend class Downloader;
    Download(Downloader* downloader, Finished finished, Progress progress, qint64 maxBytes);
    ~Download() override;
    void begin(const QUrl& url, TargetFile* file, int idleTimeoutMs);
    void request(bool freshConnection);
    void onHead(const HttpConnection::Head& head);
    void onBody(const QByteArray& bytes);
    void onEnd(HttpConnection::End end, const QString& reason);
    void fail(DownloadResult::Outcome outcome, const QString& reason);
    void report(DownloadResult result);
    void dropConnection();

    Downloader* downloader_;
    QPointer<HttpConnection> connection_;
    QUrl url_;
    TargetFile* file_ = nullptr;
    Finished finished_;
    Progress progress_;
    qint64 maxBytes_ = 0;
    qint64 received_ = 0;
    qint64 total_ = -1;
    int httpStatus_ = 0;
    int idleTimeoutMs_ = 0;
    int redirects_ = 0;
    bool redirecting_ = false;
    bool retried_ = false;
    bool reported_ = false;
    bool failed_ = false;
};

class Downloader : public QObject {
public:
    explicit Downloader(QObject* parent = nullptr);

    // https with a host, or http to a loopback host.
    static bool isAllowedUrl(const QUrl& url);

    // Starts fetching url into targetPath (its folder must exist). The returned object belongs to
    // the downloader and is gone after it has reported; finished is called once, later, also for
    // an address that is refused or a target that cannot be opened.
    Download* get(const QUrl& url, const QString& targetPath, const DownloadOptions& options,
                  Download::Finished finished, Download::Progress progress = {});

private:
    friend class Download;
    // An idle kept-alive connection to url's server, or a new one.
    HttpConnection* connectionFor(const QUrl& url, bool fresh);
    // Back to the pool when it can serve another request; otherwise it goes.
    void release(HttpConnection* connection);

    QList<QPointer<HttpConnection>> idle_;
};

} // namespace net
