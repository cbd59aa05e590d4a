// Every contact-side entry stacked as a chat shows them, on the dark theme's chat ground, for a
// look at the whole (build/test-output/entries_contact_side_*.png), plus the list-level rules
// they share: gaps, grouping, the marker's place and following an avatar change.
#include "EntriesStageB.h"
#include "entries/ChatDisplaytext.h"
#include "entries/ChatEntryAvatar.h"
#include "entries/ChatMessageAddContact.h"
#include "entries/ChatMessageLeft.h"
#include "entries/NewMessage.h"
#include "entries/Picture.h"
#include "entries/Sticker.h"

#include "platform/display/Image.h"
#include "story/ChatTypesModel.h"

namespace {

// Both tests follow one order: begin() stores the data, any additions come next, startEntries()
// opens the chat, and only then are chat.get() and node() used to build entries. stack() lays them
// out one below the other.
class ContactBubbleStackTest : public EntriesStageB {
protected:
    void begin() {
        addChatType(1, "Mara", "mara");
        addChatType(2, "Die Nachbarn", "gruppe", 1);
        addChatType(3, "Jonas", "jonas", 0, "0x5fe0d2");
        addChatType(4, "Unbekannt", "unbekannt");
        for (const auto& [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"Mara", "Mara"},
                 {"Jonas", "Jonas"},
                 {"Unbekannt", "Unbekannt"},
                 {"t1", "Bist du noch wach?"},
                 {"t2",
                  "Im Flur brennt wieder Licht. Ich war es nicht, ich schwöre es. Die Tür zum Keller steht "
                  "offen."},
                 {"t3", "Schau dir das an."},
                 {"Neue Nachricht", "Neue Nachricht"},
                 {"contact_add", "Kontakt hinzufügen"},
             })
            addText(key, text);
        drawAvatars({"mara", "jonas", "unbekannt"});
        // Links chapter 7 to chat type 4. Node 15 activates that chapter, which is why its card
        // presents "Unbekannt" while the speaker remains chat type 1.
        addChapter(20, 7, 4, "4711", 1, 0);
        // Nodes 10 to 20 each stand for one look of an entry, all in chat type 1, with times that
        // run past midnight in the order of the stack.
        addNode(10, 1, "text", "finished", {{"text_id", "t1"}}, 0, "23:58");
        addNode(11, 1, "text", "finished", {{"text_id", "t2"}, {"text_smiley", "sticker_fear"}}, 0, "23:59");
        addNode(12, 1, "image", "finished", {{"type", "picture"}, {"filename", "flur"}, {"side", "left"}}, 0,
                "00:01");
        addNode(13, 1, "image", "finished",
                {{"type", "sticker"}, {"filename", "sticker_ghost"}, {"side", "left"}}, 0, "00:02");
        addNode(14, 1, "image", "finished", {{"type", "sticker"}, {"filename", "sticker_candle"}}, 0,
                "00:02");
        addNode(15, 1, "chapteractivate", "finished", {{"chapteractivate_id", "7"}, {"show_in_chat", "1"}}, 0,
                "00:03");
        addNode(16, 1, "displaytext", "finished",
                {{"type", "file"}, {"preview", "preview_diary"}, {"text_id", "t2"}}, 0, "00:04");
        addNode(17, 1, "image", "finished",
                {{"type", "link"}, {"filename", "map_link"}, {"preview", "preview_map"}}, 0, "00:05");
        addNode(18, 1, "image", "finished",
                {{"type", "picture"}, {"filename", "karte"}, {"status", "transmissionerror"}}, 0, "00:06");
        // comment_node_id refers to the picture in node 12, so the run includes a message that
        // comments on an earlier entry.
        addNode(19, 1, "text", "finished", {{"text_id", "t3"}, {"comment_node_id", "12"}}, 0, "00:07");
        addNode(20, 1, "image", "finished", {{"type", "picture"}, {"filename", "no_such_picture"}}, 0,
                "00:08");
    }

    void ground() {
        display::Image* bg = contactBubble::image(QStringLiteral("bg_chat2"));
        bg->readjustSize(640, 1136);
        // Index 0 puts the ground behind everything else on the bottom layer. It is not part of
        // the list's content, so it stays when a screen is cleared.
        app->bottomLayer()->addChildAt(bg, 0);
    }

    // Stacks the entry under the previous one with the chat's gap, as the list does.
    template <class E> E* stack(E* entry, double gapPx) {
        entry->setGap(gapPx);
        // The first entry on a screen starts 10 below its gap, at 33 for a gap of 23. Later ones
        // start one gap below bottom_, whose old value does not matter while the content is empty.
        const double y = list->content()->numChildren() ? bottom_ + gapPx : gapPx + 10;
        place(entry, y);
        // The height is read after place(), so it is that of the entry as it stands in the list.
        bottom_ = y + entry->height();
        return entry;
    }
    // Lower edge of the last stacked entry, in the coordinates of the list's content.
    double bottom_ = 0;
};

