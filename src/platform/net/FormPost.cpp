#include "platform/net/FormPost.h"

#include "platform/Guard.h"
#include "platform/net/ServerAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace net {
namespace {
constexpr qint64 kReadBufferBytes = 256 * 1024;

// Qt's error ranges: 1-99 network layer, 101-199 proxy, 201-299 content and 401-499 server
// (both from the HTTP status), 301-399 protocol.
bool answeredError(QNetworkReply::NetworkError error) {
    const int e = int(error);
    return e == 0 || (e >= 201 && e <= 299) || (e >= 401 && e <= 499);
}
} // namespace

QByteArray encodeFormBody(const QList<FormField>& fields) {
    QByteArray body;
    for (const FormField& f : fields) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(QString::fromLatin1(f.name));
        body += '=';
        body += f.value.toPercentEncoding();
    }
    return body;
}

FormPost::FormPost(QNetworkReply* reply, Finished finished, qint64 maxBodyBytes, QObject* parent)
    : QObject(parent), reply_(reply), finished_(std::move(finished)), maxBodyBytes_(maxBodyBytes) {
    reply_->setParent(this);
    // The HTTP layer stops reading from the socket while this much waits for us, so a server
    // that streams faster than the game takes it in fills no memory behind our back.
    reply_->setReadBufferSize(kReadBufferBytes);
    // Not ignoring the errors is what keeps the certificate check on; we only remember that the
    // failure that follows is a security one.
    connect(reply_, &QNetworkReply::sslErrors, this, [this] { sawSslErrors_ = true; });
    connect(reply_, &QNetworkReply::metaDataChanged, this, &FormPost::onHead);
    connect(reply_, &QNetworkReply::readyRead, this, &FormPost::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &FormPost::onFinished);
}

void FormPost::onHead() {
    if (!reply_ || maxBodyBytes_ <= 0) return;
    // A body announced larger than the cap is not read at all.
    bool ok = false;
    const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (ok && length > maxBodyBytes_)
        stopTooLarge(
            QStringLiteral("announced %1 bytes, more than the cap of %2").arg(length).arg(maxBodyBytes_));
}

void FormPost::onReadyRead() {
    if (!reply_) return;
    // Taken off the reply as it comes, so what is held is never more than the cap and a chunk,
    // whatever length was announced (or none).
    body_ += reply_->readAll();
    if (maxBodyBytes_ > 0 && body_.size() > maxBodyBytes_)
        stopTooLarge(QStringLiteral("more than the cap of %1 bytes").arg(maxBodyBytes_));
}

void FormPost::stopTooLarge(const QString& why) {
    if (!reply_ || !tooLarge_.isEmpty()) return;
    tooLarge_ = why;
    body_.clear();
    body_.squeeze();
    // abort() reports finished at once; onFinished turns it into the failure.
    reply_->abort();
}

void FormPost::cancel() {
    finished_ = nullptr;
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
    deleteLater();
}

void FormPost::onFinished() {
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);

    PostResult result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const bool security = sawSslErrors_ || error == QNetworkReply::SslHandshakeFailedError ||
                          error == QNetworkReply::InsecureRedirectError;
    if (!tooLarge_.isEmpty()) {
        result.outcome = PostResult::Outcome::TransportFailure;
        result.tooLarge = true;
        result.reason = QStringLiteral("answer too large: ") + tooLarge_;
    } else if (security) {
        result.outcome = PostResult::Outcome::SecurityFailure;
        result.reason = QStringLiteral("TLS failure (error %1)").arg(int(error));
    } else if (result.httpStatus > 0 && answeredError(error)) {
        // An HTTP status came back and the body arrived whole: the server answered, even with
        // an error status. A connection cut or timed out after the headers is no answer.
        result.outcome = PostResult::Outcome::Answered;
        body_ += reply->readAll();
        result.body = std::move(body_);
        if (maxBodyBytes_ > 0 && result.body.size() > maxBodyBytes_) {
            result.outcome = PostResult::Outcome::TransportFailure;
            result.tooLarge = true;
            result.reason =
                QStringLiteral("answer too large: more than the cap of %1 bytes").arg(maxBodyBytes_);
            result.body.clear();
        }
    } else {
        result.outcome = PostResult::Outcome::TransportFailure;
        result.reason = QStringLiteral("transport failure (error %1)").arg(int(error));
    }
    reply->deleteLater();

    Finished finished = std::move(finished_);
    finished_ = nullptr;
    deleteLater();
    if (finished) platform::guarded("FormPost finished", [&] { finished(result); });
}

FormPoster::FormPoster(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {
    // The game talks only to its server; a redirect could carry the fields elsewhere.
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

FormPost* FormPoster::post(const QUrl& url, const QList<FormField>& fields, int idleTimeoutMs,
                           qint64 maxBodyBytes, FormPost::Finished finished) {
    // A proxy from the environment must not sit between the game and a server on this machine.
    manager_->setProxy(isLoopbackHost(url.host()) ? QNetworkProxy(QNetworkProxy::NoProxy)
                                                  : QNetworkProxy(QNetworkProxy::DefaultProxy));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(idleTimeoutMs);
    QNetworkReply* reply = manager_->post(request, encodeFormBody(fields));
    return new FormPost(reply, std::move(finished), maxBodyBytes, this);
}

} // namespace net
