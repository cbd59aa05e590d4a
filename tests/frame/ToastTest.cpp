// The toast on the offscreen stage: what each kind shows, the description cut, the smiley row,
// sliding in and out on the clock, the countdown's own call, and the tap that opens a chat.
#include "PopupTestSupport.h"

#include "frame/Toast.h"
#include "platform/display/Image.h"

namespace {

// Takes the app's one toast through its life, from choosing its content to leaving the screen. A
// test writes its nodes before start(), prepares the toast with one of the set calls, calls show()
// and moves the manual clock to see it slide in, stay and leave. Preparing and showing are
// separate steps: a preparation that finds nothing to show makes the next show() do nothing.
// Countdowns differ in that their time runs from the preparation and not from show(). The fixture
// supplies two single chats, one group and the German texts the toasts are built from.
class ToastTest : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        run(R"sql(
INSERT INTO chat_types (id, sort, name, avatar, active, is_available, is_groupchat) VALUES
  (1, 1, 'ct_anna', 'anna', 1, 1, 0), (2, 2, 'ct_ben', 'ben', 1, 1, 0), (3, 3, 'ct_gruppe', 'gruppe', 1, 1, 1);
INSERT INTO texts (identifier, language, text) VALUES
  ('ct_anna', 'de', 'Anna'), ('ct_ben', 'de', 'Ben'), ('ct_gruppe', 'de', 'Die Clique'),
  ('msg_hallo', 'de', 'Bist du noch wach?'),
  ('msg_lang', 'de', 'Ich habe etwas im Wald gesehen, das ich dir zeigen muss'),
  ('msg_gruppe', 'de', 'Wer war zuletzt im Keller?'),
  ('msg_bedingt', 'de', 'Das war kein Tier.'),
  ('Du hast ein Bild erhalten', 'de', 'Du hast ein Bild erhalten'),
  ('toast_titel', 'de', 'Unbekannte Nummer'), ('toast_text', 'de', 'Ruf mich nicht an.'),
  ('link_unlock_toast_desc', 'de', '%s hat dir einen Link geschickt'),
  ('note_unlock_toast_desc', 'de', 'Neue Notiz von %s');
INSERT INTO tutorials (kind, status) VALUES ('first_chapterend', 1);
)sql");
    }

    // One node; the payload is JSON text.
    void node(int id, const char* type, const char* status, int chatType, const char* payload, int sort = 0) {
        // The payload goes into the SQL between single quotes and unescaped, so it must not
        // contain a single quote. It must not contain a percent sign followed by a digit either,
        // since the later arg(sort) would replace that too.
        run(QStringLiteral("INSERT INTO nodes (id, type, status, chat_type_id, payload, sort, date_start) "
                           "VALUES (%1, '%2', '%3', %4, '%5', %6, '10:00')")
                .arg(id)
                .arg(type, status)
                .arg(chatType)
                .arg(payload)
                .arg(sort)
                .toUtf8());
    }
    // Gives the row of a chat type as the model holds it, or an empty map for an unknown id.
    // setChatType() treats an empty map as nothing to show.
    QVariantMap chatType(int id) const {
        for (const DBRow& row : app->chatTypesModel()->rows())
            if (row.value("id").toInt() == id) return row;
        return {};
    }
    // The toast belongs to the app, so every call in a test reaches the same object with whatever
    // the last call left in it.
    Toast* toast() { return app->toast(); }
    // Positions and sizes are given in design units and multiplied by this, as in 30 * s() for the
    // toast's resting place.
    double s() const { return Config::getInstance()->stageScaleY(); }
};

