// The server settings against the fake game server: the device registration of a first start,
// what an answer stores into the settings row, the retry of a failed fetch and the periodic fetch
// on the platform clock, answers that come after a reload, and the life cycle on the desktop.
#include "LocalDataDb.h"
#include "ModelStart.h"

#include "app/App.h"
#include "core/ApplicationUtil.h"
#include "core/Config.h"
#include "core/VolumeUtil.h"
#include "data/AppServices.h"
#include "data/SettingsModel.h"
#include "platform/Trace.h"
#include "platform/device/ApplicationState.h"
#include "platform/time/Clock.h"
#include "story/EpisodesettingsModel.h"
#include "story/VariablesModel.h"
#include "support/FakeGameServer.h"
#include "support/TestHub.h"
#include "support/TraceFile.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using testsupport::FakeGameServer;
using testsupport::FakeReply;
using testsupport::waitUntil;

namespace {

// The first registration, the periodic fetch and the retries share this path, so
// server.count(SAVE_INFO) adds them all up. The same text is the key for asking Network whether a
// request is still on its way.
const QString SAVE_INFO = QStringLiteral("devices/saveInfo");

// Ties one store to the hub, the fake server and a manual clock. The fixture owns store and
// variables and deletes them in TearDown, while the hub only borrows them. A test that deletes the
// store itself must put null or a new store into the member, or TearDown would delete it a second
// time.
class ServerSettingsTest : public ::testing::Test {
protected:
    // The clock turns manual before a store exists, so the timers a test sets off move only when
    // that test advances them. The url is set before any model can send a request, and the two
    // start marks are cleared so that a first start has to set them again.
    void SetUp() override {
        ASSERT_TRUE(server.isListening());
        clock().useManual();
        AppServices::reset();
        Config::getInstance()->setUrl(server.baseUrl());
        app = testsupport::hub();
        app->setFirstStart(false);
        app->setLatestAppStart(0);
        currencyEvents =
            app->addEventListener(App::CURRENCY_CHANGED, [this](const display::Event&) { ++currency; });
        // Keeps the kind of each lives event in order, so a comparison with a one-element list
        // checks both the kind and that it came once.
        lifeEvents = app->addEventListener(App::LIFES_CHANGED, [this](const display::Event& e) {
            lifeKinds << e.data.toMap().value("kind").toString();
        });
    }
    // The order matters: open requests end first, then the listeners and the hub's pointers go,
    // and only then are the models deleted. The clock returns to real time last, after the timers
    // left on it are cancelled.
    void TearDown() override {
        // A stalled answer keeps its path pending, so without this release the wait below could
        // not see an empty list.
        server.releaseStalled();
        waitUntil([] { return Network::getInstance()->pendingPaths().isEmpty(); });
        // Both listeners capture this fixture, which is gone after the test, so they may not stay
        // with the hub.
        app->removeEventListener(currencyEvents);
        app->removeEventListener(lifeEvents);
        app->setSettingsModel(nullptr);
        app->setVariablesModel(nullptr);
        modelStart.settingsModel_ = nullptr;
        // A test may have set the store to null, and most never create variables. Deleting a null
        // pointer does nothing, so neither case needs a check.
        delete store;
        delete variables;
        clock().cancelAll();
        app->cancelSettingsFetch();
        Config::getInstance()->setUrl(QString());
        AppServices::reset();
        clock().useReal();
    }
    static timekeeping::Clock& clock() { return timekeeping::Clock::instance(); }

    // The row goes in before the store is built, because the store takes its values from it while
    // loading. The models are handed to the hub before wireStartModels connects them. A failed
    // ASSERT here leaves only this helper, so the test body would still run on.
    void start(const char* settingsRow, bool withVariables = false) {
        db.run(settingsRow);
        if (withVariables) {
            // Registration writes the platform into this variable, so the row must exist before
            // the model loads.
            db.run("INSERT INTO variables (type, name, value) VALUES ('input', 'os', '')");
            variables = new VariablesModel();
            app->setVariablesModel(variables);
        }
        store = new SettingsModel();
        modelStart.settingsModel_ = store;
        // The hub's own fetch and relays reach the store through its slots.
        app->setSettingsModel(store);
        app->wireStartModels();
        LocalDataDb::settle();
        ASSERT_TRUE(store->isLoaded());
    }
    // Waits for the server to have seen n registrations and for every answer to be in.
    void waitForRegistrations(int n) {
        EXPECT_TRUE(waitUntil([&] { return server.count(SAVE_INFO) >= n; })) << "expected " << n;
        EXPECT_TRUE(waitUntil([] { return !Network::getInstance()->isPending(SAVE_INFO); }));
        LocalDataDb::settle();
    }

