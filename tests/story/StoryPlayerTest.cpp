// What a played node does to the game with no chat page at all: the rows the story player writes
// (chapters, tutorials, variables, chat types, the currency), the gender rule, the hub's events
// and the relays to the collections above the story.
#include "NodesTestSupport.h"

#include "core/Hub.h"
#include "platform/display/Sprite.h"
#include "story/StoryPlayer.h"

#include <QStringList>

namespace {

// Runs single story nodes through the player and checks what is left in the database, in the
// loaded collections and in the events sent out. A test first writes its rows, then calls start(),
// hands a node made by played() to a fresh player(), and lets pending work finish with settle()
// before it reads the tables. Rows changed after start() do not reach the loaded records by
// themselves. The relays are shared by all players and outlive a test, so they are emptied before
// and after it.
class StoryPlayerTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        StoryPlayer::relays() = {};
    }
    void TearDown() override {
        StoryTest::TearDown();
        // The relays test stores lambdas that capture its local list by reference; left in place,
        // a later test could call them after that list is gone.
        StoryPlayer::relays() = {};
    }

    // Built anew for each call, so whatever must last from one call to the next, such as a node
    // already paid, has to live in the collections and not in the player.
    StoryPlayer player() { return StoryPlayer(Start::current(), Hub::current()); }
    // A node of the given type that is played (not in the store: the player needs none).
    static Node played(NodeType type, const char* payload, int id = 7) {
        Node n;
        n.id = id;
        n.type = type;
        // The chat a node acts on when its payload names none; the delay cases without a
        // chat_type_id therefore change chat 1.
        n.chat_type_id = 1;
        n.nodePayload = json(payload);
        return n;
    }
};

TEST_F(StoryPlayerTest, AnActivationcodeIsGivenAndItsTutorialShownOnce) {
    settingsRow();
    addChatType(1);
    addChapter(1, 10, 40, 1);
    db.run("INSERT INTO tutorials (id, kind, status) VALUES (1, 'first_chatcode', 0)");
    start();
    player().giveActivationcode(played(NodeType::Chapteractivate, R"({"chapteractivate_id":"40"})"));
    settle();
    // The row and the loaded record are checked separately, since a write that reached just one of
    // them would leave the game and its storage in disagreement until the next start.
    EXPECT_EQ(db.value("SELECT activationcode_active FROM chapters WHERE chapter_id = 40"), "1");
    EXPECT_EQ(chapters->getChapterByChapterId(40)->activationcode_active, 1);
    EXPECT_EQ(db.value("SELECT status FROM tutorials WHERE kind = 'first_chatcode'"), "1");

    // A tutorial already shown is not marked again; a code shown in the chat marks none.
    db.run("UPDATE tutorials SET status = 2");
    // The UPDATE goes past the loaded collection, so the record gets the same value by hand. 2 is
    // neither the untouched 0 nor the 1 that marking writes, so a second marking would show up as
    // 1.
    tutorials->getTutorialByKind("first_chatcode")->status = 2;
    player().giveActivationcode(played(NodeType::Chapteractivate, R"({"chapteractivate_id":"40"})"));
    settle();
    EXPECT_EQ(db.value("SELECT status FROM tutorials WHERE kind = 'first_chatcode'"), "2");
}

TEST_F(StoryPlayerTest, ACodeShownInTheChatLeavesTheTutorialAlone) {
    settingsRow();
    addChatType(1);
    addChapter(1, 10, 40, 1);
    db.run("INSERT INTO tutorials (id, kind, status) VALUES (1, 'first_chatcode', 0)");
    start();
    // Differs from the call in the test above by show_in_chat alone: the chapter's code still
    // becomes active, but the tutorial stays at 0.
    player().giveActivationcode(
        played(NodeType::Chapteractivate, R"({"chapteractivate_id":"40","show_in_chat":"1"})"));
    settle();
    EXPECT_EQ(db.value("SELECT activationcode_active FROM chapters WHERE chapter_id = 40"), "1");
    EXPECT_EQ(db.value("SELECT status FROM tutorials WHERE kind = 'first_chatcode'"), "0");
}

