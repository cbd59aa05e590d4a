// The entry avatar on its own: its picture in the tinted ring, the placeholder for a chat type
// without a picture, taps only while the entry lets it take touches, and its own rebuild when
// its chat type's avatar changes.
#include "entries/ChatEntryAvatar.h"
#include "EntriesStageB.h"

#include "platform/display/Image.h"
#include "story/ChatTypesModel.h"

namespace {

// Puts bare avatars into the list without an entry around them, so each test switches touches on
// itself with setTouchEvent(). Taps are observed through the AVATAR_CLICKED event of the app, and
// rebuilds are set off by sending _AVATAR_CHANGED by hand.
class ChatEntryAvatarTest : public EntriesStageB {
protected:
    // Type 3 names a picture that is never drawn, which leads to the placeholder. The picture
    // "mara_alt" is drawn but belongs to no type yet; the rebuild test switches to it.
    void begin() {
        addChatType(1, "Mara", "mara");
        addChatType(2, "Gruppe", "gruppe", 1);
        addChatType(3, "Niemand", "hat_kein_bild");
        drawAvatars({"mara", "mara_alt"});
    }
    // A chapterId of 0 passes an empty map as the chat, and the avatar then uses the speaker's own
    // chat type for it.
    ChatEntryAvatar* avatar(int id, int chapterId = 0, double y = 0) {
        auto* view = new ChatEntryAvatar(contactBubble::chatTypeById(id),
                                         chapterId ? contactBubble::chatTypeById(chapterId) : QVariantMap());
        view->setY(y);
        list->content()->addChild(view);
        return view;
    }
};

TEST_F(ChatEntryAvatarTest, PictureRingAndPlaceholder) {
    begin();
    startEntries();
    ChatEntryAvatar* mara = avatar(1);
    ChatEntryAvatar* nobody = avatar(3, 0, 100);
    EXPECT_EQ(mara->avatarTexture(), "avatar_mara");
    EXPECT_EQ(nobody->avatarTexture(), "avatar_placeholder") << "a missing picture shows the silhouette";
    // Measured in the avatar's own coordinates, so its place in the list does not matter.
    const QRectF bounds = mara->getBounds(mara);
    EXPECT_NEAR(bounds.left(), 10, 0.01);
    EXPECT_NEAR(bounds.width(), ChatEntryAvatar::AVATAR_SIZE + 10, 0.01);
    EXPECT_EQ(mara->chatTypeChapter().value("id").toInt(), 1) << "the chat defaults to the speaker";
}

TEST_F(ChatEntryAvatarTest, TapsOnlyWhileTouchesAreOn) {
    begin();
    startEntries();
    // Speaker 1 in the chat of type 2: two different ids, so a mix-up of the two maps in the event
    // would show.
    ChatEntryAvatar* member = avatar(1, 2);
    QList<QVariantMap> clicks;
    app->addEventListener(
        App::AVATAR_CLICKED, [&](const display::Event& e) { clicks << e.data.toMap(); }, app);
    tap(member);
    EXPECT_TRUE(clicks.isEmpty()) << "off until the entry shows";
    member->setTouchEvent(true);
    // Began and Ended are sent separately so that the click count can be checked between them.
    stage()->injectTouch(display::TouchPhase::Began, member->getBounds(nullptr).center());
    EXPECT_TRUE(clicks.isEmpty()) << "a touch acts when it ends, not when it begins";
    stage()->injectTouch(display::TouchPhase::Ended, member->getBounds(nullptr).center());
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.first().value("chatType").toMap().value("id").toInt(), 1);
    EXPECT_EQ(clicks.first().value("chatTypeChapter").toMap().value("id").toInt(), 2);
    member->setTouchEvent(false);
    tap(member);
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(ChatEntryAvatarTest, RebuildsOnItsOwnChatTypesAvatarChange) {
    begin();
    startEntries();
    ChatEntryAvatar* mara = avatar(1);
    mara->setTouchEvent(true);
    app->chatTypesModel()->getTypeById(1)->insert("avatar", "mara_alt");
    // The model already holds "mara_alt" here, but the event names type 2, so the old picture has
    // to stay. Only the next event, for type 1, brings the new one.
    app->dispatchEventWith(App::_AVATAR_CHANGED, false, QVariantMap{{"chattype_id", 2}});
    EXPECT_EQ(mara->avatarTexture(), "avatar_mara");
    app->dispatchEventWith(App::_AVATAR_CHANGED, false, QVariantMap{{"chattype_id", 1}});
    EXPECT_EQ(mara->avatarTexture(), "avatar_mara_alt");
    QList<QVariantMap> clicks;
    app->addEventListener(
        App::AVATAR_CLICKED, [&](const display::Event& e) { clicks << e.data.toMap(); }, app);
    // Touches were switched on once, before the rebuild, so this tap passes only if the setting is
    // carried over to the new picture.
    tap(mara);
    EXPECT_EQ(clicks.size(), 1) << "the rebuilt picture still takes taps";
}

} // namespace
