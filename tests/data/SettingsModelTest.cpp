/*
 * Checks the store of the single settings row against a test database, a manual clock and hooks
 * that count their calls. A test writes its row with db.run, lets start load it, changes it
 * through the store and compares memory with what SQL returns. Memory changes at once, but writes
 * are queued, so a look into the database needs LocalDataDb::settle first. No server answers here,
 * so requests end as failures, and the callback tests build on that. The restart tests add a game
 * in progress and check the full reset as well as the rollback after one failed statement.
 */
#include "LocalDataDb.h"
#include "ModelStart.h"

#include "app/App.h"
#include "core/Config.h"
#include "data/AppServices.h"
#include "data/SettingsModel.h"
#include "platform/Trace.h"
#include "platform/time/Clock.h"
#include "story/NodesModel.h"
#include "story/VariablesModel.h"
#include "support/TestHub.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Counts the hook calls a restart leads to. A success shows as one reload, a failure as one
// stopLoading with one errorPopup.
struct Calls {
    int startLoading = 0, stopLoading = 0, reload = 0, errorPopup = 0;
};

class SettingsModelTest : public ::testing::Test {
protected:
    // The reset comes before the hooks are set, so that nothing an earlier test installed stays
    // beside them. The hooks capture this fixture, which is why TearDown resets them again.
    void SetUp() override {
        timekeeping::Clock::instance().useManual();
        AppServices::reset();
        AppServices::Hooks& h = AppServices::hooks();
        h.startLoading = [this] { ++calls.startLoading; };
        h.stopLoading = [this] { ++calls.stopLoading; };
        h.reload = [this] { ++calls.reload; };
        h.showErrorPopup = [this] { ++calls.errorPopup; };
        h.trackEvent = [this](const QJsonObject& payload) { tracked.append(payload); };
        ASSERT_TRUE(platform::Trace::instance().open(traceDir.filePath("trace.jsonl")));
    }
    // The hub lets go of the models before they are deleted. The trace is closed while its folder
    // still exists, since traceDir goes away only with the fixture's members after this method.
    void TearDown() override {
        App* app = testsupport::hub();
        app->setSettingsModel(nullptr);
        app->setNodesModel(nullptr);
        app->setVariablesModel(nullptr);
        modelStart.settingsModel_ = nullptr;
        delete settings;
        // Null unless the test asked for the story in start; deleting null does nothing.
        delete nodes;
        delete variables;
        platform::Trace::instance().close();
        AppServices::reset();
        timekeeping::Clock::instance().cancelAll();
        timekeeping::Clock::instance().useReal();
    }

    // The row must already be in the database, because the store loads it here. The story models
    // go to the hub before wireStartModels, so that the relays find them. On return the store is
    // loaded; a failed ASSERT ends this helper but not the test that called it.
    void start(bool withStory = false) {
        App* app = testsupport::hub();
        if (withStory) {
            nodes = new NodesModel();
            variables = new VariablesModel();
            app->setNodesModel(nodes);
            app->setVariablesModel(variables);
        }
        settings = new SettingsModel();
        modelStart.settingsModel_ = settings;
        // The hub wires the story's relays from its own slots.
        app->setSettingsModel(settings);
        app->wireStartModels();
        LocalDataDb::settle();
        ASSERT_TRUE(settings->isLoaded());
    }

    // Trace lines of one kind and name, in order.
    QList<QJsonObject> traced(const QString& kind, const QString& name) {
        QFile file(traceDir.filePath("trace.jsonl"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QList<QJsonObject> lines;
        // The piece after the last line break is empty and parses to an empty object, which has
        // neither kind nor name and so falls out of the filter.
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.value("kind").toString() == kind && o.value("name").toString() == name) lines << o;
        }
        return lines;
    }

    QTemporaryDir traceDir;
    LocalDataDb db;
    ModelStart modelStart; // the start in progress: the store is its settings
    Calls calls;
    QList<QJsonObject> tracked; // events handed on to the hub's tracking services
    SettingsModel* settings = nullptr;
    NodesModel* nodes = nullptr;
    VariablesModel* variables = nullptr;
};

struct ReadCase {
    const char* key;
    // Whether the raw read gives a valid QVariant. It is the one of the three reads that tells a
    // missing value from the text "null" or the number 0.
    bool hasValue;
    const char* asText;
    qint64 asNumber;
};

