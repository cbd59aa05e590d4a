// The chapter progression on small fixture stories, stepped on the manual clock.
#include "ChapterStoryTestSupport.h"
#include "app/App.h"

#include "data/SettingsModel.h"
#include "support/DbFixture.h"
#include "support/TestHub.h"

namespace {

// Holds the two set-ups the tests share. Rows go into the database before startAll() loads them;
// after that the tests go through the models. chapter(300, 954, 3) means sort 300, chapter_id 954
// and chat type 3, and chapterNodes(300, 3) gives that chapter a start node with the id 301, its
// sort plus one. settle() runs what is queued without moving the clock, and advance() moves it by
// milliseconds.
class ProgressionTest : public ChapterStoryTest {
protected:
    // Chapter 100 (chat type 1) has been played; its last node ends it.
    void playedFirstChapter() {
        // The 7 is node_sort, the highest sort given out so far. It matches the sort of node 102
        // below, so the next node to open gets 8.
        settingsRow("de", "normal", 0, 7);
        for (int t = 1; t <= 4; ++t)
            addChatType(t);
        // Type 1 starts out active, so a later activeTypes() of "3" also proves that the chat of
        // the played chapter was switched off.
        db.run("UPDATE chat_types SET active = 1, is_available = 1 WHERE id = 1");
        chapter(100, 1, 1);
        addNode(101, "message", "{\"is_chapterstart\": 1}", "finished", 100, 1, 6, "10:00");
        addNode(102, "message", "{}", "finished", 100, 1, 7, "10:01");
    }
    // nextSort 0: no chapter follows the played one.
    void gameOverCase(const char* language, int nextSort) {
        // Runs a story to its end and expects one gameover. With a nextSort there is a further
        // chapter with nodes, which has to stay shut; with 0 there is nothing left to open.
        settingsRow(language, "normal", 0, 7);
        addChatType(1);
        addChatType(2);
        // Both chats are active beforehand, so the empty activeTypes() at the end can only come
        // from the game over switching them off.
        db.run("UPDATE chat_types SET active = 1, is_available = 1");
        chapter(100, 1, 1);
        addNode(101, "message", "{\"is_chapterstart\": 1}", "finished", 100, 1, 7);
        if (nextSort) {
            chapter(nextSort, 9, 2);
            chapterNodes(nextSort, 2);
        }
        startAll();
        // The end of the game is observed as an ABLAUFTEST_UPDATE event with the kind "gameover",
        // so the hook and the listener have to be in place before the progression is asked to move
        // on.
        AppServices::hooks().ablauftestActive = [] { return true; };
        QStringList kinds;
        testsupport::hub()->addEventListener(
            App::ABLAUFTEST_UPDATE,
            [&kinds](const display::Event& e) { kinds << e.data.toMap().value("kind").toString(); }, nodes);

        progression().prepareNextChapter(node(101));
        // Moves the manual clock before settling, so that a step delayed by up to 400 ms has run
        // before the events are compared.
        advance(400);
        settle();
        // Comparing the whole list fails on a missing gameover, on a second one and on an event of
        // another kind.
        EXPECT_EQ(kinds, QStringList{"gameover"});
        EXPECT_EQ(activeTypes(), "");
        if (nextSort) {
            EXPECT_EQ(status(nextSort + 1), NodeStatus::Closed);
        }
    }
};

// Chapter 200 is next by sort but is a special offer, so the search goes on to 300. That chapter
// is on day 2, which is where the current_day of 2 comes from.
TEST_F(ProgressionTest, AChapterRunsOutIntoTheNextPlainChapterPassingOverSpecialOffers) {
    playedFirstChapter();
    chapter(200, 2, 2, "1", "individuelles_angebot = 1");
    chapterNodes(200, 2);
    chapter(300, 3, 3, "2", "time_start = '08:15'");
    chapterNodes(300, 3);
    startAll();
    // This test enters through the nodes model, which hands the call on through its relay. The
    // other tests call progression() directly and do not set it.
    NodesModel::relays().prepareNextChapter = ChapterProgression::relay();

    nodes->prepareNextChapter(node(102));
    settle();

    EXPECT_EQ(status(201), NodeStatus::Closed);
    EXPECT_EQ(status(301), NodeStatus::Open);
    // The settings stood at node_sort 7, so the opened node takes 7 + 1 = 8. The node in memory,
    // its row and the settings must agree, or the next node would get a sort already in use.
    EXPECT_EQ(node(301).sort, 8);
    EXPECT_EQ(db.value("SELECT sort FROM nodes WHERE id = 301"), "8");
    EXPECT_EQ(db.value("SELECT node_sort FROM settings"), "8");
    EXPECT_EQ(db.value("SELECT current_day FROM settings"), "2");
    EXPECT_EQ(db.value("SELECT is_available FROM chat_types WHERE id = 3"), "1");
    // One active chat is left: type 3 is switched on for its chapter and type 1, active until now,
    // is switched off.
    EXPECT_EQ(activeTypes(), "3");
    EXPECT_EQ(progression().pendingCount(), 0);
}

// Chapter 200 would follow by sort, and 954 is no chapter's sort, so opening 301 proves that the
// target was looked up by chapter_id and that it beats the story order.
TEST_F(ProgressionTest, AChapterEndTargetNamesTheChapterByItsChapterId) {
    playedFirstChapter();
    chapter(200, 2, 2);
    chapterNodes(200, 2);
    chapter(300, 954, 3);
    chapterNodes(300, 3);
    addNode(103, "chapterend", "{\"next_chapter_id\": 954}", "open", 100, 1, 8);
    startAll();

    // Node 103 goes in still open, both as the node to leave from and in the list beside it. The
    // call itself has to finish it.
    progression().gotoChapter(node(103), {&node(103)});
    settle();

    EXPECT_EQ(status(103), NodeStatus::Finished);
    EXPECT_EQ(status(201), NodeStatus::Closed);
    EXPECT_EQ(status(301), NodeStatus::Open);
}

// The group opens from the highest sort down: 401 at once, 301 after 10 seconds and 201 after 20.
// Unlike a plain chapter, a member does not switch off the chats of those opened before it, so the
// active types grow to 2, 3 and 4.
TEST_F(ProgressionTest, AStaticGroupOpensLastChapterFirstTenSecondsApartAndKeepsItsChatTypesActive) {
    playedFirstChapter();
    db.run("INSERT INTO chapter_groups (id, next_chapter_id) VALUES (1, 500)");
    chapter(200, 2, 2, "1", "chapter_group_id = 1");
    chapter(300, 3, 3, "1", "chapter_group_id = 1");
    chapter(400, 4, 4, "1", "chapter_group_id = 1");
    // Dividing the sort by 100 gives the chat type set above, such as 300 / 100 = 3, so the nodes
    // lie in the same chat as their chapter.
    for (int s : {200, 300, 400})
        chapterNodes(s, s / 100);
    startAll();

    progression().prepareNextChapter(node(102));
    settle();
    EXPECT_EQ(status(401), NodeStatus::Open);
    EXPECT_EQ(status(301), NodeStatus::Closed);
    EXPECT_EQ(status(201), NodeStatus::Closed);
    // Three members less the one opened at once leaves two waiting on the clock.
    EXPECT_EQ(progression().pendingCount(), 2);
    // While start nodes are pending, the group is not finished.
    EXPECT_FALSE(progression().isChapterGroupFinished(1));

    // One millisecond short of the delay nothing may open. The single millisecond that follows
    // completes the 10000 and opens 301.
    advance(9999);
    settle();
    EXPECT_EQ(status(301), NodeStatus::Closed);
    advance(1);
    settle();
    EXPECT_EQ(status(301), NodeStatus::Open);
    advance(10000);
    settle();
    EXPECT_EQ(status(201), NodeStatus::Open);
    EXPECT_EQ(activeTypes(), "2,3,4");
    // Sorts are given out on opening, not by chapter order, so 401 comes before 301 and 301 before
    // 201.
    EXPECT_LT(node(401).sort, node(301).sort);
    EXPECT_LT(node(301).sort, node(201).sort);
}

// The start nodes still to open are the start's: a reload drops them with their wait, and the
// next start has its own progression with nothing pending.
TEST_F(ProgressionTest, AReloadDropsTheStartNodesStillToOpen) {
    playedFirstChapter();
    db.run("INSERT INTO chapter_groups (id, next_chapter_id) VALUES (1, 500)");
    chapter(200, 2, 2, "1", "chapter_group_id = 1");
    chapter(300, 3, 3, "1", "chapter_group_id = 1");
    for (int s : {200, 300})
        chapterNodes(s, s / 100);
    startAll();
    // With two members, 301 opens at once and 201 is left waiting. That one pending node is what
    // the reload has to drop.
    progression().prepareNextChapter(node(102));
    settle();
    ASSERT_EQ(progression().pendingCount(), 1);

    quit();
    // Twice the delay would be ample for the waiting node, so a timer that survived quit() would
    // show up here.
    advance(ChapterProgression::GROUP_OPEN_DELAY_MS * 2);
    settle();
    // The statuses come from the table, because the start that held the models has ended.
    EXPECT_EQ(db.value("SELECT status FROM nodes WHERE id = 301"), "open");
    EXPECT_EQ(db.value("SELECT status FROM nodes WHERE id = 201"), "closed");

    startAll();
    EXPECT_EQ(progression().pendingCount(), 0);
    // The wait is not taken up again by the new start either: the chapter stays closed however far
    // past its delay the clock moves.
    advance(ChapterProgression::GROUP_OPEN_DELAY_MS * 2);
    settle();
    EXPECT_EQ(status(201), NodeStatus::Closed);
}

// Chapter 200 ends first while 301 is still open, so the group holds the story back. When 301 is
// finished too, the same call opens the chapter the group names.
TEST_F(ProgressionTest, AStaticGroupWaitsForItsLastChapterAndThenOpensTheGroupsNextChapterBySort) {
    playedFirstChapter();
    // next_chapter_id of the group is the sort 600; chapter_id 500 belongs to another chapter.
    db.run("INSERT INTO chapter_groups (id, next_chapter_id) VALUES (1, 600)");
    chapter(200, 2, 2, "1", "chapter_group_id = 1");
    chapter(300, 3, 3, "1", "chapter_group_id = 1");
    // This chapter is the decoy: its chapter_id is 600 while its sort is 500. A lookup by
    // chapter_id would open 501, the lookup by sort opens 601.
    chapter(500, 600, 4);
    chapterNodes(500, 4);
    chapter(600, 5, 1);
    chapterNodes(600, 1);
    addNode(201, "message", "{\"is_chapterstart\": 1}", "finished", 200, 2, 8);
    addNode(301, "message", "{\"is_chapterstart\": 1}", "open", 300, 3, 9);
    startAll();

    progression().prepareNextChapter(node(201));
    settle();
    EXPECT_EQ(status(501), NodeStatus::Closed);
    EXPECT_EQ(status(601), NodeStatus::Closed);

    // Changed on the node in memory without a write, which is enough: the check for a finished
    // group goes by the loaded nodes.
    node(301).status = NodeStatus::Finished;
    progression().prepareNextChapter(node(301));
    settle();
    EXPECT_EQ(status(601), NodeStatus::Open);
    EXPECT_EQ(status(501), NodeStatus::Closed);
}

// Members leave a dynamic group one by one as their chapters end, and the last one out removes the
// group and opens its target. Its next_chapter_id is a chapter_id, here 44 for the chapter at sort
// 400, whereas a static group names a sort.
TEST_F(ProgressionTest, ADynamicGroupWaitsForItsLastMemberThenDissolvesIntoItsTarget) {
    playedFirstChapter();
    chapter(200, 2, 2, "1", "group_dynamic_id = 1");
    chapter(300, 3, 3, "1", "group_dynamic_id = 1");
    chapter(400, 44, 4);
    chapterNodes(400, 4);
    chapter(500, 5, 1);
    chapterNodes(500, 1);
    db.run("INSERT INTO chapter_group_dynamic (id, next_chapter_id) VALUES (1, 44)");
    addNode(201, "message", "{\"is_chapterstart\": 1}", "finished", 200, 2, 8);
    addNode(301, "message", "{\"is_chapterstart\": 1}", "finished", 300, 3, 9);
    startAll();

    // Node 301 is already finished, yet the group goes on waiting. What counts is that chapter 300
    // is still a member, not the status of its node.
    progression().prepareNextChapter(node(201));
    settle();
    EXPECT_EQ(chapters->getChapterBySort(200)->group_dynamic_id, 0);
    EXPECT_EQ(db.value("SELECT group_dynamic_id FROM chapters WHERE sort = 200"), "0");
    EXPECT_NE(dynamic->getCurrentDynamicGroup(), nullptr);
    EXPECT_EQ(status(401), NodeStatus::Closed);

    progression().prepareNextChapter(node(301));
    settle();
    EXPECT_EQ(dynamic->getCurrentDynamicGroup(), nullptr);
    // The group's row is deleted along with the model's entry, so a later start does not load it
    // again.
    EXPECT_EQ(db.value("SELECT count(*) FROM chapter_group_dynamic"), "0");
    EXPECT_EQ(status(401), NodeStatus::Open);
    EXPECT_EQ(status(501), NodeStatus::Closed);
}

// The 81 is the chapter_id; the sort stays 200. Its end opens the target although 301 is still
// open, and it also takes chapter 300 out of the group, which would otherwise point at a group
// that is gone.
TEST_F(ProgressionTest, ChapterEightyOneDissolvesTheDynamicGroupAtOnce) {
    playedFirstChapter();
    chapter(200, 81, 2, "1", "group_dynamic_id = 1");
    chapter(300, 3, 3, "1", "group_dynamic_id = 1");
    chapter(400, 44, 4);
    chapterNodes(400, 4);
    db.run("INSERT INTO chapter_group_dynamic (id, next_chapter_id) VALUES (1, 44)");
    addNode(201, "message", "{\"is_chapterstart\": 1}", "finished", 200, 2, 8);
    addNode(301, "message", "{\"is_chapterstart\": 1}", "open", 300, 3, 9);
    startAll();

    progression().prepareNextChapter(node(201));
    settle();
    EXPECT_EQ(status(401), NodeStatus::Open);
    EXPECT_EQ(chapters->getChapterBySort(300)->group_dynamic_id, 0);
}

// Sort 64301 begins an episode. The plain call leaves its start node 64302 closed even after 400
// ms; the same call with the forced flag set opens it.
TEST_F(ProgressionTest, AnEpisodeBoundaryWaitsForTheIntroPageWhoseForcedCallOpensTheChapter) {
    playedFirstChapter();
    chapter(64301, 7, 2);
    chapterNodes(64301, 2);
    startAll();

    progression().prepareNextChapter(node(102), 64301);
    advance(400);
    settle();
    EXPECT_EQ(status(64302), NodeStatus::Closed);

    progression().prepareNextChapter(node(102), 64301, true);
    settle();
    EXPECT_EQ(status(64302), NodeStatus::Open);
}

// A chapter with nodes exists at sort 100700, yet in English the story stops before it. The helper
// checks that node 100701 stays closed.
TEST_F(ProgressionTest, TheLastEpisodeInEnglishEndsTheGame) {
    gameOverCase("en", 100700);
}
TEST_F(ProgressionTest, NoChapterAfterTheLastEndsTheGame) {
    gameOverCase("de", 0);
}

// Reaching a chapter with a code switches off the chats, keeps the node closed and stores the code
// in the settings. activateChapter() compares against it and carries on with the opening when it
// matches.
TEST_F(ProgressionTest, AnActivationCodeWaitsWithEveryChatInactiveUntilTheCodeIsEntered) {
    playedFirstChapter();
    chapter(200, 2, 2, "1", "activationcode = '4711'");
    chapterNodes(200, 2);
    startAll();

    progression().prepareNextChapter(node(102));
    settle();
    EXPECT_EQ(status(201), NodeStatus::Closed);
    EXPECT_EQ(activeTypes(), "");
    EXPECT_EQ(settings->getSettingString("activationcode"), "4711");

    // The entry has to match exactly. These are a wrong number, nothing, the right code with a
    // trailing space, one with a letter inside, and a number that begins with 4711 but does not
    // fit 32 bits.
    for (const char* typed : {"0000", "", "4711 ", "47a1", "47111111111111111"})
        EXPECT_FALSE(progression().activateChapter(typed)) << typed;
    settle();
    EXPECT_EQ(status(201), NodeStatus::Closed);
    EXPECT_TRUE(progression().activateChapter("4711"));
    settle();
    EXPECT_EQ(status(201), NodeStatus::Open);
    EXPECT_EQ(activeTypes(), "2");
}

// While a game category is active the progression opens nothing and leaves no chat active. Once
// the category is switched off, the identical call with the same node goes through.
TEST_F(ProgressionTest, AnActiveMinigameStopsTheStoryAndItsEndStartsItAgain) {
    playedFirstChapter();
    chapter(200, 2, 2);
    chapterNodes(200, 2);
    db.run("INSERT INTO gamecategories (id, active) VALUES (3, 1)");
    startAll();

    progression().prepareNextChapter(node(102));
    settle();
    EXPECT_EQ(status(201), NodeStatus::Closed);
    EXPECT_EQ(activeTypes(), "");

    categories->changeCategory(*categories->getCategoryById(3), {{"active", 0}});
    GameStage::settle();
    progression().prepareNextChapter(node(102));
    settle();
    EXPECT_EQ(status(201), NodeStatus::Open);
    EXPECT_EQ(activeTypes(), "2");
}

// The node keeps its sort of 5 and node_sort stays 7. A second opening would have moved them both
// to 8 and put an old message at the end of the chat.
TEST_F(ProgressionTest, AStartNodeAlreadyOpenIsNotOpenedTwice) {
    playedFirstChapter();
    chapter(200, 2, 2);
    addNode(201, "message", "{\"is_chapterstart\": 1}", "open", 200, 2, 5);
    startAll();

    progression().setNextNodeToOpen(&node(201));
    settle();
    EXPECT_EQ(node(201).sort, 5);
    EXPECT_EQ(db.value("SELECT node_sort FROM settings"), "7");
}

// The 2 is written to the row of chat type 2, the chapter's own contact, as part of the opening.
TEST_F(ProgressionTest, OpeningAChapterGivesItsChatTypeTheChaptersOnlineStatus) {
    playedFirstChapter();
    chapter(200, 2, 2, "1", "online_status = 2");
    chapterNodes(200, 2);
    startAll();

    progression().prepareNextChapter(node(102));
    settle();
    EXPECT_EQ(db.value("SELECT online_status FROM chat_types WHERE id = 2"), "2");
}

// The story watchdog of the hub on the same stories: a story stopped after a chapter's end goes
// on with the next chapter, and the shipped minigame's repair does nothing else in its call.
TEST_F(ProgressionTest, TheWatchdogOpensTheChapterAfterAFinishedChapterEnd) {
    playedFirstChapter();
    chapter(300, 954, 3);
    chapterNodes(300, 3);
    // The end node is already finished but its target 301 is still closed, the state of a story
    // that stopped between the two steps.
    addNode(103, "chapterend", "{\"next_chapter_id\": 954}", "finished", 100, 1, 8);
    startAll();

    EXPECT_TRUE(testsupport::hub()->checkStuckState());
    settle();
    EXPECT_EQ(status(301), NodeStatus::Open);
    EXPECT_EQ(activeTypes(), "3");
}

TEST_F(ProgressionTest, TheWatchdogsMinigameRepairTakesItsWholeCall) {
    playedFirstChapter();
    chapter(200, 2, 2);
    chapterNodes(200, 2, "open"); // a current node in a chat type that is not active
    // The repair needs both this finished node and the active category 13 below. Node 201 is open
    // in the inactive chat 2, so there is also a chat to wake, which the first call must leave
    // alone.
    addNode(25551, "minigame", "{}", "finished", 100, 1, 8);
    db.run("INSERT INTO gamecategories (id, active) VALUES (13, 1), (12, 0)");
    startAll();
    App* app = testsupport::hub();

    // The shipped story's category 13 with its node done: repaired, and nothing else happens.
    EXPECT_FALSE(app->checkStuckState());
    settle();
    EXPECT_EQ(activeTypes(), "1");

    // Any other category leaves the watchdog to wake the current node's chat.
    categories->changeCategory(*categories->getCategoryById(13), {{"active", 0}});
    categories->changeCategory(*categories->getCategoryById(12), {{"active", 1}});
    settle();
    // The answer is false again although this call does wake chat 2, so false does not mean that
    // the watchdog did nothing. True came back where it opened a chapter.
    EXPECT_FALSE(app->checkStuckState());
    settle();
    EXPECT_EQ(activeTypes(), "2");
}

} // namespace