TEST_F(ContactBubbleStackTest, EveryContactSideEntryStackedOnTheDarkTheme) {
    begin();
    startEntries();
    ground();
    Chat* page = chat.get();
    // One chat's worth of entries, screen after screen: each screen is written when the next
    // entry would run past its bottom.
    const QList<std::pair<double, std::function<ChatEntry*()>>> entries = {
        {23, [&] { return new NewMessage(page); }},
        {23, [&] { return new ChatMessageLeft(page, node(10), false, true); }},
        {8, [&] { return new ChatMessageLeft(page, node(11), false, false); }},
        {23, [&] { return new Picture(page, node(12), false, true); }},
        {23, [&] { return new Sticker(page, node(13), false, true); }},
        {23, [&] { return new Sticker(page, node(14), false, true); }},
        {23, [&] { return new ChatMessageAddContact(page, node(15), false, true); }},
        {23, [&] { return new ChatDisplaytext(page, node(16), false, true); }},
        {23, [&] { return new Picture(page, node(17), false, true); }},
        {23, [&] { return new Picture(page, node(18), false, true); }},
        {23, [&] { return new ChatMessageLeft(page, node(19), false, true); }},
        {23, [&] { return new Picture(page, node(20), false, true); }},
    };
    int screen = 0;
    // Writes the current screen to a numbered picture, then empties the list and starts again at
    // the top. The picture has to come first, since the entries are disposed of with the removal.
    auto flush = [&] {
        finish();
        screenshot(QStringLiteral("entries_contact_side_%1").arg(++screen));
        list->content()->removeChildren(0, -1, true);
        bottom_ = 0;
    };
    ChatEntry* previous = nullptr;
    QSet<QString> kinds;
    for (const auto& [gapPx, make] : entries) {
        // The table holds functions rather than entries, so each entry is built only when its turn
        // comes.
        ChatEntry* entry = make();
        // A run of one speaker shows one time, under its last message, as the list does it.
        if (previous && !entry->arrowShown()) previous->hideTime();
        stack(entry, gapPx);
        // An entry that ends below 1126 moves to a new screen, unless it is alone, since a fresh
        // screen would give it no more room. One ending at 1130, for example, is stacked again at
        // the top of the next picture.
        if (bottom_ > 1126 && list->content()->numChildren() > 1) {
            // Taken out before flush(), which would otherwise draw it in the old picture and
            // dispose of it with the rest.
            list->content()->removeChild(entry);
            flush();
            stack(entry, gapPx);
        }
        // Ten more than the limit above: this fails for an entry too tall to fit on a screen of
        // its own.
        EXPECT_LE(bottom_, 1136) << entry->type().toStdString();
        // Dereferencing the pointer makes typeid give the actual class instead of ChatEntry, so
        // the set counts distinct entry classes.
        kinds << QString::fromLatin1(typeid(*entry).name());
        // After a flush the earlier entries are gone, but entry was stacked again, so previous
        // points to a living one in the next round.
        previous = entry;
    }
    // The loop only flushes when an entry does not fit, so the last screen still has to be written
    // here.
    flush();
    EXPECT_EQ(kinds.size(), 6) << "every contact-side entry kind is in the pictures";
    EXPECT_GE(screen, 3);
}

TEST_F(ContactBubbleStackTest, AnAvatarChangeRenamesTheSpeakerOnEveryEntryThatNamesIt) {
    begin();
    addText("Mara neu", "Mara (neu)");
    addText("Unbekannt neu", "Unbekannt (neu)");
    drawAvatars({"mara2", "unbekannt2"});
    // Mara's sticker in the group chat, where a sticker names its speaker.
    addNode(30, 2, "image", "finished",
            {{"type", "sticker"}, {"filename", "sticker_ghost"}, {"side", "left"}, {"chat_type_id", "1"}}, 0,
            "00:09");
    startEntries();
    Chat* page = chat.get();
    auto* message = stack(new ChatMessageLeft(page, node(10), false, true), 23);
    auto* picture = stack(new Picture(page, node(12), false, true), 23);
    auto* sticker = stack(new Sticker(page, node(30), false, true), 23);
    auto* card = stack(new ChatMessageAddContact(page, node(15), false, true), 23);
    finish();
    for (auto [id, avatar, name] : {std::tuple{1, "mara2", "Mara neu"}, {4, "unbekannt2", "Unbekannt neu"}}) {
        // The model's own rows are changed through the pointer, both contacts before any event
        // goes out. What an entry shows afterwards therefore tells which event it reacted to.
        ChatType* row = app->chatTypesModel()->getTypeById(id);
        row->insert("avatar", avatar);
        row->insert("name", name);
    }
    // Announces contact 1 alone, although the row of contact 4 has already changed too.
    app->dispatchEventWith(App::_AVATAR_CHANGED, false, QVariantMap{{"chattype_id", 1}});
    const struct {
        const char* entry;
        ChatEntry* self;
        display::TextField* name;
        ChatEntryAvatar* avatar;
    } speakers[] = {
        {"message", message, message->nameLabel(), message->avatar()},
        {"picture", picture, picture->nameLabel(), picture->avatar()},
        {"sticker", sticker, sticker->nameLabel(), sticker->avatar()},
        {"card", card, nullptr, card->avatar()},
    };
    for (const auto& c : speakers) {
        // An assertion, not an expectation, because the next line dereferences the avatar.
        ASSERT_TRUE(c.avatar) << c.entry;
        EXPECT_EQ(c.avatar->avatarTexture(), "avatar_mara2") << c.entry;
        EXPECT_EQ(c.self->getChatType().value("name").toString(), "Mara neu") << c.entry;
        if (c.name) {
            EXPECT_EQ(c.name->text(), "Mara (neu)") << c.entry;
        }
    }
    // The card shows two people: its speaker, contact 1, has just been updated, while the contact
    // it offers waits for the event of type 4.
    EXPECT_EQ(card->contactName()->text(), "Unbekannt") << "the card's contact has not changed yet";
    app->dispatchEventWith(App::_AVATAR_CHANGED, false, QVariantMap{{"chattype_id", 4}});
    EXPECT_EQ(card->contactName()->text(), "Unbekannt (neu)");
    EXPECT_EQ(card->contactAvatar()->avatarTexture(), "avatar_unbekannt2");
    // The second event must not disturb what the first one set.
    EXPECT_EQ(message->nameLabel()->text(), "Mara (neu)") << "another chat type's change leaves the speaker";
}

} // namespace
