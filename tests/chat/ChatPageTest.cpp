// The chat page driven on the manual clock with small fixture stories: typing and the bubble
// that follows, erasing and retyping, grouping and gaps, answers, the branch an answer opens,
// and the history rebuilt after a reload.
#include "ChatStage.h"

#include "chat/SecureDesc.h"
#include "chat/Writing.h"
#include "core/Start.h"
#include "frame/HeaderAvatar.h"
#include "platform/Trace.h"
#include "platform/device/ApplicationState.h"
#include "platform/display/TextField.h"
#include "support/TraceFile.h"

#include <QJsonObject>

namespace {

// Each test writes its nodes as table rows, starts the app on them and opens the page, then moves
// the manual clock and looks at the list's entries, the Node objects and the tables. The rows have
// to be there before start(), which loads them. Nodes are chained by the children in their
// payloads: a node that has been played opens its children, and the page plays those next. Where a
// test compares with a reload, pageFromTables() starts the app again, and pointers taken before it
// are no longer valid.
class ChatPageTest : public ChatStage {
protected:
    // One contact, its chapter, and texts t1..t9.
    void story(int skipDelays = 0) {
        // Tests that measure typing leave this at 0; those that only care about the outcome pass
        // 1.
        settingsRow(skipDelays);
        addChatType(1, "anna");
        addChapter(1, 10, 1);
        for (int i = 1; i < 10; ++i)
            addText(QStringLiteral("t%1").arg(i).toUtf8().constData(), QStringLiteral("Nachricht %1").arg(i));
    }
    // A told message, two open options after it and a status line behind each option.
    void twoOptionStory() {
        story(0);
        addNode(1, "text", R"({"text_id":"t1","children":[2,3]})", "finished", 1);
        // Both options share sort 2, as they are alternatives at one step. Their children differ,
        // so the status line that appears later tells which branch was taken.
        addNode(2, "decision", R"({"text_id":"t2","children":[4]})", "open", 2);
        addNode(3, "decision", R"({"text_id":"t3","children":[5]})", "open", 2);
        addNode(4, "textstatus", R"({"text_id":"t4","children":[]})");
        addNode(5, "textstatus", R"({"text_id":"t5","children":[]})");
    }
    // A second page of that chat built from the tables alone, as the next start builds it: the
    // game quits (the first page goes with it) and starts again on what it wrote.
    Chat* pageFromTables(int chatTypeId) {
        // Writes still waiting have to reach the tables first, or the new start would read old
        // statuses.
        Start::current().nodesModel().flushWrites();
        settle();
        // Pages, entries and nodes of the first run are gone after this. Callers copy the values
        // they want to compare beforehand.
        quit();
        start();
        auto* again = new Chat(*Start::current().chatTypesModel().getTypeById(chatTypeId));
        app->bottomLayer()->addChild(again);
        // A new page builds only the first part of its history at once; this gives it time for the
        // rest.
        advance(100);
        return again;
    }
    // Gives null when nobody is typing. The cast relies on every entry of kind "writing" being a
    // ChatWriting.
    ChatWriting* indicator(Chat* chat) {
        const QList<ChatEntry*> list = entries(chat, "writing");
        return list.isEmpty() ? nullptr : static_cast<ChatWriting*>(list.first());
    }
};

TEST_F(ChatPageTest, TypingShowsForTheWritingDelayAndThenTheBubble) {
    story();
    // The finished node is history when the page opens; the one with status "writing" is what the
    // page plays.
    addNode(1, "text", R"({"text_id":"t1","children":[2]})", "finished", 1);
    addNode(2, "text", R"({"text_id":"t2","children":[]})", "writing", 2);
    start();
    Chat* chat = openChat(1);
    ASSERT_TRUE(chat);
    EXPECT_FALSE(chat->isHidden());
    EXPECT_EQ(kinds(chat), QStringList({"newmessage", "message"})) << "the history, with its chapter marker";
    // The model gives seconds and the clock takes milliseconds. Asking the model keeps the test
    // right if the delay for this text changes.
    const qint64 typing = Start::current().nodesModel().getWritingDelay(*node(2)) * 1000;

    // 480 ms is just short of the page's half second, and the 40 ms after it go just past.
    advance(480);
    EXPECT_FALSE(indicator(chat)) << "the page waits half a second before the contact types";
    advance(40);
    ChatWriting* writing = indicator(chat);
    ASSERT_TRUE(writing);
    EXPECT_TRUE(writing->writing()->isWritingShown());
    EXPECT_EQ(node(2)->status, NodeStatus::Open);
    // Placed after the last real entry, below it.
    ChatEntry* last = entries(chat, "message").last();
    EXPECT_GE(writing->y(), last->y() + last->height());

    // Typing starts at about 500 ms, so it ends at about 500 plus the delay. This step stops 40 ms
    // before that, at 460 plus the delay, and the next 60 ms pass it by 20.
    advance(typing - 60);
    EXPECT_EQ(entries(chat, "message").size(), 1);
    advance(60);
    EXPECT_EQ(entries(chat, "message").size(), 2);
    EXPECT_FALSE(indicator(chat)) << "the indicator leaves at once";
    // The pointer is still good after the indicator has left the list, because the page keeps the
    // object to use it again.
    EXPECT_TRUE(writing->isAvailable()) << "and is free for the next message";
    EXPECT_EQ(node(2)->status, NodeStatus::Finished);
    // Checks the row as well as the object, since a reload sees only the table.
    EXPECT_EQ(value("SELECT status FROM nodes WHERE id = 2"), "finished");
}

TEST_F(ChatPageTest, TheContactErasesAndTypesAgainBeforeTheBubble) {
    story();
    // The payload's delays are in seconds: erasing takes 2000 ms and typing again 3000 ms, which
    // are the steps the test makes below.
    addNode(2, "text", R"({"text_id":"t2","delay_writecancel":"2","delay_writerepeat":"3","children":[]})",
            "writing", 2);
    start();
    Chat* chat = openChat(1);
    const qint64 typing = Start::current().nodesModel().getWritingDelay(*node(2)) * 1000;
    advance(520);
    ChatWriting* writing = indicator(chat);
    ASSERT_TRUE(writing);
    // Lands about 20 ms after the typing has ended, so the erasing has just begun. The later steps
    // keep the same small lead.
    advance(typing);
    EXPECT_TRUE(writing->writing()->isCancelShown()) << "erasing";
    EXPECT_FALSE(writing->writing()->isWritingShown());
    advance(2000);
    EXPECT_TRUE(writing->writing()->isWritingShown()) << "typing again";
    EXPECT_TRUE(entries(chat, "message").isEmpty());
    advance(3000);
    EXPECT_EQ(entries(chat, "message").size(), 1);
    EXPECT_FALSE(indicator(chat));
}

TEST_F(ChatPageTest, AMessageTypedAndErasedNeverShowsAndTheStoryGoesOn) {
    story();
    // A repeat delay of 0 means that the contact does not type again: the message is dropped after
    // the erasing, where the test above goes on to a bubble.
    addNode(2, "text", R"({"text_id":"t2","delay_writecancel":"2","delay_writerepeat":"0","children":[3]})",
            "writing", 2);
    addNode(3, "textstatus", R"({"text_id":"t3","children":[]})");
    start();
    Chat* chat = openChat(1);
    const qint64 typing = Start::current().nodesModel().getWritingDelay(*node(2)) * 1000;
    advance(520 + typing + 2000);
    // The status changes at once, in the object and in the table, while the indicator is still
    // shrinking. A reload in between would therefore not bring the message back.
    EXPECT_EQ(node(2)->status, NodeStatus::Removed);
    EXPECT_EQ(value("SELECT status FROM nodes WHERE id = 2"), "removed");
    ASSERT_TRUE(indicator(chat)) << "the indicator shrinks away";
    advance(400);
    EXPECT_FALSE(indicator(chat));
    EXPECT_TRUE(entries(chat, "message").isEmpty());
    // Far longer than any pause in this small story, so the test does not depend on the exact
    // delay before the next node.
    advance(120000);
    EXPECT_NE(node(3)->status, NodeStatus::Closed) << "the step after the removed message opened its child";
    EXPECT_EQ(entries(chat, "textstatus").size(), 1);
}

TEST_F(ChatPageTest, RunsOfOneSpeakerGroupWithSmallGapsAndOneArrow) {
    story();
    addNode(1, "text", R"({"text_id":"t1"})", "finished", 1);
    addNode(2, "text", R"({"text_id":"t2"})", "finished", 2);
    addNode(3, "textuser", R"({"text_id":"t3"})", "finished", 3);
    addNode(4, "textuser", R"({"text_id":"t4"})", "finished", 4);
    // The delay has an empty payload and gets no entry of its own, so six nodes give five gaps.
    addNode(5, "delay", R"({})", "finished", 5);
    addNode(6, "text", R"({"text_id":"t5"})", "finished", 6);
    start();
    Chat* chat = openChat(1);
    QList<double> gaps;
    // Leaves out entries without a node, such as the chapter marker and the spacer, whose gaps are
    // not part of the runs.
    for (ChatEntry* entry : entries(chat))
        if (entry->node()) gaps << entry->gap();
    // text, text (same run), textuser (new run), textuser (same run), text after a delay.
    EXPECT_EQ(gaps, QList<double>({23, 8, 23, 8, 23}));
    EXPECT_EQ(chat->latestMeessageType(), "text");
    EXPECT_EQ(chat->latestMeessageNode(), node(6)) << "a delay never opens a run";
}

TEST_F(ChatPageTest, InAGroupChatEachSpeakerOpensARun) {
    story();
    // In a group chat the speaker is the chat_type_id in the payload, so the node type "text" is
    // no longer enough to tell two speakers apart.
    run("UPDATE chat_types SET is_groupchat = 1 WHERE id = 1");
    addChatType(2, "ben", 0);
    addChatType(3, "cleo", 0);
    addNode(1, "text", R"({"text_id":"t1","chat_type_id":"2"})", "finished", 1);
    // A number here and a string in the next node, on purpose: both name speaker 3, so the third
    // message must continue the run with a gap of 8.
    addNode(2, "text", R"({"text_id":"t2","chat_type_id":3})", "finished", 2);
    addNode(3, "text", R"({"text_id":"t3","chat_type_id":"3"})", "finished", 3);
    start();
    Chat* chat = openChat(1);
    QList<double> gaps;
    for (ChatEntry* entry : entries(chat, "message"))
        gaps << entry->gap();
    EXPECT_EQ(gaps, QList<double>({23, 23, 8})) << "speakers compare as text and number alike";
}

TEST_F(ChatPageTest, AnAnswerBecomesTheBubbleAndOpensItsBranch) {
    twoOptionStory();
    start();
    Chat* chat = openChat(1);
    ASSERT_TRUE(chat->currentNodes());
    EXPECT_EQ(chat->currentNodes()->size(), 2) << "both options are the page's current list";
    // Stands in for the panel's own event, whose data is the id of the chosen node. No panel has
    // to be opened for it.
    chat->decisionContainer()->dispatchEventWith(DecisionContainer::DECISION_RESOLVED, false, 3);
    advance(1);
    EXPECT_EQ(node(3)->status, NodeStatus::Chosen);
    ASSERT_EQ(entries(chat, "messageright").size(), 1);
    EXPECT_EQ(entries(chat, "messageright").first()->node(), node(3));
    EXPECT_EQ(entries(chat, "messageright").first()->gap(), 23);
    advance(120000);
    // Node 5 is the child of option 3, node 4 the child of option 2; only the first of them may
    // open.
    EXPECT_NE(node(5)->status, NodeStatus::Closed) << "the chosen option's branch";
    EXPECT_EQ(node(4)->status, NodeStatus::Closed);
    ASSERT_EQ(entries(chat, "textstatus").size(), 1);
    EXPECT_EQ(entries(chat, "textstatus").first()->node(), node(5));
    // The option not taken is finished too, so it is not offered again, but its child stays
    // closed.
    EXPECT_EQ(node(2)->status, NodeStatus::Finished);
    // A second answer event finds no listener: the panel was handled once.
    chat->decisionContainer()->dispatchEventWith(DecisionContainer::DECISION_RESOLVED, false, 2);
    advance(1000);
    EXPECT_EQ(entries(chat, "messageright").size(), 1);
}

TEST_F(ChatPageTest, ACountdownThatRunsOutFollowsTheFirstOptionWithoutABubble) {
    twoOptionStory();
    start();
    Chat* chat = openChat(1);
    // An invalid QVariant means that no option was chosen. The story then follows node 2, the
    // first option, and its child 4.
    chat->decisionContainer()->dispatchEventWith(DecisionContainer::DECISION_RESOLVED, false, QVariant());
    advance(120000);
    EXPECT_TRUE(entries(chat, "messageright").isEmpty());
    EXPECT_NE(node(4)->status, NodeStatus::Closed);
    EXPECT_EQ(node(5)->status, NodeStatus::Closed);
    ASSERT_EQ(entries(chat, "textstatus").size(), 1);
    EXPECT_EQ(entries(chat, "textstatus").first()->node(), node(4));
}

TEST_F(ChatPageTest, AHiddenPageKeepsTypingAndPlaysTheNextNodesWhenShown) {
    story();
    addNode(2, "text", R"({"text_id":"t2","children":[3]})", "writing", 2);
    addNode(3, "textstatus", R"({"text_id":"t3","children":[]})");
    start();
    Chat* chat = openChat(1);
    advance(520);
    ASSERT_TRUE(indicator(chat));
    // Putting another page on top hides the chat, but the page and its pointer live on.
    app->addPage("ContainerPage");
    advance(500);
    EXPECT_TRUE(chat->waiting());
    advance(120000);
    EXPECT_EQ(entries(chat, "message").size(), 1) << "the bubble reached the hidden list";
    // The child is opened in the model, but the hidden page does not play it, so it has no entry
    // yet.
    EXPECT_EQ(node(3)->status, NodeStatus::Open);
    EXPECT_TRUE(entries(chat, "textstatus").isEmpty()) << "a hidden page plays nothing";
    EXPECT_FALSE(chat->currentNodes());
    EXPECT_TRUE(chat->firstShow());
    // Shows the same page again, which now picks up the open node it left.
    openChat(1);
    advance(100);
    EXPECT_EQ(entries(chat, "textstatus").size(), 1) << "played when shown";
}

TEST_F(ChatPageTest, TheHistoryIsRebuiltIdenticallyAfterAReload) {
    story(1);
    addNode(1, "text", R"({"text_id":"t1","children":[2]})", "finished", 1);
    addNode(2, "text", R"({"text_id":"t2","children":[3]})", "writing", 2);
    addNode(3, "textuser", R"({"text_id":"t3","children":[4]})");
    addNode(4, "textstatus", R"({"text_id":"t4","children":[5]})");
    addNode(5, "text", R"({"text_id":"t5","children":[]})");
    start();
    Chat* chat = openChat(1);
    advance(60000);
    ASSERT_EQ(node(5)->status, NodeStatus::Finished);
    // Copied now, because pageFromTables() destroys this page and its entries.
    const QStringList liveKinds = kinds(chat);
    const QList<int> liveIds = nodeIds(chat);
    QList<double> liveGaps;
    // The gaps of all entries count here, the marker and the spacer included, so that the whole
    // layout is compared.
    for (ChatEntry* entry : entries(chat))
        liveGaps << entry->gap();
    EXPECT_EQ(liveIds, QList<int>({1, 2, 3, 4, 5}));

    // A new page from the tables alone, as a reload builds it.
    Chat* again = pageFromTables(1);
    EXPECT_EQ(kinds(again), liveKinds);
    EXPECT_EQ(nodeIds(again), liveIds);
    QList<double> gaps;
    for (ChatEntry* entry : entries(again))
        gaps << entry->gap();
    EXPECT_EQ(gaps, liveGaps);
}

// A chat built at a start (or after a reload) from its history draws its status lines and its
// new-message marker, as the chat that played them live did: no blank gaps.
TEST_F(ChatPageTest, AHistoryBuiltAtAStartDrawsItsStatusLinesAndMarker) {
    story();
    addText("off", QStringLiteral("%chat_type_name% ist jetzt offline"));
    // More than a screen of messages, so that the chat opens at its end, then the lines.
    for (int i = 1; i <= 20; ++i)
        addNode(i, "text",
                QStringLiteral(R"({"text_id":"t1","children":[%1]})").arg(i + 1).toUtf8().constData(),
                "finished", i);
    addNode(21, "textstatus", R"({"text_id":"t2","children":[22]})", "finished", 21);
    // A delay with an offline text leaves a status line, which makes two lines together with node
    // 21.
    addNode(22, "delay", R"({"offline_text":"off","online_status":"0","children":[]})", "finished", 22);
    run("UPDATE chat_types SET active = 0");
    start();
    Chat* chat = openChat(1);
    ASSERT_TRUE(chat);
    advance(2000);
    const ui::ScrollContainer* scroll = chat->chatContainer()->scrollContent();
    // Guards the test: in a list that fits the screen, no entry would have been out of view and
    // the check would prove little.
    ASSERT_GT(scroll->maxVerticalScrollPosition(), 0) << "the list is too short to scroll";
    ASSERT_DOUBLE_EQ(scroll->verticalScrollPosition(), scroll->maxVerticalScrollPosition());
    const QList<ChatEntry*> lines = entries(chat, "textstatus");
    ASSERT_EQ(lines.size(), 2);
    for (ChatEntry* line : lines) {
        SCOPED_TRACE(line->node()->id);
        // Both are needed, since an entry can be visible and still fully transparent.
        EXPECT_TRUE(line->visible() && line->alpha() == 1.0) << "a blank gap where the line should be";
    }
    // The marker above the first message, scrolled back to.
    ChatEntry* marker = entries(chat, "newmessage").value(0);
    ASSERT_TRUE(marker);
    // The scroll is animated over 0.26 seconds, and the second that follows covers it and the
    // refresh of the visible entries.
    chat->chatContainer()->scrollContent()->scrollToPosition(0, 0, 0.26);
    advance(1000);
    EXPECT_TRUE(marker->visible() && marker->alpha() == 1.0);
}

// The game's first message is a start node without a clock: shown, it takes one, which the
// table keeps, so a later start shows the same time and not the time of that start.
TEST_F(ChatPageTest, AShownNodeKeepsTheClockItFirstShows) {
    story(1);
    // The clock "-1" stands for none, so whatever time the node has later was given to it when it
    // was shown.
    addNode(1, "text", R"({"text_id":"t1","children":[2]})", "start", 0, 1, 10, "-1");
    addNode(2, "text", R"({"text_id":"t2","children":[]})", "closed", 0, 1, 10, "-1");
    // 19 * 60 + 18 is 1158 minutes, that is 19 hours and 18 minutes, turned into milliseconds.
    clock().advance((19 * 60 + 18) * 60 * 1000); // an evening, so no clock reads 00:00
    start();
    ASSERT_TRUE(openChat(1));
    advance(60000);
    ASSERT_EQ(node(2)->status, NodeStatus::Finished);
    ASSERT_TRUE(node(1)->hasClock()) << node(1)->date_start.toStdString();
    // A copy, because the Node object does not outlive the restart below.
    const QString first = node(1)->date_start;
    // The clocks are compared as text, which gives the order in time as long as both are written
    // in the same form.
    EXPECT_LE(first, node(2)->date_start) << "the first message shows no later than the next";
    EXPECT_EQ(value("SELECT date_start FROM nodes WHERE id = 1"), first);

    // An hour later a page built from the tables alone shows the same clock.
    clock().advance(3600 * 1000);
    // The clock has moved on an hour, so a page that used the time of its own start would show a
    // different value.
    Chat* again = pageFromTables(1);
    ASSERT_EQ(nodeIds(again), QList<int>({1, 2}));
    EXPECT_EQ(Start::current().nodesModel().getChatEntryTime(*entries(again, "message").first()->node()),
              first);
}

// The trace names every node the chat shows once, with its chat and the time it shows.
TEST_F(ChatPageTest, EveryShownNodeIsTracedOnceWithItsTime) {
    story(1);
    addNode(1, "text", R"({"text_id":"t1","children":[2]})", "finished", 1);
    addNode(2, "text", R"({"text_id":"t2","children":[3]})", "writing", 2);
    // The condition is played but shows nothing in the chat, so node 3 must be missing from the
    // trace as well.
    addNode(3, "condition", R"({"children":[4]})");
    addNode(4, "textstatus", R"({"text_id":"t4","children":[]})");
    clock().advance((19 * 60 + 18) * 60 * 1000); // an evening, so no clock reads 00:00
    start();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.jsonl"));
    // Opened before the page, because the history is traced while the page builds it.
    ASSERT_TRUE(platform::Trace::instance().open(file));
    Chat* chat = openChat(1);
    advance(60000);
    // Closed before the file is read, so that all its lines are there.
    platform::Trace::instance().close();
    ASSERT_EQ(node(4)->status, NodeStatus::Finished);
    QList<int> shown;
    for (const QJsonObject& line : testsupport::traceLines(file)) {
        // Skips lines of other kinds; in a node line the name holds the node's id.
        if (line.value("kind").toString() != QLatin1String("node")) continue;
        const int id = line.value("name").toString().toInt();
        shown << id;
        EXPECT_EQ(line.value("chat_type_id").toInt(), 1) << id;
        EXPECT_EQ(line.value("time").toString(), Start::current().nodesModel().getChatEntryTime(*node(id)))
            << id;
    }
    // Comparing whole lists also checks the order and catches a node that was traced twice.
    EXPECT_EQ(shown, nodeIds(chat));
    EXPECT_EQ(shown, QList<int>({1, 2, 4}));
}

TEST_F(ChatPageTest, AGotoOverviewAnswerReturnsOnlyWhenGivenLive) {
    story(1);
    // An answer from the history with the same gotooverview setting as the open one below. The
    // only difference is whether it is given while the page runs.
    addNode(1, "decision", R"({"text_id":"t1","gotooverview":"1","children":[]})", "chosen", 1);
    addNode(2, "text", R"({"text_id":"t2","children":[3]})", "finished", 2);
    addNode(3, "decision", R"({"text_id":"t3","gotooverview":"1","children":[]})", "open", 3);
    start();
    // Puts a page beneath the chat for the live answer to return to.
    app->addPage("ContainerPage");
    Chat* chat = openChat(1);
    EXPECT_EQ(app->activePageName(), "Chat") << "the history's answer sends nobody back";
    EXPECT_EQ(entries(chat, "messageright").size(), 1);
    chat->decisionContainer()->dispatchEventWith(DecisionContainer::DECISION_RESOLVED, false, 3);
    advance(10);
    EXPECT_EQ(app->activePageName(), "ContainerPage") << "the live answer does";
    // The answer's bubble is added even though the page is being left.
    EXPECT_EQ(entries(chat, "messageright").size(), 2);
}

TEST_F(ChatPageTest, TheHistoryIsTheLast32Messages) {
    story(1);
    for (int i = 1; i <= 40; ++i)
        addNode(i, "textstatus", R"({"text_id":"t1"})", "finished", i);
    start();
    const ChatType* type = Start::current().chatTypesModel().getTypeById(1);
    // Built by hand and not through openChat(), so the list can be looked at before any time has
    // passed.
    auto* chat = new Chat(*type);
    app->bottomLayer()->addChild(chat);
    EXPECT_EQ(entries(chat, "textstatus").size(), Chat::HISTORY_TURN) << "the first turn at once";
    EXPECT_FALSE(chat->chatContainer()->isReady());
    // No time goes by, but this runs the work left for later, which builds the remaining entries
    // and marks the list as ready.
    advance(0);
    EXPECT_TRUE(chat->chatContainer()->isReady());
    EXPECT_EQ(entries(chat, "textstatus").size(), Chat::MAX_ENTRIES_INITIAL);
    // 40 nodes less the 32 that are kept leaves out nodes 1 to 8.
    EXPECT_EQ(nodeIds(chat).first(), 9) << "the oldest eight stay out";
    EXPECT_EQ(nodeIds(chat).last(), 40);
    // The test made this page itself, so it also removes and disposes of it.
    chat->removeFromParent(true);
}

TEST_F(ChatPageTest, ASecureChatKeepsNoHistory) {
    story(1);
    run("UPDATE chat_types SET securechat = 1 WHERE id = 1");
    addNode(1, "text", R"({"text_id":"t1","children":[2]})", "finished", 1);
    addNode(2, "text", R"({"text_id":"t2","children":[]})", "writing", 2);
    start();
    Chat* chat = openChat(1);
    ASSERT_TRUE(chat->chatContainer()->secureDesc());
    advance(100);
    // Node 1 is finished and would be history in an ordinary chat; here just node 2, which is
    // being played, gets an entry.
    EXPECT_EQ(nodeIds(chat), QList<int>({2})) << "only what is played now";
    EXPECT_FALSE(chat->chatContainer()->secureDesc()->visible()) << "the first entry hides the notice";
    // Node 2 is finished by the time the page has hidden, so hiding empties the list of nodes.
    app->addPage("ContainerPage");
    advance(600);
    EXPECT_TRUE(nodeIds(chat).isEmpty()) << "finished entries vanish once the page has hidden";
}

} // namespace

