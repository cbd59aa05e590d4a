// The partial story reset on a fixture that played three chapters, checked table by table; what
// it refuses, a rolled-back reset, and the chapter end that asks for it.
#include "ChapterStoryTestSupport.h"

namespace {

class StoryResetTest : public ChapterStoryTest {
protected:
    // Chapters 100, 200, 300 played in chat types 1, 2, 3 (node sorts 10 to 32), and the
    // authors' chat 111800 in chat type 4. The player is in chapter 300.
    void threeChaptersPlayed() {
        settingsRow("de", "normal", 0, 40);
        for (int t = 1; t <= 4; ++t)
            addChatType(t);
        db.run("UPDATE chat_types SET active = 1, is_available = 1, online_status_list = 1, sort = 9");
        chapter(100, 7, 1, "1", "activationcode_active = 1, is_active = 1");
        chapter(200, 8, 2, "1",
                "is_active = 1, is_active_default = 0, activationcode_active = 1, group_dynamic_id = 3");
        chapter(300, 9, 3, "2", "is_active_default = 1, group_dynamic_id = 3");
        chapter(111800, 99, 4, "2");
        db.run("INSERT INTO chapter_group_dynamic (id, next_chapter_id) VALUES (3, 9)");
        addNode(
            101, "message",
            "{\"is_chapterstart\": 1, \"text_id\": \"new\", \"text_id_old\": \"old\", \"text_smiley\": 2, "
            "\"text_smiley_old\": 0}",
            "finished", 100, 1, 10, "10:00");
        addNode(102, "message", "{}", "finished", 100, 1, 11, "10:01");
        db.run("UPDATE nodes SET type = 'removed' WHERE id = 102");
        addNode(103, "media", "{\"filename\": \"early.png\"}", "finished", 100, 1, 12, "10:02");
        addNode(201, "message", "{\"is_chapterstart\": 1}", "finished", 200, 2, 20, "11:00");
        addNode(202, "minigame", "{\"gamecategory_id\": 5}", "finished", 200, 2, 21, "11:01");
        addNode(203, "media", "{\"filename\": \"pic.png\"}", "finished", 200, 2, 22, "11:02");
        addNode(204, "note", "{\"filename\": \"note.png\"}", "finished", 200, 2, 23, "11:03");
        addNode(205, "link", "{\"link_url\": \"https://example.org/a\"}", "finished", 200, 2, 24, "11:04");
        addNode(206, "diarynote", "{\"headline\": \"day one\"}", "finished", 200, 2, 25, "11:05");
        addNode(207, "anruf", "{\"filename\": \"call.mp3\"}", "finished", 200, 2, 26, "11:06");
        addNode(208, "removenode", "{\"node_id\": 102}", "finished", 200, 2, 27, "11:07");
        addNode(209, "textchange", "{\"node_id\": 101}", "finished", 200, 2, 28, "11:08");
        addNode(301, "message", "{\"is_chapterstart\": 1}", "finished", 300, 3, 30, "12:00");
        addNode(302, "message", "{}", "open", 300, 3, 31, "12:01");
        addNode(111801, "message", "{\"is_chapterstart\": 1}", "finished", 111800, 4, 32, "12:02");
        db.run("UPDATE nodes SET read = 1, clicks = 2");
        db.run("UPDATE nodes SET type = 'deleted' WHERE id = 301");
        // Collected along the way; early.png was collected before the reset point as well.
        db.run("INSERT INTO media (id, filename) VALUES (1, 'early.png'), (2, 'pic.png'), (3, 'keep.png')");
        db.run("INSERT INTO notes (id, filename) VALUES (1, 'note.png'), (2, 'other.png')");
        db.run("INSERT INTO links (id, link_url) VALUES (1, 'https://example.org/a')");
        db.run("INSERT INTO diarynotes (id, headline) VALUES (1, 'day one'), (2, 'day zero')");
        db.run("INSERT INTO phonecalls (id, filename) VALUES (1, 'call.mp3')");
        db.run("INSERT INTO gamecategories (id, active, goal, unlocked, cost_skip, cost_skip_default, "
               "reward_received, "
               "node_id) VALUES (5, 1, 3, 1, 50, 10, 1, 202), (6, 1, 3, 1, 50, 10, 1, 0)");
        db.run("INSERT INTO gamelevels (id, category_id, popup_shown, stars_earned, unlock_tries) VALUES "
               "(1, 5, 1, 3, 2), (2, 6, 1, 3, 2)");
    }

