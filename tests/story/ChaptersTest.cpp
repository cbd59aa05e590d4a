// Chapters: lookups, saves, the chapter skip (committed and rolled back), the skip code with the
// fake server, and the dynamic group's changes.
#include "ChapterStoryTestSupport.h"
#include "app/App.h"

#include "core/Config.h"
#include "data/Network.h"
#include "support/FakeGameServer.h"
#include "support/TestHub.h"

#include <QCoreApplication>

using testsupport::FakeGameServer;
using testsupport::FakeReply;

namespace {

// Runs the chapter model and the dynamic group model on small stories in a test database and
// compares the records in memory with the rows. Stories must be inserted before startAll, which
// starts the models and fetches the pointers the tests use. Saves, skips and group changes finish
// later, so settle comes before the checks. The skip code tests talk to a fake server instead, and
// wait for its answers. Throughout, a chapter's sort (100, 200, ...) and its chapter_id (7, 8,
// ...) are different numbers, so that mixing them up shows.
class ChaptersTest : public ChapterStoryTest {};

TEST_F(ChaptersTest, LookupsFollowTheStoryOrderAndTellSortFromChapterId) {
    settingsRow();
    chapter(100, 7, 1, "1", "start = 'true'");
    chapter(200, 8, 2, "1", "individuelles_angebot = 1, activationcode_active = 1, is_active = 1");
    chapter(300, 9, 3, "2", "activationcode = '1234', activationcode_active = 1, group_dynamic_id = 4");
    chapter(400, 10, 3, "2", "group_dynamic_id = NULL");
    chapter(500, 11, 4, "3", "group_dynamic_id = 0, chapter_group_id = 2");
    chapter(600, 12, 5, "3", "chapter_group_id = 2, individuelles_angebot = 1");
    startAll();

    // Chapter 200 is passed over because individuelles_angebot is 1. The same rule leaves 500
    // without a successor, as 600 is such a chapter too.
    EXPECT_EQ(chapters->getNextChapterSort(100), 300);
    EXPECT_EQ(chapters->getNextChapterSort(500), -1);
    EXPECT_EQ(chapters->getChapterByChapterId(9)->sort, 300);
    // 9 is a chapter_id; as a sort it matches nothing.
    EXPECT_EQ(chapters->getChapterBySort(9), nullptr);
    EXPECT_EQ(chapters->getStartingChapter()->sort, 100);
    // Chapter 200 also has activationcode_active = 1 but no code; 300 has both.
    EXPECT_EQ(chapters->getActiveActivationcode()->sort, 300);
    EXPECT_EQ(chapters->getChapterByActivationcode("1234")->sort, 300);
    EXPECT_EQ(chapters->countDynamicChapters(4), 1);
    // A group id of 0 means no group, so chapter 500 is not counted.
    EXPECT_EQ(chapters->countDynamicChapters(0), 0);
    EXPECT_EQ(chapters->getChapterSortsByGroupId(2), (QList<int>{500, 600}));
    EXPECT_EQ(chapters->getAllChatTypesToChapterGroup(2), (QList<int>{4, 5}));
    EXPECT_EQ(chapters->getChaptersByChattypeId(3).size(), 2);
    // The rows others read stay in step with the records.
    EXPECT_EQ(chapters->rows().size(), 6);
}

TEST_F(ChaptersTest, SaveChapterWritesTheGivenColumnsBoundAndLeavesUnknownNamesOut) {
    settingsRow();
    chapter(100, 7, 1);
    startAll();
    Chapter* c = chapters->getChapterBySort(100);
    // Values are bound, so the quote in time_start is stored as it is. The third name is no column
    // and is left out, which is why sort stays 100 below.
    chapters->saveChapter(*c, {{"activationcode_active", 1},
                               {"time_start", "x'); DROP TABLE nodes; --"},
                               {"no_such_column = 1, sort", 5}});
    settle();
    EXPECT_EQ(c->activationcode_active, 1);
    EXPECT_EQ(db.value("SELECT activationcode_active FROM chapters WHERE id = 100"), "1");
    EXPECT_EQ(db.value("SELECT time_start FROM chapters WHERE id = 100"), "x'); DROP TABLE nodes; --");
    EXPECT_EQ(db.value("SELECT sort FROM chapters WHERE id = 100"), "100");
    // No statement failed, so the unknown name was dropped before any SQL ran.
    EXPECT_TRUE(db.failedSql().isEmpty());
}

TEST_F(ChaptersTest, SkipStatementsCoverAtMostFiveHundredChaptersEach) {
    settingsRow();
    startAll();
    struct Case {
        int below;
        int finishStatements;
    };
    // The rows sit on both sides of each step: 501 earlier chapters still take one statement and
    // 502 take two, 1002 take two and 1003 take three.
    for (const Case& c : {Case{500, 1}, Case{501, 1}, Case{502, 2}, Case{1002, 2}, Case{1003, 3}}) {
        SCOPED_TRACE(c.below);
        QList<Chapter> story;
        // One chapter more than c.below: the last one is the target and the others lie before it.
        for (int i = 1; i <= c.below + 1; ++i) {
            Chapter ch;
            ch.id = ch.sort = ch.chapter_id = i;
            story << ch;
        }
        chapters->replaceChapters(story);
        const Chapter target = chapters->chapters().last();
        Node start;
        start.id = 5;
        // This only builds the list of statements; none of them is run here.
        const QList<DBStatement> st = chapters->skipStatements(target, start, 9, "10:00");
        int finishes = 0, closes = 0;
        for (const DBStatement& s : st) {
            // The two kinds are told apart by fragments of their SQL, so rewording those
            // statements changes the counts.
            if (s.sql.contains("status IN"))
                ++finishes;
            else if (s.sql.contains("date_delay"))
                ++closes;
            // The sort of the last earlier chapter must not appear in the text, which shows that
            // it is passed as a bound value.
            EXPECT_FALSE(s.sql.contains(QString::number(c.below))) << s.sql.toStdString();
        }
        EXPECT_EQ(finishes, c.finishStatements);
        EXPECT_EQ(closes, 1);
    }
}

class ChapterSkipTest : public ChapterStoryTest {
protected:
    // Three chapters; the player is in the second; the skip goes to the third.
    void threeChapters() {
        // The 20 is the node_sort in the settings; the skip gives the start node the next one, 21.
        settingsRow("de", "normal", 0, 20);
        for (int t = 1; t <= 3; ++t)
            addChatType(t);
        db.run("UPDATE chat_types SET active = 1, online_status_list = 1, is_available = 1 WHERE id = 2");
        db.run("INSERT INTO gamecategories (id, active) VALUES (1, 1)");
        chapter(100, 7, 1, "1", "is_active = 1");
        chapter(200, 8, 2, "2");
        chapter(300, 9, 3, "3");
        addNode(101, "message", "{\"is_chapterstart\": 1}", "finished", 100, 1, 10);
        addNode(102, "message", "{}", "open", 100, 1, 11);
        addNode(201, "message", "{\"is_chapterstart\": 1}", "finished", 200, 2, 19);
        addNode(202, "message", "{}", "writing", 200, 2, 20);
        addNode(301, "message", "{\"is_chapterstart\": 1, \"time\": \"09:00\"}", "closed", 300, 3);
        // This node of the target chapter is already finished and has a sort, so the skip has
        // something to reset.
        addNode(302, "message", "{}", "finished", 300, 3, 3);
        // A node's chapter_id holds the chapter's sort, so 300 / 100 gives day 3, the current_day
        // after the skip.
        db.run("UPDATE nodes SET day = chapter_id / 100");
    }
};

TEST_F(ChapterSkipTest, ASkipFinishesEarlierChaptersClosesTheRestOpensTheStartNodeAndReloads) {
    threeChapters();
    startAll();
    QList<bool> outcomes;
    // 9 is the chapter_id of the chapter with sort 300; the hub is told the sort.
    chapters->skipToChapter(9, [&](bool ok) { outcomes << ok; });
    settle();

    EXPECT_EQ(outcomes, QList<bool>{true});
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(errorPopups, 0);
    EXPECT_EQ(testsupport::hub()->lastSkipChapterSort(), 300);
    // In id order: the four nodes of chapters 100 and 200 are finished, start node 301 is open,
    // and 302 goes from finished back to closed.
    EXPECT_EQ(db.value("SELECT group_concat(status) FROM (SELECT status FROM nodes ORDER BY id)"),
              "finished,finished,finished,finished,open,closed");
    // The sort is 20 + 1, and the start time comes from "time" in the node's payload.
    EXPECT_EQ(db.value("SELECT sort || ' ' || date_start FROM nodes WHERE id = 301"), "21 09:00");
    EXPECT_EQ(db.value("SELECT sort FROM nodes WHERE id = 302"), "0");
    EXPECT_EQ(db.value("SELECT group_concat(is_active) FROM (SELECT is_active FROM chapters ORDER BY sort)"),
              "0,0,1");
    // Two digits per chat type, active and online: type 2 loses both and type 3 gains both.
    EXPECT_EQ(
        db.value(
            "SELECT group_concat(active || online_status_list) FROM (SELECT * FROM chat_types ORDER BY id)"),
        "00,00,11");
    EXPECT_EQ(db.value("SELECT node_sort || ' ' || current_day FROM settings"), "21 3");
    EXPECT_EQ(db.value("SELECT active FROM gamecategories"), "0");
    // The hub outlives the test, and the rollback test expects to find 0 there.
    testsupport::hub()->setLastSkipChapter(0);
}

TEST_F(ChapterSkipTest, ARolledBackSkipChangesNothingReportsFailureAndDoesNotReload) {
    threeChapters();
    // The last statement of the skip fails, after the nodes were already written.
    db.run(
        "CREATE TRIGGER refuse BEFORE UPDATE ON gamecategories BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    startAll();
    QList<bool> outcomes;
    chapters->skipToChapter(9, [&](bool ok) { outcomes << ok; });
    settle();

    EXPECT_EQ(outcomes, QList<bool>{false});
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(errorPopups, 1);
    EXPECT_EQ(loadingShown, 1);
    EXPECT_GE(loadingHidden, 1);
    EXPECT_EQ(testsupport::hub()->lastSkipChapterSort(), 0);
    // These are the statuses threeChapters inserted, so the node writes made before the failing
    // statement were undone with it.
    EXPECT_EQ(db.value("SELECT group_concat(status) FROM (SELECT status FROM nodes ORDER BY id)"),
              "finished,open,finished,writing,closed,finished");
    EXPECT_EQ(db.value("SELECT node_sort FROM settings"), "20");
}

TEST_F(ChapterSkipTest, ASkipToNoChapterOrAChapterWithoutStartNodeOnlyShowsAndHidesTheLoadingView) {
    threeChapters();
    chapter(400, 10, 3);
    startAll();
    // No chapter has the chapter_id 99. Chapter 10 exists but has no nodes, so there is no start
    // node to open.
    for (int target : {99, 10}) {
        SCOPED_TRACE(target);
        QList<bool> outcomes;
        chapters->skipToChapter(target, [&](bool ok) { outcomes << ok; });
        settle();
        EXPECT_EQ(outcomes, QList<bool>{false});
    }
    // One show and one hide per attempt, so a skip that fails early does not leave the loading
    // view up.
    EXPECT_EQ(loadingShown, 2);
    EXPECT_EQ(loadingHidden, 2);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(db.value("SELECT status FROM nodes WHERE id = 202"), "writing");
}

class SkipcodeTest : public ChapterStoryTest {
protected:
    // The address of the fake server is set before the models start, so that requests go there. If
    // the server does not listen, the assertion ends SetUp before that point.
    void SetUp() override {
        ChapterStoryTest::SetUp();
        server = std::make_unique<FakeGameServer>();
        ASSERT_TRUE(server->isListening());
        Config::getInstance()->setUrl(server->baseUrl());
        settingsRow();
        startAll();
    }
    // The order matters: held-back replies are released first, or the wait for pending requests
    // could not end, and the server goes only when no request is open. The address is then cleared
    // for later tests.
    void TearDown() override {
        server->releaseStalled();
        testsupport::waitUntil([] { return Network::getInstance()->pendingPaths().isEmpty(); });
        server.reset();
        QCoreApplication::processEvents();
        Config::getInstance()->setUrl(QString());
        ChapterStoryTest::TearDown();
    }
    // Waits for the first answer and then handles the remaining events, so a second call of the
    // callback would show up as a second entry.
    QList<std::optional<int>> ask(const QString& code) {
        QList<std::optional<int>> got;
        chapters->checkSkipcode(code, [&got](std::optional<int> id) { got << id; });
        testsupport::waitUntil([&] { return !got.isEmpty(); });
        QCoreApplication::processEvents();
        return got;
    }
    std::unique_ptr<FakeGameServer> server;
};

TEST_F(SkipcodeTest, OnlySuccessWithAChapterIdOpensAChapter) {
    struct Case {
        const char* name;
        FakeReply reply;
        std::optional<int> expected;
    };
    // A chapter_id is accepted as a number or as text. A success without one counts as no, just
    // like a refusal, an unreadable body or a dropped connection.
    const QList<Case> cases{
        {"success", FakeReply::success({{"chapter_id", 42}}), 42},
        {"success as text", FakeReply::success({{"chapter_id", "43"}}), 43},
        {"no chapter_id", FakeReply::success(), std::nullopt},
        {"declined", FakeReply::declined("nope"), std::nullopt},
        {"garbage", FakeReply::rawBody("%%%"), std::nullopt},
        {"hang-up", FakeReply::closed(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One server serves all rows, so without this sent.first() would be the request of the
        // first row.
        server->clearRequests();
        server->setReply(ChaptersModel::URL_CHECKSKIPCODE, c.reply);
        EXPECT_EQ(ask("123456789"), QList<std::optional<int>>{c.expected});
        const auto sent = server->requestsFor(ChaptersModel::URL_CHECKSKIPCODE);
        ASSERT_FALSE(sent.isEmpty()); // the client may try a hang-up twice
        EXPECT_EQ(sent.first().data.toObject().value("code").toString(), "123456789");
    }
}

TEST_F(SkipcodeTest, ACodeThatIsNotNineDigitsIsRefusedWithoutAsking) {
    // Wrong lengths are covered, but also nine characters with a letter or a blank among them, and
    // nine Arabic-Indic digits: only the digits 0 to 9 count.
    for (const char* code :
         {"", "12345678", "1234567890", "12345678a", "1234 5678", "١٢٣٤٥٦٧٨٩", "12' OR 1"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ask(QString::fromUtf8(code)), QList<std::optional<int>>{std::nullopt});
    }
    EXPECT_EQ(server->requests().size(), 0);
}

TEST_F(SkipcodeTest, ASecondQuestionWhileOneIsOutTakesTheAnswerAndTheFirstCallerHearsNo) {
    server->setReply(ChaptersModel::URL_CHECKSKIPCODE, FakeReply::success({{"chapter_id", 42}}).stalled());
    QList<std::optional<int>> first, second;
    chapters->checkSkipcode("123456789", [&first](std::optional<int> id) { first << id; });
    // The first request must have reached the server; only then is the second question asked while
    // one is out.
    testsupport::waitUntil([&] { return server->stalledCount() == 1; });
    chapters->checkSkipcode("987654321", [&second](std::optional<int> id) { second << id; });
    // The first caller is answered within the second call, before any reply has come in.
    EXPECT_EQ(first, QList<std::optional<int>>{std::nullopt});
    server->releaseStalled();
    testsupport::waitUntil([&] { return !second.isEmpty(); });
    QCoreApplication::processEvents();
    // The late reply must not reach the first caller again.
    EXPECT_EQ(first.size(), 1);
    EXPECT_EQ(second, QList<std::optional<int>>{42});
}

class DynamicGroupTest : public ChapterStoryTest {
protected:
    void SetUp() override {
        ChapterStoryTest::SetUp();
        settingsRow();
        chapter(100, 7, 1);
        chapter(200, 8, 2);
        chapter(300, 9, 3);
        startAll();
    }
    // Hands the dynamic group a node built in memory and returns how often the callback ran, which
    // should be once. As in the table, the node's chapter_id is the chapter's sort.
    int change(const char* payload, int chapterSort) {
        Node n;
        n.type = NodeType::Dynamicgroup;
        n.chapter_id = chapterSort;
        n.nodePayload = json(payload);
        int calls = 0;
        dynamic->processChange(n, [&calls] { ++calls; });
        settle();
        return calls;
    }
    // Lists the group id of each chapter in story order, with 0 for none: "0,0,5" would mean that
    // only chapter 300 is tied to group 5.
    QString ties() {
        return db.value(
            "SELECT group_concat(ifnull(group_dynamic_id, 0)) FROM (SELECT * FROM chapters ORDER BY sort)");
    }
};

TEST_F(DynamicGroupTest, StartTwiceLeavesOneGroupTiedToTheSecondChapterOnly) {
    EXPECT_EQ(change("{\"dynamic_group_type\": \"start\", \"next_chapter_id\": 9}", 100), 1);
    // The second start takes the place of the first: one row remains, chapter 100 is untied and
    // 300 tied. The target is given as text here and still reads as 8.
    EXPECT_EQ(change("{\"dynamic_group_type\": \"start\", \"next_chapter_id\": \"8\"}", 300), 1);
    ASSERT_NE(dynamic->getCurrentDynamicGroup(), nullptr);
    const int id = dynamic->getCurrentDynamicGroup()->id;
    EXPECT_EQ(dynamic->getCurrentDynamicGroup()->next_chapter_id, 8);
    EXPECT_EQ(db.value("SELECT count(*) FROM chapter_group_dynamic"), "1");
    EXPECT_EQ(ties(), QStringLiteral("0,0,%1").arg(id));
    EXPECT_EQ(chapters->getChapterBySort(100)->group_dynamic_id, 0);

    // For a join, next_chapter_id names the chapter to tie: 7 is sort 100, although the node
    // belongs to 300. For changetarget the same field is the group's new target.
    EXPECT_EQ(change("{\"dynamic_group_type\": \"join\", \"next_chapter_id\": 7}", 300), 1);
    EXPECT_EQ(change("{\"dynamic_group_type\": \"changetarget\", \"next_chapter_id\": 7}", 300), 1);
    EXPECT_EQ(ties(), QStringLiteral("%1,0,%1").arg(id));
    EXPECT_EQ(db.value("SELECT next_chapter_id FROM chapter_group_dynamic"), "7");

    // Cancelling deletes the row and unties both chapters.
    EXPECT_EQ(change("{\"dynamic_group_type\": \"cancel\"}", 300), 1);
    EXPECT_EQ(dynamic->getCurrentDynamicGroup(), nullptr);
    EXPECT_EQ(ties(), "0,0,0");
    EXPECT_EQ(db.value("SELECT count(*) FROM chapter_group_dynamic"), "0");
}

TEST_F(DynamicGroupTest, ChangesWithoutAGroupOrATargetChangeNothingAndStillCallBack) {
    // There is no group yet, so even the well-formed join and changetarget have nothing to act on.
    for (const char* payload : {"{\"dynamic_group_type\": \"join\", \"next_chapter_id\": 7}",
                                "{\"dynamic_group_type\": \"changetarget\", \"next_chapter_id\": 7}",
                                "{\"dynamic_group_type\": \"whatever\"}", "{}"}) {
        SCOPED_TRACE(payload);
        EXPECT_EQ(change(payload, 100), 1);
    }
    EXPECT_EQ(ties(), "0,0,0");
    change("{\"dynamic_group_type\": \"start\", \"next_chapter_id\": 9}", 100);
    // These are JSON values, quotes included: an empty text, zero and a text that is no number.
    // None is a usable target, so the group keeps 9.
    for (const char* target : {"\"\"", "0", "\"abc\""}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(change(QStringLiteral("{\"dynamic_group_type\": \"changetarget\", \"next_chapter_id\": %1}")
                             .arg(target)
                             .toUtf8()
                             .constData(),
                         100),
                  1);
    }
    EXPECT_EQ(db.value("SELECT next_chapter_id FROM chapter_group_dynamic"), "9");
}

} // namespace