TEST_F(ToastTest, NextMessageSlidesInAndOutAgain) {
    // A payload chat_type_id of 0 means that the chat itself is the sender, so the title is just
    // the chat's name.
    node(10, "text", "open", 1, R"({"chat_type_id":"0","text_id":"msg_hallo"})");
    start();
    toast()->setChatType(chatType(1));
    ASSERT_TRUE(toast()->hasChatType());
    EXPECT_EQ(toast()->kind(), "chattype");
    EXPECT_EQ(toast()->title()->text(), "Anna");
    EXPECT_EQ(toast()->description()->text(), "Bist du noch wach?");
    EXPECT_EQ(toast()->currentNodes().size(), 1);

    toast()->show();
    EXPECT_TRUE(toast()->visible());
    EXPECT_EQ(toast()->y(), -toast()->toastHeight()) << "starts just above the screen";
    advance(400);
    EXPECT_NEAR(toast()->y(), 30 * s(), 1e-9);
    // This is 5.9 s after show() and the next step makes it 6.5 s, so the two checks enclose the
    // end at 6.4 s.
    advance(5500);
    EXPECT_TRUE(toast()->visible());
    advance(600);
    EXPECT_FALSE(toast()->visible()) << "gone 6.4 s after the show";
}

TEST_F(ToastTest, ANewShowReplacesTheToastOnScreenAndItsStayStartsAnew) {
    node(11, "text", "open", 1, R"({"chat_type_id":"0","text_id":"msg_hallo"})");
    start();
    toast()->setChatType(chatType(1));
    toast()->show();
    advance(5000);
    // setNote() takes a chat type id: 2 is Ben, which tells this toast apart from Anna's.
    ASSERT_TRUE(toast()->setNote(2));
    toast()->show();
    EXPECT_EQ(toast()->y(), -toast()->toastHeight()) << "jumps above the screen and slides in again";
    // Ten seconds after the first show(). Had the first toast's timer survived, it would have
    // taken the second one away about 1.4 s after it appeared.
    advance(5000);
    EXPECT_TRUE(toast()->visible()) << "6 s from the second show, not the first";
    EXPECT_EQ(toast()->title()->text(), "Ben");
    advance(1500);
    EXPECT_FALSE(toast()->visible());
}

TEST_F(ToastTest, HideFadesOutAtOnce) {
    node(12, "text", "open", 1, R"({"chat_type_id":"0","text_id":"msg_hallo"})");
    start();
    toast()->setChatType(chatType(1));
    toast()->show();
    advance(400);
    toast()->hide();
    // Taps are refused as soon as the fade begins, while the toast is still visible; otherwise a
    // toast on its way out could still open a chat.
    EXPECT_FALSE(toast()->acceptsTaps());
    advance(200);
    EXPECT_FALSE(toast()->visible());
    EXPECT_EQ(toast()->alpha(), 0);
    toast()->show();
    EXPECT_EQ(toast()->alpha(), 1) << "the next show is opaque again";
}

TEST_F(ToastTest, ASenderInAGroupNamesBothAndShowsTheSendersAvatar) {
    // The node lies in group 3 and its payload names sender 2, so the title is the group's name
    // with the sender's in brackets.
    node(20, "text", "open", 3, R"({"chat_type_id":"2","text_id":"msg_gruppe"})");
    start();
    toast()->setChatType(chatType(3));
    EXPECT_EQ(toast()->title()->text(), "Die Clique (Ben)");
    ASSERT_TRUE(toast()->avatar()->texture());
    // Textures are compared by name, so the test needs no second image to compare with.
    EXPECT_EQ(toast()->avatar()->texture()->name(), assets()->getTexture("avatar_example")->name())
        << "no avatar_ben in the art: the placeholder rather than a hole";
}

