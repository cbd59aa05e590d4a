#include "platform/net/FormPost.h"

#include "platform/Guard.h"
#include "platform/net/ServerAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace net {
namespace {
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

FormPost::FormPost(QNetworkReply* reply, Finished finished, QObject* parent)
    : QObject(parent), reply_(reply), finished_(std::move(finished)) {
    reply_->setParent(this);
    // Not ignoring the errors is what keeps the certificate check on; we only remember that the
    // failure that follows is a security one.
    connect(reply_, &QNetworkReply::sslErrors, this, [this] { sawSslErrors_ = true; });
    connect(reply_, &QNetworkReply::finished, this, &FormPost::onFinished);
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
    if (security) {
        result.outcome = PostResult::Outcome::SecurityFailure;
        result.reason = QStringLiteral("TLS failure (error %1)").arg(int(error));
    } else if (result.httpStatus > 0 && answeredError(error)) {
        // An HTTP status came back and the body arrived whole: the server answered, even with
        // an error status. A connection cut or timed out after the headers is no answer.
        result.outcome = PostResult::Outcome::Answered;
        result.body = reply->readAll();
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
                           FormPost::Finished finished) {
    // A proxy from the environment must not sit between the game and a server on this machine.
    manager_->setProxy(isLoopbackHost(url.host()) ? QNetworkProxy(QNetworkProxy::NoProxy)
                                                  : QNetworkProxy(QNetworkProxy::DefaultProxy));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(idleTimeoutMs);
    QNetworkReply* reply = manager_->post(request, encodeFormBody(fields));
    return new FormPost(reply, std::move(finished), this);
}

} // namespace net