TEST_F(StoryPlayerTest, TheBombsCountdownIsAVariableOfTheStory) {
    struct Case {
        const char* payload;
        const char* stored;
    };
    // The stored value starts at 12, which tells the fallbacks apart: a missing countdown writes
    // 0, while one that is not a number writes nothing and leaves 12. A string "30" and a number
    // 45 are both taken and stored as text.
    for (const Case& c : {Case{R"({"countdown":"30"})", "30"}, Case{R"({})", "0"},
                          Case{R"({"countdown":"soon"})", "12"}, Case{R"({"countdown":45})", "45"}}) {
        settingsRow();
        addVariable(1, "countdown_bomb", "12");
        start();
        player().setCountdownBomb(played(NodeType::Countdownbomb, c.payload));
        settle();
        EXPECT_EQ(db.value("SELECT value FROM variables WHERE name = 'countdown_bomb'"), c.stored)
            << c.payload;
        EXPECT_EQ(variables->getVariableByName("countdown_bomb")->value, c.stored) << c.payload;
        // Ends this round's start before its rows go, so the next round loads a countdown of 12
        // again and not the result of the case before.
        quit();
        db.run("DELETE FROM variables");
        db.run("DELETE FROM settings");
    }
}

TEST_F(StoryPlayerTest, CurrencyIsPaidOncePerNodeAndTheNodeRemembered) {
    settingsRow();
    addVariable(9, "duze_node_used", "");
    start();
    const Node paying = played(NodeType::Bitcoins, R"({"amount":"5"})", 31);
    player().payCurrency(paying);
    // The same node id a second time adds nothing: the currency stays at 5 and does not become 10.
    player().payCurrency(paying);
    settle();
    EXPECT_EQ(settings->getSettingInt("currency"), 5);
    EXPECT_TRUE(nodes->wasBitcoinNodeAlreadyUsed(31));
    // The payment is tied to the node's id: 32 has not been paid yet, so 5 + 2 gives 7. There is
    // no settle() before the check, so the new sum must be readable as soon as payCurrency
    // returns.
    player().payCurrency(played(NodeType::Bitcoins, R"({"amount":"2"})", 32));
    EXPECT_EQ(settings->getSettingInt("currency"), 7) << "another node pays its own";
}

TEST_F(StoryPlayerTest, AChatsNoteTakesTheTextOfTheNode) {
    settingsRow();
    addChatType(1);
    addText("note_1", "Sie lügt");
    start();
    // The payload's text is a key into the texts, so the note becomes "Sie lügt" and not "note_1".
    // The second call names a chat type that does not exist and must pass without touching chat 1.
    player().setChattypeNote(played(NodeType::Chattypenote, R"({"chat_type_id":"1","text":"note_1"})"));
    player().setChattypeNote(played(NodeType::Chattypenote, R"({"chat_type_id":"99","text":"note_1"})"));
    settle();
    EXPECT_EQ(db.value("SELECT note FROM chat_types WHERE id = 1"), "Sie lügt");
}

TEST_F(StoryPlayerTest, AnAvatarChangeIsWrittenBeforeTheHubAnnouncesIt) {
    settingsRow();
    addChatType(1);
    db.run("UPDATE chat_types SET avatar = 'alt'");
    start();
    QStringList heard;
    // The listener looks the avatar up while it handles the event, so "announced 1 as neu" shows
    // that the loaded record was already changed by then; with the event sent first it would read
    // "alt".
    Hub::current().sprite().addEventListener(Hub::_AVATAR_CHANGED, [&](const display::Event& e) {
        heard << QStringLiteral("announced %1 as %2")
                     .arg(e.data.toMap().value("chattype_id").toInt())
                     .arg(chatTypes->getTypeById(1)->value("avatar").toString());
    });
    player().changeAvatar(played(NodeType::Avatarchange, R"({"chattype_id":"1","avatar":"neu","name":""})"),
                          [&](int id) { heard << QStringLiteral("saved %1").arg(id); });
    // A chat type the store does not have: nothing written, nothing announced.
    player().changeAvatar(played(NodeType::Avatarchange, R"({"chattype_id":"99","avatar":"neu"})"),
                          [&](int id) { heard << QStringLiteral("saved %1").arg(id); });
    settle();
    // The exact list checks order and count together: the save callback comes before the event,
    // and chat type 99 adds no entry of either kind.
    EXPECT_EQ(heard, QStringList({"saved 1", "announced 1 as neu"}));
    EXPECT_EQ(db.value("SELECT avatar || ' ' || name FROM chat_types WHERE id = 1"), "neu contact_1")
        << "an empty name keeps the old one";
}

