// Our story's minigame gate across starts: the win that reaches its goal is booked at once, but
// the gate opens only when the win popup closes; a game quit with the popup open opens it at the
// next start, once, and the player lands on the new chapter's chat.
#include "AppStartupTestSupport.h"

#include "chat/Chat.h"
#include "frame/Popup.h"
#include "minigame/GameOverRecord.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/Minigame.h"
#include "minigameview/MinigameDialogFrame.h"
#include "platform/display/Button.h"
#include "story/Node.h"
#include "story/NodesModel.h"

namespace {

constexpr int NEW_CHAPTER_START = 1201; // the unknown number's chapter, held back by the gate
constexpr int NEW_CHAPTER_CHAT = 3;

class StoryGateStart : public StartStage {
protected:
    // The house's chapter played to its minigame node, which opened our category for three stars;
    // two of them are won.
    void atTheGateWithTwoStars() {
        returningPlayer();
        sql("UPDATE nodes SET status = 'finished', sort = CASE WHEN id = 1117 THEN 500 ELSE 5 END "
            "WHERE chapter_id IN (50000, 50100);"
            "UPDATE settings SET node_sort = 500;"
            "UPDATE chat_types SET is_available = 1, active = 0 WHERE id IN (1, 2, 4, 5);"
            "UPDATE gamecategories SET active = 1, unlocked = 1, goal = 3, node_id = 1117 WHERE id = 1;"
            "UPDATE gamelevels SET stars_earned = 1 WHERE id IN (1, 2);");
    }
    // The events of that kind the game sent to the server, over every start of the test.
    int eventsSent(const char* kind) {
        int count = 0;
        for (const testsupport::ReceivedRequest& r : server().requestsFor("devices/saveEvent"))
            if (r.data.toObject().value("kind").toString() == QLatin1String(kind)) ++count;
        return count;
    }
    void startToFirstPage() {
        startGame();
        ASSERT_TRUE(pump([&] { return started(); })) << traced("step").join(' ').toStdString();
        run(2000);
    }
    const Node* newChapterStart() const { return app->nodesModel()->getNodeById(NEW_CHAPTER_START); }
};

TEST_F(StoryGateStart, AQuitWithTheWinPopupOpenLetsTheStoryGoOnAtTheNextStartOnce) {
    server(); // it hears the events of every start
    atTheGateWithTwoStars();
    ASSERT_NO_FATAL_FAILURE(startToFirstPage());
    ASSERT_NE(app->gamecategoriesModel()->getActiveCategory(), nullptr) << "two stars of three open no gate";
    EXPECT_EQ(newChapterStart()->status, NodeStatus::Closed);

    // The third level, started and won; the player quits while the win popup is open.
    Minigame* page = app->activeMinigame();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->setLevel(app->gamelevelsModel()->getLevelById(3)));
    app->addPage("Minigame");
    MinigameDialogFrame* startDialog = nullptr;
    ASSERT_TRUE(pump([&] {
        for (display::DisplayObject* child : app->middleLayer()->children())
            if (auto* frame = dynamic_cast<MinigameDialogFrame*>(child); frame && frame->isOpen())
                startDialog = frame;
        return startDialog != nullptr;
    }));
    run(800);
    stage()->tap(startDialog->button("start")->getBounds(stage()).center());
    run(800);
    app->gamelevelsModel()->dispatchGameover(GameOverRecord::won(false));
    ASSERT_TRUE(pump([&] { return app->popup() && app->popup()->visible(); }));
    run(1000);
    EXPECT_EQ(stored("SELECT stars_earned FROM gamelevels WHERE id = 3"), "1")
        << "the star is booked at once";
    EXPECT_EQ(stored("SELECT active FROM gamecategories WHERE id = 1"), "1");
    EXPECT_EQ(newChapterStart()->status, NodeStatus::Closed) << "the chapter opened under the popup";
    EXPECT_EQ(eventsSent("gamecategory_finished"), 0);
    quitGame();

    // The next start opens the gate: the new chapter plays, and its chat is where the player is.
    ASSERT_NO_FATAL_FAILURE(startToFirstPage());
    EXPECT_EQ(app->gamecategoriesModel()->getActiveCategory(), nullptr);
    EXPECT_EQ(stored("SELECT active FROM gamecategories WHERE id = 1"), "0");
    EXPECT_NE(newChapterStart()->status, NodeStatus::Closed);
    EXPECT_EQ(app->activePageName(), "Chat");
    Chat* chat = app->chats().value(NEW_CHAPTER_CHAT).data();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(app->activePage(), chat);
    EXPECT_TRUE(chat->visible());
    ASSERT_TRUE(pump([&] { return eventsSent("gamecategory_finished") >= 1; }));
    const int sort = newChapterStart()->sort;
    quitGame();

    // A start after that finds the gate open and leaves the story as it is.
    ASSERT_NO_FATAL_FAILURE(startToFirstPage());
    run(3000);
    EXPECT_EQ(eventsSent("gamecategory_finished"), 1) << "the gate was opened twice";
    EXPECT_EQ(newChapterStart()->sort, sort);
}

} // namespace