TEST_F(ToastTest, WhatCannotBeShownLeavesNoToast) {
    node(30, "decision", "open", 1, R"({"chat_type_id":"0"})");
    node(31, "text", "open", 2, R"({"text_id":"msg_hallo"})"); // no chat_type_id in the payload
    start();
    toast()->setChatType(chatType(1));
    EXPECT_FALSE(toast()->hasChatType()) << "a decision gives no toast";
    toast()->setChatType(chatType(2));
    EXPECT_FALSE(toast()->hasChatType());
    toast()->setChatType({});
    EXPECT_FALSE(toast()->hasChatType());
    // With nothing prepared, show() must leave the toast invisible and not bring up an empty
    // panel.
    toast()->show();
    EXPECT_FALSE(toast()->visible());
    // The title text exists, but chat 99 doesn't. A toast without a chat is refused, and the call
    // reports that with false.
    EXPECT_FALSE(toast()->setCustom({{"chat_type_id", 99}, {"title_id", "toast_titel"}}));
    EXPECT_FALSE(toast()->setLink(99));
    toast()->show();
    EXPECT_FALSE(toast()->visible());
}

TEST_F(ToastTest, ADecisionLeavesTheToastOnScreenAlone) {
    node(40, "text", "open", 1, R"({"chat_type_id":"0","text_id":"msg_hallo"})");
    node(41, "decision", "open", 2, R"({"chat_type_id":"0"})");
    start();
    toast()->setChatType(chatType(1));
    toast()->show();
    advance(1000);
    // The decision can't be shown, so this call must leave Anna's content alone, and the show()
    // after it must not start the slide again from above the screen.
    toast()->setChatType(chatType(2));
    toast()->show();
    EXPECT_NEAR(toast()->y(), 30 * s(), 1e-9) << "not thrown back up";
    EXPECT_EQ(toast()->title()->text(), "Anna");
}

TEST_F(ToastTest, ADelayShowsWhatFollowsIt) {
    // The first child that is no condition; with conditions only, the first child of the one
    // that holds (the first, when none holds).
    node(50, "delay", "open", 1, R"({"chat_type_id":"0","children":[51,52]})");
    node(51, "condition", "closed", 1, R"({"chat_type_id":"0","children":[53]})");
    node(52, "condition", "closed", 1, R"({"chat_type_id":"0","children":[]})");
    node(53, "text", "closed", 3, R"({"chat_type_id":"2","text_id":"msg_bedingt"})");
    // Here the child is an image and no condition, so it is used directly. It has no text of its
    // own and gets the fixed sentence for a received picture.
    node(60, "delay", "open", 2, R"({"chat_type_id":"0","children":[61]})");
    node(61, "image", "closed", 2, R"({"chat_type_id":"0","type":"image"})");
    start();
    toast()->setChatType(chatType(1));
    EXPECT_EQ(toast()->description()->text(), "Das war kein Tier.");
    EXPECT_EQ(toast()->title()->text(), "Anna (Ben)") << "the sender of the child";
    toast()->setChatType(chatType(2));
    EXPECT_EQ(toast()->description()->text(), "Du hast ein Bild erhalten");
}

TEST_F(ToastTest, TheDescriptionCutRule) {
    const QString a33(33, 'a'), a32(32, 'a');
    // Without smileys the limit starts at 32, with them at 28 less 4 for each. Full stops are
    // narrow, so their number divided by 1.5 is rounded and added: three stops and one smiley give
    // 24 + 2 = 26. Five smileys would leave 8, which is raised to 10.
    const struct {
        QString text;
        int smileys;
        int limit;
    } cases[] = {
        {a33, 0, 32},   {"a.b.c.", 0, 34},        // three dots: 3 / 1.5 = 2 more
        {"a.b", 0, 33},                           // one dot: 0.67 rounds up
        {"", 2, 20},                              // 28 - 4 * 2
        {"..", 2, 21},                            // 2 / 1.5 = 1.33 rounds down
        {"", 5, 10},                              // never under 10
        {"", 7, 10},    {QString(3, '.'), 1, 26}, // 24 + 2
    };
    for (const auto& c : cases)
        EXPECT_EQ(Toast::descriptionLimit(c.text, c.smileys), c.limit)
            << c.text.toStdString() << " " << c.smileys;
    // One unit too many is enough for a cut: 32 units are kept and the ellipsis comes on top, so
    // the result is again 33 long.
    EXPECT_EQ(Toast::cutDescription(a33, 0), a32 + "…");
    EXPECT_EQ(Toast::cutDescription(a32, 0), a32) << "32 units stay whole";
    // Each of these emoji takes two UTF-16 units. The cut at 32 keeps 16 whole ones and doesn't
    // split a pair.
    const QString emoji = QString::fromUtf8("\U0001F600").repeated(17); // 34 UTF-16 units
    EXPECT_EQ(Toast::cutDescription(emoji, 0).size(), 32 + 1);
}