// One row with the awkward forms a column can hold, each read in three ways. The number read cuts
// off instead of rounding, so '2.9' gives 2, and it wants the whole text to be a number, so
// '12abc' gives 0 and not 12.
TEST_F(SettingsModelTest, ReadsFollowTheNullAndZeroRules) {
    db.run("INSERT INTO settings (app_id, lifes, bgsound, answerstyle, node_time, moerder_tipp_current, "
           "currency, "
           "push_id, latest_adtype) VALUES (NULL, 0, '', 'dark', '2.9', '12abc', 250, 'null', ' 7 ')");
    start();
    const ReadCase cases[] = {
        {"app_id", false, "null", 0},               // no value
        {"not_a_column", false, "null", 0},         // not a column
        {"lifes", true, "0", 0},                    // 0 is a value
        {"bgsound", true, "", 0},                   // so is the empty text
        {"answerstyle", true, "dark", 0},           // non-numeric text
        {"node_time", true, "2.9", 2},              // a number as text
        {"moerder_tipp_current", true, "12abc", 0}, // not a number as a whole
        {"currency", true, "250", 250},
        {"push_id", true, "null", 0}, // the text "null" reads like no value
        {"latest_adtype", true, " 7 ", 7},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(settings->getSetting(c.key).isValid(), c.hasValue);
        EXPECT_EQ(settings->getSettingString(c.key), c.asText);
        EXPECT_EQ(settings->getSettingInt(c.key), c.asNumber);
    }
}

TEST_F(SettingsModelTest, NothingReadsOrWritesBeforeTheRowIsIn) {
    db.run("INSERT INTO settings (lifes) VALUES (3)");
    // Built directly and not through start, because start waits until the row is loaded and this
    // test needs the moment before.
    SettingsModel early;
    EXPECT_FALSE(early.getSetting("lifes").isValid());
    EXPECT_EQ(early.getSettingString("lifes"), "null");
    // Dropped, not kept for later: once the row is in, both memory and the database still show 3.
    early.setSetting("lifes", 9);
    LocalDataDb::settle();
    EXPECT_EQ(early.getSettingInt("lifes"), 3);
    EXPECT_EQ(db.value("SELECT lifes FROM settings"), "3");
}

// Covers the ways a set can end: written to memory and database, kept in memory only, or ignored.
// A missing value and an unknown key belong to the last group and must not cause a failed
// statement.
TEST_F(SettingsModelTest, SetSettingWritesThroughAndIgnoresNone) {
    db.run("INSERT INTO settings (lifes, sound) VALUES (3, 1)");
    start();
    int updates = 0;
    settings->addEventListener(MainModel::UPDATE, [&](const display::Event&) { ++updates; });

    settings->setSetting("lifes", 0);
    EXPECT_EQ(settings->getSettingInt("lifes"), 0) << "memory changes at once";
    // An invalid QVariant means no value. It does not clear the column, so sound stays 1.
    settings->setSetting("sound", QVariant());
    settings->setSetting("no_such_column", 5);
    settings->setSetting("lifes\" = 7, sound = \"1", 5); // a key is never SQL
    settings->setSetting("currency", 40, false);
    LocalDataDb::settle();

    // Had the odd key above been pasted into the statement, lifes would read 7 or 5 here and not
    // 0.
    EXPECT_EQ(db.value("SELECT lifes FROM settings"), "0");
    EXPECT_EQ(db.value("SELECT sound FROM settings"), "1");
    EXPECT_EQ(db.value("SELECT currency FROM settings"), "0") << "save false stays in memory";
    EXPECT_EQ(settings->getSettingInt("currency"), 40);
    EXPECT_FALSE(settings->getSetting("no_such_column").isValid());
    // Five sets raise one event in total, so a listener cannot expect an event for each call.
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(db.failedSql().isEmpty());
}

// The switch is on when its value reads as the number 1, in whatever form it is held: the
// column's integer, a number set in play, or a text.
TEST_F(SettingsModelTest, SkipDelaysIsOnForTheNumberOneInAnyForm) {
    db.run("INSERT INTO settings (skip_delays) VALUES (1)");
    start();
    EXPECT_TRUE(settings->isSkipDelayActive()) << "the column's integer";
    const struct {
        QVariant value;
        bool on;
    } cases[] = {
        {qint64(0), false},
        {qint64(1), true},
        {qint64(2), false},
        {1, true},
        {-1, false},
        {1.0, true},
        {0.5, false},
        {QString("1"), true},
        {QString(" 1 "), true},
        {QString("1.0"), true},
        {QString("01"), true},
        {QString("0"), false},
        {QString(""), false},
        {QString("on"), false},
        {QString("1x"), false},
    };
    for (const auto& c : cases) {
        // The type name is part of the label because 1, 1.0 and "1" would look the same in a
        // failure report.
        SCOPED_TRACE(c.value.toString().toStdString() + " as " + c.value.typeName());
        settings->setSetting("skip_delays", c.value, false);
        EXPECT_EQ(settings->isSkipDelayActive(), c.on);
        // The toggle asks for the same on or off and then stores a plain 0 or 1. A value of 2
        // counts as off, so toggling it gives 1, not 0.
        settings->toggleSkipDelays();
        EXPECT_EQ(settings->getSettingInt("skip_delays"), c.on ? 0 : 1) << "the toggle reads it alike";
    }
    LocalDataDb::settle();
}

