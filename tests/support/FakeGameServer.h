#pragma once
// A game server for tests: Qt HttpServer on 127.0.0.1 at a free port, started in-process. It
// decodes the client's form fields (Base64 of JSON in "userdata" and "data"), records every
// request, and answers each path from a fixture: a record, raw bytes (garbage), a status code,
// a delay, a stall held until the test releases it, or a hang-up. Files of the file store are
// served the same way (plain bytes at their path), also cut short or stalling part-way.
#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <functional>

class QTcpSocket;

namespace testsupport {

struct FakeReply {
    QJsonValue record = QJsonObject{{"success", true}}; // sent as Base64 of its JSON text
    QByteArray raw;                                     // sent as it stands when isRaw
    bool isRaw = false;
    int status = 200;
    int delayMs = 0;     // real milliseconds before the answer goes out
    bool stall = false;  // held, sending nothing, until releaseStalled()
    bool hangUp = false; // the connection is closed without an answer

    qint64 announcedLength = -1; // the Content-Length sent; -1: the body's own
    int stallAfterBytes = -1;    // >= 0: the head and that many bytes, then nothing (held open)

    static FakeReply answer(const QJsonValue& record);
    // {"success": true} with the given fields beside it.
    static FakeReply success(const QJsonObject& fields = {});
    static FakeReply declined(const QString& message = QString());
    static FakeReply rawBody(const QByteArray& body);
    static FakeReply closed();
    // A file of the file store: its bytes as they stand.
    static FakeReply file(const QByteArray& bytes);

    FakeReply withStatus(int code) const;
    FakeReply afterMs(int ms) const;
    FakeReply stalled() const;
    // Announces length but sends the body as it is (shorter), then closes.
    FakeReply announcing(qint64 length) const;
    // Sends the head and the first bytes of the body, then goes silent with the connection open.
    FakeReply stallingAfter(int bytes) const;
};

struct ReceivedRequest {
    QByteArray method;
    QString path; // below the base address, without its first "/" ("devices/saveInfo")
    QByteArray contentType;
    QByteArray body;
    QMap<QString, QByteArray> fields; // form fields, unescaped (the Base64 text)
    QJsonObject userdata;
    bool userdataValid = false; // present and Base64 of a JSON record
    bool hasData = false;
    QJsonValue data;
    bool dataValid = false;
};

class FakeGameServer : public QAbstractHttpServer {
public:
    // prefix: the path of the API below the host, so the client's base address has one.
    // tls: serve https with a self-signed certificate, which a client that checks certificates
    // refuses.
    explicit FakeGameServer(const QString& prefix = QStringLiteral("/api"), bool tls = false);
    ~FakeGameServer() override;

    bool isListening() const { return port_ != 0; }
    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>/api" ("https://..." with tls), without a trailing "/".
    QString baseUrl() const;

    // The standing answer of a path, and one-off answers used first, in order.
    void setReply(const QString& path, const FakeReply& reply);
    void queueReply(const QString& path, const FakeReply& reply);
    void setDefaultReply(const FakeReply& reply) { defaultReply_ = reply; }
    // The standing answer of a file path: its bytes.
    void serveFile(const QString& path, const QByteArray& bytes) { setReply(path, FakeReply::file(bytes)); }
    // An answer made from the request itself, for a server that keeps state (queued answers
    // still go first).
    using Responder = std::function<FakeReply(const ReceivedRequest& request)>;
    void setResponder(const QString& path, const Responder& responder) {
        responders_.insert(path, responder);
    }
    // The savegame paths as the real server keeps them: "savegames/create" stores the record
    // under a new code of digits and answers it, "savegames/apply" answers the record of a
    // known code (and a message for any other), "savegames/getactive" and "savegames/remove"
    // work on the sending device's (its app_id's) last code, "savegames/confirm" is noted.
    void storeSavegames();
    // The record stored under a code (an empty record for an unknown one).
    QJsonObject storedSavegame(const QString& code) const { return savegames_.value(code); }
    // What the confirmations said, in order.
    const QList<bool>& savegameConfirmations() const { return confirmations_; }

    const QList<ReceivedRequest>& requests() const { return requests_; }
    QList<ReceivedRequest> requestsFor(const QString& path) const;
    int count(const QString& path) const { return int(requestsFor(path).size()); }
    void clearRequests() { requests_.clear(); }

    int stalledCount() const { return int(stalled_.size()); }
    // Answers every stalled request with its fixture; returns how many there were.
    int releaseStalled();

    // A port on 127.0.0.1 that nobody listens on (bound, then closed).
    static quint16 closedPort();
    // Decodes one field value: Base64 of a JSON value.
    static QJsonValue decodeField(const QByteArray& value, bool* ok);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Held {
        QPointer<QTcpSocket> socket;
        FakeReply reply;
    };
    FakeReply replyFor(const ReceivedRequest& request);
    void respond(QTcpSocket* socket, const FakeReply& reply);

    QString prefix_;
    quint16 port_ = 0;
    bool tls_ = false;
    QHash<QString, FakeReply> replies_;
    QHash<QString, QList<FakeReply>> queued_;
    FakeReply defaultReply_;
    QList<ReceivedRequest> requests_;
    QList<Held> stalled_;
    QList<QPointer<QTcpSocket>> silent_; // stalled part-way, closed with the server
    QHash<QString, Responder> responders_;
    QHash<QString, QJsonObject> savegames_; // record by code
    QHash<QString, QString> activeCodes_;   // code by app_id
    QList<bool> confirmations_;
};

// Runs the event loop until done() holds or timeoutMs of real time pass; returns done().
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the event loop for ms of real time.
void spinFor(int ms);

} // namespace testsupport
