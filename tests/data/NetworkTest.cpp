// The server client against the fake game server on loopback: the envelope field by field, each
// answer code, error display, the pending-path rule, and a server that is closed, insecure or
// absent.
#include "data/Network.h"
#include "core/Config.h"
#include "data/NetworkRequest.h"
#include "platform/Trace.h"
#include "support/FakeGameServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using testsupport::FakeGameServer;
using testsupport::FakeReply;
using testsupport::waitUntil;

namespace {

// Sends requests through the one Network instance to a FakeGameServer made anew for each test,
// then turns the event loop with waitUntil until a callback, a hook or the list of pending paths
// shows the outcome. The client outlives the tests, so the fixture sets its url, time-out,
// userdata provider and hooks before a test and takes them out afterwards. Calls to the loader and
// popup hooks collect here, and calls to a request's callback collect in an Answers. A failure
// that reaches a callback is a record with con_error: 1521 for a body that does not decode to
// JSON, 1551 for JSON without a usable success field, 1561 for a connection refused as insecure,
// 1571 for a failed transport or HTTP status.
struct Hooks {
    int loaderShown = 0;
    int loaderHidden = 0;
    std::vector<int> errorPopups;
    std::vector<QString> messagePopups;
};

// Collects what reached one callback.
struct Answers {
    std::vector<QJsonObject> got;
    // The callback keeps the address of this object, so an Answers must stay where it is until its
    // request has ended or its owner is gone.
    NetworkCallback cb() {
        return [this](const QJsonObject& a) { got.push_back(a); };
    }
};

class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<FakeGameServer>();
        ASSERT_TRUE(server->isListening());
        Config::getInstance()->setUrl(server->baseUrl());
        // The instance is shared, so a test starts from the default time-out and no provider,
        // whatever ran before it.
        net->setIdleTimeout(Network::IDLE_TIMEOUT_MS);
        net->setUserdataProvider(nullptr);
        // These hooks capture the fixture itself, which is why TearDown has to clear them before
        // the fixture dies.
        net->setLoaderHooks([this] { ++hooks.loaderShown; }, [this] { ++hooks.loaderHidden; });
        net->setErrorPopupHook([this](int code) { hooks.errorPopups.push_back(code); });
        net->setMessagePopupHook([this](const QString& key) { hooks.messagePopups.push_back(key); });
    }
    void TearDown() override {
        // The order matters: held answers are let go first, so that open requests can end while
        // the server and the hooks still exist. Only then is the server destroyed, and the events
        // left over are run before the hooks go.
        server->releaseStalled();
        waitUntil([this] { return net->pendingPaths().isEmpty(); });
        server.reset();
        QCoreApplication::processEvents();
        // With an empty url the client sends nothing, so no later request can go to the port of
        // the destroyed server.
        Config::getInstance()->setUrl(QString());
        net->setIdleTimeout(Network::IDLE_TIMEOUT_MS);
        net->setUserdataProvider(nullptr);
        net->setLoaderHooks(nullptr, nullptr);
        net->setErrorPopupHook(nullptr);
        net->setMessagePopupHook(nullptr);
    }

    // Sends one request with the answer fixture and waits for its one outcome.
    std::optional<QJsonObject> roundTrip(const FakeReply& reply, bool showLoader = false,
                                         bool showError = false) {
        server->setReply("test/path", reply);
        Answers a;
        net->sendRequest("test/path", QJsonObject{{"x", 1}}, a.cb(), showLoader, showError);
        // The wait also ends when the path is no longer pending, because with error display on a
        // failed request ends without calling back. Waiting for the answer alone would then run
        // into the time-out.
        waitUntil([&] { return !a.got.empty() || !net->isPending("test/path"); });
        QCoreApplication::processEvents(); // a second, wrong call would show here
        EXPECT_LE(a.got.size(), 1u);
        // An empty result means the request ended unheard, so callers check has_value() before
        // they read the record.
        if (a.got.empty()) return std::nullopt;
        return a.got.front();
    }

    Network* net = Network::getInstance();
    std::unique_ptr<FakeGameServer> server;
    Hooks hooks;
};

// Tests compare this whole record with the answer, so a further field beside the code would fail
// them too.
QJsonObject conError(int code) {
    return QJsonObject{{"con_error", code}};
}