// The contact's name and the line below it open the details as the picture button does; the
// tutorial circle "chatdetails" points there.
TEST_F(ChatPageTest, ATouchOnTheHeadersNameOrSubtitleOpensTheDetails) {
    story();
    // Nothing more to play: the story stays in this chat.
    run("UPDATE chat_types SET active = 0");
    addNode(1, "text", R"({"text_id":"t1","children":[]})", "finished", 1);
    start();
    Chat* chat = openChat(1);
    ASSERT_TRUE(chat && chat->headerAvatar());
    advance(1000);
    // Each round closes the details again and checks that the chat is back, so the second label
    // starts from the same state as the first.
    for (const char* which : {"title", "subtitle"}) {
        SCOPED_TRACE(which);
        const display::DisplayObject* label = QLatin1String(which) == QLatin1String("title")
                                                  ? chat->headerAvatar()->titleLabel()
                                                  : chat->headerAvatar()->subtitleLabel();
        ASSERT_TRUE(label);
        tap(label);
        // Lets the details slide in before the stack and the chat's hidden state are read.
        advance(600);
        ASSERT_EQ(app->contactDetailStack().size(), 1) << "no details opened";
        EXPECT_TRUE(chat->isHidden());
        app->popContactDetails();
        advance(1000);
        ASSERT_TRUE(app->contactDetailStack().isEmpty());
        EXPECT_FALSE(chat->isHidden());
    }
}