// The columns the story sets at every step are found once per load: the row, the reads and a
// copy of the row taken before a write must still agree with what was set, also after a reload.
TEST_F(SettingsModelTest, TheRowTheReadsAndACopyAgreeAfterEverySet) {
    db.run("INSERT INTO settings (skip_delays, node_sort, node_time, language, writingspeed, lifes) "
           "VALUES (0, 4, '10:00:00', 'de', 'normal', 3)");
    start();
    const struct {
        const char* key;
        QVariant value;
    } cases[] = {
        {"skip_delays", 1},
        {"node_sort", 5},
        {"node_time", QString("10:00:05")},
        {"language", QString("fr")},
        {"writingspeed", QString("fast")},
        {"lifes", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A QVariantMap copy shares its data until one side changes. A write through a remembered
        // place in the map has to separate the two first, or this copy would change along with the
        // row.
        const QVariantMap before = settings->settings();
        // Set in memory only, so that the stored row keeps its first values for the reload further
        // down.
        settings->setSetting(c.key, c.value, false);
        EXPECT_EQ(settings->getSetting(c.key), c.value);
        EXPECT_EQ(settings->settings().value(c.key), c.value);
        EXPECT_NE(before.value(c.key), c.value) << "a copy taken before keeps its value";
    }
    EXPECT_TRUE(settings->isSkipDelayActive());
    EXPECT_EQ(settings->getLangugeString(), "fr");

    // A reload reads the stored row, and later sets land in it.
    settings->reloadSettings();
    LocalDataDb::settle();
    // The sets with save false are lost on a reload: skip_delays goes from 1 back to 0 and
    // node_sort from 5 back to 4.
    EXPECT_FALSE(settings->isSkipDelayActive());
    EXPECT_EQ(settings->getSettingInt("node_sort"), 4);
    EXPECT_EQ(settings->getLangugeString(), "de");
    // The reload brought in a new row, so the remembered places of the columns must point into
    // that one. A stale place would show here as a read that misses the 6.
    settings->setSetting("node_sort", 6);
    EXPECT_EQ(settings->settings().value("node_sort"), 6);
    LocalDataDb::settle();
    EXPECT_EQ(db.value("SELECT node_sort FROM settings"), "6");
    settings->setSetting("no_such_column", 1);
    EXPECT_FALSE(settings->settings().contains("no_such_column"));
}

// The write of the whole row leaves out columns that belong to the player: username and
// current_day are changed in memory here, yet the database keeps 'Mara' and 3, while currency goes
// out as 99.
TEST_F(SettingsModelTest, FullRowWriteStoresNoneAsNullTextAndKeepsThePlayersColumns) {
    db.run("INSERT INTO settings (username, language, current_day, genderchoice, bgsound, currency) "
           "VALUES ('Mara', 'de', 3, 1, NULL, 10)");
    start();
    // The server settings answer sets its keys in memory only, then writes the row.
    settings->setSetting("currency", 99, false);
    settings->setSetting("username", "Someone", false);
    settings->setSetting("current_day", 9, false);
    settings->updateAllSettings();
    LocalDataDb::settle();
    EXPECT_EQ(db.value("SELECT currency FROM settings"), "99");
    EXPECT_EQ(db.value("SELECT bgsound FROM settings"), "null");
    EXPECT_EQ(db.value("SELECT username FROM settings"), "Mara");
    EXPECT_EQ(db.value("SELECT current_day FROM settings"), "3");

    settings->reloadSettings();
    LocalDataDb::settle();
    EXPECT_EQ(settings->getSettingString("bgsound"), "null");
    // Before the write the column was NULL and read as invalid. The row write turned it into the
    // text "null", which is a value, so callers that mean no value should compare the text read.
    EXPECT_TRUE(settings->getSetting("bgsound").isValid());
}

// The list decides both choice and order: 'fr,de' gives fr before de, blanks around a name are
// dropped, and the unknown xx is left out. Without a usable list all three built-in languages are
// offered.
TEST_F(SettingsModelTest, SupportedLanguagesFollowTheServerList) {
    db.run("INSERT INTO settings (language_choices) VALUES (NULL)");
    start();
    const std::pair<QVariant, QStringList> cases[] = {
        {QString(" en ,  fr"), {"en", "fr"}},
        {QString("fr,de"), {"fr", "de"}},
        {QString("de,xx"), {"de"}},
        {QString(""), {"de", "en", "fr"}},
        {QString("null"), {"de", "en", "fr"}},
    };
    for (const auto& [choices, expected] : cases) {
        SCOPED_TRACE(choices.toString().toStdString());
        settings->setSetting("language_choices", choices, false);
        QStringList got;
        for (const LangEntry& e : settings->getSupportedLanguages())
            got << e.lang;
        EXPECT_EQ(got, expected);
    }
    // Changed by SQL and then reloaded, because setSetting ignores a missing value and could not
    // put NULL into the row.
    db.run("UPDATE settings SET language_choices = NULL");
    settings->reloadSettings();
    LocalDataDb::settle();
    EXPECT_EQ(settings->getSupportedLanguages().size(), 3);
}

TEST_F(SettingsModelTest, LanguageFallsBackToTheDevice) {
    db.run("INSERT INTO settings (language) VALUES ('')");
    start();
    EXPECT_EQ(settings->getLangugeString(), Config::getInstance()->device_lang());
    settings->setSetting("language", "fr");
    EXPECT_EQ(settings->getLangugeString(), "fr");
}

// isBicAdsActive is a question that also writes: on the first call of a new day it sets the count
// to 0 and stores the date. While ad_duze is 0 it touches neither.
TEST_F(SettingsModelTest, CurrencyVideoCountResetsOnTheFirstCallOfADay) {
    db.run("INSERT INTO settings (ad_duze, ad_duze_count, ad_duze_latest) VALUES (0, 4, '2026-12-31')");
    start();
    timekeeping::Clock& clock = timekeeping::Clock::instance();
    // Built from local date and time, as the stored day is a local calendar day. The stored date
    // lies in the year before, so the step also crosses a year's end.
    clock.useManual(QDateTime(QDate(2027, 1, 2), QTime(10, 0)).toMSecsSinceEpoch());

    EXPECT_FALSE(settings->isBicAdsActive()) << "switched off: nothing happens";
    EXPECT_EQ(settings->getSettingString("ad_duze_latest"), "2026-12-31");

    settings->setSetting("ad_duze", 5);
    EXPECT_TRUE(settings->isBicAdsActive());
    EXPECT_EQ(settings->getSettingInt("ad_duze_count"), 0);
    EXPECT_EQ(settings->getSettingString("ad_duze_latest"), "2027-01-02");

    settings->setSetting("ad_duze_count", 2);
    EXPECT_TRUE(settings->isBicAdsActive());
    EXPECT_EQ(settings->getSettingInt("ad_duze_count"), 2) << "the same day keeps the count";

    // One day is 86400000 ms, which moves the clock from 10:00 on the 2nd to 10:00 on the 3rd and
    // makes the next call the first of a new day.
    clock.advance(24 * 3600 * 1000);
    EXPECT_TRUE(settings->isBicAdsActive());
    EXPECT_EQ(settings->getSettingInt("ad_duze_count"), 0);
    LocalDataDb::settle();
    EXPECT_EQ(db.value("SELECT ad_duze_latest FROM settings"), "2027-01-03");
}

TEST_F(SettingsModelTest, AppIdIsMadeOnceFromHexOfTwelveToTwenty) {
    std::set<int> lengths;
    const QRegularExpression hex("^[0-9a-f]{12,20}$");
    QSet<QString> seen;
    // Nine lengths are possible, 12 to 20. If they are drawn evenly, the chance that 400 draws
    // miss one of them is far below one in a billion, so the check on the lengths does not fail by
    // luck.
    for (int i = 0; i < 400; ++i) {
        const QString id = SettingsModel::makeAppId();
        EXPECT_TRUE(hex.match(id).hasMatch()) << id.toStdString();
        lengths.insert(int(id.size()));
        seen.insert(id);
    }
    EXPECT_EQ(lengths.size(), 9u) << "every length from 12 to 20 turns up";
    EXPECT_EQ(seen.size(), 400);

    // The game's seeded source plays no part: the same seed gives different identifiers.
    Config::getInstance()->seed(7);
    // Seeding alike before both calls would give equal identifiers if they came from the seeded
    // source.
    const QString a = SettingsModel::makeAppId();
    Config::getInstance()->seed(7);
    EXPECT_NE(a, SettingsModel::makeAppId());

    // The text "null", an empty text and a single character mean that no identifier was made yet;
    // two characters already count as one.
    for (const char* marker : {"null", "", "x"})
        EXPECT_TRUE(SettingsModel::isFirstStartAppId(marker));
    EXPECT_FALSE(SettingsModel::isFirstStartAppId("ab"));
}

TEST_F(SettingsModelTest, FirstRegistrationStoresTheIdBeforeTheRequestLeaves) {
    db.run("INSERT INTO settings (app_id) VALUES ('null')");
    db.run("INSERT INTO variables (type, name, value) VALUES ('input', 'os', '')");
    start(true);
    // Filled beforehand, so that the empty value checked below must come from the callback.
    std::optional<QJsonObject> answer = QJsonObject{{"unset", true}};
    int answers = 0;
    settings->deviceSaveStart([&](std::optional<QJsonObject> a) {
        answer = a;
        ++answers;
    });
    // Read before settle, so the identifier has to be there when deviceSaveStart returns and
    // cannot depend on an answer.
    const QString id = settings->getSettingString("app_id");
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{12,20}$").match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(variables->getVariableByName("os")->value, "android");
    LocalDataDb::settle();
    EXPECT_EQ(db.value("SELECT app_id FROM settings"), id);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(answer.has_value()) << "offline: the callback hears of the failure";

    // Later registrations keep it.
    settings->deviceSaveStart();
    EXPECT_EQ(settings->getSettingString("app_id"), id);
}

// Two starts on an empty storage folder, from the database the build ships.
TEST_F(SettingsModelTest, ASecondStartKeepsTheWorkingCopyAndItsIdentifier) {
    QTemporaryDir storage;
    const QString working = storage.filePath("assets/db/VesperineDB.db");
    // One run of the game: open the file, load the store, register, change a value and close. It
    // hands the identifier out through the pointer, as a later start gets a new store and shares
    // nothing with this one but the file.
    auto startOnce = [&](QString* appId) {
        DBConnection::getInstance()->open(working, DbFixture::shippedPath(), [](bool ok, const QString& e) {
            ASSERT_TRUE(ok) << e.toStdString();
        });
        LocalDataDb::settle();
        SettingsModel model;
        // The store has to be loaded before it is used; until then reads give no value and writes
        // are dropped.
        LocalDataDb::settle();
        model.deviceSaveStart();
        *appId = model.getSettingString("app_id");
        // Each start adds 5, so two starts on one copy give 10 more than shipped. A fresh copy on
        // the second start would give only 5 more.
        model.setSetting("currency", model.getSettingInt("currency") + 5);
        LocalDataDb::settle();
        DBConnection::getInstance()->close();
    };
    // Reads one value past the game's own connection, so the check sees what is really in the
    // file. No row gives an empty text.
    auto read = [](const QString& path, const char* sql) {
        sqlite3* file = nullptr;
        // Opened read-only, so looking at the shipped file can neither change it nor create one
        // that is missing.
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(file, sql, -1, &stmt, nullptr);
        QString result = sqlite3_step(stmt) == SQLITE_ROW
                             ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)))
                             : QString();
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has an open statement.
        sqlite3_finalize(stmt);
        sqlite3_close(file);
        return result;
    };
    const QString shippedCurrency =
        read(DbFixture::shippedPath(), "SELECT ifnull(currency, 0) FROM settings");
    // The test means something only if the shipped row carries a first-start marker, so this is
    // settled before the first start.
    ASSERT_TRUE(SettingsModel::isFirstStartAppId(
        read(DbFixture::shippedPath(), "SELECT ifnull(app_id, '') FROM settings")));

    QString first, second;
    startOnce(&first);
    ASSERT_TRUE(QFile::exists(working));
    EXPECT_FALSE(SettingsModel::isFirstStartAppId(first));
    startOnce(&second);
    EXPECT_EQ(second, first);

    EXPECT_EQ(read(working, "SELECT app_id FROM settings"), first);
    EXPECT_EQ(read(working, "SELECT currency FROM settings").toInt(), shippedCurrency.toInt() + 10)
        << "both starts wrote into the one copy";
    EXPECT_TRUE(SettingsModel::isFirstStartAppId(
        read(DbFixture::shippedPath(), "SELECT ifnull(app_id, '') FROM settings")))
        << "the shipped file stays as shipped";
}