TEST_F(NetworkTest, SaveInfoCarriesTheEnvelopeAndTheRecordAsBase64FormFields) {
    // The provider gives only four of the eight envelope fields. The versions, environments and
    // system expected below are added by the client.
    net->setUserdataProvider([] {
        return QJsonObject{{"lang", "de"},
                           {"app_id", "3fa9c0d2e41b77"},
                           {"abtest_id", 2},
                           {"appupdate_id", QJsonValue::Null}};
    });
    // The probe text puts "+" and "/" into the Base64, which an unescaped form body would spoil.
    QJsonObject record{
        {"app_id", "3fa9c0d2e41b77"},           {"firstStart", true}, {"os", "win"}, {"language", "en"},
        {"device_string", "Desktop ; Test OS"}, {"push_id", "null"}};
    // Base64 writes the value 62 as "+" and 63 as "/". The low six bits of "~" and ">" are 62 and
    // those of "?" are 63, so they show up when such a character is the third byte of a group of
    // three. Each pass inserts the probe as it stands and then lengthens it by a space for the
    // next try, until the encoded record holds both signs.
    for (QString probe = "~~~>>>?~??~?"; !NetworkRequest::encodeRecord(record).contains('+') ||
                                         !NetworkRequest::encodeRecord(record).contains('/');
         probe += ' ')
        record.insert("probe", probe);

    Answers a;
    QThread* answeredOn = nullptr;
    // The thread is noted inside the callback, since by the time the wait returns nothing else
    // would tell where the answer was delivered.
    net->sendRequest("devices/saveInfo", record, [&](const QJsonObject& answer) {
        answeredOn = QThread::currentThread();
        a.got.push_back(answer);
    });
    ASSERT_TRUE(waitUntil([&] { return !a.got.empty(); }));

    ASSERT_EQ(server->count("devices/saveInfo"), 1);
    const auto r = server->requestsFor("devices/saveInfo").front();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    // Comparing the full key list also rules out a third form field. The extra parentheses keep
    // the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(r.fields.keys(), (QList<QString>{"data", "userdata"}));
    ASSERT_TRUE(r.userdataValid);
    // The null from the provider must arrive as a JSON null and not as a missing key, which the
    // comparison of whole objects tells apart.
    EXPECT_EQ(r.userdata, (QJsonObject{{"app_version", "1.11.9"},
                                       {"env", "prod"},
                                       {"abtest_env", "prod"},
                                       {"os", "win"},
                                       {"lang", "de"},
                                       {"app_id", "3fa9c0d2e41b77"},
                                       {"abtest_id", 2},
                                       {"appupdate_id", QJsonValue::Null}}));
    ASSERT_TRUE(r.dataValid);
    EXPECT_EQ(r.data, QJsonValue(record));
    // Each field on the wire is the percent-escaped Base64 of the JSON text, in one line.
    EXPECT_TRUE(r.body.contains("data=" + QUrl::toPercentEncoding(NetworkRequest::encodeRecord(record))));
    // A form decoder reads a bare "+" as a space, which would damage the Base64, so it has to
    // travel as "%2B". The probe made sure that the record really contains one.
    EXPECT_FALSE(r.body.contains('+'));
    EXPECT_FALSE(r.body.contains('\n'));

    EXPECT_EQ(a.got.front(), (QJsonObject{{"success", true}}));
    // Callers may touch objects of the main thread in their callbacks, so the answer has to come
    // on the application's thread.
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());
}

TEST_F(NetworkTest, WithoutSettingsTheEnvelopeHasAnEmptyLanguageAndNulls) {
    Answers a;
    net->sendRequest("devices/saveInfo", QJsonObject{}, a.cb());
    ASSERT_TRUE(waitUntil([&] { return !a.got.empty(); }));
    const auto r = server->requests().front();
    EXPECT_EQ(r.userdata.value("lang"), QJsonValue(""));
    // For a missing key, value() gives an undefined value, for which isNull() is false. So this
    // asks that the keys are present and null, and the size check after it that the other fields
    // are there as well.
    for (const char* key : {"app_id", "abtest_id", "appupdate_id"})
        EXPECT_TRUE(r.userdata.value(key).isNull()) << key;
    EXPECT_EQ(r.userdata.size(), 8);
}

