// The story's minigame gate on small fixture stories: a "minigame" node opens a category, the
// chapter change waits while it is active, and winning its goal lets the story go on.
#include "ChapterStoryTestSupport.h"
#include "app/App.h"

#include "data/DBConnection.h"
#include "data/SettingsModel.h"
#include "minigame/GamelevelsModel.h"

#include <QJsonDocument>

namespace {

QJsonObject payloadOf(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

class MinigameGateTest : public ChapterStoryTest {
protected:
    // Chapter 100 (chat type 1) played up to its minigame node 103; chapter 200 (chat type 2) next.
    // Category 1 counts stars, category 2 percent; each has one level of three stars.
    void story(const char* minigameStatus = "finished", bool withChild = false) {
        settingsRow("de", "normal", 0, 7);
        for (int t = 1; t <= 2; ++t)
            addChatType(t);
        db.run("UPDATE chat_types SET active = 1, is_available = 1 WHERE id = 1");
        chapter(100, 1, 1);
        addNode(101, "message", "{\"is_chapterstart\": 1}", "finished", 100, 1, 6, "10:00");
        addNode(103, "minigame",
                withChild ? "{\"gamecategory_id\": \"1\", \"goal\": \"2\", \"children\": [104]}"
                          : "{\"gamecategory_id\": \"1\", \"goal\": \"2\"}",
                minigameStatus, 100, 1, 7);
        if (withChild) addNode(104, "message", "{}", "closed", 100, 1);
        chapter(200, 2, 2);
        chapterNodes(200, 2);
        db.run("INSERT INTO gamecategories (id, name, type) VALUES (1, 'a', 'stars'), (2, 'b', 'pct')");
        db.run("INSERT INTO gamelevels (id, category_id, sort, stars_max, turns_max, goals) VALUES "
               "(1, 1, 1, 3, '{}', '[]'), (2, 2, 2, 3, '{}', '[]')");
        db.run("INSERT INTO tutorials (kind, status) VALUES ('first_minigame', 0)");
        startAll();
        levels = &Start::current().gamelevelsModel();
        NodesModel::relays().prepareNextChapter = ChapterProgression::relay();
        categories->addEventListener(
            GamecategoriesModel::CATEGORY_ACTIVATED, [this](const display::Event&) { events << "activated"; },
            nodes);
        categories->addEventListener(
            GamecategoriesModel::CATEGORY_UNLOCKED, [this](const display::Event&) { events << "unlocked"; },
            nodes);
        categories->addEventListener(
            GamecategoriesModel::CATEGORY_FINISHED, [this](const display::Event&) { events << "finished"; },
            nodes);
    }
    QString row(const char* column, int id = 1) {
        settle();
        DBConnection::getInstance()->waitForIdle();
        return db.value(QStringLiteral("SELECT %1 FROM gamecategories WHERE id = %2")
                            .arg(column)
                            .arg(id)
                            .toUtf8()
                            .constData());
    }

    GamelevelsModel* levels = nullptr;
    QStringList events;
};

TEST_F(MinigameGateTest, TheNodeOpensItsCategoryTheChapterWaitsAndTheGoalLetsTheStoryGoOn) {
    story();
    categories->activateCategory(103, payloadOf("{\"gamecategory_id\": \"1\", \"goal\": \"2\"}"));
    EXPECT_EQ(events, (QStringList{"unlocked", "activated"}));
    EXPECT_EQ(row("active") + row("unlocked") + row("goal") + row("node_id"), "112103");
    EXPECT_EQ(tutorials->getStatusByKind("first_minigame"), 1);

    // The chapter's end is held: every chat type goes inactive, the next chapter stays closed.
    progression().prepareNextChapter(node(103));
    settle();
    EXPECT_EQ(status(201), NodeStatus::Closed);
    EXPECT_EQ(activeTypes(), "");

    // One star of two: still waiting.
    levels->saveEarnedStar(1);
    EXPECT_FALSE(categories->resolveActiveCategory());
    EXPECT_EQ(status(201), NodeStatus::Closed);
    // The second: the held chapter change runs from the category's node.
    levels->saveEarnedStar(1);
    EXPECT_TRUE(categories->resolveActiveCategory());
    settle();
    EXPECT_EQ(status(201), NodeStatus::Open);
    EXPECT_EQ(activeTypes(), "2");
    EXPECT_EQ(row("active"), "0");
    EXPECT_EQ(categories->getActiveCategory(), nullptr);
    EXPECT_EQ(events.last(), "finished");
    // Nothing more to resolve.
    EXPECT_FALSE(categories->resolveActiveCategory(true));
}

TEST_F(MinigameGateTest, AnEarnCurrencyOpeningNeverHoldsTheStory) {
    story();
    categories->activateCategory(103, payloadOf("{\"gamecategory_id\": \"2\", \"goal\": \"100\"}"),
                                 "earnbics");
    EXPECT_EQ(events, QStringList{"unlocked"});
    EXPECT_EQ(row("active", 2) + row("unlocked", 2) + row("earnbics_node_id", 2) + row("node_id", 2),
              "011030");
    EXPECT_EQ(categories->getActiveCategoryEarnDuze(), categories->getCategoryById(2));
    progression().prepareNextChapter(node(103));
    settle();
    EXPECT_EQ(status(201), NodeStatus::Open);
}

TEST_F(MinigameGateTest, ACategoryThatDoesNotExistOpensNothing) {
    story();
    categories->activateCategory(103, payloadOf("{\"gamecategory_id\": \"9\", \"goal\": \"2\"}"));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(categories->getActiveCategory(), nullptr);
    EXPECT_EQ(tutorials->getStatusByKind("first_minigame"), 0);
}

// A percentage goal counts whole percent of the category's stars: 2 of 3 stars is 67.
TEST_F(MinigameGateTest, APercentGoalIsReachedByTheWholePercentOfItsStars) {
    story();
    categories->activateCategory(103, payloadOf("{\"gamecategory_id\": \"2\", \"goal\": \"67\"}"));
    levels->saveEarnedStar(2);
    EXPECT_FALSE(categories->resolveActiveCategory()); // 33
    levels->saveEarnedStar(2);
    EXPECT_TRUE(categories->resolveActiveCategory()); // 67
}

// A node that has not finished yet steps on from itself rather than changing the chapter.
TEST_F(MinigameGateTest, AForcedResolveStepsOnFromANodeThatIsStillCurrent) {
    story("open", true);
    categories->activateCategory(103, payloadOf("{\"gamecategory_id\": \"1\", \"goal\": \"2\"}"));
    EXPECT_TRUE(categories->resolveActiveCategory(true));
    settle();
    advance(2000);
    EXPECT_EQ(status(103), NodeStatus::Finished);
    EXPECT_NE(status(104), NodeStatus::Closed);
    EXPECT_EQ(status(201), NodeStatus::Closed);
}

// The category's node is not in the story, and no node of it has been played to go on from.
TEST_F(MinigameGateTest, WithoutANodeToGoOnFromTheCategoryStaysActiveAndNothingIsStored) {
    story("closed");
    node(101).status = NodeStatus::Closed;
    categories->activateCategory(999, payloadOf("{\"gamecategory_id\": \"1\", \"goal\": \"0\"}"));
    EXPECT_FALSE(categories->resolveActiveCategory(true));
    EXPECT_NE(categories->getActiveCategory(), nullptr);
    EXPECT_EQ(row("active"), "1");
    EXPECT_FALSE(events.contains("finished"));
}

// The flow test: an opened category counts as reached 50 ms later, so its story runs on.
TEST_F(MinigameGateTest, TheFlowTestPassesTheGateAfterFiftyMilliseconds) {
    story();
    AppServices::hooks().ablauftestActive = [] { return true; };
    categories->activateCategory(103, payloadOf("{\"gamecategory_id\": \"1\", \"goal\": \"3\"}"));
    progression().prepareNextChapter(node(103));
    settle();
    EXPECT_EQ(status(201), NodeStatus::Closed);
    advance(GamecategoriesModel::FLOWTEST_RESOLVE_MS);
    settle();
    EXPECT_EQ(status(201), NodeStatus::Open);
    EXPECT_EQ(categories->getActiveCategory(), nullptr);
}

// Two active categories: the lower id is the one the story waits for; resolving it leaves the
// other one active, which holds the chapter change again.
TEST_F(MinigameGateTest, WithTwoActiveCategoriesTheLowerIdIsResolvedFirst) {
    story();
    categories->activateCategory(103, payloadOf("{\"gamecategory_id\": \"2\", \"goal\": \"0\"}"));
    categories->activateCategory(103, payloadOf("{\"gamecategory_id\": \"1\", \"goal\": \"0\"}"));
    EXPECT_EQ(categories->getActiveCategory(), categories->getCategoryById(1));
    EXPECT_TRUE(categories->resolveActiveCategory());
    settle();
    EXPECT_EQ(categories->getActiveCategory(), categories->getCategoryById(2));
    EXPECT_EQ(status(201), NodeStatus::Closed);
}

// The minigame node ends its chapter: the story engine's chapter end waits its pause (3.5 to
// 7.5 s) before it asks for the change, which the category then holds. A forced resolve in that
// pause (the story watchdog's, for a category whose node is done) changes the chapter at once;
// the pause running out must not change it a second time.
TEST_F(MinigameGateTest, AForcedResolveDuringTheChapterEndPauseChangesTheChapterOnce) {
    story("open");
    chapters->getChapterBySort(200)->time_start = QStringLiteral("09:30"); // the new chapter's clock
    int ends = 0;
    const auto listener = app->addEventListener(
        NodesModel::CHAPTER_ENDED, [&ends](const display::Event&) { ++ends; }, nodes);
    // As the chat page plays it: the category opens and the story steps on from the node.
    categories->activateCategory(103, payloadOf("{\"gamecategory_id\": \"1\", \"goal\": \"3\"}"));
    nodes->getNextNodes(node(103), NodeList{&node(103)});
    settle();
    ASSERT_EQ(status(103), NodeStatus::Finished);
    ASSERT_TRUE(nodes->isChapterEndPending());

    advance(1000);
    EXPECT_TRUE(categories->resolveActiveCategory(true));
    settle();
    EXPECT_EQ(status(201), NodeStatus::Open);
    EXPECT_EQ(ends, 1);
    // The story runs on in the new chapter; the old chapter's pause ends.
    settings->setSetting("node_time", "09:45");
    advance(8000);
    settle();
    EXPECT_EQ(ends, 1) << "the chapter changed twice";
    EXPECT_EQ(settings->getSettingString("node_time"), "09:45");
    EXPECT_FALSE(nodes->isChapterEndPending());
    app->removeEventListener(listener); // ends goes with this test
}

// Without a resolve the pause ends in the held change, and the win later releases it.
TEST_F(MinigameGateTest, TheChapterEndPauseEndsInTheHeldChangeWhichAWinReleases) {
    story("open");
    categories->activateCategory(103, payloadOf("{\"gamecategory_id\": \"1\", \"goal\": \"1\"}"));
    nodes->getNextNodes(node(103), NodeList{&node(103)});
    advance(8000);
    settle();
    EXPECT_EQ(status(201), NodeStatus::Closed);
    EXPECT_EQ(activeTypes(), "");
    levels->saveEarnedStar(1);
    EXPECT_TRUE(categories->resolveActiveCategory());
    settle();
    EXPECT_EQ(status(201), NodeStatus::Open);
    EXPECT_EQ(activeTypes(), "2");
}

} // namespace