TEST_F(StoryPlayerTest, TheChatlistShakesThroughTheHubsEvent) {
    settingsRow();
    start();
    int shakes = 0;
    Hub::current().sprite().addEventListener(StoryPlayer::CHATLIST_SHAKE,
                                             [&](const display::Event&) { ++shakes; });
    player().shakeChatlist();
    // Read without settle(): the event has to go out within the call itself.
    EXPECT_EQ(shakes, 1);
}

TEST_F(StoryPlayerTest, TheCollectionsAboveTheStoryTakeWhatTheirRelaysAreHanded) {
    settingsRow();
    start();
    // Unset relays do nothing.
    player().addNote(played(NodeType::Note, R"({"filename":"n.png"})"));
    player().unlockTheme(played(NodeType::Themeunlock, R"({"themecode":"dark"})"));

    QStringList handed;
    // Has to be a reference: with a copy, the assignments below would not reach the relays that
    // player() uses.
    StoryPlayer::Relays& relays = StoryPlayer::relays();
    relays.addNote = [&](const QJsonObject& p) { handed << "note " + p.value("filename").toString(); };
    relays.addLink = [&](const QJsonObject& p) { handed << "link " + p.value("url").toString(); };
    relays.addMedia = [&](const QJsonObject& p) { handed << "media " + p.value("filename").toString(); };
    // Notes, links and media are handed on as the whole payload, while this relay gets just the
    // id, turned from the string "4" into a number, and the theme relay just the code.
    relays.makeGalleryAvailable = [&](int id) { handed << QStringLiteral("gallery %1").arg(id); };
    relays.unlockTheme = [&](const QString& code) { handed << "theme " + code; };
    player().addNote(played(NodeType::Note, R"({"filename":"n.png"})"));
    player().addLink(played(NodeType::Link, R"({"url":"https://example.org"})"));
    player().addMedia(played(NodeType::Media, R"({"filename":"m.mp3"})"));
    player().makeGalleryAvailable(played(NodeType::Gallery, R"({"gallery_id":"4"})"));
    player().unlockTheme(played(NodeType::Themeunlock, R"({"themecode":"dark"})"));
    EXPECT_EQ(handed, QStringList({"note n.png", "link https://example.org", "media m.mp3", "gallery 4",
                                   "theme dark"}));
}

TEST_F(StoryPlayerTest, TheGenderRuleReadsThePlayersVariables) {
    settingsRow();
    addVariable(1, "geschlecht", "male");
    addVariable(2, "popup_orientierung", "hetero");
    start();
    struct Case {
        const char* payload;
        bool shown;
    };
    // For a player stored as male, a node marked female is held back and one marked male is shown.
    // A missing gendertype and "default" both mean no restriction.
    for (const Case& c : {Case{R"({})", true}, Case{R"({"gendertype":"default"})", true},
                          Case{R"({"gendertype":"female"})", false}, Case{R"({"gendertype":"male"})", true}})
        EXPECT_EQ(player().shownToPlayer(played(NodeType::Text, c.payload)), c.shown) << c.payload;
}

TEST_F(StoryPlayerTest, ADelayWritesTheOnlineStatusOfItsOwnChatOrTheOneItNames) {
    // The two flags are what setOfflineText and setOnlineStatus return. They tell whether the
    // payload carried a usable value, not whether a row changed: online_status "0" for the unknown
    // chat 99 returns true and leaves both rows alone.
    struct Case {
        const char* payload;
        bool offlineText, onlineStatus;
        const char* rows; // id:online_status:online_status_list:offline_text of chats 1 and 2
    };
    for (const Case& c : {
             // Only chat 1 gets the text, as the payload names no chat. Further down, chat_type_id
             // "2" moves the change to chat 2, giving 1:1:1: and 2:0:1:, and the values "-1" and
             // "null" count as not given, so both calls return false.
             Case{R"({"offline_text":"weg"})", true, false, "1:1:1:weg 2:1:1:"},
             Case{R"({"online_status":"0"})", false, true, "1:0:1: 2:1:1:"},
             Case{R"({"online_status":"0","chat_type_id":"2"})", false, true, "1:1:1: 2:0:1:"},
             Case{R"({"online_status":"0","chat_type_id":"99"})", false, true, "1:1:1: 2:1:1:"},
             Case{R"({"online_status":"1"})", false, true, "1:1:1: 2:1:1:"}, // already online
             Case{R"({"online_status":"-1","offline_text":"null"})", false, false, "1:1:1: 2:1:1:"},
             // Taken in memory only (the record's flag is already off for the list's leaving).
             Case{R"({"online_status_list":"0"})", false, false, "1:1:1: 2:1:1:"},
             Case{R"({"online_status_list":"1"})", false, false, "1:1:1: 2:1:1:"}, // as it is
         }) {
        settingsRow();
        addChatType(1);
        addChatType(2);
        // Both chats start online and without a text, so a 0 or a "weg" in the result can only
        // come from the node.
        db.run("UPDATE chat_types SET online_status = 1, online_status_list = 1, offline_text = ''");
        start();
        const Node delay = played(NodeType::Delay, c.payload);
        // One delay node goes through all three setters; each picks its own key from the payload
        // and must leave the other columns alone.
        EXPECT_EQ(player().setOfflineText(delay), c.offlineText) << c.payload;
        EXPECT_EQ(player().setOnlineStatus(delay), c.onlineStatus) << c.payload;
        player().setOnlineStatusList(delay);
        settle();
        // The inner query sorts by id because group_concat promises no order of its own; chat 1
        // must come first to match the expected text.
        EXPECT_EQ(db.value("SELECT group_concat(id || ':' || online_status || ':' || online_status_list || "
                           "':' || offline_text, ' ') FROM (SELECT * FROM chat_types ORDER BY id)"),
                  c.rows)
            << c.payload;
        quit();
        db.run("DELETE FROM chat_types");
        db.run("DELETE FROM settings");
    }
}

TEST_F(StoryPlayerTest, AnOutgoingCallMarksItsTutorialAndTellsTheNumberToDial) {
    settingsRow();
    // Starts at 2, a status that giveActivationcode leaves as it is; an outgoing call sets it back
    // to 1.
    db.run("INSERT INTO tutorials (id, kind, status) VALUES (1, 'first_call', 2)");
    start();
    QStringList told;
    // Reads the setting during the event, so the number must be stored before listeners are told
    // to dial it. It stays text all the way, or 0815 would lose its leading zero.
    Hub::current().sprite().addEventListener(Hub::CONTACTCALL_UPDATE, [&](const display::Event& e) {
        told << e.data.toMap().value("nummer").toString() + " stored as " +
                    settings->getSetting("activationcode_call").toString();
    });
    player().prepareOutgoingCall(played(NodeType::Anruf, R"({"kind":"ausgehend","nummer":"0815"})"));
    settle();
    EXPECT_EQ(told, QStringList({"0815 stored as 0815"}));
    EXPECT_EQ(db.value("SELECT status FROM tutorials WHERE kind = 'first_call'"), "1")
        << "marked whatever it was";
    EXPECT_EQ(db.value("SELECT activationcode_call FROM settings"), "0815");
}

TEST_F(StoryPlayerTest, TypedValuesAndTheOrientationAreVariablesOfTheStory) {
    settingsRow();
    addVariable(1, "codeinput", "");
    addVariable(2, "name_of_the_cat", "");
    addVariable(3, "geschlecht", "female");
    addVariable(4, "popup_orientierung", "");
    start();
    // Without a variable_id the typed value goes to codeinput; with "2" it goes to the variable of
    // that id. The leading space of " Mimi" must survive, so the input is not trimmed.
    player().storeTypedValue(played(NodeType::Codeinput, R"({})"), "4711");
    player().storeTypedValue(played(NodeType::Codeinput, R"({"variable_id":"2"})"), " Mimi");
    settle();
    EXPECT_EQ(
        db.value("SELECT group_concat(name || '=' || value, ' ') FROM (SELECT * FROM variables WHERE id "
                 "< 3 ORDER BY id)"),
        "codeinput=4711 name_of_the_cat= Mimi");
    // The answer is compared with the stored geschlecht, here female: the same gender gives
    // "homo", the other one "hetero". The second answer also has to replace the value left by the
    // first.
    for (const auto& [answer, stored] : {std::pair{"female", "homo"}, std::pair{"male", "hetero"}}) {
        player().storeOrientation(answer);
        settle();
        EXPECT_EQ(db.value("SELECT value FROM variables WHERE name = 'popup_orientierung'"), stored)
            << answer;
    }
}

} // namespace