// Back from the background, a shown chat measures its list again and jumps to the end.
TEST_F(ChatPageTest, ComingBackToTheGameMeasuresTheListAndScrollsToTheEnd) {
    story();
    run("UPDATE chat_types SET active = 0");
    for (int i = 1; i <= 30; ++i)
        addNode(i, "text", R"({"text_id":"t1","children":[]})", "finished", i);
    start();
    Chat* chat = openChat(1);
    ASSERT_TRUE(chat);
    advance(2000);
    ui::ScrollContainer* scroll = chat->chatContainer()->scrollContent();
    ASSERT_GT(scroll->maxVerticalScrollPosition(), 0) << "the list is too short to scroll";
    // The right height, taken before it is spoiled on purpose below.
    const double height = chat->chatContainer()->max_height();
    // The player scrolled up; the list's height is stale.
    scroll->scrollToPosition(0, 0);
    chat->chatContainer()->setHeight(400);
    advance(100);

    // The page hears of the change through the app's handlers, so they have to be registered
    // before the state is switched.
    app->registerLifecycleHandlers();
    auto* state = static_cast<device::ApplicationState*>(app->applicationState());
    ASSERT_TRUE(state);
    // The state has to go to inactive first, so that the next line is a real return to the game.
    state->setActive(false);
    state->setActive(true);
    advance(100);
    // The 400 set above is gone, which shows that the list was measured again and not just
    // scrolled.
    EXPECT_DOUBLE_EQ(chat->chatContainer()->max_height(), height);
    EXPECT_DOUBLE_EQ(scroll->verticalScrollPosition(), scroll->maxVerticalScrollPosition());

    // A hidden chat does not move.
    chat->hide();
    advance(600);
    // At the top, a jump to the end would show: the position stays 0 only if the hidden page
    // ignores the return.
    scroll->scrollToPosition(0, 0);
    state->setActive(false);
    state->setActive(true);
    advance(100);
    EXPECT_DOUBLE_EQ(scroll->verticalScrollPosition(), 0);
}
