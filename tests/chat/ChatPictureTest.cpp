// Pictures in a chat: the story goes on when a live picture is ready, or only once it has been
// opened and closed again, as its node asks; a picture the player sends is first offered.
#include "ChatStage.h"

#include "entries/Picture.h"

namespace {

class ChatPictureTest : public ChatStage {
protected:
    void story(const char* payload) {
        settingsRow(1);
        addChatType(1, "anna");
        addChapter(1, 10, 1);
        addText("next", "Weiter");
        addNode(1, "image", payload, "open", 1);
        addNode(3, "textstatus", R"({"text_id":"next","children":[]})");
    }
    bool steppedOn() { return node(3)->status != NodeStatus::Closed; }
    ChatEntry* picture(Chat* chat) {
        const QList<ChatEntry*> list = entries(chat, "picture");
        return list.isEmpty() ? nullptr : list.first();
    }
};

TEST_F(ChatPictureTest, ALivePictureLetsTheStoryGoOnOnceItIsReady) {
    // The picture "loads" for its writing delay, blurred, and is ready when it sharpens.
    story(R"({"type":"picture","side":"left","filename":"story_key","delay_writing":"5","children":[3]})");
    start();
    Chat* chat = openChat(1);
    advance(20);
    ChatEntry* entry = picture(chat);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(steppedOn()) << "held until the picture is shown";
    advance(6000);
    EXPECT_TRUE(steppedOn());
}

TEST_F(ChatPictureTest, APictureToBeOpenedHoldsTheStoryUntilItIsClosed) {
    story(R"({"type":"picture","side":"left","filename":"keller","load_next_node":"0","children":[3]})");
    start();
    Chat* chat = openChat(1);
    advance(100);
    ChatEntry* entry = picture(chat);
    ASSERT_TRUE(entry);
    entry->dispatchEventWith("pictureIsReady", false, QVariantMap{{"node", 1}});
    advance(100);
    EXPECT_FALSE(steppedOn());
    entry->dispatchEventWith("pictureWasClosed", false, QVariantMap{{"node", 1}});
    advance(100);
    EXPECT_TRUE(steppedOn());
}

TEST_F(ChatPictureTest, APictureThePlayerSendsIsOfferedFirst) {
    story(R"({"type":"picture","side":"right","filename":"foto","children":[3]})");
    start();
    Chat* chat = openChat(1);
    advance(100);
    EXPECT_FALSE(picture(chat)) << "on the panel, not yet in the chat";
    chat->decisionContainer()->dispatchEventWith(DecisionContainer::DECISION_RESOLVED, false, 1);
    advance(100);
    ChatEntry* entry = picture(chat);
    ASSERT_TRUE(entry);
    entry->dispatchEventWith("pictureIsReady", false, QVariantMap{{"node", 1}});
    advance(100);
    EXPECT_TRUE(steppedOn());
}

} // namespace