    FakeGameServer server;
    LocalDataDb db;
    ModelStart modelStart; // the start in progress: the store is its settings
    App* app = nullptr;
    SettingsModel* store = nullptr;
    VariablesModel* variables = nullptr;
    int currency = 0;
    QStringList lifeKinds;
    display::ListenerId currencyEvents = 0, lifeEvents = 0;
};

// The app_id 'null' marks the row as a first start, and a premium_currency_init of 0 means that no
// start amount has been given yet. Both are needed for the start values of the answer to be taken.
TEST_F(ServerSettingsTest, AFirstStartRegistersAndStoresTheAnswer) {
    start(
        "INSERT INTO settings (app_id, push_id, language, premium_currency_init, currency, lifes, lifes_max, "
        "ads_time_between, timeout_settings) VALUES ('null', NULL, 'fr', 0, 0, 5, 5, 0, 300)",
        true);
    server.setReply(SAVE_INFO, FakeReply::success({{"abtest_id", 17},
                                                   {"premium_currency_start", 300},
                                                   {"lifes_start", 6},
                                                   {"ads_time_between", 30},
                                                   {"timeout_settings", 600},
                                                   {"testerlink_url", "https://tester.example.net/join"},
                                                   {"ask_idfa", true},
                                                   {"bannerads_node_first", "12"},
                                                   {"appupdate", QJsonObject{{"id", 4}}}}));
    // The counter stands beside the optional because a stored answer alone would not show a
    // callback that ran twice.
    int answers = 0;
    std::optional<QJsonObject> answer;
    app->onFetchSettings([&](std::optional<QJsonObject> a) {
        ++answers;
        answer = a;
    });
    // Read without any wait: the identifier must be in memory as soon as the call returns, before
    // the server has answered.
    const QString id = store->getSettingString("app_id");
    ASSERT_TRUE(QRegularExpression("^[0-9a-f]{12,20}$").match(id).hasMatch()) << id.toStdString();
    EXPECT_TRUE(app->isFirstStart());
    // Exact equality works because the manual clock does not move between the call and this check.
    EXPECT_EQ(app->latestAppStartAt(), clock().now());
    waitForRegistrations(1);

    const testsupport::ReceivedRequest request = server.requestsFor(SAVE_INFO).first();
    EXPECT_EQ(request.method, "POST");
    ASSERT_TRUE(request.dataValid);
    const QJsonObject data = request.data.toObject();
    EXPECT_EQ(data.value("app_id").toString(), id);
    // Compared as a JSON value, so the number 1 or the text "true" would fail.
    EXPECT_EQ(data.value("firstStart"), QJsonValue(true));
    EXPECT_EQ(data.value("os").toString(), "win");
    EXPECT_EQ(data.value("language").toString(), Config::getInstance()->device_lang())
        << "the device's language, not the chosen one";
    EXPECT_EQ(data.value("device_string").toString(), Config::getInstance()->device_string());
    // The column is NULL in the row, and a text read of a missing value gives "null", which is
    // what gets sent.
    EXPECT_EQ(data.value("push_id").toString(), "null");
    // The six fields checked above are the whole message; a new field has to be added here too.
    EXPECT_EQ(data.keys().size(), 6);
    EXPECT_EQ(variables->getVariableByName("os")->value, "android") << "a desktop counts as android there";

    ASSERT_EQ(answers, 1);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value("appupdate").toObject().value("id").toInt(), 4) << "handed on, not stored";
    EXPECT_EQ(db.value("SELECT app_id FROM settings"), id);
    EXPECT_EQ(db.value("SELECT abtest_id FROM settings"), "17");
    // A start amount sets two columns, the remembered start amount and the balance, so 300 gives
    // 300/300. Lives work alike: lifes_start 6 turns 5/5 into 6/6.
    EXPECT_EQ(db.value("SELECT premium_currency_init || '/' || currency FROM settings"), "300/300");
    EXPECT_EQ(db.value("SELECT lifes || '/' || lifes_max FROM settings"), "6/6");
    // The server speaks in seconds and the column holds milliseconds: 30 becomes 30000. The
    // timeout_settings value below stays in seconds.
    EXPECT_EQ(db.value("SELECT ads_time_between FROM settings"), "30000");
    EXPECT_EQ(db.value("SELECT timeout_settings FROM settings"), "600");
    EXPECT_EQ(db.value("SELECT testerlink_url FROM settings"), "https://tester.example.net/join");
    EXPECT_EQ(db.value("SELECT ask_idfa FROM settings"), "1");
    EXPECT_EQ(db.value("SELECT bannerads_node_first FROM settings"), "12");
    EXPECT_EQ(db.value("SELECT language FROM settings"), "fr") << "the player's columns stay";
    EXPECT_EQ(currency, 1);
    EXPECT_EQ(lifeKinds, QStringList{"sub"});
}

