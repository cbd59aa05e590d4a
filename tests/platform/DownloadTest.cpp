// The streaming download: a whole 2xx body lands in the target, every other end leaves the
// target as it was and no temporary file behind, the size cap holds whether or not the server
// announces the length, a body shorter than announced is no file and a stalled one ends after the
// idle time-out. Connections a server keeps alive are reused, also past a server that closed one
// meanwhile; chunked bodies, interim answers and redirects on the same server are read as HTTP/1.1
// says, and a certificate nobody vouches for is refused.
#include "platform/net/Download.h"
#include "support/FakeGameServer.h"

#include <QDir>
#include <QFile>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using testsupport::FakeGameServer;
using testsupport::FakeReply;
using testsupport::waitUntil;

namespace {

// A server that writes a fixed HTTP head and body as they stand, then closes: for bodies without
// a length and bodies cut short.
class RawServer : public QTcpServer {
public:
    explicit RawServer(QByteArray response) : response_(std::move(response)) {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    s->write(response_);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/file.zip").arg(serverPort()); }

private:
    QByteArray response_;
};

// A server that keeps its connections open: each request's path picks a whole raw response.
// With answersPerConnection set, a connection is closed unanswered at the request after that
// many, as a server does whose keep-alive time ran out while the client was about to ask again.
class KeepAliveServer : public QTcpServer {
public:
    KeepAliveServer() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                ++connections;
                connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
            }
        });
    }
    QString url(const QByteArray& path) const {
        return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()) + QString::fromLatin1(path);
    }
    QHash<QByteArray, QByteArray> responses; // by path
    int answersPerConnection = 0;
    int connections = 0;

private:
    void serve(QTcpSocket* s) {
        Peer& peer = peers_[s];
        peer.buffer += s->readAll();
        qsizetype end;
        while ((end = peer.buffer.indexOf("\r\n\r\n")) >= 0) {
            const QList<QByteArray> requestLine = peer.buffer.left(peer.buffer.indexOf("\r\n")).split(' ');
            peer.buffer.remove(0, end + 4);
            if (answersPerConnection > 0 && peer.answered >= answersPerConnection) {
                s->disconnectFromHost();
                return;
            }
            ++peer.answered;
            s->write(
                responses.value(requestLine.value(1), "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
        }
    }
    struct Peer {
        QByteArray buffer;
        int answered = 0;
    };
    QHash<QTcpSocket*, Peer> peers_;
};

QByteArray withLength(const QByteArray& head, const QByteArray& body) {
    return head + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isListening());
        target = dir.filePath("pkg.zip");
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous");
    }

    std::optional<net::DownloadResult> fetch(const QUrl& url, qint64 maxBytes = 0, QString path = QString(),
                                             int idleTimeoutMs = 5000) {
        std::optional<net::DownloadResult> result;
        net::DownloadOptions options;
        options.syncToDisk = syncToDisk;
        options.maxBytes = maxBytes;
        options.idleTimeoutMs = idleTimeoutMs;
        downloader.get(
            url, path.isEmpty() ? target : path, options,
            [&](const net::DownloadResult& r) {
                EXPECT_FALSE(result.has_value()) << "reported twice";
                result = r;
            },
            [&](qint64 received, qint64 total) {
                progress.append({received, total});
            });
        EXPECT_FALSE(result.has_value()) << "never reported inside get()";
        waitUntil([&] { return result.has_value(); });
        testsupport::spinFor(20); // a second report would show here
        return result;
    }
    QByteArray targetContent() const {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QUrl urlFor(const QString& path) const { return QUrl(server.baseUrl() + "/" + path); }

    FakeGameServer server;
    net::Downloader downloader;
    QTemporaryDir dir;
    QString target;
    QList<QPair<qint64, qint64>> progress;
    bool syncToDisk = true;
};