TEST_F(NetworkTest, TheDataFieldIsLeftOutOnlyWhenThereIsNoData) {
    struct Case {
        const char* path;
        // An empty record and no data are different things: {} is sent as a data field, while a
        // JSON null leaves the field out altogether.
        std::optional<QJsonValue> data; // nullopt: the record overload with {}
        bool hasData;
        QJsonValue expected;
    } cases[] = {
        {"case/empty", std::nullopt, true, QJsonObject{}},
        {"case/none", QJsonValue(), false, QJsonValue()},
        {"case/null", QJsonValue(QJsonValue::Null), false, QJsonValue()},
        {"case/list", QJsonArray{1, "two"}, true, QJsonArray{1, "two"}},
    };
    Answers a;
    // The four requests are in flight together. They need different paths, as a path that is still
    // pending would not be sent a second time.
    for (const Case& c : cases) {
        if (c.data)
            net->sendRequestValue(c.path, *c.data, a.cb());
        else
            net->sendRequest(c.path, QJsonObject{}, a.cb());
    }
    ASSERT_TRUE(waitUntil([&] { return a.got.size() == std::size(cases); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(server->count(c.path), 1);
        const auto r = server->requestsFor(c.path).front();
        EXPECT_EQ(r.hasData, c.hasData);
        // Without a data field there is nothing to compare, so only its absence is checked.
        if (c.hasData) {
            EXPECT_EQ(r.data, c.expected);
        }
        EXPECT_TRUE(r.userdataValid);
    }
    EXPECT_EQ(server->requestsFor("case/empty").front().fields.value("data"), "e30="); // Base64 of "{}"
}

TEST_F(NetworkTest, EachAnswerReachesTheCallbackAsRecordOrCode) {
    const QJsonObject full{{"success", true}, {"message", ""}, {"abtest_id", 3}, {"list", QJsonArray{1, 2}}};
    const QJsonObject declined{{"success", false}, {"message", "savegame_not_found"}};
    // The rows fall into three steps. A bad status or a lost connection gives 1571 even if the
    // body is good, a body that cannot be decoded gives 1521, and decoded JSON whose success is
    // not true, false, 1 or 0 gives 1551. Anything else is passed on as it came, so 1 stays a
    // number and a declined answer keeps its message.
    struct Case {
        const char* what;
        // The garbage row states its length of 12 because its text starts with a zero byte and
        // would otherwise be taken as empty.
        FakeReply reply;
        QJsonObject expected;
    } cases[] = {
        {"success true, fields passed on", FakeReply::answer(full), full},
        {"success 1", FakeReply::answer(QJsonObject{{"success", 1}}), QJsonObject{{"success", 1}}},
        {"success false, unchanged", FakeReply::answer(declined), declined},
        {"success 0", FakeReply::answer(QJsonObject{{"success", 0}}), QJsonObject{{"success", 0}}},
        {"plain JSON, not Base64", FakeReply::rawBody(R"({"success":true})"), conError(1521)},
        {"empty body", FakeReply::rawBody(""), conError(1521)},
        {"garbage bytes", FakeReply::rawBody(QByteArray("\x00\xff<html>oops", 12)), conError(1521)},
        {"Base64 of no JSON", FakeReply::rawBody(QByteArray("not json at all").toBase64()), conError(1521)},
        {"JSON null", FakeReply::answer(QJsonValue::Null), conError(1551)},
        {"success missing", FakeReply::answer(QJsonObject{{"message", "x"}}), conError(1551)},
        {"success null", FakeReply::answer(QJsonObject{{"success", QJsonValue::Null}}), conError(1551)},
        {"success a text", FakeReply::answer(QJsonObject{{"success", "true"}}), conError(1551)},
        {"success 2", FakeReply::answer(QJsonObject{{"success", 2}}), conError(1551)},
        {"a list", FakeReply::answer(QJsonArray{QJsonObject{{"success", true}}}), conError(1551)},
        {"HTTP 500 with a good body", FakeReply::success().withStatus(500), conError(1571)},
        {"HTTP 302", FakeReply::success().withStatus(302), conError(1571)},
        {"connection closed, no answer", FakeReply::closed(), conError(1571)},
    };
    // The rows share one path, which works because roundTrip returns only after the request has
    // had its outcome.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = roundTrip(c.reply);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.expected);
    }
    // Error display off: neither popups nor the loading view, whatever came back.
    EXPECT_EQ(hooks.loaderShown + hooks.loaderHidden, 0);
    // Even the failing rows leave the popups alone here: with error display off, the code goes to
    // the callback and showing it is the caller's business.
    EXPECT_TRUE(hooks.errorPopups.empty());
    EXPECT_TRUE(hooks.messagePopups.empty());
}

// Answers 200 to every request and then streams its body without end, as fast as the client
// takes it: with a Content-Length that is a lie, or with none.
class EndlessServer : public QTcpServer {
public:
    // No port is given to listen(), so the system picks a free one, which baseUrl() then reads
    // back.
    explicit EndlessServer(qint64 announced) : announced_(announced) { listen(QHostAddress::LocalHost); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(serverPort()); }
    // Counts bytes handed to the socket, including those still in its buffer, so it can run ahead
    // of what the client has received.
    qint64 sent = 0;

protected:
    void incomingConnection(qintptr handle) override {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        // One request may arrive in several pieces, each with its own readyRead. The property on
        // the socket lets the head go out once, and later pieces are read off and dropped.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            socket->readAll();
            if (socket->property("answering").toBool()) return;
            socket->setProperty("answering", true);
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
            // A negative length leaves the header out. The body then lasts until the connection
            // closes, so the client has no figure to judge it by beforehand.
            if (announced_ >= 0) head += "Content-Length: " + QByteArray::number(announced_) + "\r\n";
            socket->write(head + "Connection: close\r\n\r\n");
            feed(socket);
        });
        // Whenever the socket has passed some bytes on, the buffer is topped up again, which keeps
        // the stream going for as long as the client reads.
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { feed(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void feed(QTcpSocket* socket) {
        static const QByteArray chunk(64 * 1024, 'A'); // Base64 letters, so it reads as a body
        // The buffer is filled to about 256 KiB (4 chunks of 64 KiB) and then left until
        // bytesWritten calls again. Without that limit the loop would not return while the client
        // is connected, and memory would fill up.
        while (socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < 4 * chunk.size()) {
            socket->write(chunk);
            sent += chunk.size();
        }
    }
    qint64 announced_;
};

TEST_F(NetworkTest, AnAnswerWithoutEndIsCutOffAtItsCapAsATransportFailure) {
    // A length of 10^12, and none at all: either way the client stops as the cap is passed.
    for (const qint64 announced : {qint64(1000000000000), qint64(-1)}) {
        SCOPED_TRACE(announced);
        EndlessServer endless(announced);
        ASSERT_TRUE(endless.isListening());
        Config::getInstance()->setUrl(endless.baseUrl());
        Answers a;
        QElapsedTimer took;
        took.start();
        net->sendRequest("test/path", QJsonObject{}, a.cb());
        ASSERT_TRUE(waitUntil([&] { return !a.got.empty(); }, 10000));
        EXPECT_EQ(a.got.front(), conError(1571));
        // The wait above allows 10 seconds, so this tighter limit is what shows that the stream
        // was cut off promptly.
        EXPECT_LT(took.elapsed(), 5000);
        EXPECT_FALSE(net->isPending("test/path"));
        // It was the cap that ended it, and far less than the stream could have poured in by
        // now went out: the client stopped reading.
        EXPECT_GT(endless.sent, announced < 0 ? Network::DEFAULT_ANSWER_CAP : 0);
        // The count includes buffered bytes, so this limit is loose on purpose. The lower limit
        // before it depends on the case: without a length the client has to read past the cap to
        // notice, while with the huge one it is enough that anything was sent.
        EXPECT_LT(endless.sent, 64LL * 1024 * 1024);
        QCoreApplication::processEvents();
        // Closing the connection in mid-stream must not bring a second failure for the same
        // request.
        EXPECT_EQ(a.got.size(), 1u);
    }
}

TEST_F(NetworkTest, AnAnswerIsReadUpToItsPathsCapAndRefusedPastIt) {
    const qint64 cap = Network::answerCap("test/path");
    ASSERT_EQ(cap, Network::DEFAULT_ANSWER_CAP);
    // Base64 makes four bytes of every three; the record's braces and "success" add a little.
    const auto padded = [](qint64 bytes) {
        // For 1000000 bytes the pad is 749960 characters. The rest of the JSON adds 25, and Base64
        // turns the 749985 into 999980, just within the limit. Asking for 100 more gives 1000080,
        // just past it.
        return QJsonObject{{"success", true}, {"pad", QString(int(bytes * 3 / 4 - 40), u'x')}};
    };
    // The sizes are checked before anything is sent, so if the encoding changes, the test fails
    // here and not with a puzzling answer further down.
    EXPECT_LE(NetworkRequest::encodeRecord(padded(cap)).size(), cap);
    EXPECT_GT(NetworkRequest::encodeRecord(padded(cap + 100)).size(), cap);

    const auto within = roundTrip(FakeReply::answer(padded(cap)));
    ASSERT_TRUE(within.has_value());
    EXPECT_EQ(*within, padded(cap));
    const auto past = roundTrip(FakeReply::answer(padded(cap + 100)));
    ASSERT_TRUE(past.has_value());
    // The body is well formed, so its size is the only reason for the refusal, and it is reported
    // like a broken connection.
    EXPECT_EQ(*past, conError(1571));

    // Paths that carry lists may carry more; a savegame most of all.
    EXPECT_GT(Network::answerCap("devices/saveInfo"), cap);
    EXPECT_GT(Network::answerCap("savegames/apply"), Network::answerCap("testthemes/get"));
}

TEST_F(NetworkTest, AServerThatGoesSilentFailsAfterTheIdleTimeOut) {
    // Short enough to run out long before the 3000 ms reply. The stalled reply would not come at
    // all until TearDown releases it.
    net->setIdleTimeout(200);
    for (const FakeReply& reply : {FakeReply::success().afterMs(3000), FakeReply::success().stalled()}) {
        const auto got = roundTrip(reply);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, conError(1571));
        // The path has to be free after the time-out, or the second round would not be sent.
        EXPECT_FALSE(net->isPending("test/path"));
    }
}

TEST_F(NetworkTest, ErrorDisplayShowsPopupsInsteadOfCallingBack) {
    struct Case {
        const char* what;
        FakeReply reply;
        bool showLoader;
        // With error display on, only the success row calls back. A failure is shown to the player
        // instead, and the caller learns nothing of it.
        bool called;                   // the callback ran
        std::vector<int> errors;       // error popups by code
        // A declined answer shows its message only if that is a text with something in it. An
        // empty text or the number 0 gives no popup, yet still hides the loader if it was shown.
        std::vector<QString> messages; // message popups by key
        // The loader is hidden for a failure that had shown it. On success it stays up, as the
        // callback has run and its caller takes over.
        int hidden;                    // loader hides
    } cases[] = {
        {"success", FakeReply::success(), true, true, {}, {}, 0},
        {"declined with a key",
         FakeReply::declined("savegame_not_found"),
         true,
         false,
         {},
         {"savegame_not_found"},
         1},
        {"declined with an empty key", FakeReply::declined(""), true, false, {}, {}, 1},
        {"declined with message 0",
         FakeReply::answer(QJsonObject{{"success", false}, {"message", 0}}),
         false,
         false,
         {},
         {},
         0},
        {"garbage", FakeReply::rawBody("<<garbage>>"), true, false, {1521}, {}, 1},
        {"success missing", FakeReply::answer(QJsonObject{{"message", "k"}}), true, false, {1551}, {}, 1},
        {"null", FakeReply::answer(QJsonValue::Null), false, false, {1551}, {}, 0},
        {"status 503", FakeReply::success().withStatus(503), true, false, {1571}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hooks add up over the whole test, so they are emptied to count for one row alone.
        hooks = Hooks{};
        server->setReply("test/path", c.reply);
        Answers a;
        net->sendRequest("test/path", QJsonObject{}, a.cb(), c.showLoader, true);
        // The end of the request is awaited rather than an answer, since most rows never call
        // back.
        ASSERT_TRUE(waitUntil([&] { return !net->isPending("test/path"); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(a.got.size(), c.called ? 1u : 0u);
        EXPECT_EQ(hooks.errorPopups, c.errors);
        EXPECT_EQ(hooks.messagePopups, c.messages);
        EXPECT_EQ(hooks.loaderShown, c.showLoader ? 1 : 0);
        EXPECT_EQ(hooks.loaderHidden, c.hidden);
    }
}

TEST_F(NetworkTest, WithoutErrorDisplayTheLoaderIsLeftToTheCallerOnFailures) {
    // The same kind of failure hides the loader when error display is on. Here the callback gets
    // the code, so hiding is left to it.
    const auto got = roundTrip(FakeReply::rawBody("garbage!"), /*showLoader=*/true);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, conError(1521));
    EXPECT_EQ(hooks.loaderShown, 1);
    EXPECT_EQ(hooks.loaderHidden, 0);
}

TEST_F(NetworkTest, APendingPathIsNotSentAgainAndItsSecondCallbackNeverRuns) {
    server->setReply("devices/getLifeCd", FakeReply::success({{"n", 1}}).stalled());
    Answers first, second, other;
    net->sendRequest("devices/getLifeCd", QJsonObject{{"kind", "a"}}, first.cb());
    net->sendRequest("devices/getLifeCd", QJsonObject{{"kind", "b"}}, second.cb());
    net->sendRequest("other/path", QJsonObject{}, other.cb());
    // The answer on the other path shows that a pending path holds up only itself. It was also
    // sent last, which gives a wrongly repeated request time to show.
    ASSERT_TRUE(waitUntil([&] { return server->stalledCount() == 1 && !other.got.empty(); }));
    EXPECT_TRUE(net->isPending("devices/getLifeCd"));
    EXPECT_EQ(net->pendingPaths(), QStringList{"devices/getLifeCd"});

    EXPECT_EQ(server->releaseStalled(), 1);
    ASSERT_TRUE(waitUntil([&] { return !first.got.empty(); }));
    // Leaves some time in which a second request or a late callback would come to light before the
    // counts are checked.
    testsupport::spinFor(50);
    EXPECT_EQ(first.got.size(), 1u);
    EXPECT_TRUE(second.got.empty());
    ASSERT_EQ(server->count("devices/getLifeCd"), 1);
    EXPECT_EQ(server->requestsFor("devices/getLifeCd").front().data, QJsonValue(QJsonObject{{"kind", "a"}}));

    // Once ended, the path can be sent again.
    server->setReply("devices/getLifeCd", FakeReply::success());
    Answers third;
    net->sendRequest("devices/getLifeCd", QJsonObject{{"kind", "c"}}, third.cb());
    ASSERT_TRUE(waitUntil([&] { return !third.got.empty(); }));
    EXPECT_EQ(server->count("devices/getLifeCd"), 2);
    // The second request was dropped for good and not put off: freeing the path and sending a
    // third does not bring its callback back.
    EXPECT_TRUE(second.got.empty());
}

// Reports must reach the server: one sent while another is pending waits behind it, and each goes
// out in order with its own answer; a report whose sender went meanwhile still goes.
TEST_F(NetworkTest, AReportWaitsBehindThePendingOneAndEachGetsItsOwnAnswer) {
    // The queued reply serves the first request and the standing one those after it, so n tells
    // which reply a callback was given.
    server->queueReply("devices/lifeUsed", FakeReply::success({{"n", 1}}).stalled());
    server->setReply("devices/lifeUsed", FakeReply::success({{"n", 2}}));
    Answers first, second, third, other;
    auto sender = std::make_unique<QObject>();
    // On this path a request made while another is pending is kept in line, where on
    // devices/getLifeCd it is dropped. The path decides which of the two happens.
    net->sendRequest("devices/lifeUsed", QJsonObject{{"current_lifes", 5}}, first.cb());
    net->sendRequest("devices/lifeUsed", QJsonObject{{"current_lifes", 4}}, second.cb(), false, false,
                     sender.get());
    net->sendRequest("devices/lifeUsed", QJsonObject{{"current_lifes", 3}}, third.cb());
    net->sendRequest("other/path", QJsonObject{}, other.cb());
    ASSERT_TRUE(waitUntil([&] { return server->stalledCount() == 1 && !other.got.empty(); }));
    EXPECT_EQ(server->count("devices/lifeUsed"), 1);
    // The request in flight is not counted, only the two behind it.
    EXPECT_EQ(net->waitingCount("devices/lifeUsed"), 2);

    sender.reset(); // the second report's sender goes before its turn
    EXPECT_EQ(server->releaseStalled(), 1);
    // The third is last in line, so once it has its answer the two before it are done as well.
    ASSERT_TRUE(waitUntil([&] { return !third.got.empty(); }));
    testsupport::spinFor(50);
    const QList<testsupport::ReceivedRequest> sent = server->requestsFor("devices/lifeUsed");
    ASSERT_EQ(sent.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sent[i].data.toObject().value("current_lifes").toInt(), 5 - i)
            << "in the order they were made";
    ASSERT_EQ(first.got.size(), 1u);
    EXPECT_EQ(first.got.front().value("n").toInt(), 1);
    EXPECT_TRUE(second.got.empty()) << "nobody is left to hear it";
    ASSERT_EQ(third.got.size(), 1u);
    EXPECT_EQ(third.got.front().value("n").toInt(), 2);
    EXPECT_EQ(net->waitingCount("devices/lifeUsed"), 0);
    EXPECT_FALSE(net->isPending("devices/lifeUsed"));
}

TEST_F(NetworkTest, WaitingReportsFollowOneAnotherAlsoWhenEachFailsAtOnce) {
    server->setReply("devices/saveEvent", FakeReply::success().stalled());
    Answers first, second, third;
    net->sendRequest("devices/saveEvent", QJsonObject{{"kind", "a"}}, first.cb());
    net->sendRequest("devices/saveEvent", QJsonObject{{"kind", "b"}}, second.cb());
    net->sendRequest("devices/saveEvent", QJsonObject{{"kind", "c"}}, third.cb());
    // The first request must have reached the server before the url is cleared, or all three would
    // fail and the line behind it would not be tested.
    ASSERT_TRUE(waitUntil([&] { return server->stalledCount() == 1; }));
    Config::getInstance()->setUrl(QString()); // offline from here on
    server->releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return !third.got.empty(); }));
    EXPECT_EQ(first.got.size(), 1u);
    ASSERT_EQ(second.got.size(), 1u);
    EXPECT_EQ(second.got.front(), conError(1571));
    EXPECT_EQ(third.got.front(), conError(1571));
    // The waiting requests were made while the url was still set, yet they fail unsent. So the url
    // is looked up when a request's turn comes and not when it is queued.
    EXPECT_EQ(server->count("devices/saveEvent"), 1);
}

TEST_F(NetworkTest, AFailedRequestFreesItsPath) {
    // Standing, not one-off: Qt's HTTP layer sends a POST again itself when the connection
    // closes before any answer, so the hang-up must meet every attempt.
    server->setReply("p", FakeReply::closed());
    Answers a, b;
    net->sendRequest("p", QJsonObject{}, a.cb());
    ASSERT_TRUE(waitUntil([&] { return !a.got.empty(); }));
    EXPECT_EQ(a.got.front(), conError(1571));
    // The path is already free once the callback has run, so a caller may try again straight away.
    EXPECT_FALSE(net->isPending("p"));
    server->setReply("p", FakeReply::success());
    net->sendRequest("p", QJsonObject{}, b.cb());
    ASSERT_TRUE(waitUntil([&] { return !b.got.empty(); }));
    EXPECT_EQ(b.got.front(), (QJsonObject{{"success", true}}));
}

TEST_F(NetworkTest, APathWithALeadingSlashIsAppendedUnchanged) {
    Answers a;
    net->sendRequest("/statistics/saveAnswer", QJsonObject{}, a.cb());
    ASSERT_TRUE(waitUntil([&] { return !a.got.empty(); }));
    ASSERT_EQ(server->requests().size(), 1);
    EXPECT_EQ(server->requests().front().path, "/statistics/saveAnswer"); // ".../api//statistics/..."
}

TEST_F(NetworkTest, AnAnswerForAnOwnerThatIsGoneIsDropped) {
    server->setReply("p", FakeReply::success().stalled());
    auto owner = std::make_unique<QObject>();
    Answers a;
    net->sendRequest("p", QJsonObject{}, a.cb(), false, false, owner.get());
    // The request has to be at the server before its owner goes, so that it is the answer that
    // gets dropped and not the sending.
    ASSERT_TRUE(waitUntil([&] { return server->stalledCount() == 1; }));
    owner.reset();
    server->releaseStalled();
    // The path is freed even with nobody left to hear the answer. Otherwise it would stay blocked
    // for later senders.
    ASSERT_TRUE(waitUntil([&] { return !net->isPending("p"); }));
    testsupport::spinFor(20);
    EXPECT_TRUE(a.got.empty());
}

TEST_F(NetworkTest, AClosedPortFailsAsTransport) {
    const quint16 port = FakeGameServer::closedPort();
    ASSERT_NE(port, 0);
    Config::getInstance()->setUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(port));
    Answers a;
    net->sendRequest("devices/saveInfo", QJsonObject{}, a.cb());
    ASSERT_TRUE(waitUntil([&] { return !a.got.empty(); }));
    EXPECT_EQ(a.got.front(), conError(1571));
    EXPECT_FALSE(net->isPending("devices/saveInfo"));
}