// The cases share one row and run in order, so a later one builds on what an earlier one stored.
// The case with 500 expects 300/300/9 only because the case before it set 300 and 9. A start
// amount of 0 also holds back the lives: lifes_start 9 leaves them at 2.
TEST_F(ServerSettingsTest, AnAnswerStoresItsKeysAndLeavesTheOthers) {
    start(
        "INSERT INTO settings (app_id, premium_currency_init, currency, lifes, lifes_max, ads_time_between, "
        "turns_buy_price, abtest_id) VALUES ('abcdefabcdef', 0, 40, 2, 5, 7000, 90, 3)");
    struct Case {
        const char* name;
        QJsonObject answer;
        bool firstStart;
        // Joins several columns with '/', so one text comparison covers them together.
        const char* sql;
        const char* expected;
        // How many currency events this one save may raise; the counter is set back before each
        // case.
        int currencyEvents;
    } cases[] = {
        {"no interval: the stored one stays", {}, false, "SELECT ads_time_between FROM settings", "7000", 0},
        {"null leaves a setting as it is",
         {{"turns_buy_price", QJsonValue::Null}, {"abtest_id", QJsonValue::Null}},
         false,
         "SELECT turns_buy_price || '/' || abtest_id FROM settings",
         "90/3",
         0},
        {"seconds become milliseconds",
         {{"ads_time_between", 30}},
         false,
         "SELECT ads_time_between FROM settings",
         "30000",
         0},
        {"a start amount of 0 sets nothing",
         {{"premium_currency_start", 0}, {"lifes_start", 9}},
         true,
         "SELECT premium_currency_init || '/' || currency || '/' || lifes FROM settings",
         "0/40/2",
         0},
        {"a start amount over a player's progress sets nothing",
         {{"premium_currency_start", 300}, {"lifes_start", 9}},
         false,
         "SELECT premium_currency_init || '/' || currency || '/' || lifes FROM settings",
         "0/40/2",
         0},
        {"the first start's answer sets them",
         {{"premium_currency_start", 300}, {"lifes_start", 9}},
         true,
         "SELECT premium_currency_init || '/' || currency || '/' || lifes || '/' || lifes_max FROM settings",
         "300/300/9/9",
         1},
        {"a later start amount leaves the first",
         {{"premium_currency_start", 500}, {"lifes_start", 4}},
         true,
         "SELECT premium_currency_init || '/' || currency || '/' || lifes FROM settings",
         "300/300/9",
         0},
        {"lists and records are not settings",
         {{"turns_buy_price", QJsonArray{1}}, {"ad_duze", QJsonObject{}}},
         false,
         "SELECT turns_buy_price FROM settings",
         "90",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        currency = 0;
        lifeKinds.clear();
        // Called directly, without the server, so the first-start flag can be chosen freely for
        // each case.
        store->saveSettings(c.answer, c.firstStart);
        LocalDataDb::settle();
        EXPECT_EQ(db.value(c.sql), c.expected);
        EXPECT_EQ(currency, c.currencyEvents);
        // The lives event comes once per save, even for the empty answer of the first case.
        EXPECT_EQ(lifeKinds, QStringList{"sub"});
    }
    // Every key the server sends is a column of the row.
    for (const QString& key : SettingsModel::serverSettingKeys())
        EXPECT_TRUE(store->settings().contains(key)) << key.toStdString();
    EXPECT_TRUE(db.failedSql().isEmpty());
}

TEST_F(ServerSettingsTest, TheAnswersListsGoToTheModelsThatOwnThem) {
    start("INSERT INTO settings (app_id) VALUES ('abcdefabcdef')");
    EpisodesettingsModel episodes;
    app->setEpisodesettingsModel(&episodes);
    QList<QJsonArray> offers; // the lives offers handed on for the price list
    // Every call appends its list, so the size of 1 below also shows that the hook ran just once.
    AppServices::hooks().updateIaps = [&offers](const QJsonArray& items) { offers.append(items); };
    LocalDataDb::settle();

    store->saveSettings(
        {{"episodesettings", QJsonArray{QJsonObject{{"language", "en"}, {"link_forum", "f"}}}},
         {"iaps_lifes", QJsonArray{QJsonObject{{"id", 1}}}}});
    LocalDataDb::settle();
    // The model lives on this test's stack, so the hub has to let go of it. That happens before
    // the checks because a failed ASSERT leaves the test at once.
    app->setEpisodesettingsModel(nullptr);

    ASSERT_EQ(episodes.episodesettings().size(), 1);
    EXPECT_EQ(episodes.episodesettings().first().value("link_forum").toString(), "f");
    ASSERT_EQ(offers.size(), 1);
    EXPECT_EQ(offers.first(), (QJsonArray{QJsonObject{{"id", 1}}}));
}

// Start amounts are taken on a first start with no earlier amount, and the row begins in that
// state, so a value that slipped through the check would show. Each case goes the full way through
// request, parsing, check and log.
TEST_F(ServerSettingsTest, ValuesTheRowMayNotHoldAreRefusedAndLoggedAndTheStoredOnesStay) {
    QTemporaryDir traceDir;
    const QString tracePath = traceDir.filePath("trace.jsonl");
    ASSERT_TRUE(platform::Trace::instance().open(tracePath));
    start("INSERT INTO settings (app_id, premium_currency_init, currency, lifes, lifes_max, abtest_id, "
          "timeout_settings, timeout_lifecd, ads_time_between, interstitial_timeout, turns_buy_price, "
          "bonusturns_active, turns_adview) VALUES ('null', 0, 0, 5, 5, 3, 300, 60, 7000, 90, 40, 1, 2)");
    // The twelve checked columns as one text, which begins as 0/0/5/5/3/300/60/7000/90/40/1/2. The
    // insert fills each of them, since in SQL a single NULL would turn the whole joined text into
    // NULL.
    const char* row =
        "SELECT premium_currency_init || '/' || currency || '/' || lifes || '/' || lifes_max || "
        "'/' || abtest_id || '/' || timeout_settings || '/' || timeout_lifecd || '/' || "
        "ads_time_between || '/' || interstitial_timeout || '/' || turns_buy_price || '/' || "
        "bonusturns_active || '/' || turns_adview FROM settings";
    const QString before = db.value(row);
    // The bounds are met closely: 31536001 is one second more than 365 days, and 1001 and
    // 1000000001 lie just above round limits. A text such as "1e400" is tried as well, because
    // text can stand for a number too large to be finite.
    struct Case {
        const char* name;
        // Raw text instead of a QJsonObject, so a literal of 40 digits reaches the parser in the
        // form a server would write it.
        QByteArray answer; // the JSON text the server sends
        QStringList refused;
    } cases[] = {
        {"the overflowing first start",
         R"({"success":true,"premium_currency_start":1e19,"lifes_start":1e308,"abtest_id":"abc",)"
         R"("timeout_settings":-600,"ads_time_between":1234567890123456789012345678901234567890})",
         {"premium_currency_start", "lifes_start", "abtest_id", "timeout_settings", "ads_time_between"}},
        {"amounts below 0 or above their bound",
         R"({"success":true,"premium_currency_start":-300,"lifes_start":1001,"turns_buy_price":1000000001})",
         {"premium_currency_start", "lifes_start", "turns_buy_price"}},
        {"fractions, texts and lists where whole numbers belong",
         R"({"success":true,"premium_currency_start":2.5,"turns_adview":"viele","abtest_id":[1],)"
         R"("bonusturns_active":2})",
         {"premium_currency_start", "turns_adview", "abtest_id", "bonusturns_active"}},
        {"periods of 0 or more than a year",
         R"({"success":true,"timeout_settings":0,"timeout_lifecd":31536001,"interstitial_timeout":4e7,)"
         R"("ads_time_between":-30})",
         {"timeout_settings", "timeout_lifecd", "interstitial_timeout", "ads_time_between"}},
        {"numbers in texts that are not finite",
         R"({"success":true,"timeout_settings":"inf","lifes_start":"nan","abtest_id":"1e400"})",
         {"timeout_settings", "lifes_start", "abtest_id"}},
    };
    // Counts the trace lines already read. The file grows over all cases, so each case looks only
    // at what came after this mark.
    int lines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A body is the base64 form of the JSON text. Encoding it here makes the envelope valid,
        // so that only the values inside can be refused.
        server.setReply(SAVE_INFO, FakeReply::rawBody(c.answer.toBase64()));
        std::optional<QJsonObject> heard;
        // Taken before the request leaves, so the wait below is for this case's request and not
        // satisfied by an earlier one.
        const int sent = server.count(SAVE_INFO) + 1;
        store->deviceSaveStart([&](std::optional<QJsonObject> a) { heard = a; });
        waitForRegistrations(sent);
        ASSERT_TRUE(heard) << "a well-formed answer with success is still handed on";
        EXPECT_EQ(db.value(row).toStdString(), before.toStdString());
        EXPECT_EQ(currency, 0) << "no start values, so no currency event";
        // One log line for each refused key, naming it.
        QStringList logged;
        const QList<QJsonObject> trace = testsupport::traceLines(tracePath);
        for (const QJsonObject& line : trace.mid(lines))
            if (line.value("kind") == "error" && line.value("name") == "setting")
                logged << line.value("key").toString();
        lines = int(trace.size());
        QStringList expected = c.refused;
        // Both lists are sorted because the order in which keys are checked is not part of the
        // rule.
        logged.sort();
        expected.sort();
        EXPECT_EQ(logged.join(' ').toStdString(), expected.join(' ').toStdString());
    }
    EXPECT_TRUE(db.failedSql().isEmpty());
    platform::Trace::instance().close();
}

