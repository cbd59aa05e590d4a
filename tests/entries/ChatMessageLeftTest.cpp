// The contact's text bubble and the entry avatar on the offscreen stage: layout for short, long
// and empty texts, smileys, quotes, grouping, the first show of history and live entries, the
// font switch of a text change and the avatar's tap and change.
#include "entries/ChatMessageLeft.h"
#include "EntriesStageB.h"
#include "entries/ChatEntryAvatar.h"

#include "platform/display/Image.h"
#include "story/ChatTypesModel.h"

namespace {

// Lays out text messages one below the other and checks their geometry, speaker data and behaviour
// over time. The fixture supplies chat types, texts and pictures but no nodes: each test adds its
// own between begin() and startEntries(), then builds the bubbles with message(). Most checks
// compare parts of one bubble with each other, so they follow the measured text and do not depend
// on fixed pixel positions.
class ChatMessageLeftTest : public EntriesStageB {
protected:
    void begin() {
        addChatType(1, "Mara", "mara");
        addChatType(2, "Grupppe", "gruppe", 1);
        // Only this type is given a colour; the others fall back to the default colour for the
        // name.
        addChatType(3, "Jonas", "jonas", 0, "0x5fe0d2");
        addText("Mara", "Mara");
        addText("Jonas", "Jonas");
        addText("short", "Bist du wach?");
        addText("long",
                "Ich habe das Licht im Flur wieder gesehen. Es flackert, immer dann, wenn ich die Tür "
                "schließe, und danach höre ich Schritte auf der Treppe, obwohl niemand im Haus ist.");
        addText("Du", "Du");
        addText("answer", "Ich komme.");
        drawAvatars({"mara", "jonas"});
        writePicture("quotepic", 400, 400);
    }
    // Each new message below the ones before, as in a chat.
    ChatMessageLeft* message(int id, bool sound = false, bool arrow = true) {
        // The first message stands at 0. Later ones start 23 below the current content height, so
        // the order of the message() calls decides the order on screen.
        const double y = list->content()->numChildren() ? list->content()->height() + 23 : 0;
        return place(new ChatMessageLeft(chat.get(), node(id), sound, arrow), y);
    }
    // Comes to 514.42, the width at which a long text starts to wrap.
    static constexpr double kMaxWidth = 0.89 * (640 - 62);
};

// Covers the three width cases: a short text sets the bubble's width, a long one is held at the
// maximum, and a key without a text leaves nothing but the margins.
TEST_F(ChatMessageLeftTest, BubbleFollowsTheTextUpToTheWidestBubble) {
    begin();
    addNode(10, 1, "text", "finished", {{"text_id", "short"}});
    addNode(11, 1, "text", "finished", {{"text_id", "long"}});
    addNode(12, 1, "text", "finished", {{"text_id", "no_such_text"}});
    startEntries();
    ChatMessageLeft* shortOne = message(10, false, false);
    ChatMessageLeft* longOne = message(11, false, false);
    ChatMessageLeft* empty = message(12, false, false);
    finish();

    const double margin = ChatEntry::CONTENT_HORIZONTAL_PADDING;
    EXPECT_LT(shortOne->bubble()->width(), kMaxWidth);
    // The width follows the measured right edge of the glyphs plus one margin on each side, not
    // the width of the label.
    EXPECT_NEAR(shortOne->bubble()->width(), shortOne->textLabel()->textBounds().right() + 2 * margin, 1.5);
    EXPECT_EQ(shortOne->textLabel()->numLines(), 1);
    EXPECT_NEAR(longOne->bubble()->width(), kMaxWidth, 0.01) << "a long text keeps the widest bubble";
    EXPECT_GT(longOne->textLabel()->numLines(), 2);
    // The text bounds are relative to the label, so the label's x is added before they are
    // compared with the bubble's right edge.
    EXPECT_LE(longOne->textLabel()->textBounds().right() + longOne->textLabel()->x(),
              longOne->bubble()->x() + longOne->bubble()->width() - margin + 0.5)
        << "the text wraps inside the bubble's margins";
    EXPECT_NEAR(empty->bubble()->width(), 2 * margin, 0.01) << "an empty text leaves both margins";
    EXPECT_TRUE(empty->textLabel()->text().isEmpty()) << "a key without text shows nothing, not the key";
    // Heights: the text's bottom + 23, the time 5 below the bubble.
    const double textBottom = longOne->textLabel()->y() + longOne->textLabel()->height();
    EXPECT_NEAR(longOne->bubble()->height(), textBottom + 23, 0.5);
    EXPECT_NEAR(longOne->timeLabel()->y(), longOne->bubble()->height() + 5, 0.5);
    EXPECT_EQ(longOne->timeLabel()->text(), "21:47");
}

// Without a usable count, whether missing or "null", one smiley is shown. Beside a text a smiley
// is 46 wide, and without a text it is 92, twice as large.
TEST_F(ChatMessageLeftTest, SmileyRowsTable) {
    begin();
    addNode(10, 1, "text", "finished",
            {{"text_id", "short"}, {"text_smiley", "sticker_heart"}, {"text_smileycount", "3"}});
    addNode(11, 1, "text", "finished", {{"text_id", ""}, {"text_smiley", "sticker_heart"}});
    addNode(12, 1, "text", "finished",
            {{"text_id", "short"}, {"text_smiley", "sticker_heart"}, {"text_smileycount", "null"}});
    startEntries();
    const struct {
        int id;
        int count;
        double size;
    } cases[] = {{10, 3, 46}, {11, 1, 92}, {12, 1, 46}};
    for (const auto& c : cases) {
        ChatMessageLeft* entry = message(c.id);
        // Stops the test before the row is used, since a message without a row returns null here.
        ASSERT_NE(entry->smileyRow(), nullptr) << c.id;
        EXPECT_EQ(entry->smileyRow()->numChildren(), c.count) << c.id;
        EXPECT_NEAR(entry->smileyRow()->getChildAt(0)->width(), c.size, 0.01) << c.id;
        if (c.count == 3) {
            // Three smileys and two gaps: 138 + 4 = 142.
            EXPECT_NEAR(entry->smileyRow()->width(), 3 * 46 + 2 * 2, 0.01) << "2 px apart";
            const display::TextField* text = entry->textLabel();
            // The right edge of the text is rounded up to a whole pixel before the gap of 5 is
            // added.
            EXPECT_NEAR(entry->smileyRow()->x(), text->x() + std::ceil(text->textBounds().right()) + 5, 0.5);
            EXPECT_NEAR(entry->smileyRow()->y(), text->y() - 8, 0.01);
        }
    }
}

TEST_F(ChatMessageLeftTest, SpeakerNameAvatarAndColourInAGroup) {
    begin();
    // The payload's chat_type_id names the speaker, here Jonas, while the node itself belongs to
    // the group chat 2.
    addNode(10, 2, "text", "finished", {{"text_id", "short"}, {"chat_type_id", "3"}});
    // Type 99 does not exist, so the speaker falls back to the chat the node belongs to.
    addNode(11, 2, "text", "finished", {{"text_id", "short"}, {"chat_type_id", "99"}});
    addNode(12, 1, "text", "finished", {{"text_id", "short"}});
    startEntries(2);
    ChatMessageLeft* member = message(10);
    ChatMessageLeft* unknown = message(11);
    ChatMessageLeft* plain = message(12);
    finish();
    EXPECT_EQ(member->nameLabel()->text(), "Jonas");
    // The same value as the string "0x5fe0d2" given to Jonas in begin(), split into red, green and
    // blue.
    EXPECT_EQ(member->nameLabel()->format().color, QColor(0x5f, 0xe0, 0xd2));
    EXPECT_EQ(member->avatar()->avatarTexture(), "avatar_jonas");
    EXPECT_EQ(unknown->getChatType().value("id").toInt(), 2) << "an unknown speaker is the node's chat";
    EXPECT_EQ(plain->nameLabel()->format().color, QColor(0xBF, 0xD0, 0x68)) << "no colour: the default";

    // A tap on the member's avatar asks for the member's details in the group's chat.
    QVariantMap clicked;
    app->addEventListener(
        App::AVATAR_CLICKED, [&](const display::Event& e) { clicked = e.data.toMap(); }, app);
    tap(member->avatar());
    EXPECT_EQ(clicked.value("chatType").toMap().value("id").toInt(), 3);
    // The chat is the group, not the speaker, so the receiver can tell where the avatar was
    // tapped.
    EXPECT_EQ(clicked.value("chatTypeChapter").toMap().value("id").toInt(), 2);
    // Hidden entries take no taps on their avatar.
    clicked.clear();
    // Hiding, showing and hiding again ends in the hidden state and also covers an entry whose
    // touches have been switched back on in between.
    member->hide();
    member->show();
    member->hide();
    stage()->tap(member->avatar()->getBounds(nullptr).center());
    EXPECT_TRUE(clicked.isEmpty());
}

TEST_F(ChatMessageLeftTest, GroupedMessageHasNoArrowNameOrAvatarAndTheFirstLosesItsTime) {
    begin();
    addNode(10, 1, "text", "finished", {{"text_id", "short"}});
    addNode(11, 1, "text", "finished", {{"text_id", "short"}});
    startEntries();
    ChatMessageLeft* first = message(10, false, true);
    ChatMessageLeft* second = message(11, false, false);
    finish();
    EXPECT_FALSE(second->arrowShown());
    // The name label is not created at all for a grouped message, whereas the arrow and the avatar
    // exist and are only invisible.
    EXPECT_EQ(second->nameLabel(), nullptr);
    EXPECT_FALSE(second->arrow()->visible());
    EXPECT_FALSE(second->avatar()->visible());
    EXPECT_FALSE(second->touchable());
    // With no name above it, the text starts 15 below the top of the bubble.
    EXPECT_NEAR(second->textLabel()->y(), 15, 0.01);
    // Read before hideTime(), as the check below needs the height with the time still counted.
    const double heightBefore = first->height();
    first->hideTime();
    EXPECT_FALSE(first->timeLabel()->visible());
    EXPECT_LT(first->height(), heightBefore) << "the hidden time no longer adds to the height";
}

TEST_F(ChatMessageLeftTest, HistoryShowsAtOnceSilentlyAndALiveMessageFadesThenPlaysItsSound) {
    begin();
    addNode(10, 1, "text", "finished", {{"text_id", "short"}});
    addNode(11, 1, "text", "open", {{"text_id", "short"}});
    startEntries();
    // History is built with the sound argument false and is complete without any time passing.
    ChatMessageLeft* history = message(10, false);
    EXPECT_EQ(history->status(), ChatEntry::STATUS_SHOWN);
    EXPECT_DOUBLE_EQ(history->bubbleGroup()->alpha(), 1);
    EXPECT_EQ(soundsPlaying(), 0);

    // Built directly instead of through message(), so that the transparent start can be read
    // before this test advances the time.
    auto* live = new ChatMessageLeft(chat.get(), node(11), true);
    list->content()->addChild(live);
    EXPECT_DOUBLE_EQ(live->bubbleGroup()->alpha(), 0) << "built transparent";
    advance(1);
    // In the middle of the fade the alpha is only held between 0.2 and 0.8, so the test does not
    // depend on the exact curve.
    advance(100);
    EXPECT_GT(live->bubbleGroup()->alpha(), 0.2);
    EXPECT_LT(live->bubbleGroup()->alpha(), 0.8);
    EXPECT_EQ(soundsPlaying(), 0) << "the sound waits for the end of the fade";
    // The three steps add up to 211, by which time the fade has ended and the sound has started.
    advance(110);
    EXPECT_DOUBLE_EQ(live->bubbleGroup()->alpha(), 1);
    EXPECT_EQ(soundsPlaying(), 1);
    // Shown again later: opaque at once, no second sound.
    live->hide();
    // Hiding sets the group transparent again, so the following show() really has to restore the
    // alpha.
    EXPECT_DOUBLE_EQ(live->bubbleGroup()->alpha(), 0);
    live->show();
    EXPECT_DOUBLE_EQ(live->bubbleGroup()->alpha(), 1);
}

// Nodes 20 to 22 are the quoted ones, and nodes 10 to 13 quote them through comment_node_id. Node
// 13 points to 777, which was never added.
TEST_F(ChatMessageLeftTest, QuotesOfADecisionATextAndAPicture) {
    begin();
    addNode(20, 1, "decision", "chosen", {{"text_id", "answer"}});
    addNode(21, 1, "text", "finished", {{"text_id", "long"}});
    addNode(22, 1, "image", "finished", {{"filename", "quotepic"}, {"type", "picture"}});
    addNode(10, 1, "text", "finished", {{"text_id", "short"}, {"comment_node_id", "20"}});
    addNode(11, 1, "text", "finished", {{"text_id", "short"}, {"comment_node_id", "21"}});
    addNode(12, 1, "text", "finished", {{"text_id", "short"}, {"comment_node_id", "22"}});
    addNode(13, 1, "text", "finished", {{"text_id", "short"}, {"comment_node_id", "777"}});
    startEntries();
    ChatMessageLeft* decision = message(10);
    ChatMessageLeft* text = message(11);
    ChatMessageLeft* picture = message(12);
    ChatMessageLeft* nowhere = message(13);
    finish();
    // All four texts are the short one, so the full width can only come from the quote.
    for (ChatMessageLeft* e : {decision, text, picture}) {
        ASSERT_NE(e->quoteBlock(), nullptr);
        EXPECT_NEAR(e->bubble()->width(), kMaxWidth, 0.01) << "a quote makes the bubble the widest";
        EXPECT_GT(e->textLabel()->y(), e->quoteBlock()->y() + 40) << "the text stands below the quote";
    }
    // Relies on the name being the first child of the quote block. The cast is not checked, so a
    // change in the order of the children has to be followed here.
    auto quoteName = [](ChatMessageLeft* e) {
        return static_cast<display::TextField*>(e->quoteBlock()->getChildAt(0))->text();
    };
    // A decision is the player's own answer and is quoted under "Du"; a contact's text carries the
    // contact's name.
    EXPECT_EQ(quoteName(decision), "Du");
    EXPECT_EQ(quoteName(text), "Mara");
    // The quoted picture is 150 x 150 and shows the real texture.
    bool found150 = false;
    // The picture lies inside a Sprite in the quote block, so the search goes two levels down and
    // skips images without a texture.
    for (display::DisplayObject* child : picture->quoteBlock()->children())
        if (auto* holder = dynamic_cast<display::Sprite*>(child))
            for (display::DisplayObject* inner : holder->children())
                if (auto* img = dynamic_cast<display::Image*>(inner); img && img->texture()) {
                    // The file was written as 400 x 400 in begin(), so a size of 150 shows that
                    // the quote scales it down.
                    found150 = std::abs(img->width() - 150) < 0.01 && std::abs(img->height() - 150) < 0.01;
                    EXPECT_EQ(img->texture()->name(), "quotepic");
                }
    EXPECT_TRUE(found150);
    EXPECT_EQ(nowhere->quoteBlock(), nullptr) << "a quote of no node is left out";
}

TEST_F(ChatMessageLeftTest, TextChangeSwitchesTheFontBothWays) {
    begin();
    addNode(10, 1, "text", "finished", {{"text_id", "short"}, {"font", "witcherfont"}});
    startEntries();
    ChatMessageLeft* entry = message(10);
    // The payload's font value is a key and not the font's own name: "witcherfont" selects Theban,
    // and an empty value selects Lato-Regular.
    EXPECT_EQ(entry->textLabel()->format().font, "Theban");
    Node* n = node(10);
    // Changing the payload alone does not redraw the bubble; the new font and text are taken over
    // by refreshContent().
    n->nodePayload["font"] = "";
    n->nodePayload["text_id"] = "long";
    entry->refreshContent();
    EXPECT_EQ(entry->textLabel()->format().font, "Lato-Regular");
    EXPECT_GT(entry->textLabel()->numLines(), 2);
    // The long text makes the bubble higher, so the time label has to be placed again after the
    // refresh.
    EXPECT_NEAR(entry->timeLabel()->y(), entry->bubble()->height() + 5, 0.5)
        << "the time follows the new height";
}

TEST_F(ChatMessageLeftTest, AvatarChangeOfTheSpeakerRebuildsAvatarAndName) {
    begin();
    addText("Mara neu", "Mara (neu)");
    drawAvatars({"mara", "mara2"});
    addNode(10, 1, "text", "finished", {{"text_id", "short"}});
    startEntries();
    ChatMessageLeft* entry = message(10);
    EXPECT_EQ(entry->avatar()->avatarTexture(), "avatar_mara");
    // Points at the model's own record, so both inserts below change what the entry reads when it
    // rebuilds.
    ChatType* mara = app->chatTypesModel()->getTypeById(1);
    mara->insert("avatar", "mara2");
    mara->insert("name", "Mara neu");
    // The data of type 1 is already new at this point, so the old picture shows that the entry
    // compares the id in the event and does not rebuild on every change.
    app->dispatchEventWith(App::_AVATAR_CHANGED, false, QVariantMap{{"chattype_id", 3}});
    EXPECT_EQ(entry->avatar()->avatarTexture(), "avatar_mara") << "other chat types are ignored";
    app->dispatchEventWith(App::_AVATAR_CHANGED, false, QVariantMap{{"chattype_id", 1}});
    EXPECT_EQ(entry->avatar()->avatarTexture(), "avatar_mara2");
    // The stored name is a text key, so the label shows the text found for "Mara neu" and not the
    // key itself.
    EXPECT_EQ(entry->nameLabel()->text(), "Mara (neu)");
    EXPECT_TRUE(entry->avatar()->touchEventEnabled()) << "the new avatar takes touches like the old one";
}

} // namespace
