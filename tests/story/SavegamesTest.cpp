// Savegames against the fake server: a game saved on one device continues on another; every
// failure leaves the game and the currency as they were; malformed records are refused, and what a
// savegame of newer content names that this game lacks is passed over.
#include "app/App.h"
#include "contacts/MediaModel.h"
#include "core/Config.h"
#include "core/Start.h"
#include "data/AppServices.h"
#include "data/LanguageModel.h"
#include "data/Network.h"
#include "data/SettingsModel.h"
#include "minigame/GameboostsModel.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "platform/Trace.h"
#include "platform/time/Clock.h"
#include "story/ChaptersModel.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"
#include "storyview/SavegamesModel.h"
#include "support/FakeGameServer.h"
#include "support/GameStage.h"
#include "support/IoFaults.h"
#include "support/QueueFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using testsupport::FakeGameServer;
using testsupport::FakeReply;

namespace {

// The device the test plays on: the stage's database with the same story on every device, and a
// complete start on it. Another device is a fresh install: the start before goes whole and the
// story's tables are written anew (the one shipped theme stays as it is).
class SavegamesTest : public testsupport::GameStage {
protected:
    SavegamesTest() : GameStage(Options::ownRows()) {}
    void SetUp() override {
        GameStage::SetUp();
        AppServices::Hooks& h = AppServices::hooks();
        // The two counters are compared at the end of tests: equal numbers mean that each loading
        // view shown was also taken down, on failure paths too.
        h.startLoading = [this] { ++loadingShown; };
        h.stopLoading = [this] { ++loadingHidden; };
        h.reload = [this] { ++reloads; };
        // The prefix records which hook was called, so a test can tell a text shown as it is from
        // a key to be looked up.
        h.showErrorPopup = [this] { popups << "error"; };
        h.showInfoPopup = [this](const QString& text) { popups << "text:" + text; };
        h.showInfoPopupKey = [this](const QString& key) { popups << "key:" + key; };
        server = std::make_unique<FakeGameServer>();
        ASSERT_TRUE(server->isListening());
        Config::getInstance()->setUrl(server->baseUrl());
        // The trace goes to a file in the test's own folder, so a test can read back what was
        // logged.
        ASSERT_TRUE(platform::Trace::instance().open(traceDir.filePath("trace.jsonl")));
    }
    void TearDown() override {
        // Held replies are let go first, or the wait for pending requests below would not end. The
        // start is taken down after that, and the server goes last because the requests were
        // addressed to it.
        server->releaseStalled();
        testsupport::waitUntil([] { return Network::getInstance()->pendingPaths().isEmpty(); });
        // The model belongs to the start that GameStage::TearDown() ends, so the pointer is
        // dropped before it dangles.
        savegames = nullptr;
        GameStage::TearDown();
        server.reset();
        QCoreApplication::processEvents();
        // The configuration and the trace are shared by the whole process and outlive the test, so
        // they are put back here.
        Config::getInstance()->setUrl(QString());
        platform::Trace::instance().close();
    }