// With R for SETTINGS_RETRY_MS, the failures fall at 0, 1000 and 2000 ms, so the retries are due
// at R, R+1000 and R+2000. Each failure keeps its own timer; a later one does not replace an
// earlier one.
TEST_F(ServerSettingsTest, AFailedFetchIsRetriedOnThePlatformClock) {
    start("INSERT INTO settings (app_id) VALUES ('abcdefabcdef')");
    server.setReply(SAVE_INFO, FakeReply::rawBody("no envelope here"));
    // Three failures in a row, a second apart: three retries, each five minutes after its failure.
    std::optional<QJsonObject> heard = QJsonObject{{"unset", true}};
    store->deviceSaveStart([&](std::optional<QJsonObject> a) { heard = a; });
    waitForRegistrations(1);
    EXPECT_FALSE(heard.has_value()) << "the caller hears none";
    for (int i = 2; i <= 3; ++i) {
        clock().advance(1000);
        store->deviceSaveStart();
        waitForRegistrations(i);
    }
    // The clock stands at 2000 here, so this brings it to R-1, the last moment without a retry.
    // Each pass of the loop then adds 1 and 999 ms to step onto the next due time.
    clock().advance(SettingsModel::SETTINGS_RETRY_MS - 2000 - 1);
    // That nothing arrives can only be seen by waiting, so the event loop gets some real time
    // before the count is read.
    testsupport::spinFor(30);
    EXPECT_EQ(server.count(SAVE_INFO), 3) << "no retry before its time";
    for (int i = 4; i <= 6; ++i) {
        clock().advance(1);
        waitForRegistrations(i);
        EXPECT_EQ(server.count(SAVE_INFO), i);
        clock().advance(999);
    }

    // An answer with success false starts no retry.
    server.setReply(SAVE_INFO, FakeReply::declined("nope"));
    clock().advance(SettingsModel::SETTINGS_RETRY_MS); // the three retries of the retries
    waitForRegistrations(7);
    // Read from the server instead of assumed to be 9: the three timers run out within one
    // advance, and a call made while a request is pending adds no request of its own.
    const int count = server.count(SAVE_INFO);
    clock().advance(10 * SettingsModel::SETTINGS_RETRY_MS);
    testsupport::spinFor(30);
    EXPECT_EQ(server.count(SAVE_INFO), count);

    // A dropped store takes its retries with it.
    server.setReply(SAVE_INFO, FakeReply::rawBody("broken"));
    store->deviceSaveStart();
    waitForRegistrations(count + 1);
    delete store;
    store = nullptr;
    modelStart.settingsModel_ = nullptr;
    app->setSettingsModel(nullptr);
    clock().advance(SettingsModel::SETTINGS_RETRY_MS);
    testsupport::spinFor(30);
    EXPECT_EQ(server.count(SAVE_INFO), count + 1);
}

