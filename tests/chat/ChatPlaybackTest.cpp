// Playing a current node by its type: whether the page steps on or holds the story, the waits
// of typed, status and busy nodes, and the gender rule.
#include "ChatStage.h"

#include "contacts/ContactList.h"
#include "contacts/ContactListEntry.h"
#include "frame/ContainerPage.h"
#include "platform/display/Image.h"
#include "story/VariablesModel.h"

namespace {

// Each test seeds rows through story(), calls start() to build the models from them, then opens
// the chat, which sets node 2 playing. Time moves only through advance(), so waits are checked by
// looking just before and just after they end. openChat() itself advances 20 ms, and these count
// towards every wait measured below.
class ChatPlaybackTest : public ChatStage {
protected:
    // A finished message, then the node under test (current), then a status line as its child.
    void story(const char* type, const char* payload, const char* status = "open", int skipDelays = 0) {
        settingsRow(skipDelays);
        addChatType(1, "anna");
        addChapter(1, 10, 1);
        addText("t1", "Hallo");
        addText("next", "Weiter");
        addNode(1, "text", R"({"text_id":"t1","children":[2]})", "finished", 1);
        // The child link is spliced in before the last closing brace, so a payload must be a JSON
        // object without children of its own. "{}" becomes {"children":[3]}, while {"amount":"5"}
        // gets a comma first and becomes {"amount":"5","children":[3]}.
        QString withChildren = QString::fromUtf8(payload);
        withChildren.insert(
            withChildren.lastIndexOf('}'),
            QStringLiteral("%1\"children\":[3]").arg(withChildren.trimmed() == "{}" ? "" : ","));
        addNode(2, type, withChildren.toUtf8().constData(), status, 2);
        addNode(3, "textstatus", R"({"text_id":"next","children":[]})");
    }
    // Node 3 is written with addNode's default status, closed, and only node 2 names it as a
    // child, so any other status means that the story got past node 2.
    bool steppedOn() { return node(3)->status != NodeStatus::Closed; }
};

// One row of the table below: node 2's type, payload and starting status, and whether node 3 must
// still be closed at the end.
struct HoldCase {
    const char* type;
    const char* payload;
    const char* status;
    bool holds;
};

// The fixture already derives from a gtest test class, so only the parameter interface is added
// here.
class ChatPlaybackTypes : public ChatPlaybackTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ChatPlaybackTypes, StepsOnOrHoldsAsItsTypeSays) {
    const HoldCase& c = GetParam();
    story(c.type, c.payload, c.status);
    start();
    Chat* chat = openChat(1);
    ASSERT_TRUE(chat);
    // Two minutes of manual time give slow nodes room to finish, so a node that still holds
    // afterwards is waiting for something other than a short delay.
    advance(120000);
    EXPECT_EQ(steppedOn(), !c.holds) << c.type << " " << c.payload;
}

// A type the page doesn't know holds the story, whereas an unknown effect, or a note for chat type
// 42, which has no row here, lets it go on.
INSTANTIATE_TEST_SUITE_P(
    Types, ChatPlaybackTypes,
    ::testing::Values(HoldCase{"deleted", "{}", "open", false}, HoldCase{"payment", "{}", "open", false},
                      HoldCase{"removed", "{}", "open", false}, HoldCase{"delay", "{}", "open", false},
                      HoldCase{"countdownbomb", R"({"countdown":"30"})", "open", false},
                      HoldCase{"minigame", R"({"gamecategory_id":"7"})", "open", false},
                      HoldCase{"themeunlock", R"({"themecode":"none"})", "open", false},
                      HoldCase{"chattypenote", R"({"chat_type_id":"42","text":"t1"})", "open", false},
                      HoldCase{"filtereffect", R"({"effect":"unknown"})", "open", false},
                      HoldCase{"anruf", R"({"kind":"eingehend"})", "open", true}, // until the call ends
                      HoldCase{"spy", R"({"active":"1"})", "open", false},
                      HoldCase{"toast", R"({"title_id":"t1","text_id":"t1"})", "open", false},
                      HoldCase{"input", "{}", "open", true}, HoldCase{"unheard_of", "{}", "open", true},
                      HoldCase{"decision", R"({"text_id":"t1"})", "open", true},
                      HoldCase{"stop", R"({"text_token":"t1"})", "open", true},
                      HoldCase{"anruf", R"({"kind":"ausgehend","nummer":"0815"})", "open", true}));

TEST_F(ChatPlaybackTest, ABusyDelayWaitsItsRoundedSecondsThenPlaysAsOpen) {
    story("delay", R"({"delay_busy":"2.6"})", "waiting");
    start();
    openChat(1);
    // 2.6 rounds up to 3 s. With openChat's 20 ms the first look falls at 2920 ms, which would
    // already be too late for an unrounded 2.6 s, and the second at 3120 ms.
    advance(2900);
    EXPECT_EQ(node(2)->status, NodeStatus::Waiting);
    advance(200);
    EXPECT_EQ(node(2)->status, NodeStatus::Finished) << "played as open after 3 s, and stepped on";
}

TEST_F(ChatPlaybackTest, AShortBusyDelayRoundsToNothing) {
    story("delay", R"({"delay_busy":"0.4"})", "waiting");
    start();
    openChat(1);
    // 0.4 rounds to 0 s, so a few frames are enough for the node to leave waiting.
    advance(16);
    EXPECT_NE(node(2)->status, NodeStatus::Waiting);
}

TEST_F(ChatPlaybackTest, ATypedStatusLineWaitsHalfASecondPlusItsDelay) {
    addText("s", "Anna ist jetzt online");
    story("textstatus", R"({"text_id":"s","delay_writing":"1"})", "writing");
    start();
    Chat* chat = openChat(1);
    // The wait is 500 ms plus 1 s of delay_writing, so the line is due at about 1500 ms; the looks
    // fall at 1470 and 1570 ms.
    advance(1450);
    EXPECT_TRUE(entries(chat, "textstatus").isEmpty());
    advance(100);
    ASSERT_FALSE(entries(chat, "textstatus").isEmpty());
    // Node 3 is a textstatus too and may have followed by now, so the node is compared instead of
    // the number of lines.
    EXPECT_EQ(entries(chat, "textstatus").first()->node(), node(2));
}

TEST_F(ChatPlaybackTest, ABusyMessageStartsTypingAfterItsBusyDelay) {
    story("text", R"({"text_id":"t1","delay_busy":"2"})", "writing");
    start();
    Chat* chat = openChat(1);
    // Two seconds busy plus the half second before typing make 2500 ms; the looks fall at 2470 and
    // 2570 ms.
    advance(2450);
    EXPECT_TRUE(entries(chat, "writing").isEmpty());
    advance(100);
    EXPECT_EQ(entries(chat, "writing").size(), 1);
}

TEST_F(ChatPlaybackTest, SkippedDelaysTypeAtOnceAndTheBubbleFollows) {
    story("text", R"({"text_id":"t1"})", "writing", 1);
    start();
    Chat* chat = openChat(1);
    advance(32);
    // One bubble is node 1 from the history, the other is node 2.
    EXPECT_EQ(entries(chat, "message").size(), 2);
    EXPECT_TRUE(entries(chat, "writing").isEmpty());
}

TEST_F(ChatPlaybackTest, ThePlayersTypedMessageShowsWithoutAnIndicatorAndGoesOn) {
    story("textuser", R"({"text_id":"t1"})", "writing");
    start();
    Chat* chat = openChat(1);
    // The margin is narrow: 500 ms after the page was opened nothing shows yet, and 40 ms later
    // the bubble must be there. Changing the time openChat() advances would shift this window.
    advance(480);
    EXPECT_TRUE(entries(chat, "messageright").isEmpty());
    advance(40);
    EXPECT_EQ(entries(chat, "messageright").size(), 1);
    EXPECT_TRUE(entries(chat, "writing").isEmpty());
    advance(120000);
    EXPECT_TRUE(steppedOn());
}

TEST_F(ChatPlaybackTest, ANodeForTheOtherGenderIsPassedOver) {
    addVariable(1, "geschlecht", "male");
    addVariable(2, "popup_orientierung", "hetero");
    story("text", R"({"text_id":"t1","gendertype":"female"})", "open");
    start();
    Chat* chat = openChat(1);
    advance(120000);
    // The one message left is node 1. Passing over a node still opens its child, so a story never
    // stalls on a line meant for someone else.
    EXPECT_EQ(entries(chat, "message").size(), 1) << "no bubble for it";
    EXPECT_TRUE(steppedOn());
}

TEST_F(ChatPlaybackTest, AnOrientationVariantPlaysForItsPlayer) {
    addVariable(1, "geschlecht", "male");
    addVariable(2, "popup_orientierung", "homo");
    story("text", R"({"text_id":"t1","gendertype":"female_a"})", "open");
    start();
    Chat* chat = openChat(1);
    advance(100);
    // The player is male here as well, yet female_a plays with the orientation set to homo; the
    // count is node 1 plus this node.
    EXPECT_EQ(entries(chat, "message").size(), 2);
}

TEST_F(ChatPlaybackTest, CurrencyOfANodeIsPaidOnceHoweverOftenItPlays) {
    addVariable(9, "duze_node_used", "");
    story("bitcoins", R"({"amount":"5"})", "open");
    start();
    Chat* chat = openChat(1);
    advance(100);
    // settingsRow() starts the currency at 10, and the node adds 5.
    const qint64 after = Start::current().settingsModel().getSettingInt("currency");
    EXPECT_EQ(after, 15);
    // Plays the same node again by hand; a second payment would bring 20.
    chat->loadCurrentMessage(node(2), false);
    advance(100);
    EXPECT_EQ(Start::current().settingsModel().getSettingInt("currency"), 15);
}

TEST_F(ChatPlaybackTest, AnAvatarChangeWritesTheContactAndTellsTheApp) {
    story("avatarchange", R"({"chattype_id":"1","avatar":"neu","name":""})", "open");
    start();
    int told = 0;
    // The listener has to be in place before openChat(), because the node plays as soon as the
    // page runs. The check inside it runs only if the event arrives, which is why the calls are
    // counted as well.
    app->addEventListener(app->AVATAR_CHANGED(), [&](const display::Event& e) {
        ++told;
        EXPECT_EQ(e.data.toMap().value("chattype_id").toInt(), 1);
    });
    openChat(1);
    advance(100);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Start::current().chatTypesModel().getTypeById(1)->value("avatar").toString(), "neu");
    EXPECT_EQ(Start::current().chatTypesModel().getTypeById(1)->value("name").toString(), "anna")
        << "an empty name is kept";
    // The model was checked above; this reads the stored row, after value() has let things settle.
    EXPECT_EQ(value("SELECT avatar FROM chat_types WHERE id = 1"), "neu");
}

TEST_F(ChatPlaybackTest, AShakeNodeShakesTheRowsOfTheHomeScreensChatList) {
    story("chatlistshake", "{}", "open");
    start();
    app->addPage("ContainerPage");
    advance(600);
    ASSERT_TRUE(app->activeContainerPage() && app->activeContainerPage()->contactList());
    ContactList* list = app->activeContainerPage()->contactList();
    list->show();
    advance(100);
    ASSERT_FALSE(list->entries().isEmpty());
    ContactListEntry* row = list->entries().first();
    // A shaking row's avatar turns a little every few seconds.
    auto turnsWithin = [&](qint64 ms) {
        bool turned = false;
        for (qint64 t = 0; t < ms; t += 50) {
            advance(50);
            turned = turned || (row->avatar() && row->avatar()->rotation() != 0);
        }
        return turned;
    };
    // This is the control: the window is longer than one shake interval, so a row that was already
    // shaking would show up here and make the later check meaningless.
    EXPECT_FALSE(turnsWithin(ContactListEntry::SHAKE_INTERVAL_MS + 500)) << "no shake before the story asks";
    openChat(1);
    EXPECT_TRUE(turnsWithin(ContactListEntry::SHAKE_INTERVAL_MS + 500));
    EXPECT_TRUE(steppedOn());
}

TEST_F(ChatPlaybackTest, AChosenDecisionInTheHistoryIsTheAnswerBubble) {
    settingsRow();
    addChatType(1, "anna");
    addChapter(1, 10, 1);
    addNode(1, "text", R"({"text_id":"t1"})", "finished", 1);
    // Nodes 2 and 3 share a sort value as two options of one choice, and their status tells them
    // apart: chosen for the answer taken, finished for the other.
    addNode(2, "decision", R"({"text_id":"a"})", "chosen", 2);
    addNode(3, "decision", R"({"text_id":"b"})", "finished", 2);
    addNode(4, "decision", R"({"text_id":"c","noanswer":"1"})", "chosen", 3);
    addNode(5, "stop", R"({"text_token":"d"})", "finished", 4);
    start();
    Chat* chat = openChat(1);
    // Compares node ids, as no texts are written for these rows. Node 4 was chosen too, but its
    // noanswer flag keeps it out of the list.
    EXPECT_EQ(nodeIds(chat), QList<int>({1, 2}))
        << "neither the option not taken nor a silent answer nor a stop";
}

} // namespace