    QList<bool> reset(int chapterSort) {
        QList<bool> outcomes;
        std::optional<Chapter> target;
        if (Chapter* c = chapters->getChapterBySort(chapterSort)) target = *c;
        Start::current().resetGameProgress().startReset(target, [&outcomes](bool ok) { outcomes << ok; });
        settle();
        return outcomes;
    }
    QString column(const char* sql) { return db.value(sql); }
    QString joined(const char* select, const char* table) {
        return db.value(
            QStringLiteral(
                "SELECT ifnull(group_concat(v, ' '), '') FROM (SELECT %1 AS v FROM %2 ORDER BY id)")
                .arg(QString::fromUtf8(select), QString::fromUtf8(table))
                .toUtf8()
                .constData());
    }
};

TEST_F(StoryResetTest, ResetToTheSecondChapterUndoesEverythingFromItsStartNodeOn) {
    threeChaptersPlayed();
    startAll();
    EXPECT_EQ(reset(200), QList<bool>{true});

    // nodes: everything from the start node of 200 (sort 20) on is closed, the start node open.
    EXPECT_EQ(
        joined("status || ':' || sort", "nodes"),
        "finished:10 finished:11 finished:12 open:0 closed:0 closed:0 closed:0 closed:0 closed:0 closed:0 "
        "closed:0 closed:0 closed:0 closed:0 closed:0");
    EXPECT_EQ(column("SELECT date_start || read || clicks FROM nodes WHERE id = 302"), "-100");
    EXPECT_EQ(column("SELECT read || clicks FROM nodes WHERE id = 101"), "12");
    EXPECT_EQ(column("SELECT type FROM nodes WHERE id = 301"), "message");
    // A removal from the reset point on is undone, also for a node before it.
    EXPECT_EQ(column("SELECT type FROM nodes WHERE id = 102"), "message");
    // A text change from the reset point on is undone.
    const QJsonObject p = json(column("SELECT payload FROM nodes WHERE id = 101").toUtf8().constData());
    EXPECT_EQ(p.value("text_id").toString(), "old");
    EXPECT_TRUE(p.value("text_id_old").isNull());
    EXPECT_EQ(p.value("text_smiley").toInt(), 2);

    // chat types: those of chapters 100 to 200 with played nodes are available; the start
    // node's is the one active; chat type 1 is first in the list (its latest node before the cut).
    EXPECT_EQ(joined("id || ':' || active || is_available || online_status_list", "chat_types"),
              "1:010 2:111 3:000 4:000");
    EXPECT_EQ(column("SELECT online_status FROM chat_types WHERE id = 2"), "1");
    EXPECT_EQ(joined("sort", "chat_types"), "1 9 9 9");

    // chapters from the target on take their defaults; the one before keeps its state.
    EXPECT_EQ(joined("sort || ':' || is_active || activationcode_active || ifnull(group_dynamic_id, 'n')",
                     "chapters"),
              "100:11n 200:00n 300:10n 111800:00n");
    EXPECT_EQ(column("SELECT count(*) FROM chapter_group_dynamic"), "0");

    // collected things of the nodes from the reset point on go, also when collected earlier too.
    EXPECT_EQ(joined("filename", "media"), "early.png keep.png");
    EXPECT_EQ(joined("filename", "notes"), "other.png");
    EXPECT_EQ(joined("link_url", "links"), "");
    EXPECT_EQ(joined("headline", "diarynotes"), "day zero");
    EXPECT_EQ(joined("filename", "phonecalls"), "");
    EXPECT_EQ(
        joined("active || goal || unlocked || cost_skip || reward_received || node_id", "gamecategories"),
        "0001000 1315010");
    EXPECT_EQ(joined("popup_shown || stars_earned || unlock_tries", "gamelevels"), "000 132");

    // settings stay.
    EXPECT_EQ(column("SELECT node_sort FROM settings"), "40");
    EXPECT_TRUE(db.failedSql().isEmpty()) << db.failedSql().join("\n").toStdString();
}

TEST_F(StoryResetTest, ATargetBeforeTheFirstPlayedChapterMakesOnlyItsOwnChatTypeAvailable) {
    threeChaptersPlayed();
    chapter(50, 5, 3);
    addNode(51, "message", "{\"is_chapterstart\": 1}", "closed", 50, 3);
    startAll();
    EXPECT_EQ(reset(50), QList<bool>{true});
    // The start node was never played: the cut is at the first played node from chapter 50 on.
    EXPECT_EQ(column("SELECT count(*) FROM nodes WHERE status <> 'closed'"), "1");
    EXPECT_EQ(column("SELECT status FROM nodes WHERE id = 51"), "open");
    // Chapter 50 has no played node, so no chat type becomes available through the chapters;
    // the start node's own chat type is available all the same, for the story goes on there.
    EXPECT_EQ(joined("is_available", "chat_types"), "0 0 1 0");
    EXPECT_EQ(joined("active", "chat_types"), "0 0 1 0");
}

TEST_F(StoryResetTest, NothingToResetReportsFalseOnceAndWritesNothing) {
    threeChaptersPlayed();
    chapter(400, 10, 3);    // no start node
    chapter(200000, 11, 3); // nothing was played from here on
    addNode(200001, "message", "{\"is_chapterstart\": 1}", "closed", 200000, 3);
    startAll();
    for (int sort : {4711, 400, 200000}) {
        SCOPED_TRACE(sort);
        EXPECT_EQ(reset(sort), QList<bool>{false});
    }
    EXPECT_EQ(column("SELECT count(*) FROM nodes WHERE status = 'finished'"), "14");
    EXPECT_EQ(column("SELECT count(*) FROM chapter_group_dynamic"), "1");
    EXPECT_FALSE(Start::current().resetGameProgress().isRunning());
}

TEST_F(StoryResetTest, ARolledBackResetReportsFalseAndLeavesEveryTableAsItWas) {
    threeChaptersPlayed();
    db.run("CREATE TRIGGER refuse BEFORE DELETE ON diarynotes BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    startAll();
    EXPECT_EQ(reset(200), QList<bool>{false});
    EXPECT_EQ(column("SELECT count(*) FROM nodes WHERE status = 'finished'"), "14");
    EXPECT_EQ(joined("active", "chat_types"), "1 1 1 1");
    EXPECT_EQ(column("SELECT count(*) FROM media"), "3");
    EXPECT_EQ(column("SELECT count(*) FROM chapter_group_dynamic"), "1");
    EXPECT_FALSE(Start::current().resetGameProgress().isRunning());
}

// The reset belongs to the start that asked: a reload while its queries are out drops the run,
// which then writes nothing and answers no one.
TEST_F(StoryResetTest, AResetWhoseStartIsDroppedWritesNothingAndAnswersNoOne) {
    threeChaptersPlayed();
    startAll();
    QList<bool> outcomes;
    std::optional<Chapter> target = *chapters->getChapterBySort(200);
    Start::current().resetGameProgress().startReset(target, [&outcomes](bool ok) { outcomes << ok; });
    ASSERT_TRUE(Start::current().resetGameProgress().isRunning());
    quit();
    settle();
    EXPECT_TRUE(outcomes.isEmpty());
    EXPECT_EQ(column("SELECT count(*) FROM nodes WHERE status = 'finished'"), "14");
    EXPECT_EQ(column("SELECT count(*) FROM media"), "3");
    EXPECT_EQ(column("SELECT count(*) FROM chapter_group_dynamic"), "1");
}

struct Case {
    const char* payload;
    int reloads;
    int errorPopups;
};
const Case kResetPayloadCases[] = {Case{"{\"resetprogress\": 1, \"next_chapter_id\": 8}", 1, 0},
                                   Case{"{\"resetprogress\": \"1\", \"next_chapter_id\": 4711}", 0, 1}};

class StoryResetPayloadTest : public StoryResetTest, public ::testing::WithParamInterface<Case> {};

TEST_P(StoryResetPayloadTest, AChapterEndWithResetprogressReloadsOnlyWhenTheResetWentThrough) {
    const Case& c = GetParam();
    SCOPED_TRACE(c.payload);
    db.run("DELETE FROM settings; DELETE FROM nodes; DELETE FROM chapters; DELETE FROM chat_types; "
           "DELETE FROM "
           "chapter_group_dynamic; DELETE FROM media; DELETE FROM notes; DELETE FROM links; DELETE FROM "
           "diarynotes; "
           "DELETE FROM phonecalls; DELETE FROM gamecategories; DELETE FROM gamelevels;");
    threeChaptersPlayed();
    addNode(303, "chapterend", c.payload, "open", 300, 3, 33);
    startAll();
    progression().gotoChapter(node(303), {&node(302)});
    settle();
    EXPECT_EQ(loadingShown, 1);
    EXPECT_EQ(loadingHidden, 1);
    EXPECT_EQ(reloads, c.reloads);
    EXPECT_EQ(errorPopups, c.errorPopups);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoryResetPayloadTest, ::testing::ValuesIn(kResetPayloadCases));

} // namespace