namespace {

// Our story's chapters in story order, as the shipped database holds them.
DBRows shippedChapters(const char* where = "") {
    DBConnection connection;
    DbFixture shipped(&connection);
    // The clause is pasted in as it stands, so it has to be a whole WHERE clause or empty. A
    // failed query comes back as no rows, which is why the callers check the number of rows before
    // looping.
    return shipped.query(QStringLiteral("SELECT * FROM chapters %1 ORDER BY sort").arg(QLatin1String(where)))
        .value_or(DBRows());
}

} // namespace

// Each episode's intro page fetches the media of its day, so our story's episodes begin where
// its days do: the second day's first chapter opens the second episode, and no chapter inside a
// day opens one.
TEST(EpisodeBoundariesOfOurStory, EachEpisodeBeginsWithTheFirstChapterOfADay) {
    QList<QPair<int, int>> chapters;
    // Special offers are left out because the story passes over them, so they cannot begin a day.
    for (const DBRow& row : shippedChapters("WHERE individuelles_angebot = 0"))
        chapters.append({row.value("sort").toInt(), row.value("day").toInt()});
    ASSERT_GE(chapters.size(), 4);
    QMap<int, int> firstOfDay;
    // The rows come in ascending sort, so the first one seen for a day is the day's first chapter
    // and later ones must not replace it.
    for (const auto& [sort, day] : chapters)
        if (!firstOfDay.contains(day)) firstOfDay.insert(day, sort);
    ASSERT_TRUE(firstOfDay.contains(2));
    EXPECT_EQ(ChapterProgression::episodeOfChapterSort(firstOfDay.value(2)), 2)
        << "the second day begins at sort " << firstOfDay.value(2) << ", which opens no episode";
    for (const auto& [sort, day] : chapters) {
        // Episode 0 means that the sort opens no episode. The check runs one way: an episode must
        // start a day, but apart from day 2 a day need not start an episode.
        if (!ChapterProgression::episodeOfChapterSort(sort)) continue;
        EXPECT_EQ(sort, firstOfDay.value(day)) << "sort " << sort << " opens an episode inside day " << day;
    }
}

// Opening a chapter gives its contact the chapter's online status (a delay node takes them
// offline later): our story's contacts are online while their chapters play and they write.
TEST(OnlineStatusOfOurStory, EveryChapterBringsItsContactOnline) {
    // No clause here, so special offers are held to the rule as well.
    const DBRows chapters = shippedChapters();
    ASSERT_FALSE(chapters.isEmpty());
    for (const DBRow& row : chapters)
        EXPECT_EQ(row.value("online_status").toInt(), 1) << "chapter " << row.value("chapter_id").toInt();
}
