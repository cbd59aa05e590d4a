#pragma once
// One HTTP/1.1 connection to one server (scheme, host and port), plain or TLS, that fetches one
// GET at a time and stays open between them when the server keeps it alive. Downloads of many
// small files reuse it as curl does, with no thread between the socket and the caller. TLS goes
// through QSslSocket with its certificate and host name checks on; any TLS error ends the
// request as a security failure. The body is handed on as it arrives (Content-Length, chunked,
// or up to the close); a stall longer than the idle time-out ends it.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QTcpSocket;

namespace net {

class HttpConnection : public QObject {
public:
    enum class End {
        Complete,  // the whole response arrived
        Transport, // no connection, cut off, a response that is no HTTP
        Security,  // TLS refused
        TimedOut,  // no data for the idle time-out
    };
    struct Head {
        int status = 0;
        qint64 length = -1; // the announced body length; -1 when unknown
        QByteArray location;
    };
    struct Handlers {
        std::function<void(const Head& head)> head;
        std::function<void(const QByteArray& bytes)> body;
        std::function<void(End end, const QString& reason)> end;
    };

    explicit HttpConnection(const QUrl& origin, QObject* parent = nullptr);
    ~HttpConnection() override;

    static bool sameOrigin(const QUrl& a, const QUrl& b);
    const QUrl& origin() const { return origin_; }

    // Sends the request; the handlers are called later, never inside get(), and end once. A
    // handler may call abort() or start the next get() on this connection from within.
    void get(const QUrl& url, int idleTimeoutMs, Handlers handlers);
    // Drops the request in flight without a report, and the connection with it.
    void abort();
    // Connected, no request in flight and kept alive by the server: ready for the next get().
    bool isIdle() const;
    // Whether an earlier response came over this connection: a failure before the first byte of
    // the next one may be a server that closed it meanwhile, and a fresh connection may succeed.
    bool wasReused() const { return served_ > 0; }
    bool receivedAny() const { return receivedAny_; }

private:
    enum class State { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, UntilClose, Idle };
    void timerEvent(QTimerEvent* event) override;
    void onReadyRead();
    void onClosed();
    void parse();
    bool step(); // one part of the response; false when more bytes are needed or it ended
    bool parseHead(const QByteArray& head);
    bool deliver(qsizetype count);
    void finish(End end, const QString& reason);
    void armIdle();

    QUrl origin_;
    QTcpSocket* socket_ = nullptr;
    Handlers handlers_;
    QByteArray buffer_;
    State state_ = State::Idle;
    qint64 remaining_ = 0; // of the body or the chunk
    bool keepAlive_ = false;
    bool sawSslErrors_ = false;
    bool receivedAny_ = false;
    bool dead_ = false;
    int served_ = 0;
    int idleTimeoutMs_ = 0;
    int idleTimer_ = 0;
    bool chunked_ = false;
};

} // namespace net