TEST_F(ToastTest, SmileyRowsBelongToTheirOwnToast) {
    // The count is the text null and no number, yet one smiley is shown. The message text is
    // empty, so the smiley stands alone and gets 92 units instead of 46.
    node(70, "text", "open", 1,
         R"({"chat_type_id":"0","text_id":"","text_smiley":"avatar_example","text_smileycount":"null"})");
    node(
        71, "text", "open", 2,
        R"({"chat_type_id":"0","text_id":"msg_lang","text_smiley":"avatar_example","text_smileycount":"2"})");
    start();
    toast()->setChatType(chatType(1));
    ASSERT_EQ(toast()->smileys().size(), 1);
    EXPECT_NEAR(toast()->smileys().first()->width(), 92 * s(), 1e-9) << "a smiley alone is shown large";

    toast()->setChatType(chatType(2));
    // Two and not three: the smiley of the toast before has to be removed when a new one is
    // prepared.
    ASSERT_EQ(toast()->smileys().size(), 2);
    EXPECT_NEAR(toast()->smileys().first()->width(), 46 * s(), 1e-9);
    // With two smileys the limit is 28 - 8 = 20, and the text is cut after its 20th unit, in the
    // middle of a word.
    EXPECT_EQ(toast()->description()->text(), "Ich habe etwas im Wa…") << "two smileys: a limit of 20";
}

TEST_F(ToastTest, LinkAndNoteToastsHaveNoSmileysAndTheFullLimit) {
    node(
        70, "text", "open", 1,
        R"({"chat_type_id":"0","text_id":"msg_hallo","text_smiley":"avatar_example","text_smileycount":"3"})");
    start();
    toast()->setChatType(chatType(1));
    EXPECT_EQ(toast()->smileys().size(), 3);
    // The three smileys of the message before would lower the limit to 28 - 12 = 16. The link text
    // of 32 units stays whole only if their count is reset along with the row.
    ASSERT_TRUE(toast()->setLink(2));
    EXPECT_TRUE(toast()->smileys().isEmpty());
    EXPECT_EQ(toast()->kind(), "link");
    EXPECT_EQ(toast()->title()->text(), "Ben");
    EXPECT_EQ(toast()->description()->text(), "Ben hat dir einen Link geschickt") << "32 units: whole";
    ASSERT_TRUE(toast()->setNote(1));
    EXPECT_EQ(toast()->description()->text(), "Neue Notiz von Anna");
}

TEST_F(ToastTest, CustomToastFallsBackToTheChatName) {
    start();
    ASSERT_TRUE(toast()->setCustom(
        {{"chat_type_id", 2}, {"title_id", "toast_titel"}, {"text_id", "toast_text"}, {"sound", "telefon"}}));
    EXPECT_EQ(toast()->title()->text(), "Unbekannte Nummer");
    EXPECT_EQ(toast()->description()->text(), "Ruf mich nicht an.");
    EXPECT_EQ(toast()->sound(), "telefon");
    // The chosen sound holds for one show(). The toast object is reused, so without the reset the
    // next toast would play it too.
    toast()->show();
    EXPECT_EQ(toast()->sound(), Toast::DEFAULT_SOUND) << "the next toast sounds as usual";
    // Neither identifier has a row in texts. The title can fall back on the chat's name, but the
    // description has nothing to fall back on and stays empty.
    ASSERT_TRUE(
        toast()->setCustom({{"chat_type_id", 2}, {"title_id", "kein_text"}, {"text_id", "auch_nicht"}}));
    EXPECT_EQ(toast()->title()->text(), "Ben");
    EXPECT_EQ(toast()->description()->text(), "");
}

