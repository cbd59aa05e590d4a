/*
 * Speaks HTTP/1.x over one TCP or TLS socket, one GET at a time, and can serve the next GET when
 * the response ended cleanly. get() sends the request; arriving bytes gather in buffer_, and
 * parse() repeats step() until a state needs more data or the response is over. The head, body and
 * end handlers are called along the way, and finish() reports the end once. Afterwards the
 * connection is either Idle and reusable or dead_ and about to delete itself. A handler may call
 * abort() at any moment, so dead_ is checked after each head or body call.
 */
#include "platform/net/HttpConnection.h"

#include "platform/net/ServerAddress.h"

#include <QMetaObject>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTimerEvent>

namespace net {

namespace {

// A head or a chunk line longer than this is no server's answer but a fault or an attack.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
constexpr qsizetype kMaxLineBytes = 1024;

int defaultPort(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

bool isHttps(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// Digits only, no sign, no overflow; -1 otherwise.
qint64 parseLength(QByteArrayView text) {
    // 18 digits reach at most 999999999999999999, which fits a qint64, so the loop needs no
    // overflow check.
    if (text.isEmpty() || text.size() > 18) return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A chunk's size in hex before any extension; -1 when it is none.
qint64 parseChunkSize(QByteArrayView line) {
    // "1A;name=value" is cut to "1A" and gives 1 * 16 + 10 = 26. At most 15 hex digits are taken,
    // which stays below 2^60 and cannot overflow.
    if (const qsizetype semicolon = line.indexOf(';'); semicolon >= 0) line = line.first(semicolon);
    line = line.trimmed();
    if (line.isEmpty() || line.size() > 15) return -1;
    qint64 value = 0;
    for (const char c : line) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

HttpConnection::HttpConnection(const QUrl& origin, QObject* parent) : QObject(parent), origin_(origin) {
    if (isHttps(origin)) {
        auto* ssl = new QSslSocket(this);
        // Not ignoring the errors keeps the certificate and host checks on; the kind is noted.
        connect(ssl, &QSslSocket::sslErrors, this, [this] { sawSslErrors_ = true; });
        socket_ = ssl;
    } else {
        socket_ = new QTcpSocket(this);
    }
    // A proxy from the environment must not sit between the game and a server on this machine.
    if (isLoopbackHost(origin.host())) socket_->setProxy(QNetworkProxy::NoProxy);
    // A close by the server can arrive both as disconnected and as RemoteHostClosedError. Both
    // lead to onClosed(), which leaves the connection dead the first time, so the second does
    // nothing.
    connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &HttpConnection::onClosed);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError) {
            onClosed();
            return;
        }
        // Certificate errors are announced through sslErrors before the failure itself, so the
        // noted flag tells a refused certificate from an ordinary network failure.
        const bool tls = sawSslErrors_ || error == QAbstractSocket::SslHandshakeFailedError ||
                         error == QAbstractSocket::SslInternalError ||
                         error == QAbstractSocket::SslInvalidUserDataError;
        finish(tls ? End::Security : End::Transport, QStringLiteral("%1 (socket error %2)")
                                                         .arg(tls ? "TLS failure" : "transport failure")
                                                         .arg(int(error)));
    });
}

HttpConnection::~HttpConnection() {
    handlers_ = {};
    dead_ = true;
}

bool HttpConnection::sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

// True only between two responses on an open socket. A new connection that has not connected yet
// is not idle in this sense.
bool HttpConnection::isIdle() const {
    return !dead_ && state_ == State::Idle && keepAlive_ &&
           socket_->state() == QAbstractSocket::ConnectedState;
}

// Call it on a new connection or an idle one: it replaces the handlers and parser state of
// whatever ran before.
void HttpConnection::get(const QUrl& url, int idleTimeoutMs, Handlers handlers) {
    handlers_ = std::move(handlers);
    state_ = State::Head;
    buffer_.clear();
    receivedAny_ = false;
    keepAlive_ = true;
    idleTimeoutMs_ = idleTimeoutMs;
    if (isHttps(origin_) && !QSslSocket::supportsSsl()) {
        // Reported through the event loop, so the end handler does not run inside get(). state_ is
        // already Head, without which finish() would ignore the call.
        QMetaObject::invokeMethod(
            this, [this] { finish(End::Security, QStringLiteral("TLS is not available here")); },
            Qt::QueuedConnection);
        return;
    }
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) target = "/";
    if (url.hasQuery()) target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    // Identity only: what arrives is what gets written.
    const QByteArray request =
        "GET " + target +
        " HTTP/1.1\r\nHost: " + url.authority(QUrl::FullyEncoded | QUrl::RemoveUserInfo).toLatin1() +
        "\r\nAccept: */*\r\nAccept-Encoding: identity\r\nUser-Agent: Vesperine\r\n\r\n";
    // A reused connection skips this and writes straight to the open socket.
    if (socket_->state() == QAbstractSocket::UnconnectedState) {
        const quint16 port = quint16(origin_.port(defaultPort(origin_)));
        if (auto* ssl = qobject_cast<QSslSocket*>(socket_))
            ssl->connectToHostEncrypted(origin_.host(), port);
        else
            socket_->connectToHost(origin_.host(), port);
    }
    // Written before the connection (or the TLS handshake) is up, it goes out once it is.
    socket_->write(request);
    // Armed from the start, so connecting and the TLS handshake count against the time-out too.
    armIdle();
}

// Ends the connection without calling any handler. dead_ is set before the socket is aborted,
// because that can emit disconnected, and onClosed() must then do nothing.
void HttpConnection::abort() {
    handlers_ = {};
    if (dead_) return;
    dead_ = true;
    if (idleTimer_) killTimer(idleTimer_);
    idleTimer_ = 0;
    socket_->abort();
    deleteLater();
}

// The idle time-out watches the socket in real time, as any network stack does: it is the
// transfer's, not the game's, so a manual game clock in tests neither ends nor holds a transfer.
void HttpConnection::armIdle() {
    // Each arrival of data starts the full wait again, so a slow transfer lives on as long as no
    // single gap reaches the limit.
    if (idleTimer_) killTimer(idleTimer_);
    idleTimer_ = idleTimeoutMs_ > 0 ? startTimer(idleTimeoutMs_) : 0;
}

void HttpConnection::timerEvent(QTimerEvent* event) {
    if (event->timerId() != idleTimer_) return;
    finish(End::TimedOut, QStringLiteral("no data within the idle time-out"));
}

void HttpConnection::onReadyRead() {
    if (dead_) return;
    if (state_ == State::Idle) {
        // Bytes nobody asked for: the connection is out of step and is not used again.
        socket_->readAll();
        // Makes isIdle() false, so the pool drops this connection at its next look.
        keepAlive_ = false;
        return;
    }
    buffer_ += socket_->readAll();
    receivedAny_ = true;
    armIdle();
    parse();
}

void HttpConnection::onClosed() {
    if (dead_) return;
    // Whatever still completes here cannot serve another request.
    keepAlive_ = false;
    // Bytes may still sit in the socket when the close is reported. They are parsed first, as they
    // can hold the end of the response.
    if (socket_->bytesAvailable() > 0 && state_ != State::Idle) {
        buffer_ += socket_->readAll();
        receivedAny_ = true;
        parse();
        if (dead_) return;
    }
    if (state_ == State::Idle) {
        // Closed while waiting in the pool: it is simply gone.
        abort();
    } else if (state_ == State::UntilClose) {
        keepAlive_ = false;
        // Without a length or chunks, the close itself marks the end of the body. In the other
        // states it means the response was cut short.
        finish(End::Complete, QString());
    } else {
        finish(End::Transport, receivedAny_
                                   ? QStringLiteral("the connection closed before the response was whole")
                                   : QStringLiteral("the connection closed without an answer"));
    }
}

void HttpConnection::parse() {
    while (step()) {
    }
}

// Takes count bytes off the buffer before calling the handler, and hands over the whole buffer
// without a copy when it can. remaining_ has no meaning in UntilClose, where nothing reads it.
bool HttpConnection::deliver(qsizetype count) {
    QByteArray bytes;
    if (count == buffer_.size()) {
        bytes.swap(buffer_);
    } else {
        bytes = buffer_.left(count);
        buffer_.remove(0, count);
    }
    remaining_ -= count;
    if (handlers_.body) handlers_.body(bytes);
    return !dead_; // the caller may have dropped the request
}

// Does one parsing step. True means the state moved on and the buffer may hold more to parse;
// false means wait for data or stop. "5\r\nhello\r\n0\r\n\r\n" runs through ChunkSize (5),
// ChunkData, ChunkEnd, ChunkSize (0) and Trailer, whose empty line completes the response.
bool HttpConnection::step() {
    switch (state_) {
    case State::Idle:
        return false;
    case State::Head: {
        const qsizetype end = buffer_.indexOf("\r\n\r\n");
        // The limit holds for a finished head and for one still arriving, so the buffer cannot
        // grow without end while waiting for the blank line.
        if (end > kMaxHeadBytes || (end < 0 && buffer_.size() > kMaxHeadBytes)) {
            finish(End::Transport, QStringLiteral("response head too long"));
            return false;
        }
        if (end < 0) return false;
        const QByteArray head = buffer_.left(end);
        buffer_.remove(0, end + 4);
        return parseHead(head);
    }
    case State::Body: {
        if (buffer_.isEmpty()) return false;
        // Takes no more than the announced length. With 10 bytes remaining and 14 in the buffer,
        // 10 are delivered and the other 4 stay behind, which makes finish() give up the
        // connection.
        if (!deliver(qMin<qint64>(remaining_, buffer_.size()))) return false;
        if (remaining_ == 0) {
            finish(End::Complete, QString());
            return false;
        }
        return false;
    }
    case State::UntilClose:
        if (!buffer_.isEmpty()) deliver(buffer_.size());
        return false;
    case State::ChunkSize:
    case State::Trailer: {
        const qsizetype eol = buffer_.indexOf("\r\n");
        // The line may be split between two arrivals; it stays in the buffer until its end has
        // come.
        if (eol < 0) {
            if (buffer_.size() > kMaxLineBytes) finish(End::Transport, QStringLiteral("chunk line too long"));
            return false;
        }
        const QByteArray line = buffer_.left(eol);
        buffer_.remove(0, eol + 2);
        if (state_ == State::Trailer) {
            if (line.isEmpty()) {
                finish(End::Complete, QString());
                return false;
            }
            return true; // a trailer field: not needed
        }
        remaining_ = parseChunkSize(line);
        if (remaining_ < 0) {
            finish(End::Transport, QStringLiteral("bad chunk size"));
            return false;
        }
        // A size of 0 is the last chunk; only trailer lines and the closing empty line follow.
        state_ = remaining_ == 0 ? State::Trailer : State::ChunkData;
        return true;
    }
    case State::ChunkData:
        if (buffer_.isEmpty()) return false;
        if (!deliver(qMin<qint64>(remaining_, buffer_.size()))) return false;
        // The buffer is used up but the chunk is not: its rest comes with later data.
        if (remaining_ > 0) return false;
        state_ = State::ChunkEnd;
        return true;
    case State::ChunkEnd:
        // The two bytes after a chunk can arrive separately, so a lone "\r" is not yet an error.
        if (buffer_.size() < 2) return false;
        if (!buffer_.startsWith("\r\n")) {
            finish(End::Transport, QStringLiteral("bad chunk end"));
            return false;
        }
        buffer_.remove(0, 2);
        state_ = State::ChunkSize;
        return true;
    }
    return false;
}

bool HttpConnection::parseHead(const QByteArray& head) {
    // Split at "\n"; the "\r" left at each line's end goes with trimmed().
    const QList<QByteArray> lines = head.split('\n');
    const QByteArray statusLine = lines.first().trimmed();
    // "HTTP/1.1 200 OK"
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine[8] != ' ') {
        finish(End::Transport, QStringLiteral("not an HTTP response"));
        return false;
    }
    const bool http10 = statusLine[7] == '0';
    // In "HTTP/1.1 200 OK" the minor version is at index 7, the space at 8 and the status at 9 to
    // 11, hence the minimum of 12 characters above.
    const qint64 status = parseLength(QByteArrayView(statusLine).sliced(9, 3));
    if (status < 100 || status > 599) {
        finish(End::Transport, QStringLiteral("not an HTTP status"));
        return false;
    }
    Head result;
    result.status = int(status);
    chunked_ = false;
    // HTTP/1.1 keeps the connection open unless told "close"; HTTP/1.0 closes it unless told
    // "keep-alive".
    keepAlive_ = !http10;
    bool lengthSeen = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            const qint64 length = parseLength(value);
            // Two different lengths mean nobody can say where the body ends.
            if (length < 0 || (lengthSeen && length != result.length)) {
                finish(End::Transport, QStringLiteral("bad Content-Length"));
                return false;
            }
            result.length = length;
            lengthSeen = true;
        } else if (name == "transfer-encoding") {
            chunked_ = value.toLower().contains("chunked");
        } else if (name == "connection") {
            const QByteArray v = value.toLower();
            if (v.contains("close")) keepAlive_ = false;
            if (v.contains("keep-alive") && http10) keepAlive_ = true;
        } else if (name == "location") {
            result.location = value;
        }
    }
    if (status < 200) {
        // An interim answer (100 Continue, 103 Early Hints): the real one follows.
        if (status == 101) {
            finish(End::Transport, QStringLiteral("an upgrade nobody asked for"));
            return false;
        }
        // state_ is still Head, so the next step reads the following head, and the values set here
        // are set anew from it.
        return true;
    }
    // Must come before the length is used below: chunked framing wins over a Content-Length sent
    // beside it.
    if (chunked_) result.length = -1; // the chunks say where the body ends
    // These two statuses never carry a body, whatever their headers announce, so waiting for one
    // would hang until the time-out.
    const bool noBody = status == 204 || status == 304;
    if (noBody) result.length = 0;
    if (handlers_.head) handlers_.head(result);
    if (dead_) return false;
    if (noBody || (!chunked_ && result.length == 0)) {
        finish(End::Complete, QString());
        return false;
    }
    if (chunked_) {
        state_ = State::ChunkSize;
    } else if (result.length > 0) {
        state_ = State::Body;
        remaining_ = result.length;
    } else {
        state_ = State::UntilClose;
        keepAlive_ = false;
    }
    return true;
}

// Ends the current response, whatever the reason. The check on Idle keeps a late error or timer
// from reporting a second time.
void HttpConnection::finish(End end, const QString& reason) {
    if (dead_ || state_ == State::Idle) return;
    if (idleTimer_) killTimer(idleTimer_);
    idleTimer_ = 0;
    // State and handlers are put away before the end handler runs, because that handler may start
    // the next get() on this same connection, as a followed redirect does. Clearing them
    // afterwards would wipe out the new request.
    state_ = State::Idle;
    Handlers handlers = std::move(handlers_);
    handlers_ = {};
    // Whatever came after the response was not asked for: the connection is out of step.
    const bool reusable = end == End::Complete && keepAlive_ && buffer_.isEmpty() &&
                          socket_->state() == QAbstractSocket::ConnectedState;
    if (end == End::Complete) ++served_;
    if (!reusable) {
        // Set before the socket is aborted, so the signals that follow are ignored. The object
        // itself lasts until the event loop runs again, so the end handler can still ask it about
        // the failed request.
        dead_ = true;
        socket_->abort();
        deleteLater();
    }
    if (handlers.end) handlers.end(end, reason);
}

} // namespace net