// A fetch made while another is pending joins it. The second call brings no callback, and that
// must not push out the one already waiting.
TEST_F(ServerSettingsTest, TheStartUpsCallbackSurvivesThePeriodicFetch) {
    start("INSERT INTO settings (app_id) VALUES ('abcdefabcdef')");
    server.setReply(SAVE_INFO, FakeReply::success({{"abtest_id", 5}}).stalled());
    int answers = 0;
    store->deviceSaveStart([&](std::optional<QJsonObject> a) {
        ++answers;
        EXPECT_TRUE(a);
    });
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));
    store->deviceSaveStart(); // the periodic fetch while the start-up's request is pending
    testsupport::spinFor(30);
    server.releaseStalled();
    waitForRegistrations(1);
    EXPECT_EQ(server.count(SAVE_INFO), 1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(db.value("SELECT abtest_id FROM settings"), "5");
}

// The old store's request is still held by the server when the new store asks on the same path.
// The new store must get an answer of its own later, not the one meant for its predecessor.
TEST_F(ServerSettingsTest, AnAnswerAfterAReloadGoesOnlyToTheStoreThatAsked) {
    start("INSERT INTO settings (app_id, abtest_id) VALUES ('abcdefabcdef', 1)");
    // The queued reply serves one request, the first; the standing reply on the next line serves
    // those after it.
    server.queueReply(SAVE_INFO, FakeReply::success({{"abtest_id", 111}, {"turns_buy_price", 1}}).stalled());
    server.setReply(SAVE_INFO, FakeReply::success({{"abtest_id", 222}}));
    int oldAnswers = 0;
    store->deviceSaveStart([&](std::optional<QJsonObject>) { ++oldAnswers; });
    // The first request must have reached the server before the store is dropped, or the queued
    // reply could go to the new store.
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));

    // The reload drops the store; the new one's start-up fetch finds the path still held.
    delete store;
    store = new SettingsModel();
    modelStart.settingsModel_ = store;
    app->setSettingsModel(store);
    LocalDataDb::settle();
    std::optional<QJsonObject> heard;
    int answers = 0;
    store->deviceSaveStart([&](std::optional<QJsonObject> a) {
        ++answers;
        heard = a;
    });
    testsupport::spinFor(30);
    EXPECT_EQ(server.count(SAVE_INFO), 1);
    server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] {
        // The clock is manual, so a wait that depends on it would never end unless the condition
        // itself moves time on.
        clock().advance(250);
        return answers > 0;
    }));
    waitForRegistrations(2);
    EXPECT_EQ(oldAnswers, 0) << "the dropped store's caller is gone with it";
    EXPECT_EQ(answers, 1);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->value("abtest_id").toInt(), 222);
    // The old answer carried a turns_buy_price of 1, so 222/1 would mean that a part of it got
    // through.
    EXPECT_EQ(db.value("SELECT abtest_id || '/' || turns_buy_price FROM settings"), "222/0")
        << "nothing of the old answer was written";
}