    // progress says how far this device has played.
    void useDevice(int progress) {
        // The running start is ended before its tables are emptied, so that no model of the old
        // device writes into the new one's rows.
        if (app) quit();
        run("DELETE FROM settings; DELETE FROM variables; DELETE FROM tutorials; DELETE FROM chat_types; "
            "DELETE FROM chapters; DELETE FROM nodes; DELETE FROM gameboosts; DELETE FROM gamelevels; "
            "DELETE FROM gamecategories; DELETE FROM media;");
        // The unplayed device: 3 coins, no name, and the story at its first node. These ids are
        // the same on both devices, which is what lets a savegame find its rows again.
        run(R"sql(
INSERT INTO settings (app_id, language, username, currency, lifes, lifes_max, node_sort, current_day,
  current_chatkind, abtest_id, appupdate_id) VALUES ('0123456789abcdef', 'de', NULL, 3, 2, 5, 1, 1, 0, -1, 0);
INSERT INTO variables (id, type, name, value, value_default) VALUES
  (1, 'input', 'geschlecht', '', ''), (2, 'counter', 'trust', '0', '0');
INSERT INTO tutorials (id, kind, status) VALUES (1, 'episodeinfo', 0), (2, 'first_call', 0);
INSERT INTO chat_types (id, name, active, active_default, is_available, relationship, relationship_default,
  online_status_list_default) VALUES (1, 'Mara', 1, 1, 1, 10, 10, 0), (2, 'Jonas', 0, 0, 0, 0, 0, 0);
INSERT INTO chapters (id, sort, chapter_id, chat_type_id, is_active, is_active_default) VALUES
  (1, 50000, 1, 1, 1, 1), (2, 50010, 2, 2, 0, 0);
INSERT INTO nodes (id, chapter_id, type, type_default, payload, status, sort, date_start, chat_type_id) VALUES
  (26644, 50000, 'text', 'text', '{"children":[2]}', 'start', 1, '09:00', 1),
  (2, 50000, 'text', 'text', '{"children":[3]}', 'closed', 0, '-1', 1),
  (3, 50010, 'text', 'text', '{"children":[]}', 'closed', 0, '-1', 2);
INSERT INTO gameboosts (id, type, amount) VALUES (1, 'bomb', 1);
)sql");
        // Any progress above 0 gives the same played game. It changes something in each table that
        // snapshot() reads, so a restore that left one out would show. The two media rows have a
        // number and a text as text_id, so both forms have to come across.
        if (progress > 0)
            run(R"sql(
UPDATE settings SET username = 'Lea', currency = 40, node_sort = 12, current_day = 2;
UPDATE variables SET value = 'female' WHERE id = 1;
UPDATE variables SET value = '5' WHERE id = 2;
UPDATE tutorials SET status = 2 WHERE id = 1;
UPDATE chat_types SET relationship = 70, is_available = 1, like_2 = 'heart' WHERE id = 1;
UPDATE chat_types SET active = 1, is_available = 1 WHERE id = 2;
UPDATE chapters SET is_active = 1, activationcode = '4711', activationcode_active = 1 WHERE id = 2;
UPDATE nodes SET status = 'finished', sort = 11, date_start = '10:01' WHERE id = 2;
UPDATE nodes SET status = 'open', sort = 12, date_start = '10:05' WHERE id = 3;
UPDATE gameboosts SET amount = 4 WHERE id = 1;
INSERT INTO media (id, kind, text_id, filename, chat_type_id, read) VALUES (9, 'picture', 3, 'door.png', 1, 1),
  (10, 'picture', 'st_1418', 'story_map', 2, 0);
)sql");
        start();
        // The model is a new one with each start, so the pointer is fetched again here. A pointer
        // kept from before useDevice() would be stale.
        savegames = &Start::current().savegamesModel();
    }
    // Every table a restore writes, as one text, to compare a device before and after.
    QString snapshot() {
        QString out;
        // The rows are ordered by id so that equal tables give equal text. The ifnull() calls
        // matter: in SQLite, joining text with NULL gives NULL, and group_concat() leaves NULLs
        // out, so a row with an empty column would disappear from the comparison.
        for (const char* q :
             {"SELECT group_concat(value, ',') FROM (SELECT value FROM variables ORDER BY id)",
              "SELECT group_concat(status, ',') FROM (SELECT status FROM tutorials ORDER BY id)",
              "SELECT group_concat(active || '/' || is_available || '/' || relationship || '/' || "
              "ifnull(like_2, ''), ',') "
              "FROM (SELECT * FROM chat_types ORDER BY id)",
              "SELECT group_concat(is_active || '/' || ifnull(activationcode, '') || '/' || "
              "activationcode_active, ',') "
              "FROM (SELECT * FROM chapters ORDER BY id)",
              "SELECT group_concat(status || '/' || sort || '/' || ifnull(date_start, ''), ',') FROM (SELECT "
              "* FROM "
              "nodes ORDER BY id)",
              "SELECT group_concat(id || '/' || text_id || '/' || filename, ',') FROM (SELECT * FROM media "
              "ORDER BY id)",
              "SELECT group_concat(amount, ',') FROM gameboosts",
              "SELECT ifnull(username, '') || '/' || currency || '/' || node_sort || '/' || current_day FROM "
              "settings"})
            out += value(q) + QLatin1Char('|');
        return out;
    }

