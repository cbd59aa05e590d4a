// The streaming download: a whole 2xx body lands in the target, every other end leaves the
// target as it was and no temporary file behind, the size cap holds whether or not the server
// announces the length, a body shorter than announced is no file and a stalled one ends after the
// idle time-out.
#include "platform/net/Download.h"
#include "support/FakeGameServer.h"

#include <QDir>
#include <QFile>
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

} // namespace