// A second caller while the countdown request is on its way is answered as well, and each once;
// every used life is a report of its own with its own answer.
TEST_F(SettingsModelTest, EveryLivesCallbackHearsItsAnswerOnce) {
    db.run("INSERT INTO settings (lifes, lifes_max) VALUES (2, 5)");
    start();
    int first = 0, second = 0, usedA = 0, usedB = 0;
    // This call and the next are made without settle between them, so the second arrives while the
    // first request is still on its way and has to share its answer.
    settings->fetchLifeCd([&](const QJsonObject&) { ++first; });
    settings->fetchLifeCd([&](const QJsonObject& a) {
        ++second;
        // With no server the answer is the connection error. It must reach the joined caller too,
        // not just the one who sent the request.
        EXPECT_TRUE(a.contains("con_error"));
    });
    settings->saveLifeUsed([&](const QJsonObject&) { ++usedA; }, 5, 5);
    settings->saveLifeUsed([&](const QJsonObject&) { ++usedB; }, 5, 4);
    LocalDataDb::settle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(usedA, 1);
    EXPECT_EQ(usedB, 1);
    // The next call is a request of its own again.
    settings->fetchLifeCd([&](const QJsonObject&) { ++first; });
    LocalDataDb::settle();
    EXPECT_EQ(first, 2);
    // Still 1 after another request: a callback is let go once it has been answered and does not
    // hear later answers.
    EXPECT_EQ(second, 1);
}