    // Runs the queue, the clock and the event loop until cond holds.
    void until(const std::function<bool()>& cond) {
        // A reply arrives through the event loop and may queue writes, which may lead to further
        // requests, so the queue is settled on each round and once more after the condition holds.
        testsupport::waitUntil([&] {
            settle();
            return cond();
        });
        settle();
    }
    QJsonObject save(bool automatic = false) {
        // The optional keeps "no answer yet" apart from an answer that is an empty object. If none
        // comes before the wait gives up, the caller gets an empty object.
        std::optional<QJsonObject> answer;
        savegames->saveGame([&](const QJsonObject& a) { answer = a; }, automatic);
        until([&] { return answer.has_value(); });
        return answer.value_or(QJsonObject());
    }
    void apply(const QString& code) {
        // Counts the answers instead of noting one, so the check at the end also catches a
        // callback that runs twice.
        int answered = 0;
        savegames->applySavegame(code, [&](const QJsonObject&) { ++answered; });
        until([&] { return answered == 1; });
        // The confirmation may still be on its way after the callback. Waiting for it lets a test
        // count the requests at once; when none was sent this holds straight away.
        until([&] { return !Network::getInstance()->isPending(SavegamesModel::URL_CONFIRM); });
        EXPECT_EQ(answered, 1);
    }
    QByteArray trace() {
        QFile f(traceDir.filePath("trace.jsonl"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    std::unique_ptr<FakeGameServer> server;
    SavegamesModel* savegames = nullptr;
    QTemporaryDir traceDir;
    int loadingShown = 0, loadingHidden = 0, reloads = 0;
    QStringList popups;
};

TEST_F(SavegamesTest, AGameSavedOnOneDeviceContinuesOnAnother) {
    useDevice(1);
    // Taken before saving, because a save that gets a code sets the currency to 0. The restore has
    // to bring back these 40 coins, not the 0.
    const QString played = snapshot();
    server->setReply(SavegamesModel::URL_SAVE, FakeReply::success({{"savegame_token", "8675309"}}));
    const QJsonObject answer = save();
    EXPECT_EQ(answer.value("savegame_token").toString(), "8675309");
    EXPECT_EQ(value("SELECT currency FROM settings"), "0") << "the coins travel with the savegame";
    // The record is lifted from the request the server received, so the second half of the test
    // restores exactly what was sent and not a freshly built copy.
    const QJsonObject record = server->requestsFor(SavegamesModel::URL_SAVE)
                                   .first()
                                   .data.toObject()
                                   .value("savegame_data")
                                   .toObject();
    EXPECT_EQ(record.keys().size(), 11);
    EXPECT_FALSE(record.value("settings").toObject().value("automatic").toBool());

    // The other phone: the same story, nothing played yet.
    useDevice(0);
    // Without this, a fresh device that looked like the played one would let the comparison below
    // pass with nothing restored.
    ASSERT_NE(snapshot(), played);
    server->setReply(SavegamesModel::URL_APPLY,
                     FakeReply::success({{"savegame_id", 77}, {"savegame_data", record}}));
    apply("8675309");

    EXPECT_EQ(snapshot(), played) << "nodes, variables, relationships, media and currency as saved";
    EXPECT_TRUE(popups.isEmpty());
    EXPECT_EQ(reloads, 1);
    const auto confirm = server->requestsFor(SavegamesModel::URL_CONFIRM);
    ASSERT_EQ(confirm.size(), 1);
    EXPECT_TRUE(confirm.first().data.toObject().value("success").toBool());
    // The id the server gave with the record goes back in the confirmation, so it can tell which
    // savegame was taken over.
    EXPECT_EQ(confirm.first().data.toObject().value("savegame_id").toInt(), 77);
    EXPECT_EQ(loadingShown, loadingHidden);
    EXPECT_FALSE(trace().contains("8675309")) << "the code stays out of the trace";
}

TEST_F(SavegamesTest, OnlyASaveTheServerHoldsUnderACodeTakesTheCoins) {
    useDevice(1);
    struct Case {
        const char* name;
        FakeReply reply;
        const char* currency;
        QStringList popups;
    };
    // The order matters: the cases share one device, and the last one takes the coins. Before it
    // the 40 must survive five kinds of failure, among them a success that names no code.
    const QList<Case> cases{
        {"transport failure", FakeReply::closed(), "40", {}},
        {"declined with a message", FakeReply::declined("Server voll"), "40", {"text:Server voll"}},
        {"declined silently", FakeReply::declined(), "40", {}},
        {"garbage", FakeReply::rawBody("%%%"), "40", {}},
        {"success without a code", FakeReply::success(), "40", {}},
        {"success with a code", FakeReply::success({{"savegame_token", "1234"}}), "0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popups.clear();
        int changed = 0;
        // Listeners hear of the end of a save once, whether it worked or not. The listener is
        // removed after each case, or the next one would count into a variable that is gone.
        savegames->addEventListener(SavegamesModel::SAVEGAME_CHANGED,
                                    [&](const display::Event&) { ++changed; });
        server->setReply(SavegamesModel::URL_SAVE, c.reply);
        save();
        EXPECT_EQ(value("SELECT currency FROM settings"), c.currency);
        EXPECT_EQ(popups, c.popups);
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(loadingShown, loadingHidden) << "never left behind the loading view";
        savegames->removeEventListeners(SavegamesModel::SAVEGAME_CHANGED);
    }
}

TEST_F(SavegamesTest, AnAutomaticSaveIsSilentAndKeepsTheCoins) {
    useDevice(1);
    // The server does hand out a code here, so it is the automatic flag and not a missing code
    // that keeps the 40 coins in place.
    server->setReply(SavegamesModel::URL_SAVE, FakeReply::success({{"savegame_token", "55"}}));
    save(true);
    EXPECT_EQ(value("SELECT currency FROM settings"), "40");
    EXPECT_EQ(loadingShown, 0);
    EXPECT_TRUE(popups.isEmpty());
    EXPECT_TRUE(server->requestsFor(SavegamesModel::URL_SAVE)
                    .first()
                    .data.toObject()
                    .value("savegame_data")
                    .toObject()
                    .value("settings")
                    .toObject()
                    .value("automatic")
                    .toBool());
}

TEST_F(SavegamesTest, ASaveWhileAnotherIsOutHearsAFailureAndTheFirstItsOwnAnswer) {
    useDevice(1);
    // The stalled reply keeps the first save open for as long as the test needs.
    server->setReply(SavegamesModel::URL_SAVE, FakeReply::success({{"savegame_token", "1"}}).stalled());
    std::optional<QJsonObject> first, second;
    savegames->saveGame([&](const QJsonObject& a) { first = a; });
    until([&] { return server->stalledCount() == 1; });
    savegames->saveGame([&](const QJsonObject& a) { second = a; });
    // Checked without settling or waiting: the second save is turned down inside the call itself
    // and does not reach the server.
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->value("con_error").toInt(), SavegamesModel::CON_ERROR_BUSY);
    EXPECT_FALSE(first.has_value());
    server->releaseStalled();
    until([&] { return first.has_value(); });
    EXPECT_EQ(first->value("savegame_token").toString(), "1");
    // One showing for two saves: the refused one must neither open the loading view nor close the
    // one the first save still needs.
    EXPECT_EQ(loadingShown, 1);
    EXPECT_EQ(loadingHidden, 1);
}

TEST_F(SavegamesTest, ARestoreWithoutARecordWritesNothing) {
    useDevice(0);
    const QString before = snapshot();
    struct Case {
        const char* name;
        FakeReply reply;
        const char* popup;
    };
    // A refusal with a reason shows the server's key. A success without savegame_data and a broken
    // connection both end in the same message that no savegame was found.
    const QList<Case> cases{
        {"declined with a key", FakeReply::declined("savegame_expired"), "key:savegame_expired"},
        {"no record", FakeReply::success({{"savegame_id", 3}}),
         "key:Spielstand konnte nicht gefunden werden"},
        {"transport failure", FakeReply::closed(), "key:Spielstand konnte nicht gefunden werden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popups.clear();
        server->setReply(SavegamesModel::URL_APPLY, c.reply);
        apply("42");
        EXPECT_EQ(popups, QStringList{c.popup});
    }
    EXPECT_EQ(snapshot(), before);
    // With no record received there is nothing to confirm, neither as a success nor as a failure.
    EXPECT_EQ(server->count(SavegamesModel::URL_CONFIRM), 0);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(loadingShown, loadingHidden);
}

TEST_F(SavegamesTest, ARecordThatIsNotOursIsRefusedBeforeAnythingIsWritten) {
    useDevice(0);
    const QString before = snapshot();
    // The starting point is a valid record of this very device. Each case below changes one thing
    // in a copy of it, so a refusal can be traced to that change.
    const QJsonObject good = savegames->buildRecord(false);
    auto with = [&](const char* key, const QJsonValue& v) {
        QJsonObject r = good;
        r.insert(QLatin1String(key), v);
        return r;
    };
    auto list = [](const char* json) { return QJsonDocument::fromJson(json).array(); };
    auto withSetting = [&](const char* key, const QJsonValue& v) {
        // Reading a nested JSON object gives a copy, so the changed settings have to be put back
        // into the record to count.
        QJsonObject settings = good.value("settings").toObject();
        settings.insert(QLatin1String(key), v);
        return with("settings", settings);
    };
    struct Case {
        const char* name;
        QJsonObject record;
    };
    QJsonObject noSettings = good;
    noSettings.remove("settings");
    // One bad entry refuses the whole record: in the second case the first variable is fine and
    // the second has a text as its id. The coins of 1e19 lie above the largest signed 64-bit
    // number, about 9.2e18.
    const QList<Case> cases{
        {"a node status of no kind",
         with("nodes", list(R"([{"id": 2, "status": "'; DROP TABLE nodes; --"}])"))},
        {"a text for a number", with("variables", list(R"([{"id": 2, "value": "1"}, {"id": "x"}])"))},
        {"a node without id", with("nodes", list(R"([{"status": "open", "sort": 1}])"))},
        {"a chapter without id or chapter_id", with("chapters", list(R"([{"is_active": 1}])"))},
        {"an entry that is no record", with("media", list(R"([3])"))},
        {"a list that is no list", with("themes", QJsonObject())},
        {"no settings", noSettings},
        {"coins beyond what a purse holds", withSetting("currency", 1e19)},
        {"coins below nothing", withSetting("currency", -40)},
        {"a content update id below 0", withSetting("appupdate_id", -3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        // Each record is tried twice, first straight against the check, which must also name a
        // reason, and then through the server, where the player sees the popup for an invalid
        // savegame.
        EXPECT_FALSE(SavegamesModel::restoreStatements(c.record, savegames->knownIds(), &why));
        EXPECT_FALSE(why.isEmpty());
        popups.clear();
        server->setReply(SavegamesModel::URL_APPLY,
                         FakeReply::success({{"savegame_id", 1}, {"savegame_data", c.record}}));
        apply("7");
        EXPECT_EQ(popups, QStringList{"key:savegame_invalid"});
    }
    // The unchanged record passes, so the refusals above are not due to something the cases have
    // in common.
    EXPECT_TRUE(SavegamesModel::restoreStatements(good, savegames->knownIds()).has_value());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(server->count(SavegamesModel::URL_CONFIRM), 0);
}

// A savegame from a device with newer content: its new list, fields, rows and setting are passed
// over, one log line each, and everything this game has comes across in the one transaction.
TEST_F(SavegamesTest, WhatASavegameOfNewerContentNamesThatThisGameLacksIsPassedOver) {
    useDevice(1);
    const QString played = snapshot();
    // Built on the played device and applied on the fresh one, so that the wanted content differs
    // from what is already there.
    QJsonObject record = savegames->buildRecord(false);
    useDevice(0);
    auto list = [](const char* json) { return QJsonDocument::fromJson(json).array(); };
    record.insert("passwords", QJsonArray());
    QJsonArray nodes = record.value("nodes").toArray();
    QJsonObject first = nodes.first().toObject();
    // The unknown field sits on a row this game does have. Just the field is dropped; the status,
    // sort and date of that row still have to arrive.
    first.insert("payload", "x");
    nodes.replace(0, first);
    nodes.append(QJsonObject{{"id", 999}, {"status", "open"}, {"sort", 30}, {"date_start", "11:00"}});
    record.insert("nodes", nodes);
    QJsonArray chapters = record.value("chapters").toArray();
    // A chapter can be named by chapter_id or by row id. One unknown of each form is added, and
    // they are reported in different words.
    for (const QJsonValue& v : list(R"([{"chapter_id": 99, "is_active": 1}, {"id": 77, "is_active": 1}])"))
        chapters.append(v);
    record.insert("chapters", chapters);
    QJsonObject settings = record.value("settings").toObject();
    settings.insert("music_volume", 3);
    record.insert("settings", settings);

    QStringList skipped;
    ASSERT_TRUE(SavegamesModel::restoreStatements(record, savegames->knownIds(), nullptr, &skipped));
    // Sorted so that the order in which the lists are walked is not part of the check.
    skipped.sort();
    EXPECT_EQ(skipped,
              (QStringList{"nodes id 999", "the chapter 99", "the chapter row 77", "the field nodes.payload",
                           "the list passwords", "the setting music_volume"}));

    server->setReply(SavegamesModel::URL_APPLY,
                     FakeReply::success({{"savegame_id", 12}, {"savegame_data", record}}));
    apply("31337");
    // Equal to the played device, so the six foreign things neither stopped the restore nor left
    // rows behind.
    EXPECT_EQ(snapshot(), played);
    EXPECT_TRUE(popups.isEmpty());
    EXPECT_EQ(reloads, 1);
    const auto confirm = server->requestsFor(SavegamesModel::URL_CONFIRM);
    ASSERT_EQ(confirm.size(), 1);
    EXPECT_TRUE(confirm.first().data.toObject().value("success").toBool());
    EXPECT_EQ(trace().count("passed over "), 6) << "one log line for each thing passed over";
}

TEST_F(SavegamesTest, ARestoreThatRollsBackLeavesEveryTableAndDoesNotReload) {
    useDevice(0);
    const QString before = snapshot();
    QJsonObject record = savegames->buildRecord(false);
    // Two media rows under one id: the second insert fails inside the transaction.
    record.insert(
        "media",
        QJsonDocument::fromJson(R"([{"id": 5, "kind": "picture"}, {"id": 5, "kind": "audio"}])").array());
    // This change is valid by itself. It is there so that a restore written in part would show, as
    // node 2 would then be finished.
    record.insert("nodes",
                  QJsonDocument::fromJson(R"([{"id": 2, "status": "finished", "sort": 4}])").array());
    server->setReply(SavegamesModel::URL_APPLY,
                     FakeReply::success({{"savegame_id", 8}, {"savegame_data", record}}));
    apply("99");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(reloads, 0) << "no reload into the game as it was";
    EXPECT_EQ(popups, QStringList{"error"});
    const auto confirm = server->requestsFor(SavegamesModel::URL_CONFIRM);
    // The server is still told, with success false, so that it does not take the savegame as used
    // up by this device.
    ASSERT_EQ(confirm.size(), 1);
    EXPECT_FALSE(confirm.first().data.toObject().value("success").toBool());
    EXPECT_EQ(loadingShown, loadingHidden);
}

// The restore with the nth file operation below the database failing, for every n it performs:
// it writes the whole savegame or nothing, says so, leaves the database sound, and a second try
// with nothing failing restores the game.
TEST_F(SavegamesTest, ARestoreWritesAllOrNothingWhateverOperationFails) {
    using testsupport::IoFaults;
    useDevice(1);
    const QString played = snapshot();
    const QJsonObject record = savegames->buildRecord(false);
    // Set once for the whole test: the reply is served again for each run and for each second try.
    server->setReply(SavegamesModel::URL_APPLY,
                     FakeReply::success({{"savegame_id", 5}, {"savegame_data", record}}));
    for (const IoFaults::Counted counted : {IoFaults::Counted::Changes, IoFaults::Counted::Reads}) {
        // Calls the body with n = 1, 2, 3 and so on, and gives back how many operations the
        // restore performed.
        const int operations = testsupport::forEachFault([&](int n) {
            useDevice(0);
            const QString before = snapshot();
            const QString folder = QFileInfo(dbPath()).absolutePath();
            popups.clear();
            reloads = 0;
            // Drops the requests of earlier runs, so the single confirmation expected below
            // belongs to this one.
            server->clearRequests();
            // Odd runs fail with an I/O error and even ones with a full disk, so neighbouring
            // operations meet different failures.
            const IoFaults::Kind kind = n % 2 ? IoFaults::Kind::IoError : IoFaults::Kind::DiskFull;
            // Armed after the device is set up and the snapshot taken, so that n counts operations
            // of the restore alone. It is disarmed right after, or the checks below could meet the
            // failure themselves.
            IoFaults::instance().arm(folder, n, kind, counted);
            apply("4711");
            IoFaults::instance().disarm();
            SCOPED_TRACE(
                QStringLiteral("n = %1: %2").arg(n).arg(IoFaults::instance().firedAt()).toStdString());
            // A reload marks a restore that went through, which can happen although a fault was
            // armed. What is not allowed is a result in between: either the whole savegame is
            // there, or nothing is and the failure is reported.
            if (reloads == 1) {
                EXPECT_EQ(snapshot(), played);
                EXPECT_TRUE(popups.isEmpty());
            } else {
                EXPECT_EQ(snapshot(), before) << "nothing of a failed restore stays";
                EXPECT_EQ(popups, QStringList{"error"}) << "the player hears that it failed";
                const auto confirm = server->requestsFor(SavegamesModel::URL_CONFIRM);
                ASSERT_EQ(confirm.size(), 1);
                EXPECT_FALSE(confirm.first().data.toObject().value("success").toBool());
            }
            EXPECT_EQ(loadingShown, loadingHidden);
            EXPECT_EQ(testsupport::integrityOf(dbPath()), "ok");
            if (reloads == 0) {
                // The popups are cleared and the same code is applied again on the same database,
                // which shows that the failed try left no lock or half-open transaction in its
                // way.
                popups.clear();
                apply("4711");
                EXPECT_EQ(reloads, 1) << "the next try goes through";
                EXPECT_EQ(snapshot(), played);
            }
        });
        // Guards against a run in which nothing was counted and the checks above proved nothing.
        EXPECT_GT(operations, 0);
        std::printf("savegame restore: %d %s\n", operations,
                    counted == IoFaults::Counted::Reads ? "reads" : "changes");
    }
}

TEST(SavegameRecordTest, ThemeFlagsAndChaptersWithoutRowIdAreWrittenAsTheGameReadsThem) {
    // The known ids are filled in by hand, so this test needs neither a device nor a server. Ids
    // missing here would be passed over, and their statements would not appear.
    SavegamesModel::KnownIds known;
    known.themes = {1};
    known.chapterIds = {2};
    QJsonObject record{{"settings", QJsonObject{{"currency", QJsonValue::Null}}}};
    // Three spellings of a flag: true and the text "1" count as set, while "yes" counts as not
    // set.
    record.insert("themes", QJsonDocument::fromJson(
                                R"([{"id": 1, "is_active": true, "available": "1", "showinlist": "yes"}])")
                                .array());
    record.insert("chapters", QJsonDocument::fromJson(R"([{"chapter_id": 2, "is_active": 1}])").array());
    const auto statements = SavegamesModel::restoreStatements(record, known);
    ASSERT_TRUE(statements.has_value());
    QStringList sql;
    for (const DBStatement& s : *statements)
        sql << s.sql;
    ASSERT_GE(statements->size(), 4);
    // chapters: reset then by chapter_id; themes: flags 1, 1, 0; settings: null currency as 0.
    EXPECT_TRUE(sql.contains("UPDATE chapters SET is_active = ? WHERE chapter_id = ?"));
    const auto theme = std::find_if(statements->begin(), statements->end(),
                                    [](const DBStatement& s) { return s.sql.startsWith("UPDATE themes"); });
    ASSERT_NE(theme, statements->end());
    // The values follow the placeholders of the statement: the three flags 1, 1, 0 and then the
    // theme's id 1 for the WHERE clause.
    EXPECT_EQ(theme->values, (QVariantList{1, 1, 0, 1}));
    // The settings are the last statement, with the currency at index 1. The null from the record
    // has to end up as 0 coins.
    EXPECT_EQ(statements->last().values.at(1).toInt(), 0);
}

} // namespace