TEST_F(ToastTest, CountdownCountsDownAndCallsBackOnceAfterItsDuration) {
    // The start value is what the label counts down from, and the duration is when the call comes.
    // They are independent: here the call comes after 10 s, with about 50 still on the label.
    node(80, "toast", "open", 1, R"({"chat_type_id":"0","countdown_start":"60","countdown_duration":"10"})");
    start();
    std::vector<int> calls;
    ASSERT_TRUE(toast()->setCountdown(*app->nodesModel()->getNodeById(80), 1,
                                      [&](const Node& n) { calls.push_back(n.id); }));
    EXPECT_TRUE(toast()->countdownLabel()->visible());
    EXPECT_FALSE(toast()->title()->visible());
    // One second passes before show(), and the label then reads 59 and not 60, since the countdown
    // runs from setCountdown().
    advance(1000);
    toast()->show();
    EXPECT_EQ(toast()->countdownLabel()->text(), "00:00:59");
    advance(1000);
    EXPECT_EQ(toast()->countdownLabel()->text(), "00:00:58");
    // This makes 8 s since the preparation and 7 s since show(). An ordinary toast would have left
    // by now.
    advance(6000);
    EXPECT_TRUE(toast()->visible()) << "a countdown does not leave after 6 s";
    EXPECT_NEAR(toast()->y(), 30 * s(), 1e-9);
    EXPECT_TRUE(calls.empty());
    // The tenth second since the preparation: the call comes now, and the toast needs a moment
    // more to slide out.
    advance(2000);
    EXPECT_EQ(calls, std::vector<int>{80});
    advance(400);
    EXPECT_FALSE(toast()->visible());
    // A further minute must bring no second call.
    advance(60000);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ToastTest, ACountdownOfNoLengthEndsAtOnceNotNever) {
    node(81, "toast", "open", 1, R"({"chat_type_id":"0","countdown_start":"0","countdown_duration":"0"})");
    node(82, "toast", "open", 1, R"({"chat_type_id":"0","countdown_start":"-5","countdown_duration":"-3"})");
    start();
    // A length of zero and a negative one behave alike: the time is up at once.
    for (int id : {81, 82}) {
        int calls = 0;
        ASSERT_TRUE(
            toast()->setCountdown(*app->nodesModel()->getNodeById(id), 1, [&](const Node&) { ++calls; }));
        // No time passes, but what is already due gets to run, so the call must come here.
        advance(0);
        EXPECT_EQ(calls, 1) << id;
        // Shown after its time was up (the chat shows it 1 s later): it must still leave.
        toast()->show();
        advance(7000);
        EXPECT_FALSE(toast()->visible()) << id;
    }
}

// The toast shows one countdown at a time, but replacing it must not cancel the first one's call,
// which the story may be waiting for.
TEST_F(ToastTest, EachCountdownKeepsItsOwnCall) {
    node(83, "toast", "open", 1, R"({"chat_type_id":"0","countdown_start":"30","countdown_duration":"5"})");
    node(84, "toast", "open", 1, R"({"chat_type_id":"0","countdown_start":"30","countdown_duration":"8"})");
    start();
    std::vector<int> calls;
    auto record = [&](const Node& n) { calls.push_back(n.id); };
    toast()->setCountdown(*app->nodesModel()->getNodeById(83), 1, record);
    advance(2000);
    toast()->setCountdown(*app->nodesModel()->getNodeById(84), 2, record);
    // The first is due at 5 s and the second at 2 + 8 = 10 s. The clock now stands at 12 s, so
    // both have been called, in that order.
    advance(10000);
    EXPECT_EQ(calls, (std::vector<int>{83, 84}));
}

