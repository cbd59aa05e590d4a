// The built game against a game server on loopback: what its first start sends, and that it
// keeps running whatever the server does.
#include "GameProcess.h"
#include "support/FakeGameServer.h"
#include "support/QueueFixture.h"
#include "support/TraceFile.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using testsupport::FakeGameServer;
using testsupport::FakeReply;

namespace {
QStringList traceErrors(const QString& path) {
    // A trace that was never written counts as a finding, so a test that expects an empty list
    // cannot pass on a game that wrote nothing.
    if (!QFile::exists(path)) return {"no trace"};
    QStringList errors;
    for (const QJsonObject& line : testsupport::traceLines(path))
        if (line.value("kind") == "error") errors << line.value("name").toString();
    return errors;
}
} // namespace

TEST(ServerE2E, FirstStartRegistersTheDeviceAndStoresTheAnswer) {
    FakeGameServer server;
    ASSERT_TRUE(server.isListening());
    // Three different numbers, so that a value stored in the wrong column shows below. The reply
    // is set before the game starts because the first start already asks for it.
    server.setReply(
        "devices/saveInfo",
        FakeReply::success({{"abtest_id", 42}, {"premium_currency_start", 250}, {"lifes_start", 7}}));
    // The folder begins empty, which makes this run a first start; the request is expected to say
    // so in firstStart.
    QTemporaryDir storage;
    const GameRun run = runGameServed({"-platform", "offscreen", "--storage", storage.path(), "--server",
                                       server.baseUrl(), "--quit-after", "4000"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<testsupport::ReceivedRequest> requests = server.requestsFor("devices/saveInfo");
    // first() needs a list that is not empty, and fields are read only once the valid flags hold;
    // hence ASSERT for these and EXPECT for the values.
    ASSERT_FALSE(requests.isEmpty());
    const testsupport::ReceivedRequest& first = requests.first();
    ASSERT_TRUE(first.userdataValid);
    EXPECT_EQ(first.userdata.value("app_version").toString(), "1.11.9");
    EXPECT_EQ(first.userdata.value("env").toString(), "prod");
    EXPECT_EQ(first.userdata.value("abtest_env").toString(), "prod");
    EXPECT_EQ(first.userdata.value("os").toString(), "win");
    for (const char* key : {"lang", "app_id", "abtest_id", "appupdate_id"})
        EXPECT_TRUE(first.userdata.contains(key)) << key;
    ASSERT_TRUE(first.dataValid);
    const QJsonObject data = first.data.toObject();
    for (const char* key : {"app_id", "firstStart", "os", "language", "device_string", "push_id"})
        EXPECT_TRUE(data.contains(key)) << key;
    EXPECT_EQ(data.value("os").toString(), "win");
    EXPECT_TRUE(data.value("firstStart").toBool());
    EXPECT_GE(data.value("app_id").toString().size(), 12);

    // The answer's A/B group and start values are in the stored settings row.
    const QList<QStringList> settings = testsupport::readRows(
        storage.filePath("assets/db/VesperineDB.db"), "SELECT abtest_id, lifes, currency FROM settings");
    ASSERT_FALSE(settings.isEmpty()) << "no settings row could be read";
    // The columns come in SELECT order: abtest_id holds the answer's 42, lifes its lifes_start 7
    // and currency its premium_currency_start 250.
    EXPECT_EQ(settings.first().value(0).toInt(), 42);
    EXPECT_EQ(settings.first().value(1).toInt(), 7);
    EXPECT_EQ(settings.first().value(2).toInt(), 250);
}

// The answer itself says success, so it is the single values that must be refused: 1e19 lies above
// the largest signed 64-bit integer (about 9.2e18), 1e308 is close to the top of a double, "abc"
// is no number and -600 is negative.
TEST(ServerE2E, AnAnswerWithValuesNoGameShouldStoreLeavesTheRowAsItWas) {
    FakeGameServer server;
    ASSERT_TRUE(server.isListening());
    // Written by hand: the interval is a 40-digit number in the JSON text.
    const QByteArray answer =
        R"({"success":true,"premium_currency_start":1e19,"lifes_start":1e308,"abtest_id":"abc",)"
        R"("timeout_settings":-600,"ads_time_between":1234567890123456789012345678901234567890})";
    // A QJsonValue could not hold the 40 digits exactly, so the body is raw text and the base64
    // step is done here.
    server.setReply("devices/saveInfo", FakeReply::rawBody(answer.toBase64()));
    QTemporaryDir storage;
    const QString trace = storage.filePath("t.jsonl");
    const GameRun run = runGameServed({"-platform", "offscreen", "--storage", storage.path(), "--server",
                                       server.baseUrl(), "--trace", trace, "--quit-after", "4000"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Without a request the row would be unchanged for the wrong reason.
    ASSERT_GE(server.count("devices/saveInfo"), 1);

    // Both files are read with the same column list, so the joined rows can be compared place by
    // place. premium_currency_init and lifes_max are in it though the answer names neither: they
    // must stay as they were too.
    const char* columns =
        "SELECT currency, premium_currency_init, lifes, lifes_max, abtest_id, timeout_settings, "
        "ads_time_between FROM settings";
    const QList<QStringList> shipped = testsupport::readRows(TEST_ASSETS_DIR "/db/VesperineDB.db", columns);
    const QList<QStringList> stored =
        testsupport::readRows(storage.filePath("assets/db/VesperineDB.db"), columns);
    ASSERT_FALSE(shipped.isEmpty());
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.first().join('/').toStdString(), shipped.first().join('/').toStdString());
    QStringList refused;
    for (const QJsonObject& line : testsupport::traceLines(trace))
        if (line.value("kind") == "error" && line.value("name") == "setting")
            refused << line.value("key").toString();
    refused.sort();
    // Sorted and compared as one string, so a missing key, an extra one or a key logged twice
    // makes the test fail, while the order of the log lines does not matter.
    EXPECT_EQ(refused.join(' ').toStdString(),
              "abtest_id ads_time_between lifes_start premium_currency_start timeout_settings")
        << "one log line for each refused key";
}

TEST(ServerE2E, ACopyOneVersionBehindIsPatchedOnceAndKeepsTheNewVersion) {
    FakeGameServer server;
    ASSERT_TRUE(server.isListening());
    server.setReply("devices/saveInfo", FakeReply::success({{"timeout_settings", 300}}));
    QTemporaryDir storage;
    const QString working = storage.filePath("assets/db/VesperineDB.db");
    ASSERT_TRUE(QDir().mkpath(storage.filePath("assets/db")));
    ASSERT_TRUE(QFile::copy(TEST_ASSETS_DIR "/db/VesperineDB.db", working));
    // QFile::copy takes the permissions along; a read-only source would leave a copy that the
    // UPDATE below cannot change.
    QFile::setPermissions(working, QFile::ReadOwner | QFile::WriteOwner);
    // The shipped file carries the newest version; the copy is one behind it.
    const QString newest = testsupport::readRows(working, "SELECT version FROM settings").value(0).value(0);
    ASSERT_FALSE(newest.isEmpty());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(working.toUtf8().constData(), &db), SQLITE_OK);
    // With a newest version of 12 the copy now says 11, so one patch step is due.
    testsupport::rawExec(db, "UPDATE settings SET version = ?, language = 'de', app_id = '0123456789abcdef'",
                         {newest.toInt() - 1});
    // Closed before the game opens the same file, so this connection holds no lock on it.
    sqlite3_close(db);

    QStringList patched;
    for (int start = 1; start <= 2; ++start) {
        // A trace file for each start keeps the steps of the first out of the list for the second.
        const QString trace = storage.filePath(QStringLiteral("t%1.jsonl").arg(start));
        const GameRun run = runGameServed({"-platform", "offscreen", "--storage", storage.path(), "--server",
                                           server.baseUrl(), "--trace", trace, "--quit-after", "4000"});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The server lives through both starts and its count adds up: 1 after the first, 2 after
        // the second.
        ASSERT_EQ(server.count("devices/saveInfo"), start) << "each start's settings answer was written";
        QStringList steps;
        for (const QJsonObject& line : testsupport::traceLines(trace))
            if (line.value("kind") == "step" && line.value("name").toString().startsWith("startPatch"))
                steps << line.value("name").toString();
        patched << QStringLiteral("%1:[%2]").arg(start).arg(steps.join(','));
        // Read after the game has ended: a settings write that put the old version back after the
        // patch would show here.
        const QList<QStringList> row = testsupport::readRows(working, "SELECT version FROM settings");
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(row.first().value(0).toStdString(), newest.toStdString()) << "after start " << start;
    }
    // For a newest version of 12 the whole string is "1:[startPatch12] 2:[]": one patch on the
    // first start, none on the second.
    EXPECT_EQ(patched.join(' ').toStdString(), "1:[startPatch" + newest.toStdString() + "] 2:[]");
}

struct BadServerCase {
    const char* name;
    std::function<FakeReply()> reply; // none: no server listens at all
};

class ServerE2EBadServer : public ::testing::TestWithParam<BadServerCase> {};

TEST_P(ServerE2EBadServer, TheGameStartsAndKeepsRunning) {
    FakeGameServer server;
    QString url = QStringLiteral("http://127.0.0.1:9"); // nothing listens there
    // An empty std::function is false: the case built with nullptr keeps the port above, and the
    // fake server goes unused.
    if (GetParam().reply) {
        server.setDefaultReply(GetParam().reply());
        url = server.baseUrl();
    }
    QTemporaryDir storage;
    const QString trace = storage.filePath("t.jsonl");
    const GameRun run = runGameServed({"-platform", "offscreen", "--storage", storage.path(), "--server", url,
                                       "--trace", trace, "--quit-after", "3000"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(traceErrors(trace).isEmpty()) << traceErrors(trace).join(", ").toStdString();
}

// The case's name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Servers, ServerE2EBadServer,
    ::testing::Values(BadServerCase{"garbage", [] { return FakeReply::rawBody("<html>not base64 json"); }},
                      BadServerCase{"no_success",
                                    [] {
                                        return FakeReply::answer(QJsonObject{{"message", "x"}});
                                    }},
                      BadServerCase{"server_error", [] { return FakeReply::success().withStatus(500); }},
                      BadServerCase{"closed_port", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });
