// Typing indicators on a page: two contacts of a group typing at once, each indicator
// following its own node, and an indicator reused for the next message.
#include "ChatStage.h"

#include "chat/Writing.h"

namespace {

class ChatWritingTest : public ChatStage {
protected:
    // The chat types, chapter and texts are created here, so this has to run before a test adds
    // nodes that refer to them and before start(). Chat 1 becomes the group through its own
    // UPDATE; 2 and 3 are the speakers the nodes name in chat_type_id.
    void group() {
        settingsRow();
        addChatType(1, "gruppe");
        run("UPDATE chat_types SET is_groupchat = 1 WHERE id = 1");
        addChatType(2, "ben", 0);
        addChatType(3, "cleo", 0);
        addChapter(1, 10, 1);
        addText("a", "Wer ist da?");
        addText("b", "Ich nicht.");
    }
    // Returns nullptr when no indicator follows the node, which the tests also use to show that
    // typing has ended. The cast relies on entries(chat, "writing") holding ChatWriting objects
    // only.
    ChatWriting* indicatorOf(Chat* chat, int nodeId) {
        for (ChatEntry* entry : entries(chat, "writing"))
            if (entry->node() && entry->node()->id == nodeId) return static_cast<ChatWriting*>(entry);
        return nullptr;
    }
};

TEST_F(ChatWritingTest, TwoContactsTypeAtOnceEachIndicatorFollowingItsOwnNode) {
    group();
    addNode(
        1, "text",
        R"({"text_id":"a","chat_type_id":"2","delay_writecancel":"3","delay_writerepeat":"1","children":[]})",
        "writing", 1);
    addNode(2, "text", R"({"text_id":"b","chat_type_id":"3","children":[]})", "writing", 1);
    start();
    Chat* chat = openChat(1);
    advance(520);
    ChatWriting* ben = indicatorOf(chat, 1);
    ChatWriting* cleo = indicatorOf(chat, 2);
    ASSERT_TRUE(ben);
    ASSERT_TRUE(cleo);
    EXPECT_NE(ben, cleo);
    EXPECT_EQ(ben->chatType().value("id").toInt(), 2) << "the speaker's avatar";
    EXPECT_EQ(cleo->chatType().value("id").toInt(), 3);
    EXPECT_GT(cleo->y(), ben->y()) << "stacked in the order they came";
    // The delay comes in seconds and the manual clock counts milliseconds, hence the factor of
    // 1000.
    const qint64 typing = Start::current().nodesModel().getWritingDelay(*node(1)) * 1000;
    advance(typing);
    EXPECT_TRUE(ben->writing()->isCancelShown()) << "ben erases";
    EXPECT_FALSE(indicatorOf(chat, 2)) << "cleo's message is in";
    EXPECT_EQ(entries(chat, "message").size(), 1);
    EXPECT_EQ(entries(chat, "message").first()->node(), node(2));
    // A status-less change for a node still typed leaves the pen as it is.
    chat->dispatchEventWith(Chat::WRITING_CHANGED, false, QVariantMap{{"node_id", 1}});
    EXPECT_TRUE(ben->writing()->isCancelShown());
    // Node 1 has delay_writecancel 3 and delay_writerepeat 1: after 3000 ms of erasing the pen
    // writes again, and 1000 ms later the message replaces the indicator.
    advance(3000);
    EXPECT_TRUE(ben->writing()->isWritingShown());
    advance(1000);
    EXPECT_EQ(entries(chat, "message").size(), 2);
    EXPECT_TRUE(entries(chat, "writing").isEmpty());
}

TEST_F(ChatWritingTest, AFreeIndicatorIsReusedForTheNextMessageAndFadesInAgain) {
    group();
    addNode(1, "text", R"({"text_id":"a","chat_type_id":"2","children":[2]})", "writing", 1);
    addNode(2, "text", R"({"text_id":"b","chat_type_id":"3","children":[]})");
    start();
    Chat* chat = openChat(1);
    advance(520);
    ChatWriting* first = indicatorOf(chat, 1);
    ASSERT_TRUE(first);
    // The first fade has to be complete here, otherwise the alpha below 1 at the end would not
    // prove a new fade.
    advance(600);
    EXPECT_EQ(first->alpha(), 1);
    // The loop gives up after 200 steps of 500 ms, 100 s on the manual clock, so a missing
    // indicator fails the assertion below instead of hanging. Longer steps could jump past the
    // fade-in that the last check has to catch.
    for (int i = 0; i < 200 && !indicatorOf(chat, 2); ++i)
        advance(500);
    ChatWriting* second = indicatorOf(chat, 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second, first) << "the pool's free indicator";
    EXPECT_EQ(chat->writingAnimationPool().size(), 1);
    EXPECT_EQ(second->chatType().value("id").toInt(), 3) << "with the new speaker";
    EXPECT_LT(second->alpha(), 1) << "fading in again";
}

TEST_F(ChatWritingTest, EmptyingTheListSparesThePooledIndicators) {
    group();
    addNode(1, "text", R"({"text_id":"a","chat_type_id":"2","children":[]})", "writing", 1);
    start();
    Chat* chat = openChat(1);
    advance(520);
    ASSERT_EQ(chat->writingAnimationPool().size(), 1);
    app->removeAllNodes(1);
    EXPECT_TRUE(entries(chat).isEmpty());
    // The pool entry must still point to an indicator before isAvailable() is called on it.
    ASSERT_TRUE(chat->writingAnimationPool().first());
    EXPECT_TRUE(chat->writingAnimationPool().first()->isAvailable());
    advance(30000);
    EXPECT_EQ(entries(chat, "message").size(), 1) << "the typed message still arrives";
}

} // namespace
