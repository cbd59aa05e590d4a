// What the first page starts on the server a while after it shows (the advert units after 15 s,
// the cross-promotion cards after 25 s), how each answer is stored, and the lives a minigame
// left open costs on the next start.
#include "AppStartupTestSupport.h"

#include "data/LanguageModel.h"
#include "economy/AdunitsModel.h"
#include "economy/IapsLifesModel.h"
#include "media/ReflinksModel.h"

#include <QJsonArray>

namespace {

using testsupport::FakeReply;

// Builds on the fixture that starts the whole game. A test first writes its rows with sql() and
// sets its server replies, then starts the game, lets game time pass with wait(), and reads
// results back through stored().
class FirstPageFetchesTest : public StartStage {
protected:
    // The order matters: returningPlayer() edits the database file before the game opens it, and
    // server() puts its address into the Config before the start can send a request. A failed
    // ASSERT here only leaves this helper, not the calling test.
    void startReturning() {
        returningPlayer();
        server();
        startGame();
        ASSERT_TRUE(pump([&] { return started(); }));
    }
    // Game time passes with the server answering at once (real time while a request is out).
    static void wait(qint64 ms) {
        // The condition never holds, so the pump ends only on a limit: ms of game time, or 20 s of
        // real time. Its result says nothing here and is dropped.
        pump([] { return false; }, ms, 20000);
    }