TEST_F(DownloadTest, AWholeBodyReplacesTheTargetWithProgress) {
    QByteArray body(300000, 'x');
    body[0] = 'P';
    server.setReply("updates/pkg.zip", FakeReply::rawBody(body));
    const auto result = fetch(urlFor("updates/pkg.zip"), 1000000);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, net::DownloadResult::Outcome::Complete) << result->reason.toStdString();
    EXPECT_EQ(result->httpStatus, 200);
    EXPECT_EQ(result->bytes, body.size());
    EXPECT_EQ(targetContent(), body);
    EXPECT_EQ(filesInDir(), QStringList{"pkg.zip"}) << "no temporary file left";
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().first, body.size());
    EXPECT_EQ(progress.last().second, body.size());
    ASSERT_EQ(server.count("updates/pkg.zip"), 1);
    EXPECT_EQ(server.requestsFor("updates/pkg.zip").first().method, "OTHER") << "a GET, not a POST";
}

TEST_F(DownloadTest, EveryOtherEndLeavesTheTargetAsItWas) {
    using Outcome = net::DownloadResult::Outcome;
    RawServer unannounced("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(5000, 'y'));
    RawServer cutShort("HTTP/1.1 200 OK\r\nContent-Length: 9000\r\nConnection: close\r\n\r\n" +
                       QByteArray(4000, 'z'));
    server.setReply("missing.zip", FakeReply::rawBody("nope").withStatus(404));
    server.setReply("broken.zip", FakeReply::rawBody("oops").withStatus(500));
    server.setReply("hangup.zip", FakeReply::closed());
    server.setReply("big.zip", FakeReply::rawBody(QByteArray(4096, 'b')));
    struct Case {
        const char* name;
        QUrl url;
        qint64 cap;
        Outcome outcome;
    } cases[] = {
        {"404", urlFor("missing.zip"), 0, Outcome::HttpError},
        {"500", urlFor("broken.zip"), 0, Outcome::HttpError},
        {"hang-up", urlFor("hangup.zip"), 0, Outcome::TransportFailure},
        {"announced over the cap", urlFor("big.zip"), 4095, Outcome::TooLarge},
        {"streamed over the cap", QUrl(unannounced.url()), 4000, Outcome::TooLarge},
        {"cut short", QUrl(cutShort.url()), 0, Outcome::TransportFailure},
        {"closed port", QUrl(QStringLiteral("http://127.0.0.1:%1/x.zip").arg(FakeGameServer::closedPort())),
         0, Outcome::TransportFailure},
        {"plain http off this machine", QUrl("http://example.invalid/x.zip"), 0, Outcome::SecurityFailure},
        {"another scheme", QUrl("file:///etc/passwd"), 0, Outcome::SecurityFailure},
        {"user info in the address", QUrl("https://user:secret@example.invalid/x.zip"), 0,
         Outcome::SecurityFailure},
    };
    for (const bool sync : {true, false}) {
        syncToDisk = sync;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (sync ? " (synced)" : " (renamed without sync)"));
            const auto result = fetch(c.url, c.cap);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->outcome, c.outcome) << result->reason.toStdString();
            EXPECT_FALSE(result->reason.contains("secret"));
            EXPECT_EQ(targetContent(), "previous");
            EXPECT_EQ(filesInDir(), QStringList{"pkg.zip"}) << "no temporary file left";
        }
    }
    // The streamed cap stopped the transfer near the cap, not at the end of the body.
    EXPECT_LE(progress.isEmpty() ? 0 : progress.last().first, 4000);
}

TEST_F(DownloadTest, WithoutTheSyncAWholeBodyIsRenamedIntoPlace) {
    syncToDisk = false;
    const QByteArray body(50000, 'r');
    server.setReply("media.jpg", FakeReply::file(body));
    const auto result = fetch(urlFor("media.jpg"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, net::DownloadResult::Outcome::Complete) << result->reason.toStdString();
    EXPECT_EQ(targetContent(), body);
    EXPECT_EQ(filesInDir(), QStringList{"pkg.zip"}) << "the .part file became the target";
}

TEST_F(DownloadTest, AShortOrStalledBodyOfTheFileStoreIsNoFile) {
    using Outcome = net::DownloadResult::Outcome;
    const QByteArray body(6000, 'm');
    server.setReply("short.jpg", FakeReply::file(body.left(2500)).announcing(body.size()));
    server.setReply("stall.jpg", FakeReply::file(body).stallingAfter(1000));
    const struct {
        const char* path;
        Outcome outcome;
    } cases[] = {{"short.jpg", Outcome::TransportFailure}, {"stall.jpg", Outcome::TimedOut}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        progress.clear();
        const auto result = fetch(urlFor(c.path), 0, QString(), 400);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->outcome, c.outcome) << result->reason.toStdString();
        EXPECT_FALSE(result->ok());
        EXPECT_EQ(targetContent(), "previous");
        EXPECT_EQ(filesInDir(), QStringList{"pkg.zip"}) << "no temporary file left";
    }
}

