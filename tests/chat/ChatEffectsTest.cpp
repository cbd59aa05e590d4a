// What played nodes do beyond the list: a message withdrawn in place, a message rewritten,
// the contact leaving, the orientation popup, the music setting, a countdown toast, the
// floating image, and the flow test's shortened popups.
#include "ChatStage.h"

#include "data/AppServices.h"
#include "entries/ImageDisplay.h"
#include "frame/PopupOrientation.h"
#include "platform/display/Button.h"

namespace {

// The tests built on story() put the node under test between a finished message and a closed
// status line. Opening the chat plays that node, and the status line leaving Closed shows that the
// story went on.
class ChatEffectsTest : public ChatStage {
protected:
    // A contact's message (node 1), the node under test (2) and a status line after it (3).
    void story(const char* type, const char* payload, int skipDelays = 1) {
        settingsRow(skipDelays);
        addChatType(1, "anna");
        addChapter(1, 10, 1);
        addText("t1", "Hallo");
        addText("next", "Weiter");
        addText("frage", "Alles gut?");
        addNode(1, "text", R"({"text_id":"t1","children":[2]})", "finished", 1);
        QString withChildren = QString::fromUtf8(payload);
        // Puts the link to node 3 before the last brace: {"node_id":"1"} becomes
        // {"node_id":"1","children":[3]}. The inserted text starts with a comma, so the payload
        // needs at least one member of its own.
        withChildren.insert(withChildren.lastIndexOf('}'), QStringLiteral(",\"children\":[3]"));
        addNode(2, type, withChildren.toUtf8().constData(), "open", 2);
        addNode(3, "textstatus", R"({"text_id":"next","children":[]})");
    }
    // Open is enough; the status line need not have been played to its end.
    bool steppedOn() { return node(3)->status != NodeStatus::Closed; }
};

TEST_F(ChatEffectsTest, AWithdrawnMessageBecomesARemovedLineInItsPlace) {
    story("removenode", R"({"node_id":"1"})");
    start();
    Chat* chat = openChat(1);
    // Only the first two entries are compared, so whatever follows the removed line does not
    // matter here.
    EXPECT_EQ(kinds(chat).mid(0, 2), QStringList({"newmessage", "removed"}));
    EXPECT_EQ(node(1)->type, NodeType::Removed);
    EXPECT_FALSE(steppedOn()) << "the story waits a tenth of a second";
    advance(100);
    advance(100);
    EXPECT_TRUE(steppedOn());
}

TEST_F(ChatEffectsTest, AWithdrawnMessageWithoutReplacementJustGoes) {
    // With replacenode "0" no removed line takes the message's place; without the key, as in the
    // test above, one does.
    story("removenode", R"({"node_id":"1","replacenode":"0"})");
    start();
    Chat* chat = openChat(1);
    EXPECT_TRUE(entries(chat, "message").isEmpty());
    EXPECT_TRUE(entries(chat, "removed").isEmpty());
    advance(300);
    EXPECT_TRUE(steppedOn());
}

TEST_F(ChatEffectsTest, RemovingAMissingMessageGoesOnAtOnce) {
    story("removenode", R"({"node_id":"77"})");
    start();
    openChat(1);
    // 20 ms is less than the tenth of a second a real removal waits, so this shows that the wait
    // is left out when node 77 is not found.
    advance(20);
    EXPECT_TRUE(steppedOn());
}

TEST_F(ChatEffectsTest, ARewrittenMessageIsRedrawnAndTheStoryGoesOnLater) {
    story("textchange", R"({"node_id":"1","text_id":"frage"})");
    start();
    openChat(1);
    // The new text id is written into node 1 itself, so t1 is replaced there and not only in the
    // drawn entry.
    EXPECT_EQ(node(1)->nodePayload.value("text_id").toString(), "frage");
    advance(300);
    EXPECT_TRUE(steppedOn());
}

TEST_F(ChatEffectsTest, TheContactLeavingTakesThePlayerBackToTheList) {
    story("removenode", R"({"chattype_id_remove":"1"})");
    start();
    // Opened first so that there is a page to return to when the chat closes itself.
    app->addPage("ContainerPage");
    openChat(1);
    advance(10);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    EXPECT_EQ(Start::current().chatTypesModel().getTypeById(1)->value("is_available").toInt(), 0);
}

TEST_F(ChatEffectsTest, TheOrientationPopupStoresTheAnswerAndGoesOn) {
    addVariable(1, "geschlecht", "female");
    addVariable(2, "popup_orientierung", "");
    story("popup", R"({"popup_orientation":"1"})");
    start();
    Chat* chat = openChat(1);
    ASSERT_TRUE(chat->popupOrientierung());
    advance(1000);
    display::Button* female = chat->popupOrientierung()->tile("female");
    ASSERT_TRUE(female);
    // Taps by position through the stage and does not call the tile directly, so the popup has to
    // be in place, hence the second of waiting before.
    stage()->tap(female->getBounds(nullptr).center());
    advance(2000);
    // The stored value is not the tile's name: with geschlecht "female", the tile "female" is
    // stored as "homo".
    EXPECT_EQ(Start::current().variablesModel().getVariableByName("popup_orientierung")->value, "homo");
    EXPECT_FALSE(chat->popupOrientierung());
    EXPECT_TRUE(steppedOn());
}

TEST_F(ChatEffectsTest, AMusicSwitchWritesTheSettingAndAOnceOnlyTrackLeavesIt) {
    story("bgsound", R"({"filename":"spannung","fadein":"1","fadeout":"1"})");
    start();
    openChat(1);
    EXPECT_EQ(Start::current().settingsModel().getSettingString("bgsound"), "spannung");
    EXPECT_TRUE(steppedOn());
}

TEST_F(ChatEffectsTest, ATrackPlayedOnceLeavesTheSetting) {
    story("bgsound", R"({"filename":"einmal","noloop":"1"})");
    start();
    // Set before the chat opens, so that finding "vorher" afterwards proves the noloop track did
    // not write its own name.
    Start::current().settingsModel().setSetting("bgsound", "vorher");
    openChat(1);
    EXPECT_EQ(Start::current().settingsModel().getSettingString("bgsound"), "vorher");
}

TEST_F(ChatEffectsTest, ACountdownToastHoldsTheStoryForItsDuration) {
    // Delays are not skipped here, because the time itself is tested: the duration 5 means the
    // story may not move at 4900 ms. The long advance at the end leaves room for the steps after
    // it.
    story("toast", R"({"countdown_start":"30","countdown_duration":"5"})", 0);
    start();
    openChat(1);
    advance(4900);
    EXPECT_FALSE(steppedOn());
    advance(200);
    advance(60000);
    EXPECT_TRUE(steppedOn());
}

TEST_F(ChatEffectsTest, ANewFloatingImageReplacesTheOldWhoseNodeIsDeleted) {
    settingsRow(1);
    addChatType(1, "anna");
    addChapter(1, 10, 1);
    // Already finished and active, this is the image on display before node 2 plays.
    addNode(1, "imagedisplay", R"({"active":"1","filename":"a"})", "finished", 1);
    addNode(2, "imagedisplay", R"({"active":"1","filename":"b","children":[]})", "open", 2);
    start();
    Chat* chat = openChat(1);
    ASSERT_TRUE(chat->imagedisplay());
    EXPECT_EQ(chat->imagedisplay()->node(), node(2));
    EXPECT_EQ(node(1)->type, NodeType::Deleted);
    // The row stays in the table with its type changed, so the deletion is checked in memory and
    // in the database.
    EXPECT_EQ(value("SELECT type FROM nodes WHERE id = 1"), "deleted");
}

TEST_F(ChatEffectsTest, TheFlowTestClosesATextPopupAfterASecondAndReportsPlayedNodes) {
    story("popup", R"({"text_id":"frage"})", 0);
    AppServices::hooks().ablauftestActive = [] { return true; };
    start();
    QStringList reported;
    QVariantMap firstNode;
    app->addEventListener(App::ABLAUFTEST_UPDATE, [&](const display::Event& e) {
        const QVariantMap map = e.data.toMap();
        // The same event also carries other kinds of update, such as new_chapter, which would
        // spoil the list of played nodes.
        if (map.value("kind") != "current_message") return;
        reported << map.value("type").toString();
        if (firstNode.isEmpty()) firstNode = map.value("node").toMap();
    });
    openChat(1);
    EXPECT_EQ(reported, QStringList({"popup"}));
    // The panel shows the node's id and its chapter from this record.
    ASSERT_NE(node(firstNode.value("id").toInt()), nullptr);
    EXPECT_EQ(node(firstNode.value("id").toInt())->type, NodeType::Popup);
    EXPECT_EQ(firstNode.value("chapter_id").toInt(), node(firstNode.value("id").toInt())->chapter_id);
    // toInt() gives 0 for a missing value, so the comparison above would also pass if both sides
    // lacked a chapter.
    EXPECT_NE(firstNode.value("chapter_id").toInt(), 0);
    advance(990);
    EXPECT_FALSE(steppedOn());
    // 990 and 20 make 1010 ms, just past the second after which the popup closes; the 5000 ms then
    // let the status line play and be reported.
    advance(20);
    advance(5000);
    EXPECT_TRUE(steppedOn());
    EXPECT_EQ(reported, QStringList({"popup", "textstatus"}));
}

} // namespace