    // Texts come along only for the title token, in German and English; the text token is named
    // without any. Address and tokens derive from the id, so a test can tell which card a stored
    // row came from.
    static QJsonObject card(int id, int active, const QString& file = QStringLiteral("card.png"),
                            int sort = 1) {
        const QString title = QStringLiteral("ref_title_%1").arg(id);
        return QJsonObject{
            {"id", id},
            {"filepath", "reflinks/"},
            {"filename", file},
            {"url", QStringLiteral("https://example.org/%1").arg(id)},
            {"title_token", title},
            {"text_token", QStringLiteral("ref_text_%1").arg(id)},
            {"sort", sort},
            {"is_active", active},
            {"titles",
             QJsonArray{QJsonObject{{"identifier", title}, {"language", "de"}, {"text", "Titel"}},
                        QJsonObject{{"identifier", title}, {"language", "en"}, {"text", "Title"}}}}};
    }
    // An empty list still makes a successful answer, which is how a test says that the server has
    // no cards.
    static QJsonObject cards(const QJsonArray& list) {
        return QJsonObject{{"success", true}, {"reflinks", list}};
    }
};

TEST_F(FirstPageFetchesTest, TheAdvertUnitsAreFetchedOnce15sAfterTheLastWalkAndStoredByType) {
    // One row has a type the answer names and one has a type it leaves out, so both replacing and
    // keeping can be seen.
    sql("DELETE FROM adunits; INSERT INTO adunits (id, type, adunit) VALUES (1, 'rewarded', 'old'), (2, "
        "'banner', 'keep');");
    server().setReply(
        "adunits/get",
        FakeReply::success(
            {{"adunits", QJsonArray{QJsonObject{{"type", "rewarded"}, {"adunit", "new"}},
                                    QJsonObject{{"type", "interstitial"}, {"adunit", "i1"}}}}}));
    startReturning();
    // Ten of the first walk's 15 s pass, so its fetch is still waiting when the second walk
    // begins.
    wait(10000);
    // A second walk within the 15 s replaces the waiting fetch.
    app->loadFirstPage();
    // Now 24 s after the first walk but only 14 s after the second. A fetch left over from the
    // first would have gone out at 15 s and be counted here.
    wait(14000);
    EXPECT_EQ(server().count("adunits/get"), 0);
    wait(2000);
    EXPECT_EQ(server().count("adunits/get"), 1);
    EXPECT_EQ(stored("SELECT adunit FROM adunits WHERE type = 'rewarded'"), "new");
    EXPECT_EQ(stored("SELECT adunit FROM adunits WHERE type = 'interstitial'"), "i1");
    EXPECT_EQ(stored("SELECT adunit FROM adunits WHERE type = 'banner'"), "keep") << "unnamed rows stay";
    // Two rows before, one type updated in place and one added: 2 + 1 = 3. A second rewarded row
    // would make it 4.
    EXPECT_EQ(stored("SELECT count(*) FROM adunits"), "3");
    wait(1000);
    EXPECT_EQ(app->adunitsModel()->rows().size(), 3);
}

TEST_F(FirstPageFetchesTest, AnEmptyOrFailedAdvertAnswerChangesNothing) {
    // A success with an empty list, a refusal, and a body that cannot be read as an answer.
    const QList<FakeReply> replies{FakeReply::success({{"adunits", QJsonArray{}}}), FakeReply::declined(),
                                   FakeReply::rawBody("not base64 json")};
    for (int i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(i);
        sql("DELETE FROM adunits; INSERT INTO adunits (type, adunit) VALUES ('rewarded', 'old');");
        server().setReply("adunits/get", replies[i]);
        startReturning();
        wait(16000);
        // The fake server lives on through all rounds and keeps counting, so round i expects i + 1
        // requests in total.
        EXPECT_EQ(server().count("adunits/get"), i + 1);
        // Joining all rows into one text checks value and number together, since an extra row
        // would appear after a comma.
        EXPECT_EQ(stored("SELECT group_concat(type || '=' || adunit) FROM adunits"), "rewarded=old");
        // Closes the database so that the next round's sql() can reset the file before the game
        // opens it again.
        quitGame();
    }
}

TEST_F(FirstPageFetchesTest, TheCardsFollowTheServerAndFetchingGoesOnEveryTenMinutesWhileItSendsAny) {
    sql("DELETE FROM reflinks;"
        "INSERT INTO reflinks (id, filepath, filename, url, title_token, text_token, status, sort) VALUES"
        " (7, 'reflinks/', 'seven.png', 'https://old.example/7', 'ref_title_7', 'ref_text_7', 'loaded', 5),"
        " (8, 'reflinks/', 'eight.png', 'https://old.example/8', 'ref_title_8', 'ref_text_8', 'loaded', 6),"
        " (9, 'reflinks/', 'nine.png', 'https://old.example/9', 'ref_title_9', 'ref_text_9', 'loaded', 7);"
        "INSERT INTO texts (identifier, language, text) VALUES ('ref_title_7', 'de', 'Alt'),"
        " ('ref_title_8', 'de', 'Acht'), ('ref_text_8', 'en', 'Eight'), ('ref_title_9', 'de', 'Neun');");
    // Card 7 known: only address and order follow; 8 withdrawn; 9 not named; 10 and 12 new; 11
    // new but withdrawn.
    server().queueReply("reflinks/get", FakeReply::answer(cards({card(7, 1, "changed.png", 2), card(8, 0),
                                                                 card(10, 1, "ten.png", 1), card(11, 0),
                                                                 card(12, 1, "twelve.png", 3)})));
    // The queued answer serves the first fetch; this standing one serves those after it.
    server().setReply("reflinks/get", FakeReply::answer(cards({})));
    // Card 10's picture does not come, so it stays hidden; card 12's does, so it shows.
    server().setReply("reflinks/ten.png", FakeReply::success().withStatus(404));
    QFile picture(QStringLiteral(TEST_ASSETS_DIR "/graphics/content/logo/logo_vesperine.png"));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    server().setReply("reflinks/twelve.png", FakeReply::file(picture.readAll()));
    startReturning();
    EXPECT_EQ(app->reflinksModel()->getReflinks().size(), 3) << "newest first until the first fetch";
    wait(24000);
    EXPECT_EQ(server().count("reflinks/get"), 0);
    wait(2000);
    ASSERT_EQ(server().count("reflinks/get"), 1);
    // 8 goes because it is withdrawn, 9 because the answer does not name it, and 11 never gets in.
    EXPECT_EQ(stored("SELECT group_concat(id) FROM (SELECT id FROM reflinks ORDER BY id)"), "7,10,12");
    // The answer sent changed.png, yet the stored file name stays; the address and the order (5
    // becomes 2) are taken over.
    EXPECT_EQ(stored("SELECT filename || ' ' || url || ' ' || sort FROM reflinks WHERE id = 7"),
              "seven.png https://example.org/7 2");
    EXPECT_NE(stored("SELECT status FROM reflinks WHERE id = 10"), "loaded");
    EXPECT_EQ(stored("SELECT text FROM texts WHERE identifier = 'ref_title_7' AND language = 'de'"), "Titel");
    EXPECT_EQ(stored("SELECT count(*) FROM texts WHERE identifier = 'ref_title_7' AND language = 'en'"), "0")
        << "a known card gets no new language";
    EXPECT_EQ(stored("SELECT count(*) FROM texts WHERE identifier = 'ref_title_10'"), "2");
    // A removed card takes its texts along, those of the title token and the text token alike,
    // whatever their language.
    EXPECT_EQ(
        stored("SELECT count(*) FROM texts WHERE identifier IN ('ref_title_8', 'ref_text_8', 'ref_title_9')"),
        "0");
    EXPECT_EQ(app->langModel()->getLang("ref_title_10"), "Titel") << "the player's language at once";
    // The list is read again by sort; a new card shows once its picture is in, in this run.
    ASSERT_EQ(app->reflinksModel()->rows().size(), 3);
    // By sort the rows are 10 (1), 7 (2), 12 (3). The hidden card 10 is among rows();
    // getReflinks() is what leaves it out.
    EXPECT_EQ(app->reflinksModel()->rows()[0].value("id").toInt(), 10);
    EXPECT_TRUE(pump([&] { return stored("SELECT status FROM reflinks WHERE id = 12") == "loaded"; }));
    QStringList shown;
    for (const DBRow& row : app->reflinksModel()->getReflinks())
        shown << row.value("id").toString();
    EXPECT_EQ(shown, QStringList({"7", "12"}));
    // Ten minutes later the next fetch; its empty answer stores nothing and ends the cycle.
    wait(600000);
    EXPECT_EQ(server().count("reflinks/get"), 2);
    // Longer than another ten minutes, so a cycle still running would have sent a third request.
    wait(700000);
    EXPECT_EQ(server().count("reflinks/get"), 2);
    // An empty answer is not read as all cards withdrawn: 7, 10 and 12 stay, although card 9 was
    // removed for missing from a filled list.
    EXPECT_EQ(stored("SELECT count(*) FROM reflinks"), "3");
}

// The window out of focus holds nothing back; a content import holds the fetch back without
// ending the ten-minute cycle.
TEST_F(FirstPageFetchesTest, TheCardFetchWaitsOnlyForAContentImportAndItsCycleGoesOn) {
    // A standing answer with a card in it, because an empty one would end the cycle by itself.
    server().setReply("reflinks/get", FakeReply::answer(cards({card(20, 1)})));
    startReturning();
    app->onAppDeactivate();
    wait(26000);
    EXPECT_EQ(server().count("reflinks/get"), 1) << "sent while the window is not focused";
    app->onAppActivate();
    app->setGameStopped(true);
    // The first fetch went out at about 25 s, so the next is due at about 625 s; this wait runs to
    // 626 s and covers that moment with the game stopped.
    wait(600000);
    EXPECT_EQ(server().count("reflinks/get"), 1) << "not during a content import";
    app->setGameStopped(false);
    // Long enough for one more ten-minute turn. The count of 2 also shows that the held-back fetch
    // is not made up on top of the regular one.
    wait(610000);
    EXPECT_EQ(server().count("reflinks/get"), 2) << "the cycle goes on after the import";
}

TEST_F(FirstPageFetchesTest, ALevelLeftOpenCostsALifeOnTheNextStart) {
    struct Case {
        int lifes;
        const char* expected;
    };
    // With 3 lives one is taken; with none the count stays at 0 instead of going negative.
    for (const Case c : {Case{3, "2"}, Case{0, "0"}}) {
        SCOPED_TRACE(c.lifes);
        sql("UPDATE settings SET game_playing = 1, lifes = ?", {c.lifes});
        startReturning();
        EXPECT_EQ(stored("SELECT lifes FROM settings"), c.expected);
        // The mark is cleared along with the charge, so the same open level is not paid for again
        // on a later start.
        EXPECT_EQ(stored("SELECT game_playing FROM settings"), "0");
        quitGame();
    }
}

TEST_F(FirstPageFetchesTest, LivesChangeByAmountAndASpendBeyondTheStockIsRefused) {
    startReturning();
    QStringList kinds;
    app->addEventListener(App::LIFES_CHANGED,
                          [&](const display::Event& e) { kinds << e.data.toMap().value("kind").toString(); });
    app->settingsModel()->setSetting("lifes", 2);
    EXPECT_TRUE(app->changeLifes(3));
    EXPECT_EQ(app->settingsModel()->getSettingInt("lifes"), 5) << "above the maximum is allowed";
    // Spending exactly the whole stock, 5 - 5 = 0, is allowed; only going below zero is refused.
    EXPECT_TRUE(app->changeLifes(-5));
    EXPECT_TRUE(app->changeLifes(0));
    EXPECT_FALSE(app->changeLifes(-1));
    EXPECT_EQ(app->settingsModel()->getSettingInt("lifes"), 0);
    // Adding 3 reports "add", taking 5 reports "sub", and a change of 0 also counts as "sub". The
    // refused -1 and the direct setSetting() report nothing.
    EXPECT_EQ(kinds, QStringList({"add", "sub", "sub"}));
}

// The settings answer's offers reach the price list through the hub; a later answer whose list
// is damaged leaves them.
TEST_F(FirstPageFetchesTest, TheSettingsAnswerBringsThePriceList) {
    const QJsonArray list{QJsonObject{{"description", "Ein Herz"},
                                      {"identifier", "h1"},
                                      {"price", 7},
                                      {"icon", "h"},
                                      {"sort", 1},
                                      {"quantity", 1},
                                      {"kind", "herzen"}},
                          QJsonObject{{"description", "Zwei Bomben"},
                                      {"identifier", "b2"},
                                      {"price", 9},
                                      {"icon", "b"},
                                      {"sort", 1},
                                      {"quantity", 2},
                                      {"kind", "boost_bomb"}}};
    // Set before the start, because the game asks for its settings on the way up without the test
    // calling for them.
    server().setReply("devices/saveInfo", FakeReply::success({{"iaps_lifes", list}}));
    startReturning();
    wait(500);
    // The description of each offer is stored as its name, and ordering by id shows the rows in
    // the order of the answer.
    EXPECT_EQ(stored("SELECT group_concat(name || ':' || price || ':' || quantity || ':' || kind, ',') FROM "
                     "(SELECT * FROM iaps_lifes ORDER BY id)"),
              "Ein Herz:7:1:herzen,Zwei Bomben:9:2:boost_bomb");
    ASSERT_TRUE(app->iapsLifesModel());
    EXPECT_EQ(app->iapsLifesModel()->iaps().size(), 2);

    // A copy with the two good offers and a third priced at -100; appending to it leaves the
    // original list as it was.
    QJsonArray damaged = list;
    damaged.append(
        QJsonObject{{"description", "Geschenk"}, {"price", -100}, {"quantity", 1}, {"kind", "herzen"}});
    server().setReply("devices/saveInfo", FakeReply::success({{"iaps_lifes", damaged}}));
    bool answered = false;
    // The callback sets the flag whether or not it is given an object, so the pump waits for the
    // end of the request and not for its success.
    app->onFetchSettings([&](std::optional<QJsonObject>) { answered = true; });
    ASSERT_TRUE(pump([&] { return answered; }));
    wait(500);
    EXPECT_EQ(stored("SELECT count(*) FROM iaps_lifes"), "2");
}

// Only the main page of the start that is running asks for the countdown: the one a reload
// dropped asks nothing more.
TEST_F(FirstPageFetchesTest, AfterAReloadOnlyTheNewLivesCounterAsks) {
    // 3 of 5 lives leaves room for more, and the 40 is the interval in seconds that the last wait
    // of this test outlasts.
    sql("UPDATE settings SET lifes = 3, lifes_max = 5, timeout_lifecd = 40");
    server().setReply("devices/getLifeCd", FakeReply::success({{"new_life", 0}, {"life_cd", 600}}));
    startReturning();
    wait(3500);
    EXPECT_EQ(server().count("devices/getLifeCd"), 1) << "3 s after the main page joined the stage";
    app->reload();
    ASSERT_TRUE(pump([&] { return started(); }));
    // Drops the requests of the first run, so the counts below belong to the time after the reload
    // alone.
    server().clearRequests();
    wait(3500);
    EXPECT_EQ(server().count("devices/getLifeCd"), 1);
    // The new counter asked about 3 s after its page joined, so its next request falls near 43 s,
    // within the 44.5 s waited in all. A surviving old counter would push the count above 2.
    wait(41000);
    EXPECT_EQ(server().count("devices/getLifeCd"), 2) << "the next after the interval, and only one";
}

} // namespace
