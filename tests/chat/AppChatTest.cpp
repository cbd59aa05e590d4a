// The hub's chat services: the chat cache, the forced continuations and the story watchdog.
#include "ChatStage.h"

namespace {

class AppChatTest : public ChatStage {
protected:
    void begin() {
        settingsRow(1);
        addChatType(1, "anna");
        addChatType(2, "ben", 0);
        run("UPDATE chat_types SET is_available = 0 WHERE id = 2");
        addChapter(1, 10, 1);
        addChapter(2, 20, 2);
    }
};

TEST_F(AppChatTest, PrepareChatBuildsOnePagePerChatTypeAndAnswersZeroForNone) {
    begin();
    start();
    QList<int> answers;
    app->prepareChat(1, [&](int id) { answers << id; });
    app->prepareChat(1, [&](int id) { answers << id; });
    EXPECT_TRUE(answers.isEmpty()) << "a new page waits 20 ms";
    advance(19);
    EXPECT_TRUE(answers.isEmpty());
    advance(1);
    EXPECT_EQ(answers, QList<int>({1, 1})) << "the second request waited for the same page";
    Chat* page = app->chats.value(1).data();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->visible());
    EXPECT_EQ(page->parent(), app->bottomLayer());
    int pages = 0;
    for (display::DisplayObject* child : app->bottomLayer()->children())
        pages += dynamic_cast<Chat*>(child) ? 1 : 0;
    EXPECT_EQ(pages, 1);
    app->prepareChat(1, [&](int id) { answers << id; });
    EXPECT_EQ(answers.size(), 3) << "a cached page answers before the call returns";
    app->prepareChat(99, [&](int id) { answers << id; });
    advance(20);
    EXPECT_EQ(answers.last(), 0);
    EXPECT_FALSE(app->chats.contains(99));
}

TEST_F(AppChatTest, AddPageShowsTheCachedChatAndTheRelaysReachIt) {
    begin();
    addNode(1, "text", R"({"children":[]})", "finished", 1);
    start();
    Chat* page = openChat(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(app->currentPage.data(), page);
    EXPECT_TRUE(page->visible());
    EXPECT_EQ(app->cachedChat(1), static_cast<App::ChatRelay*>(page));
    app->addPage("ContainerPage");
    advance(500);
    EXPECT_FALSE(page->visible());
    EXPECT_EQ(openChat(1), page) << "the same page again, at once";
    EXPECT_EQ(app->currentPage.data(), page);
    app->removeAllNodes(1);
    EXPECT_EQ(page->chatContainer->numItems(), 1) << "only the spacer is left";
}

TEST_F(AppChatTest, ForcedContinuationsReachOnlyCachedPages) {
    begin();
    addNode(1, "text", R"({"children":[2]})", "finished", 1);
    addNode(2, "textstatus", R"({"children":[]})", "open", 2);
    addNode(3, "textstatus", R"({"children":[]})", "open", 3, 2, 20);
    start();
    app->forceNextMessage(*node(3));
    app->forceTriggerNextMessage();
    advance(100);
    EXPECT_EQ(node(2)->status, "open") << "no page, nothing";
    Chat* page = openChat(1);
    advance(100);
    ASSERT_TRUE(page);
    EXPECT_EQ(node(2)->status, "finished") << "the page played its current node and stepped on";
}

TEST_F(AppChatTest, TheWatchdogActivatesTheChatOfACurrentNode) {
    begin();
    addNode(3, "text", R"({"children":[]})", "open", 3, 2, 20);
    start();
    EXPECT_FALSE(app->checkStuckState());
    const ChatType* ben = app->chatTypesModel->getTypeById(2);
    EXPECT_EQ(ben->value("active").toInt(), 1);
    EXPECT_EQ(ben->value("is_available").toInt(), 1);
    EXPECT_EQ(app->chatTypesModel->getTypeById(1)->value("active").toInt(), 0) << "the others step back";
}

TEST_F(AppChatTest, TheWatchdogStepsOnFromTheLatestNodeOrDoesNothing) {
    begin();
    addNode(1, "text", R"({"children":[2]})", "finished", 1);
    addNode(2, "textstatus", R"({"children":[]})");
    start();
    EXPECT_TRUE(app->checkStuckState());
    advance(60000);
    EXPECT_EQ(node(2)->status, "open");
}

TEST_F(AppChatTest, AStoryWithNothingPlayedGivesTheWatchdogNothingToDo) {
    begin();
    addNode(2, "textstatus", R"({"children":[]})");
    start();
    EXPECT_FALSE(app->checkStuckState());
    advance(60000);
    EXPECT_EQ(node(2)->status, "closed");
}

TEST_F(AppChatTest, EveryStartGetsItsOwnWritingQueue) {
    begin();
    start();
    delete app->writingQueue;
    app->writingQueue = nullptr;
    app->prepareChatServices();
    ASSERT_TRUE(app->writingQueue);
    WritingQueue* first = app->writingQueue;
    // A page whose build the previous start left pending is built anew, not waited for.
    app->chatsPending_[1].append([](int) {});
    app->prepareChatServices();
    EXPECT_TRUE(app->chatsPending_.isEmpty());
    EXPECT_NE(app->writingQueue, first);
    EXPECT_TRUE(ChapterProgression::hooks().showChatkind);
    EXPECT_TRUE(ChapterProgression::hooks().hideChatkind);
    delete first;
    delete app->writingQueue;
    app->writingQueue = nullptr;
    ChapterProgression::hooks() = {};
}

TEST_F(AppChatTest, HidingAChatKindWithoutOneOnlyClearsTheSetting) {
    begin();
    start();
    app->settingsModel->setSetting("current_chatkind", 3);
    app->addPage("ContainerPage");
    app->hideChatkind();
    EXPECT_EQ(app->settingsModel->getSettingInt("current_chatkind"), 0);
    EXPECT_EQ(app->currentPageName, "ContainerPage");
}

TEST_F(AppChatTest, TheStoryAsksTheOpenPageWhetherANodeOpensANewRun) {
    begin();
    addNode(1, "text", R"({"children":[]})", "finished", 1);
    addNode(2, "text", R"({"children":[]})");
    addNode(3, "decision", R"({"children":[]})");
    start();
    EXPECT_FALSE(app->isNextNodeNewType(*node(2))) << "no page: no new run";
    openChat(1);
    EXPECT_FALSE(app->isNextNodeNewType(*node(2))) << "a text after a text continues";
    EXPECT_TRUE(app->isNextNodeNewType(*node(3))) << "an answer after a text opens a run";
}

} // namespace