TEST_F(DownloadTest, ATargetThatCannotBeWrittenFailsLater) {
    server.setReply("pkg.zip", FakeReply::rawBody("data"));
    const auto result = fetch(urlFor("pkg.zip"), 0, dir.filePath("no/such/folder/pkg.zip"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, net::DownloadResult::Outcome::FileError);
    EXPECT_EQ(server.count("pkg.zip"), 0) << "nothing fetched for a target that cannot be written";
}

TEST_F(DownloadTest, CancelEndsItWithoutTouchingTheTarget) {
    server.setReply("slow.zip", FakeReply::rawBody("late body").stalled());
    std::optional<net::DownloadResult> result;
    net::Download* d =
        downloader.get(urlFor("slow.zip"), target, {}, [&](const net::DownloadResult& r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));
    d->cancel();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, net::DownloadResult::Outcome::Cancelled);
    server.releaseStalled();
    testsupport::spinFor(50);
    EXPECT_EQ(targetContent(), "previous");
    EXPECT_EQ(filesInDir(), QStringList{"pkg.zip"});
}

TEST_F(DownloadTest, KeptAliveConnectionsServeEveryFormOfBody) {
    KeepAliveServer keepAlive;
    const QByteArray body = "the whole file";
    keepAlive.responses = {
        {"/plain", withLength("HTTP/1.1 200 OK", body)},
        {"/chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                     "4;ext=1\r\nthe \r\n6\r\nwhole \r\n4\r\nfile\r\n0\r\nX-Trailer: yes\r\n\r\n"},
        {"/moved", "HTTP/1.1 302 Found\r\nLocation: /plain\r\nContent-Length: 5\r\n\r\nmoved"},
        {"/interim", "HTTP/1.1 100 Continue\r\n\r\n" + withLength("HTTP/1.1 200 OK", body)},
        {"/empty", "HTTP/1.1 204 No Content\r\n\r\n"},
    };
    const struct {
        const char* path;
        QByteArray content;
    } cases[] = {
        {"/plain", body}, {"/chunked", body}, {"/moved", body}, {"/interim", body}, {"/empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        progress.clear();
        const auto result = fetch(QUrl(keepAlive.url(c.path)));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->outcome, net::DownloadResult::Outcome::Complete) << result->reason.toStdString();
        EXPECT_EQ(result->bytes, c.content.size());
        EXPECT_EQ(targetContent(), c.content);
        EXPECT_EQ(filesInDir(), QStringList{"pkg.zip"}) << "no temporary file left";
    }
    EXPECT_EQ(keepAlive.connections, 1) << "one connection for every download";
}

TEST_F(DownloadTest, DownloadsSideBySideEachKeepAConnectionForTheNext) {
    KeepAliveServer keepAlive;
    keepAlive.responses = {{"/f", withLength("HTTP/1.1 200 OK", "side by side")}};
    int complete = 0;
    auto startThree = [&] {
        for (int i = 0; i < 3; ++i)
            downloader.get(QUrl(keepAlive.url("/f")), dir.filePath(QStringLiteral("f%1").arg(i)), {},
                           [&](const net::DownloadResult& r) { complete += r.ok(); });
    };
    startThree();
    ASSERT_TRUE(waitUntil([&] { return complete == 3; }));
    startThree();
    ASSERT_TRUE(waitUntil([&] { return complete == 6; }));
    EXPECT_EQ(keepAlive.connections, 3) << "three at once need three connections, and no more after";
    for (int i = 0; i < 3; ++i) {
        QFile f(dir.filePath(QStringLiteral("f%1").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "side by side");
    }
}

TEST_F(DownloadTest, AServerThatClosedAKeptConnectionIsAskedAgainOnANewOne) {
    KeepAliveServer keepAlive;
    keepAlive.answersPerConnection = 1;
    keepAlive.responses = {{"/f", withLength("HTTP/1.1 200 OK", "fresh")}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto result = fetch(QUrl(keepAlive.url("/f")));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->outcome, net::DownloadResult::Outcome::Complete) << result->reason.toStdString();
        EXPECT_EQ(targetContent(), "fresh");
    }
    EXPECT_EQ(keepAlive.connections, 3);
}

TEST_F(DownloadTest, ResponsesThatAreNoFileLeaveTheTargetAsItWas) {
    using Outcome = net::DownloadResult::Outcome;
    KeepAliveServer keepAlive;
    const QByteArray elsewhere =
        QStringLiteral("http://127.0.0.1:%1/x").arg(FakeGameServer::closedPort()).toLatin1();
    keepAlive.responses = {
        {"/away", "HTTP/1.1 301 Moved\r\nLocation: " + elsewhere + "\r\nContent-Length: 0\r\n\r\n"},
        {"/loop", "HTTP/1.1 307 Again\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n"},
        {"/badchunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n"},
        {"/nohttp", "HELLO THERE\r\n\r\n"},
        {"/twolengths", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd"},
        {"/longhead", "HTTP/1.1 200 OK\r\nX-Pad: " + QByteArray(70 * 1024, 'p') + "\r\n\r\n"},
        {"/capped", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray("800\r\n") +
                        QByteArray(0x800, 'c') + "\r\n0\r\n\r\n"},
    };
    const struct {
        const char* path;
        Outcome outcome;
    } cases[] = {
        {"/away", Outcome::SecurityFailure},
        {"/loop", Outcome::TransportFailure},
        {"/badchunk", Outcome::TransportFailure},
        {"/nohttp", Outcome::TransportFailure},
        {"/twolengths", Outcome::TransportFailure},
        {"/longhead", Outcome::TransportFailure},
        {"/capped", Outcome::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto result = fetch(QUrl(keepAlive.url(c.path)), 1000);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->outcome, c.outcome) << result->reason.toStdString();
        EXPECT_EQ(targetContent(), "previous");
        EXPECT_EQ(filesInDir(), QStringList{"pkg.zip"}) << "no temporary file left";
    }
}

TEST_F(DownloadTest, ACertificateNobodyVouchesForIsRefused) {
    FakeGameServer tls(QStringLiteral("/api"), true);
    ASSERT_TRUE(tls.isListening());
    tls.setReply("pkg.zip", FakeReply::rawBody("data"));
    const auto result = fetch(QUrl(tls.baseUrl() + "/pkg.zip"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, net::DownloadResult::Outcome::SecurityFailure) << result->reason.toStdString();
    EXPECT_EQ(targetContent(), "previous");
    EXPECT_EQ(tls.count("pkg.zip"), 0) << "nothing asked of a server that could not show who it is";
}

// The other side of the same check: once the system trusts the server's certificate, the file
// comes over TLS, whole.
TEST_F(DownloadTest, AServerTheSystemTrustsServesOverTls) {
    FakeGameServer tls(QStringLiteral("/api"), true);
    ASSERT_TRUE(tls.isListening());
    // The certificate the server shows, as a refused handshake reports it.
    QSslCertificate shown;
    {
        QSslSocket probe;
        QObject::connect(&probe, &QSslSocket::sslErrors, [&](const QList<QSslError>& errors) {
            if (!errors.isEmpty()) shown = errors.first().certificate();
        });
        probe.connectToHostEncrypted(QStringLiteral("127.0.0.1"), tls.port());
        waitUntil([&] { return !shown.isNull() || probe.state() == QAbstractSocket::UnconnectedState; });
    }
    ASSERT_FALSE(shown.isNull());
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    trusting.addCaCertificate(shown);
    QSslConfiguration::setDefaultConfiguration(trusting);
    const QByteArray body(20000, 's');
    tls.setReply("pkg.zip", FakeReply::file(body));
    const auto result = fetch(QUrl(tls.baseUrl() + "/pkg.zip"));
    QSslConfiguration::setDefaultConfiguration(before);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, net::DownloadResult::Outcome::Complete) << result->reason.toStdString();
    EXPECT_EQ(targetContent(), body);
    EXPECT_EQ(filesInDir(), QStringList{"pkg.zip"});
}

} // namespace