TEST_F(ToastTest, ATapOnAMessageToastOpensItsChat) {
    node(90, "text", "open", 2, R"({"chat_type_id":"0","text_id":"msg_hallo"})");
    start();
    int pageChanges = 0;
    app->addEventListener(App::CHANGE_PAGE, [&](const display::Event&) { ++pageChanges; });
    toast()->setChatType(chatType(2));
    toast()->show();
    advance(400);
    // The tap comes once the slide-in is over and the panel rests on the screen.
    tap(toast()->panel());
    EXPECT_FALSE(toast()->acceptsTaps());
    // Index -1 gives the last child, which is the topmost one. While the page changes this is the
    // cover; afterwards the toast is last again.
    display::DisplayObject* cover = app->topLayer()->getChildAt(-1);
    ASSERT_NE(cover, toast()) << "a cover over the stage fades in";
    // The page changes once the cover has faded in, so the switch itself is hidden from the
    // player.
    advance(200);
    EXPECT_EQ(pageChanges, 1);
    EXPECT_EQ(app->activePageName(), "Chat");
    // The fixture inserted this tutorial with status 1; the tap moves it to 2.
    EXPECT_EQ(app->tutorialsModel()->getStatusByKind("first_chapterend"), 2)
        << "the tutorial of the toast is done";
    advance(300);
    EXPECT_EQ(app->topLayer()->getChildAt(-1), toast()) << "the cover is gone again";
    EXPECT_FALSE(toast()->visible());
    // If this tap opens the contact's details, that counts as a page change as well. The size of
    // the detail stack is therefore taken off below: 2 - 1 leaves the one change made by the
    // toast.
    tap(toast()->panel());
    advance(500);
    // The open chat's header lies under the hidden toast: the tap is the header's, which opens
    // the contact's details, never the toast's.
    EXPECT_EQ(pageChanges - app->contactDetailStack().size(), 1) << "a hidden toast takes no more taps";
}

TEST_F(ToastTest, TapsOnOtherKindsDoNothing) {
    // The duration of 20 s is longer than all four rounds together, about 3.6 s, so this countdown
    // can't end and take a later toast away.
    node(91, "toast", "open", 1, R"({"chat_type_id":"0","countdown_start":"30","countdown_duration":"20"})");
    start();
    int pageChanges = 0;
    app->addEventListener(App::CHANGE_PAGE, [&](const display::Event&) { ++pageChanges; });
    // The preparations are stored as functions so that each one runs just before its own show();
    // run up front, each would overwrite the one before.
    const std::function<bool()> prepares[] = {
        [&] {
            return toast()->setCustom({{"chat_type_id", 1}, {"title_id", "toast_titel"}});
        },
        [&] { return toast()->setCountdown(*app->nodesModel()->getNodeById(91), 1, {}); },
        [&] { return toast()->setLink(1); },
        [&] { return toast()->setNote(1); },
    };
    for (const auto& prepare : prepares) {
        ASSERT_TRUE(prepare());
        toast()->show();
        advance(400);
        tap(toast()->panel());
        // A message toast changes the page within 200 ms of a tap, so after 500 ms a wrongly
        // accepted tap would have shown.
        advance(500);
        EXPECT_TRUE(toast()->acceptsTaps()) << toast()->kind().toStdString();
        EXPECT_TRUE(toast()->visible());
    }
    EXPECT_EQ(pageChanges, 0);
}

TEST_F(ToastTest, Screenshot) {
    // A group message with a sender, a smiley and a text longer than its limit of 28 - 4 = 24
    // brings the title, the smiley row and the cut into one picture.
    node(
        92, "text", "open", 3,
        R"({"chat_type_id":"1","text_id":"msg_lang","text_smiley":"avatar_example","text_smileycount":"1"})");
    start();
    app->bottomLayer()->addChild(assets()->getTextureAsImage("bg_chat"));
    toast()->setChatType(chatType(3));
    toast()->show();
    // The slide-in takes at most 400 ms, so the picture shows the toast at rest.
    advance(500);
    screenshot("toast-message");
}

} // namespace
