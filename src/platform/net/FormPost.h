#pragma once
// HTTP form POST with an idle time-out: the transport under the game server's client. It knows
// nothing of the game's envelope; it sends name=value fields and hands back what came of it.
// Certificate checks stay on and redirects are not followed, so the fields never travel to an
// address other than the one asked for. Note: when a connection closes before any byte of an
// answer, Qt's HTTP layer itself sends the request again (a stale kept-alive connection looks
// just like that); there is no switch for it, so a server must bear a repeated POST.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace net {

struct FormField {
    QByteArray name;
    QByteArray value; // unencoded; the body escapes it
};

// application/x-www-form-urlencoded, every name and value escaped with QUrl::toPercentEncoding:
// QUrlQuery would leave "+" (Base64's) as it is, and servers read it as a space.
QByteArray encodeFormBody(const QList<FormField>& fields);

struct PostResult {
    enum class Outcome {
        Answered,         // an HTTP answer came back, whatever its status
        TransportFailure, // no connection, refused, idle time-out, cut off
        SecurityFailure,  // TLS handshake or certificate rejected, insecure redirect
    };
    Outcome outcome = Outcome::TransportFailure;
    int httpStatus = 0; // 0 when no answer came
    QByteArray body;
    QString reason;        // for logs: Qt's error text, never the address or the fields
    bool tooLarge = false; // a TransportFailure because the body (or its length) passed the cap
};

// One POST in flight. It reports once, then deletes itself; cancel() ends it without a report.
class FormPost : public QObject {
public:
    using Finished = std::function<void(const PostResult& result)>;

    void cancel();

private:
    friend class FormPoster;
    FormPost(QNetworkReply* reply, Finished finished, qint64 maxBodyBytes, QObject* parent);
    void onHead();
    void onReadyRead();
    void stopTooLarge(const QString& why);
    void onFinished();

    QNetworkReply* reply_ = nullptr;
    Finished finished_;
    qint64 maxBodyBytes_ = 0;
    QByteArray body_;  // what arrived so far, taken off the reply as it comes
    QString tooLarge_; // why the body was cut off, once it passed the cap
    bool sawSslErrors_ = false;
};

class FormPoster : public QObject {
public:
    explicit FormPoster(QObject* parent = nullptr);

    // Starts the POST; the request fails when no data arrives for idleTimeoutMs (0: never).
    // An answer body past maxBodyBytes (announced or as it streams in) is not read on: the
    // exchange is cut off at once and fails as a transport failure with tooLarge set.
    // The returned object belongs to the poster and is gone after it has reported.
    FormPost* post(const QUrl& url, const QList<FormField>& fields, int idleTimeoutMs, qint64 maxBodyBytes,
                   FormPost::Finished finished);

private:
    QNetworkAccessManager* manager_ = nullptr;
};

} // namespace net
