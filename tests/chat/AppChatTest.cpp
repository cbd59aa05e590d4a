// The hub's chat services: the chat cache, the forced continuations, the story watchdog, the
// chat kinds and the answer to a chat type that has become active.
#include "ChatStage.h"

#include "core/Start.h"
#include "frame/Toast.h"
#include "media/FadeText.h"

namespace {

// Seeds a small story, starts the app on it, and checks what the chat services leave on the
// display layers, in the models and in the settings. The tests write their rows with begin() and
// addNode() before they call start(), and move time only through advance(), so a limit such as 20
// ms can be checked to the millisecond.
class AppChatTest : public ChatStage {
protected:
    // Gives two chat types a chapter each and adds two chat kinds. Ben's row is set to
    // is_available 0, so a 1 read later proves that the service under test wrote it.
    void begin() {
        settingsRow(1);
        addChatType(1, "anna");
        addChatType(2, "ben", 0);
        run("UPDATE chat_types SET is_available = 0 WHERE id = 2");
        addChapter(1, 10, 1);
        addChapter(2, 20, 2);
        run("INSERT INTO chat_kinds (id, username_left, username_right, text_id) VALUES "
            "(1, 'a', 'b', 'kind_one'), (2, 'c', 'd', 'kind_two')");
    }
    // The fade texts on the overlay layer.
    int fadeTexts() const {
        int count = 0;
        for (display::DisplayObject* child : app->middleLayer()->children())
            count += dynamic_cast<FadeText*>(child) ? 1 : 0;
        return count;
    }
    // The chat pages on the page layer, the cached ones and the chat-kind page alike.
    int chatPages() const {
        // Visibility is not looked at, so a cached page that is hidden counts as well. A test that
        // expects 1 therefore also rules out a forgotten page behind the current one.
        int count = 0;
        for (display::DisplayObject* child : app->bottomLayer()->children())
            count += dynamic_cast<Chat*>(child) ? 1 : 0;
        return count;
    }
    int chatkindSetting() const {
        return int(Start::current().settingsModel().getSettingInt("current_chatkind"));
    }
};

TEST_F(AppChatTest, PrepareChatBuildsOnePagePerChatTypeAndAnswersZeroForNone) {
    begin();
    start();
    QList<int> answers;
    app->prepareChat(1, [&](int id) { answers << id; });
    // Asked while the first build is still pending. Both callbacks must be answered by that one
    // build, which is why the list holds {1, 1} after 20 ms.
    app->prepareChat(1, [&](int id) { answers << id; });
    EXPECT_TRUE(answers.isEmpty()) << "a new page waits 20 ms";
    advance(19);
    EXPECT_TRUE(answers.isEmpty());
    advance(1);
    EXPECT_EQ(answers, QList<int>({1, 1})) << "the second request waited for the same page";
    Chat* page = app->chats().value(1).data();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->visible());
    EXPECT_EQ(page->parent(), app->bottomLayer());
    // Counted on the layer and not in chats(), because a second page built by mistake could have
    // replaced the first in the cache and still be a child here.
    int pages = 0;
    for (display::DisplayObject* child : app->bottomLayer()->children())
        pages += dynamic_cast<Chat*>(child) ? 1 : 0;
    EXPECT_EQ(pages, 1);
    app->prepareChat(1, [&](int id) { answers << id; });
    EXPECT_EQ(answers.size(), 3) << "a cached page answers before the call returns";
    // No chat type 99 exists. The caller is still answered, with 0, so it does not wait for ever.
    app->prepareChat(99, [&](int id) { answers << id; });
    advance(20);
    EXPECT_EQ(answers.last(), 0);
    // contains() is needed here: value(99) would give a null pointer for a missing entry and for
    // an entry whose page is gone alike.
    EXPECT_FALSE(app->chats().contains(99));
}