TEST_F(SettingsModelTest, DownloadStatisticsGoOutEverySecondCallWhileSwitchedOn) {
    db.run("INSERT INTO settings (stats_backgroundloads) VALUES (1)");
    start();
    QList<int> sent;
    // Settles after each call, so a request is finished before the next one and the list holds the
    // numbers in the order sent.
    auto call = [&](int n) {
        settings->sendStatsBackgroundloads({{"n", n}}, [&sent, n](const QJsonObject&) { sent << n; });
        LocalDataDb::settle();
    };
    for (int n = 1; n <= 4; ++n)
        call(n);
    EXPECT_EQ(sent, (QList<int>{2, 4}));

    settings->setSetting("stats_backgroundloads", 0);
    call(5);
    call(6); // even, but switched off: the counter keeps going
    settings->setSetting("stats_backgroundloads", 1);
    call(7);
    call(8);
    // Call 6 fell into the time when the switch was off and is lost; call 7 does not make up for
    // it.
    EXPECT_EQ(sent, (QList<int>{2, 4, 8}));
}

// --- the game restart ---

class RestartTest : public SettingsModelTest {
protected:
    // Writes a game well under way and loads it with the story models. Only the currency varies,
    // because its reset depends on how it compares with the start amount of 50 fixed in the row.
    // The rows must all be in before start, since the models read them there.
    void seed(int currency) {
        db.run(QStringLiteral(
                   "INSERT INTO settings (app_id, version, appupdate_id, username, sound, music, colorblind, "
                   "writingspeed, answerstyle, lifes, lifes_max, currency, premium_currency_init, language, "
                   "genderchoice, node_sort, current_day, current_chatkind, skip_delays, bgsound, "
                   "activationcode_call, puzzleriddle, timeout_settings, game_playing, dicegame_playerpos) "
                   "VALUES ('3fa9c0d2e4b1', 44, 7, 'Mara', 1, 1, 1, 'fastest', 'dark', 1, 5, %1, 50, 'de', "
                   "1, 300, "
                   "3, 2, 1, 'night', '0815', 'riddle', 120, 1, 6)")
                   .arg(currency)
                   .toUtf8());
        // Current and default columns hold different values where a reset should show, such as
        // 'angry' beside 'calm' or 70 beside 10. Marks with no value are included on purpose: a
        // variable with keep_on_restart NULL and a tutorial without a kind. Node 3 carries a text
        // that replaced an older one, so the restart has something to put back.
        db.run(R"sql(
INSERT INTO nodes (id, status, sort, date_start, date_delay, read, clicks, type, type_default, payload) VALUES
  (26644, 'finished', 10, '09:00', 5, 1, 0, 'text', 'text', '{"children":[2]}'),
  (2, 'open', 11, '12:00', 5, 1, 3, 'removed', 'text', '{"children":[3]}'),
  (3, 'closed', 0, '-1', -1, 0, 0, 'text', 'text',
     '{"children":[],"text_id":"901","text_id_old":"900","text_smiley_old":"","text_smileycount_old":0,"text_smiley":"s"}');
INSERT INTO variables (type, name, value, value_default, keep_on_restart) VALUES
  ('input', 'geschlecht', 'female', '', 0), ('counter', 'kept', '9', '0', 1), ('counter', 'unmarked', '4', '0', NULL);
INSERT INTO tutorials (kind, status) VALUES ('rate_game', 2), ('episodeinfo', 2), (NULL, 1);
INSERT INTO chapters (is_active, is_active_default, activationcode_active, group_dynamic_id) VALUES (1, 0, 1, 4), (0, 1, 0, NULL);
INSERT INTO chat_types (active, active_default, is_available, avatar, avatar_default, like_1, like_5, note, note_default,
  relationship, relationship_default, online_status, online_status_default, offline_text, offline_text_default,
  gallery_unlocked) VALUES (1, 0, 1, 'angry', 'calm', 'heart', 'skull', 'n2', 'n1', 70, 10, 1, 0, 'away', 'off', 1);
INSERT INTO gamecategories (goal, active, unlocked, cost_skip, cost_skip_default, reward_received, node_id)
  VALUES (5, 1, 1, '30', '20', 1, 99);
INSERT INTO gamelevels (stars_earned, popup_shown, unlock_tries) VALUES (3, 1, 2);
INSERT INTO media (kind, filename) VALUES ('picture', 'a.png');
INSERT INTO phonecalls (filename, text_id) VALUES ('call.mp3', '5');
INSERT INTO diarynotes (headline, text, read, sort) VALUES ('h', 't', 0, 1);
INSERT INTO chapter_group_dynamic (next_chapter_id) VALUES (1005);
INSERT INTO gameboosts (type, amount) VALUES ('key', 3), ('block', 2), ('bomb', 1), ('other', 4);
INSERT INTO galleries (is_available, is_available_default) VALUES (1, 0), (1, 1);
)sql");
        start(true);
        ASSERT_EQ(nodes->nodes().size(), 3);
    }

