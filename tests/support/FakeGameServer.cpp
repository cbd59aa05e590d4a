#include "support/FakeGameServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace testsupport {
namespace {

// A throwaway self-signed certificate for 127.0.0.1, made for these tests only; nothing trusts it,
// which is the point.
const char* const TEST_CERTIFICATE = R"(-----BEGIN CERTIFICATE-----
MIIBmjCCAUGgAwIBAgIUdrvyGoDVp7uksnHrNA+PC1SWp8EwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIzMTA5NDIyOVoYDzIxMjYxMjA3
MDk0MjI5WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATWEiqK3/arwpkir9HKrxaGS8sQvQaMJ6QynKtnaWVc8iEflKZl/r8d
1lg6MpACZt/lIe5owOn3emdaXK2vU2i2o28wbTAdBgNVHQ4EFgQUJCiomWvyzyzZ
yUnuPSJ0mW2g8+swHwYDVR0jBBgwFoAUJCiomWvyzyzZyUnuPSJ0mW2g8+swDwYD
VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARhwR/AAABgglsb2NhbGhvc3QwCgYIKoZI
zj0EAwIDRwAwRAIgRs5ADZTGbFbYZWYPkl28aBwwIRDo85dSt/cMQlRdID0CIFfq
+1rG3PKuF1Dbm/PZWEHYollZ0xVcGvfVlouH4Dqh
-----END CERTIFICATE-----
)";
const char* const TEST_PRIVATE_KEY = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgJaMc3/Nr9ES+b7fv
xC4t165KYmptWyZMlbBDHRLbk2WhRANCAATWEiqK3/arwpkir9HKrxaGS8sQvQaM
J6QynKtnaWVc8iEflKZl/r8d1lg6MpACZt/lIe5owOn3emdaXK2vU2i2
-----END PRIVATE KEY-----
)";

constexpr qint64 FIRST_SAVEGAME_CODE = 4100000000LL;