TEST_F(AppChatTest, AddPageShowsTheCachedChatAndTheRelaysReachIt) {
    begin();
    addNode(1, "text", R"({"children":[]})", "finished", 1);
    start();
    Chat* page = openChat(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(app->activePage(), page);
    EXPECT_TRUE(page->visible());
    // The cast gives the page's address as a ChatRelay, the side through which the app passes
    // calls on to it.
    EXPECT_EQ(app->cachedChat(1), static_cast<ChatRelay*>(page));
    app->addPage("ContainerPage");
    // Leaving takes time; after these 500 ms the page is hidden but not deleted, so the next
    // openChat(1) must return the same pointer.
    advance(500);
    EXPECT_FALSE(page->visible());
    EXPECT_EQ(openChat(1), page) << "the same page again, at once";
    EXPECT_EQ(app->activePage(), page);
    app->removeAllNodes(1);
    EXPECT_EQ(page->chatContainer()->numItems(), 1) << "only the spacer is left";
}

TEST_F(AppChatTest, ForcedContinuationsReachOnlyCachedPages) {
    begin();
    addNode(1, "text", R"({"children":[2]})", "finished", 1);
    addNode(2, "textstatus", R"({"children":[]})", "open", 2);
    addNode(3, "textstatus", R"({"children":[]})", "open", 3, 2, 20);
    start();
    // Node 3 lies in ben's chat and neither chat has a page yet. The 100 ms that follow give a
    // wrongly started playback time to show in node 2.
    app->forceNextMessage(*node(3));
    app->forceTriggerNextMessage();
    advance(100);
    EXPECT_EQ(node(2)->status, NodeStatus::Open) << "no page, nothing";
    Chat* page = openChat(1);
    advance(100);
    ASSERT_TRUE(page);
    EXPECT_EQ(node(2)->status, NodeStatus::Finished) << "the page played its current node and stepped on";
}

TEST_F(AppChatTest, TheWatchdogActivatesTheChatOfACurrentNode) {
    begin();
    addNode(3, "text", R"({"children":[]})", "open", 3, 2, 20);
    start();
    // The answer is false although the call changes the model, so false does not mean that nothing
    // was done. True is the answer in the next test, where the story steps on from a finished
    // node.
    EXPECT_FALSE(app->checkStuckState());
    const ChatType* ben = Start::current().chatTypesModel().getTypeById(2);
    EXPECT_EQ(ben->value("active").toInt(), 1);
    EXPECT_EQ(ben->value("is_available").toInt(), 1);
    EXPECT_EQ(Start::current().chatTypesModel().getTypeById(1)->value("active").toInt(), 0)
        << "the others step back";
}

TEST_F(AppChatTest, TheWatchdogStepsOnFromTheLatestNodeOrDoesNothing) {
    begin();
    addNode(1, "text", R"({"children":[2]})", "finished", 1);
    // Without a status argument a node starts as Closed. Node 2 becomes Open because finished node
    // 1 names it as a child, and it stays Open because no chat page has been opened to play it.
    addNode(2, "textstatus", R"({"children":[]})");
    start();
    EXPECT_TRUE(app->checkStuckState());
    advance(60000);
    EXPECT_EQ(node(2)->status, NodeStatus::Open);
}

TEST_F(AppChatTest, AStoryWithNothingPlayedGivesTheWatchdogNothingToDo) {
    begin();
    addNode(2, "textstatus", R"({"children":[]})");
    start();
    // There is neither an open node to activate a chat for nor a finished one to step on from, so
    // closed node 2 must stay untouched even after a minute.
    EXPECT_FALSE(app->checkStuckState());
    advance(60000);
    EXPECT_EQ(node(2)->status, NodeStatus::Closed);
}

TEST_F(AppChatTest, EveryStartGetsItsOwnWritingQueue) {
    begin();
    start();
    WritingQueue* before = &Start::current().writingQueue();
    app->prepareChatServices();
    WritingQueue* first = &Start::current().writingQueue();
    EXPECT_NE(first, before);
    // A page whose build the previous start left pending is built anew, not waited for.
    app->addPendingChat(1, [](int) {});
    app->prepareChatServices();
    EXPECT_TRUE(app->chatsPending().isEmpty());
    EXPECT_NE(&Start::current().writingQueue(), first);
    EXPECT_TRUE(ChapterProgression::hooks().showChatkind);
    EXPECT_TRUE(ChapterProgression::hooks().hideChatkind);
    // The hooks are reached through a static call and not through the fixture's app, so they are
    // emptied here to keep them out of later tests.
    ChapterProgression::hooks() = {};
}

TEST_F(AppChatTest, HidingAChatKindWithoutOneOnlyClearsTheSetting) {
    begin();
    start();
    // The setting is written by hand, so it names a chat kind while no chat-kind page exists.
    // Hiding must then reset it to 0 and leave the navigation alone.
    Start::current().settingsModel().setSetting("current_chatkind", 3);
    app->addPage("ContainerPage");
    app->hideChatkind();
    EXPECT_EQ(Start::current().settingsModel().getSettingInt("current_chatkind"), 0);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
}

TEST_F(AppChatTest, TheStoryAsksTheOpenPageWhetherANodeOpensANewRun) {
    begin();
    // Node 1 has no children, so opening the chat plays nothing further and its text stays the
    // entry that nodes 2 and 3 are compared with.
    addNode(1, "text", R"({"children":[]})", "finished", 1);
    addNode(2, "text", R"({"children":[]})");
    addNode(3, "decision", R"({"children":[]})");
    start();
    EXPECT_FALSE(app->isNextNodeNewType(*node(2))) << "no page: no new run";
    openChat(1);
    EXPECT_FALSE(app->isNextNodeNewType(*node(2))) << "a text after a text continues";
    EXPECT_TRUE(app->isNextNodeNewType(*node(3))) << "an answer after a text opens a run";
}

TEST_F(AppChatTest, AChatKindIsEnteredUnderItsFadeAndTheSameKindAgainChangesNothing) {
    begin();
    addNode(1, "text", R"({"children":[]})", "finished", 1);
    start();
    app->addPage("ContainerPage");
    Page* before = app->activePage();
    app->showChatkind(1);
    // The setting changes at once, while the page follows only after 1000 ms. In between, the
    // setting alone tells that a kind is being entered.
    EXPECT_EQ(chatkindSetting(), 1);
    EXPECT_EQ(fadeTexts(), 1);
    app->showChatkind(1); // asked again while it is being entered
    EXPECT_EQ(fadeTexts(), 1);
    advance(999);
    EXPECT_EQ(app->activePage(), before);
    EXPECT_EQ(chatPages(), 0);
    advance(1);
    Chat* kindPage = app->chatkind();
    ASSERT_NE(kindPage, nullptr);
    EXPECT_EQ(app->activePage(), static_cast<Page*>(kindPage));
    EXPECT_EQ(kindPage->chatType().value("id").toInt(), 1) << "the active chat type's page";
    EXPECT_EQ(kindPage->chatKind().value("id").toInt(), 1);
    // activePage() and activePageName() part ways here: the first gives the chat-kind page, the
    // second still names the page the navigation opened last.
    EXPECT_EQ(app->activePageName(), "ContainerPage") << "entered without the navigation";
    EXPECT_EQ(chatPages(), 1);

    advance(8000); // the fade text has come and gone
    EXPECT_EQ(fadeTexts(), 0);
    app->showChatkind(1);
    EXPECT_EQ(fadeTexts(), 0) << "the kind on screen: no fade";
    advance(2000);
    EXPECT_EQ(app->chatkind(), kindPage);
    EXPECT_EQ(chatPages(), 1);
    EXPECT_EQ(chatkindSetting(), 1);
}

TEST_F(AppChatTest, AnotherChatKindReplacesTheOneOnScreen) {
    begin();
    start();
    app->showChatkind(1);
    advance(1000);
    // A QPointer turns null when its object is deleted, so the old page can be checked after it
    // has gone.
    QPointer<Chat> first(app->chatkind());
    ASSERT_TRUE(first);
    // Lets the first fade text run out. Otherwise the count of 1 below could not be put down to
    // the second kind alone.
    advance(8000);
    app->showChatkind(2);
    advance(0);
    EXPECT_TRUE(first.isNull()) << "the old page goes at once";
    EXPECT_EQ(fadeTexts(), 1);
    EXPECT_EQ(chatkindSetting(), 2);
    advance(1000);
    ASSERT_NE(app->chatkind(), nullptr);
    EXPECT_EQ(app->chatkind()->chatKind().value("id").toInt(), 2);
    EXPECT_EQ(app->activePage(), static_cast<Page*>(app->chatkind()));
    EXPECT_EQ(chatPages(), 1);
}

TEST_F(AppChatTest, LeavingAChatKindFadesItOutOverTheMainPage) {
    begin();
    start();
    app->showChatkind(1);
    advance(1000);
    QPointer<Chat> kindPage(app->chatkind());
    ASSERT_TRUE(kindPage);
    app->hideChatkind();
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    // Index -1 is the last child, which is drawn above the others. The container page is already
    // the current one below it.
    EXPECT_EQ(app->bottomLayer()->getChildAt(-1), kindPage.data()) << "on top while it fades";
    advance(500);
    ASSERT_TRUE(kindPage);
    // Strictly between 0 and 1 at 500 ms shows a fade under way, neither a page not yet touched
    // nor one already gone.
    EXPECT_GT(kindPage->alpha(), 0.0);
    EXPECT_LT(kindPage->alpha(), 1.0);
    EXPECT_EQ(chatkindSetting(), 1) << "until the fade is over";
    advance(520);
    EXPECT_TRUE(kindPage.isNull());
    EXPECT_EQ(app->chatkind(), nullptr);
    EXPECT_EQ(chatkindSetting(), 0);
}

TEST_F(AppChatTest, LeavingAChatKindWhileItIsEnteredBuildsNoPage) {
    begin();
    start();
    app->addPage("ContainerPage");
    Page* before = app->activePage();
    app->showChatkind(1);
    // Half of the 1000 ms entry has passed. With no page to fade out, the setting is cleared at
    // once, unlike in the test before.
    advance(500);
    app->hideChatkind();
    EXPECT_EQ(chatkindSetting(), 0);
    advance(3000);
    EXPECT_EQ(app->chatkind(), nullptr);
    EXPECT_EQ(chatPages(), 0) << "the pending page is not built";
    EXPECT_EQ(app->activePage(), before);
    // Entering again later works as before.
    app->showChatkind(2);
    advance(1000);
    ASSERT_NE(app->chatkind(), nullptr);
    EXPECT_EQ(app->chatkind()->chatKind().value("id").toInt(), 2);
}

TEST_F(AppChatTest, AChatTypeThatBecomesActiveOpensItsChatOrIsAnnounced) {
    begin();
    addChatType(3, "cleo");
    addChatType(4, "dora");
    addChapter(3, 30, 3);
    addChapter(4, 40, 4);
    // Chat types 2 and 3 get an open node each and type 4 gets only a chapter, which makes it the
    // case with nothing to play.
    addNode(3, "text", R"({"children":[]})", "open", 3, 2, 20);
    addNode(4, "text", R"({"children":[],"chat_type_id":3,"text_id":"hello"})", "open", 4, 3, 30);
    start();
    app->listenToChatTypes();
    QStringList updates;
    app->addEventListener(App::ABLAUFTEST_UPDATE, [&](const display::Event& e) {
        updates << e.data.toMap().value("kind").toString();
    });
    struct Case {
        const char* name;
        int chatType;
        int showImmediately;
        bool flowTest;
        QString page; // the current page's name afterwards
        bool toast;
        QStringList updates;
    };
    // Type 3 appears twice: with show_immediately 0 it is announced by a toast, and under the flow
    // test the same type gives neither page nor toast, only a new_chapter update.
    const Case cases[] = {
        {"shown at once", 2, 1, false, "Chat", false, {}},
        {"announced", 3, 0, false, "ContainerPage", true, {}},
        {"nothing to play", 4, 1, false, "ContainerPage", false, {}},
        {"under the flow test", 3, 1, true, "ContainerPage", false, {"new_chapter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A chat that played has run its short story to the end, whose end page opens a moment
        // later: each case starts from the container page after that.
        advance(App::END_PAGE_DELAY_MS);
        app->addPage("ContainerPage");
        advance(500);
        // The toast object is kept between cases. Hiding it makes sure that a visible toast was
        // raised by the current case.
        if (app->toastIfBuilt()) app->toastIfBuilt()->setVisible(false);
        updates.clear();
        // The hook is not taken back inside the loop, so the flow test case has to stay last; a
        // case placed after it would run under the flow test too.
        if (c.flowTest) AppServices::hooks().ablauftestActive = [] { return true; };
        // A copy: the flags inserted below travel with the event and do not change the model's own
        // record.
        QVariantMap record(*Start::current().chatTypesModel().getTypeById(c.chatType));
        record.insert("active", 1);
        record.insert("show_immediately", c.showImmediately);
        Start::current().chatTypesModel().dispatchEventWith(ChatTypesModel::CHATTYPE_ACTIVE, false, record);
        advance(20);
        EXPECT_EQ(app->activePageName(), c.page);
        if (c.page == "Chat") {
            EXPECT_EQ(app->activePage(), static_cast<Page*>(app->chats().value(c.chatType).data()));
        }
        Toast* toast = app->toastIfBuilt();
        // All three conditions count together, so a toast that was never built, is hidden or
        // belongs to another chat type gives false.
        EXPECT_EQ(toast && toast->visible() && toast->chatType().value("id").toInt() == c.chatType, c.toast);
        EXPECT_EQ(updates, c.updates);
        // A record that is not active: nothing at all.
        record.insert("active", 0);
        Start::current().chatTypesModel().dispatchEventWith(ChatTypesModel::CHATTYPE_ACTIVE, false, record);
        // An empty record handed straight to the handler, past the event. The list of updates is
        // not cleared before this, so one update too many would show.
        app->onChatTypeActivate({});
        advance(20);
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(app->activePageName(), c.page);
    }
}

TEST_F(AppChatTest, AChatPageStillBeingBuiltGoesWithItsStart) {
    begin();
    start();
    QList<int> answers;
    app->prepareChat(1, [&](int id) { answers << id; });
    // The start the page was asked for ends (its scope goes, as with a reload).
    QPointer<QObject> scope(app->startScope());
    app->reload();
    EXPECT_TRUE(scope.isNull());
    EXPECT_TRUE(app->chatsPending().isEmpty());
    // Well past the 20 ms a build takes. The callback is dropped altogether, not answered with 0
    // as for an unknown chat type.
    advance(100);
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_TRUE(app->chats().isEmpty());
    EXPECT_EQ(chatPages(), 0);
}

} // namespace