    // A member and not a local, so the pending step can still write to it when the clock is moved
    // later in the test.
    bool nextNodesRan = false;
};

TEST_F(RestartTest, ResetsTheStoryAndKeepsTheInstallationAndSwitches) {
    seed(20);
    nodes->setNextNodesTimeout(5000, [this] { nextNodesRan = true; });
    settings->restartGame();
    // Checked before settle: the loading screen has to be up as soon as restartGame returns, not
    // when the database is done.
    EXPECT_EQ(calls.startLoading, 1);
    settings->setSetting("current_day", 4); // queued behind the reset, it must not undo it
    LocalDataDb::settle();
    // Well past the 5000 ms of the pending step, so the step would have run by now if it had not
    // been cancelled.
    timekeeping::Clock::instance().advance(10000);

    EXPECT_EQ(calls.reload, 1);
    EXPECT_EQ(calls.errorPopup, 0);
    EXPECT_FALSE(nextNodesRan) << "the pending story step is cancelled";
    ASSERT_EQ(traced("request", "devices/saveEvent").size(), 1);
    ASSERT_EQ(tracked.size(), 1);
    EXPECT_EQ(tracked.first().value("kind").toString(), "game_reset");

    // The text <null> stands for an SQL NULL, which differs from an empty text. Joined values run
    // together: 100 is relationship 10 followed by online_status 0, and off0 is the text off
    // followed by gallery_unlocked 0. Lives rise from 1 to the maximum of 5, and currency from 20
    // to the start amount of 50. In node 3 the old text 900 returns, while the empty old smiley
    // leaves the current one alone.
    const std::pair<const char*, const char*> expected[] = {
        // the settings row: reset
        {"SELECT language FROM settings", ""},
        {"SELECT genderchoice FROM settings", "0"},
        {"SELECT node_sort FROM settings", "1"},
        {"SELECT current_day FROM settings", "1"},
        {"SELECT current_chatkind FROM settings", "0"},
        {"SELECT skip_delays FROM settings", "0"},
        {"SELECT bgsound FROM settings", ""},
        {"SELECT activationcode_call FROM settings", "<null>"},
        {"SELECT puzzleriddle FROM settings", "<null>"},
        {"SELECT game_playing FROM settings", "0"},
        {"SELECT dicegame_playerpos FROM settings", "1"},
        {"SELECT lifes FROM settings", "5"},
        {"SELECT currency FROM settings", "50"},
        // ... and what survives
        {"SELECT app_id FROM settings", "3fa9c0d2e4b1"},
        {"SELECT version || '/' || appupdate_id FROM settings", "44/7"},
        {"SELECT username FROM settings", "Mara"},
        {"SELECT sound || music || colorblind FROM settings", "111"},
        {"SELECT writingspeed || '/' || answerstyle FROM settings", "fastest/dark"},
        {"SELECT lifes_max || '/' || timeout_settings FROM settings", "5/120"},
        // nodes
        {"SELECT status || '/' || sort FROM nodes WHERE id = 26644", "start/0"},
        {"SELECT status || '/' || sort || '/' || date_start || '/' || date_delay || '/' || read FROM nodes "
         "WHERE id = 2",
         "closed/0/-1/-1/0"},
        {"SELECT type || '/' || clicks FROM nodes WHERE id = 2", "text/0"},
        {"SELECT json_extract(payload, '$.text_id') FROM nodes WHERE id = 3", "900"},
        {"SELECT json_type(payload, '$.text_id_old') FROM nodes WHERE id = 3", "null"},
        {"SELECT json_extract(payload, '$.text_smiley') FROM nodes WHERE id = 3", "s"},
        {"SELECT json_extract(payload, '$.text_smileycount') FROM nodes WHERE id = 3", "<null>"},
        {"SELECT payload FROM nodes WHERE id = 2", "{\"children\":[3]}"},
        // variables: kept when marked, and (as SQL compares) when the mark has no value
        {"SELECT value FROM variables WHERE name = 'geschlecht'", ""},
        {"SELECT value FROM variables WHERE name = 'kept'", "9"},
        {"SELECT value FROM variables WHERE name = 'unmarked'", "4"},
        // tutorials
        {"SELECT group_concat(ifnull(kind, '-') || status) FROM tutorials", "rate_game2,episodeinfo0,-1"},
        // chapters, chat types, minigame
        {"SELECT group_concat(is_active || activationcode_active || ifnull(group_dynamic_id, 'n')) FROM "
         "chapters",
         "00n,10n"},
        {"SELECT active || is_available || '/' || avatar || '/' || ifnull(like_1, 'n') || ifnull(like_5, "
         "'n') || '/' "
         "|| note || '/' || relationship || online_status || '/' || offline_text || gallery_unlocked FROM "
         "chat_types",
         "00/calm/nn/n1/100/off0"},
        {"SELECT goal || active || unlocked || reward_received || node_id || '/' || cost_skip FROM "
         "gamecategories",
         "00000/20"},
        {"SELECT stars_earned || popup_shown || unlock_tries FROM gamelevels", "000"},
        {"SELECT (SELECT count(*) FROM media) + (SELECT count(*) FROM phonecalls) + (SELECT count(*) FROM "
         "diarynotes) "
         "+ (SELECT count(*) FROM chapter_group_dynamic)",
         "0"},
        {"SELECT group_concat(type || amount) FROM gameboosts", "key0,block0,bomb0,other4"},
        {"SELECT group_concat(is_available) FROM galleries", "0,1"},
    };
    for (const auto& [sql, value] : expected) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(db.value(sql), value);
    }
    // The loaded nodes must be reset as well as the table, or a later save from memory could bring
    // the old text back.
    EXPECT_EQ(nodes->getNodeById(3)->nodePayload.value("text_id").toString(), "900");
    EXPECT_TRUE(db.failedSql().isEmpty()) << db.failedSql().join("\n").toStdString();
}