TEST_F(ServerSettingsTest, ThePeriodFollowsThePreviousAnswer) {
    // The period is held between one minute and one day: 30 seconds give 60000 ms and 4000000
    // seconds give 86400000. Unclamped, the last would be 4000000000 ms, more than a signed 32-bit
    // number holds.
    struct Case {
        qint64 seconds;
        qint64 ms;
    } cases[] = {{30, 60000}, {600, 600000}, {0, 60000}, {-5, 60000}, {86400, 86400000}, {4000000, 86400000}};
    for (const Case& c : cases)
        EXPECT_EQ(App::settingsFetchPeriodMs(c.seconds), c.ms) << c.seconds;

    start("INSERT INTO settings (app_id, timeout_settings) VALUES ('abcdefabcdef', 600)");
    server.setReply(SAVE_INFO, FakeReply::success({{"timeout_settings", 30}}));
    // The next timer is set when the call is made, from the 600 still stored then. The 30 from the
    // answer counts only from the following fetch on.
    app->onFetchSettings();
    waitForRegistrations(1);
    EXPECT_EQ(store->getSettingInt("timeout_settings"), 30);
    clock().advance(600000 - 1);
    testsupport::spinFor(30);
    EXPECT_EQ(server.count(SAVE_INFO), 1) << "the next fetch follows the old period";
    clock().advance(1);
    waitForRegistrations(2);
    clock().advance(60000);
    waitForRegistrations(3);
    EXPECT_EQ(server.count(SAVE_INFO), 3) << "and the one after it the new";

    // A second call replaces the pending timer: never two.
    const int timers = clock().pendingCount();
    app->onFetchSettings();
    app->onFetchSettings();
    waitForRegistrations(4);
    EXPECT_EQ(clock().pendingCount(), timers);
}

TEST_F(ServerSettingsTest, OnTheDesktopTheLifeCycleOnlyTogglesActivity) {
    start("INSERT INTO settings (app_id, timeout_settings) VALUES ('abcdefabcdef', 60)");
    server.setReply(SAVE_INFO, FakeReply::success());
    app->buildDeviceServices();
    ASSERT_TRUE(app->volumeUtility() && app->networkUtility() && app->applicationUtility());
    EXPECT_FALSE(app->applicationUtility()->supported());
    EXPECT_FALSE(app->volumeUtility()->isMuted());
    EXPECT_EQ(app->volumeUtility()->getVolume(), -1);
    app->registerLifecycleHandlers();
    // The test needs setActive from the concrete class. A static_cast checks nothing at run time,
    // so this relies on buildDeviceServices having created that type.
    auto* state = static_cast<device::ApplicationState*>(app->applicationState());
    ASSERT_TRUE(state);

    const int timers = clock().pendingCount();
    state->setActive(false);
    EXPECT_FALSE(app->isAppActive());
    state->setActive(true);
    EXPECT_TRUE(app->isAppActive());
    EXPECT_EQ(clock().pendingCount(), timers) << "no render or keep-awake steps on the desktop";
    EXPECT_EQ(server.count(SAVE_INFO), 0) << "no fetch has started yet, so none is due";

    // Back after the fetch fell due (a phone suspends timers in the background): it runs now.
    app->onFetchSettings();
    waitForRegistrations(1);
    // Cancelling stands in for a timer that a suspended phone never runs. The due time must
    // outlast it, since the return to the foreground 60000 ms later still finds the fetch due.
    app->cancelSettingsFetch();
    state->setActive(false);
    clock().advance(60000);
    state->setActive(true);
    waitForRegistrations(2);
    EXPECT_EQ(server.count(SAVE_INFO), 2);
    // The fetch made on return has to set the next timer again, or the periodic fetch would end
    // here.
    EXPECT_TRUE(app->settingsFetchPending());
}

} // namespace
