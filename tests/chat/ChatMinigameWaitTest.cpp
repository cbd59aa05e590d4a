// The chat page while the story waits for the minigame: a "minigame" node the page plays opens
// its category, the wait notice takes the place of the answers at the bottom, and it goes when
// the category is resolved. A chapter with its own offer is exempt.
#include "ChatStage.h"

#include "frame/NotificationWait.h"
#include "platform/display/TextField.h"

namespace {

class ChatMinigameWaitTest : public ChatStage {
protected:
    // Anna's chapter (sort 10): a finished message, the minigame node 2 (current), then a status
    // line. Category 1 counts stars; the node asks for `goal` of them.
    // With held, node 3 is a decision, so the page still plays the chapter after the node.
    void story(int ownOffer = 0, const char* goal = "2", bool held = false) {
        settingsRow();
        addChatType(1, "anna");
        addChapter(1, 10, 1);
        run("UPDATE chapters SET individuelles_angebot = ? WHERE id = 1", {ownOffer});
        addText("t1", "Hallo");
        addText("next", "Weiter");
        addText("stars_collecttocontinue", "Sammle %s Sterne, dann geht’s weiter.");
        addNode(1, "text", R"({"text_id":"t1","children":[2]})", "finished", 1);
        addNode(2, "minigame",
                QStringLiteral(R"({"gamecategory_id":"1","goal":"%1","children":[3]})")
                    .arg(goal)
                    .toUtf8()
                    .constData(),
                "open", 2);
        if (held)
            addNode(3, "decision", R"({"text_id":"next","children":[]})");
        else
            addNode(3, "textstatus", R"({"text_id":"next","children":[]})");
        // The next chapter, which the category holds back.
        addChapter(2, 20, 1);
        addNode(10, "text", R"({"text_id":"t1","is_chapterstart":1,"children":[]})", "closed", 0, 1, 20);
        run("INSERT INTO gamecategories (id, name, type) VALUES (1, 'a', 'stars')");
        run("INSERT INTO tutorials (kind, status) VALUES ('first_minigame', 2)");
    }
    // Past the chapter end's pause, whose change the category holds.
    Chat* playMinigameNode() {
        start();
        Chat* chat = openChat(1);
        advance(10000);
        return chat;
    }
};

TEST_F(ChatMinigameWaitTest, ThePlayedNodeOpensItsCategoryAndTheNoticeReplacesTheAnswers) {
    story();
    Chat* chat = playMinigameNode();
    ASSERT_TRUE(chat);
    EXPECT_EQ(node(2)->status, NodeStatus::Finished);
    const DBRow* active = Start::current().gamecategoriesModel().getActiveCategory();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->value("node_id").toInt(), 2);
    EXPECT_EQ(value("SELECT active || goal || node_id FROM gamecategories WHERE id = 1"), "122");
    EXPECT_EQ(node(10)->status, NodeStatus::Closed);

    NotificationWait* notice = chat->notificationwait();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->parent(), chat);
    EXPECT_EQ(notice->label()->text(), "Sammle 2 Sterne, dann geht’s weiter.");
    // Its lower edge is the screen's; the list runs on 40 units under its upper edge.
    EXPECT_DOUBLE_EQ(notice->y() + notice->getRealHeight(), 1136);
    const double listEndWaiting = notice->y() + 40 * Config::getInstance()->stageScaleY();
    const double heightWaiting = chat->chatContainer()->max_height();
    screenshot(QStringLiteral("chat_minigame_wait"));

    // The goal reached (here forced): the notice goes, the list reaches down to the answer bar.
    EXPECT_TRUE(Start::current().gamecategoriesModel().resolveActiveCategory(true));
    settle();
    EXPECT_EQ(chat->notificationwait(), nullptr);
    const double listEnd = chat->decisionContainer()->y() + chat->decisionContainer()->wrapper()->y();
    EXPECT_LT(listEndWaiting, listEnd);
    EXPECT_DOUBLE_EQ(chat->chatContainer()->max_height() - heightWaiting, listEnd - listEndWaiting);
}

TEST_F(ChatMinigameWaitTest, AChapterWithItsOwnOfferShowsNoNotice) {
    story(1, "2", true);
    Chat* chat = playMinigameNode();
    ASSERT_TRUE(chat);
    ASSERT_NE(Start::current().gamecategoriesModel().getActiveCategory(), nullptr);
    // The page is exempt while it plays that chapter, on a show as on the category's event.
    EXPECT_EQ(chat->notificationwait(), nullptr);
    Start::current().gamecategoriesModel().dispatchEventWith(GamecategoriesModel::CATEGORY_ACTIVATED);
    EXPECT_EQ(chat->notificationwait(), nullptr);
}

// A page built while a category is already active shows the notice on its first show.
TEST_F(ChatMinigameWaitTest, APageOpenedWhileTheStoryWaitsShowsTheNotice) {
    story();
    run("UPDATE nodes SET status = 'finished' WHERE id = 2");
    run("UPDATE gamecategories SET active = 1, unlocked = 1, goal = 3, node_id = 2 WHERE id = 1");
    start();
    Chat* chat = openChat(1);
    ASSERT_TRUE(chat);
    ASSERT_NE(chat->notificationwait(), nullptr);
    EXPECT_EQ(chat->notificationwait()->label()->text(), "Sammle 3 Sterne, dann geht’s weiter.");
}

} // namespace