TEST_F(NetworkTest, WithNoServerNothingIsSentAndCallersHearOnTheNextTurn) {
    Config::getInstance()->setUrl(QString());
    EXPECT_TRUE(net->url().isEmpty());
    Answers a, b;
    net->sendRequest("devices/saveInfo", QJsonObject{}, a.cb());
    net->sendRequest("devices/saveInfo", QJsonObject{}, b.cb()); // nothing in flight, so both hear
    EXPECT_TRUE(a.got.empty());                                  // never inside sendRequest itself
    EXPECT_FALSE(net->isPending("devices/saveInfo"));
    // The failures wait in the event loop, so one turn of it delivers both. This lets a caller
    // finish its own work after sendRequest before its callback runs.
    QCoreApplication::processEvents();
    ASSERT_EQ(a.got.size(), 1u);
    EXPECT_EQ(a.got.front(), conError(1571));
    EXPECT_EQ(b.got.size(), 1u);
    // The fixture's server is still listening, so its empty list shows that nothing went out.
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(NetworkTest, PlainHttpToAnotherMachineIsRefusedUnsent) {
    Config::getInstance()->setUrl("http://game.example.net/api");
    Answers a;
    net->sendRequest("devices/saveInfo", QJsonObject{}, a.cb());
    // A single turn of the loop is enough, because the request is turned down before any
    // connection is tried. Plain HTTP to loopback is accepted, as the other tests rely on.
    QCoreApplication::processEvents();
    ASSERT_EQ(a.got.size(), 1u);
    EXPECT_EQ(a.got.front(), conError(1561));
    EXPECT_FALSE(net->isPending("devices/saveInfo"));
}

TEST_F(NetworkTest, AnUntrustedCertificateIsASecurityFailure) {
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
    // A second server beside the fixture's, with a certificate the client has no reason to trust,
    // so the handshake fails before the request is written.
    FakeGameServer tlsServer("/api", /*tls=*/true);
    ASSERT_TRUE(tlsServer.isListening());
    Config::getInstance()->setUrl(tlsServer.baseUrl());
    Answers a;
    net->sendRequest("devices/saveInfo", QJsonObject{}, a.cb());
    ASSERT_TRUE(waitUntil([&] { return !a.got.empty(); }));
    EXPECT_EQ(a.got.front(), conError(1561));
    EXPECT_TRUE(tlsServer.requests().isEmpty()); // nothing of the envelope left the machine's TLS
}

TEST_F(NetworkTest, TheTraceNamesPathsAndCodesButNoSecrets) {
    QTemporaryDir dir;
    const QString file = dir.filePath("trace.jsonl");
    ASSERT_TRUE(platform::Trace::instance().open(file));
    // The three marked texts sit in the envelope, the answer and the data, so a leak from any of
    // these places would be found by its number.
    net->setUserdataProvider([] { return QJsonObject{{"app_id", "app-id-SECRET-1"}, {"lang", "en"}}; });
    server->setReply("savegames/create", FakeReply::success({{"token", "ANSWER-TOKEN-2"}}));
    server->setReply("devices/saveEvent", FakeReply::rawBody("junk"));
    Answers a;
    net->sendRequest("savegames/create", QJsonObject{{"password", "DATA-SECRET-3"}}, a.cb());
    net->sendRequest("devices/saveEvent", QJsonObject{}, a.cb());
    ASSERT_TRUE(waitUntil([&] { return a.got.size() == 2; }));
    // Closed before it is read, so that the lines written so far are in the file.
    platform::Trace::instance().close();

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The last two are field names: not even the keys of a record may appear in the trace.
    for (const char* secret : {"SECRET-1", "TOKEN-2", "SECRET-3", "password", "token"})
        EXPECT_FALSE(text.contains(secret)) << secret;
    // The record must not slip in encoded either, where the search for plain text would miss it.
    EXPECT_FALSE(text.contains(NetworkRequest::encodeRecord(QJsonObject{{"password", "DATA-SECRET-3"}})));
    EXPECT_TRUE(text.contains(R"("kind":"request","name":"savegames/create")")) << text.constData();
    // A request that went well is traced with code 0, while the junk body leaves the same code its
    // callback receives.
    EXPECT_TRUE(text.contains(R"("code":0)"));
    EXPECT_TRUE(text.contains(R"("code":1521)"));
}

} // namespace