// The restart lifts currency to the start amount but never lowers it: 20 became 50 in the test
// before, and 80 stays 80.
TEST_F(RestartTest, CurrencyAboveTheStartAmountStays) {
    seed(80);
    settings->restartGame();
    LocalDataDb::settle();
    EXPECT_EQ(db.value("SELECT currency FROM settings"), "80");
    EXPECT_EQ(calls.reload, 1);
}

// The restart is one transaction, so a failure in a late table must also undo what was already
// done to settings and nodes. Memory, the pending story step and writes made meanwhile have to
// come through it too.
TEST_F(RestartTest, ARolledBackRestartLeavesTheGameAsItWas) {
    seed(20);
    db.run("DROP TABLE gameboosts"); // one statement of the restart fails
    nodes->setNextNodesTimeout(5000, [this] { nextNodesRan = true; });
    // Uses up 2000 of the 5000 ms, so the step has 3000 left when the restart halts it.
    timekeeping::Clock::instance().advance(2000);

    settings->restartGame();
    settings->setSetting("sound", 0); // changed while the restart ran
    LocalDataDb::settle();

    EXPECT_EQ(calls.reload, 0);
    EXPECT_EQ(calls.stopLoading, 1);
    EXPECT_EQ(calls.errorPopup, 1);
    EXPECT_TRUE(traced("request", "devices/saveEvent").isEmpty()) << "no game_reset event";
    EXPECT_EQ(traced("error", "restartGame").size(), 1);
    // Here a failed statement is expected. It confirms that the dropped table really caused the
    // rollback.
    EXPECT_FALSE(db.failedSql().isEmpty());

    // Read as de, day 3 and 1 life, the values from seed; a restart that went through would have
    // left an empty language, day 1 and 5 lives.
    EXPECT_EQ(db.value("SELECT language || current_day || lifes FROM settings"), "de31");
    EXPECT_EQ(db.value("SELECT status FROM nodes WHERE id = 2"), "open");
    EXPECT_EQ(db.value("SELECT json_extract(payload, '$.text_id') FROM nodes WHERE id = 3"), "901");
    // The loaded node still shows the new text too, so memory was not reset ahead of a transaction
    // that then failed.
    EXPECT_EQ(nodes->getNodeById(3)->nodePayload.value("text_id").toString(), "901");
    EXPECT_EQ(db.value("SELECT sound FROM settings"), "0") << "the write held during the restart goes out";

    // The story's pending step comes back with the time it had left.
    timekeeping::Clock::instance().advance(2999);
    EXPECT_FALSE(nextNodesRan);
    // 2999 and 1 make up the 3000 ms that were left. A step started anew with its full 5000 would
    // not have run yet, and one run too early would fail the check before.
    timekeeping::Clock::instance().advance(1);
    EXPECT_TRUE(nextNodesRan);

    // And a second try is possible.
    db.run("CREATE TABLE gameboosts (id INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT, amount INTEGER DEFAULT "
           "0)");
    settings->restartGame();
    LocalDataDb::settle();
    EXPECT_EQ(calls.reload, 1);
}

} // namespace