QByteArray jsonText(const QJsonValue& value) {
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// Form values as a web server reads them: "+" is a space, then %XX escapes.
QByteArray formUnescape(QByteArray text) {
    text.replace('+', ' ');
    return QByteArray::fromPercentEncoding(text);
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

FakeReply FakeReply::answer(const QJsonValue& record) {
    FakeReply r;
    r.record = record;
    return r;
}

FakeReply FakeReply::success(const QJsonObject& fields) {
    QJsonObject record = fields;
    record.insert("success", true);
    return answer(record);
}

FakeReply FakeReply::declined(const QString& message) {
    return answer(QJsonObject{{"success", false}, {"message", message}});
}

FakeReply FakeReply::rawBody(const QByteArray& body) {
    FakeReply r;
    r.isRaw = true;
    r.raw = body;
    return r;
}

FakeReply FakeReply::closed() {
    FakeReply r;
    r.hangUp = true;
    return r;
}

FakeReply FakeReply::file(const QByteArray& bytes) {
    return rawBody(bytes);
}

FakeReply FakeReply::announcing(qint64 length) const {
    FakeReply r = *this;
    r.announcedLength = length;
    return r;
}

FakeReply FakeReply::stallingAfter(int bytes) const {
    FakeReply r = *this;
    r.stallAfterBytes = bytes;
    return r;
}

FakeReply FakeReply::withStatus(int code) const {
    FakeReply r = *this;
    r.status = code;
    return r;
}

FakeReply FakeReply::afterMs(int ms) const {
    FakeReply r = *this;
    r.delayMs = ms;
    return r;
}

FakeReply FakeReply::stalled() const {
    FakeReply r = *this;
    r.stall = true;
    return r;
}

FakeGameServer::FakeGameServer(const QString& prefix, bool tls) : prefix_(prefix), tls_(tls) {
    while (prefix_.endsWith('/'))
        prefix_.chop(1);
    if (tls_) {
        sslSetup(QSslCertificate(QByteArray(TEST_CERTIFICATE), QSsl::Pem),
                 QSslKey(QByteArray(TEST_PRIVATE_KEY), QSsl::Ec, QSsl::Pem));
    }
    // Loopback only: a test server must not be reachable from outside the machine.
    port_ = listen(QHostAddress::LocalHost, 0);
}

FakeGameServer::~FakeGameServer() {
    for (const QPointer<QTcpSocket>& socket : std::as_const(silent_))
        if (socket) socket->abort();
}

QString FakeGameServer::baseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(tls_ ? "https" : "http").arg(port_).arg(prefix_);
}

void FakeGameServer::setReply(const QString& path, const FakeReply& reply) {
    replies_.insert(path, reply);
}

void FakeGameServer::queueReply(const QString& path, const FakeReply& reply) {
    queued_[path].append(reply);
}

QList<ReceivedRequest> FakeGameServer::requestsFor(const QString& path) const {
    QList<ReceivedRequest> out;
    for (const ReceivedRequest& r : requests_)
        if (r.path == path) out.append(r);
    return out;
}

QJsonValue FakeGameServer::decodeField(const QByteArray& value, bool* ok) {
    *ok = false;
    const auto base64 = QByteArray::fromBase64Encoding(value, QByteArray::AbortOnBase64DecodingErrors);
    if (!base64) return QJsonValue();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson("[" + base64.decoded + "]", &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1) return QJsonValue();
    *ok = true;
    return doc.array().at(0);
}

FakeReply FakeGameServer::replyFor(const ReceivedRequest& request) {
    auto q = queued_.find(request.path);
    if (q != queued_.end() && !q->isEmpty()) return q->takeFirst();
    const auto responder = responders_.constFind(request.path);
    if (responder != responders_.constEnd()) return (*responder)(request);
    return replies_.value(request.path, defaultReply_);
}

void FakeGameServer::storeSavegames() {
    setResponder("savegames/create", [this](const ReceivedRequest& r) {
        const QJsonValue record = r.data.toObject().value("savegame_data");
        if (!record.isObject()) return FakeReply::declined("savegame_data missing");
        // Codes of ten digits, as the entry field takes them; distinct per savegame.
        const QString code = QString::number(FIRST_SAVEGAME_CODE + savegames_.size() + 1);
        savegames_.insert(code, record.toObject());
        activeCodes_.insert(r.userdata.value("app_id").toString(), code);
        return FakeReply::success({{"savegame_token", code}});
    });
    setResponder("savegames/apply", [this](const ReceivedRequest& r) {
        const QString code = r.data.toObject().value("savegame_token").toVariant().toString();
        if (!savegames_.contains(code)) return FakeReply::declined("Spielstand konnte nicht gefunden werden");
        // The savegame's number on the server: its code without the leading digits.
        return FakeReply::success({{"savegame_id", int(code.toLongLong() - FIRST_SAVEGAME_CODE)},
                                   {"savegame_data", savegames_.value(code)}});
    });
    setResponder("savegames/confirm", [this](const ReceivedRequest& r) {
        confirmations_.append(r.data.toObject().value("success").toBool());
        return FakeReply::success();
    });
    setResponder("savegames/getactive", [this](const ReceivedRequest& r) {
        const QString code = activeCodes_.value(r.userdata.value("app_id").toString());
        return code.isEmpty() ? FakeReply::success() : FakeReply::success({{"savegame_token", code}});
    });
    setResponder("savegames/remove", [this](const ReceivedRequest& r) {
        activeCodes_.remove(r.userdata.value("app_id").toString());
        return FakeReply::success();
    });
}

bool FakeGameServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    ReceivedRequest r;
    r.method = QByteArray(request.method() == QHttpServerRequest::Method::Post ? "POST" : "OTHER");
    r.contentType = request.value("content-type");
    r.body = request.body();
    const QString fullPath = request.url().path();
    const QString below = prefix_ + '/';
    const bool underApi = fullPath.startsWith(below);
    r.path = underApi ? fullPath.mid(below.size()) : fullPath;
    for (const QByteArray& pair : r.body.split('&')) {
        if (pair.isEmpty()) continue;
        const qsizetype eq = pair.indexOf('=');
        const QByteArray name = formUnescape(eq < 0 ? pair : pair.left(eq));
        const QByteArray value = eq < 0 ? QByteArray() : formUnescape(pair.mid(eq + 1));
        r.fields.insert(QString::fromUtf8(name), value);
    }
    if (r.fields.contains("userdata")) {
        bool ok = false;
        const QJsonValue v = decodeField(r.fields.value("userdata"), &ok);
        r.userdataValid = ok && v.isObject();
        r.userdata = v.toObject();
    }
    r.hasData = r.fields.contains("data");
    if (r.hasData) r.data = decodeField(r.fields.value("data"), &r.dataValid);
    requests_.append(r);

    FakeReply reply = underApi ? replyFor(r) : FakeReply::rawBody("not found").withStatus(404);
    if (reply.stall) {
        stalled_.append({QPointer<QTcpSocket>(socket), reply});
    } else if (reply.delayMs > 0) {
        // Test support, not game code: a real delay, so the client's idle time-out can be met.
        QPointer<QTcpSocket> held(socket);
        QTimer::singleShot(reply.delayMs, this, [this, held, reply] {
            if (held) respond(held, reply);
        });
    } else {
        respond(socket, reply);
    }
    return true;
}

void FakeGameServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
    respond(socket, FakeReply::rawBody("not found").withStatus(404));
}

int FakeGameServer::releaseStalled() {
    const QList<Held> held = std::exchange(stalled_, {});
    for (const Held& h : held) {
        if (!h.socket) continue;
        FakeReply reply = h.reply;
        reply.stall = false;
        respond(h.socket, reply);
    }
    return int(held.size());
}

void FakeGameServer::respond(QTcpSocket* socket, const FakeReply& reply) {
    if (reply.hangUp) {
        socket->disconnectFromHost();
        return;
    }
    const QByteArray body = reply.isRaw ? reply.raw : jsonText(reply.record).toBase64();
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    head += "Content-Type: text/plain\r\n";
    const qint64 length = reply.announcedLength >= 0 ? reply.announcedLength : body.size();
    head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (reply.stallAfterBytes >= 0) {
        socket->write(head + body.left(reply.stallAfterBytes));
        socket->flush();
        silent_.append(QPointer<QTcpSocket>(socket));
        return;
    }
    socket->write(head + body);
    socket->disconnectFromHost();
}

quint16 FakeGameServer::closedPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void spinFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace testsupport
