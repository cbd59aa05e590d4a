/*
 * Draws a chat type's picture in a ring and reports taps on it together with the chat they came
 * from. The parts are made when the object is added to a parent, and are thrown away and made
 * again when the avatar of its chat type changes. The touch flag lives outside the parts, so it
 * survives such a rebuild.
 */
#include "entries/ChatEntryAvatar.h"
#include "core/hub/StoryHandovers.h"

#include "core/MyAssetManager.h"
#include "entries/ContactBubbleSupport.h"
#include "platform/display/Image.h"

using namespace contactBubble;

// Without a chapter chat type the speaker's own record stands in for it, so a tap hands over two
// filled records whenever the speaker is known.
ChatEntryAvatar::ChatEntryAvatar(const QVariantMap& chatType, const QVariantMap& chatTypeChapter)
    : chatType_(chatType), chatTypeChapter_(chatTypeChapter.isEmpty() ? chatType : chatTypeChapter) {
    addEventListener(ADDED, [this](const display::Event& e) {
        if (e.target == this && !built_) build();
    });
    // Only while built, and only for its own chat type.
    onAvatarChanged(this, [this](int id) {
        // refreshChatType() comes after the built_ test, so an unbuilt avatar leaves its record as
        // it is.
        if (built_ && refreshChatType(chatType_, id)) {
            release();
            build();
        }
    });
}

ChatEntryAvatar::~ChatEntryAvatar() = default;

void ChatEntryAvatar::build() {
    built_ = true;
    const double s = sy();
    picture_ = new display::Sprite();
    picture_->setX(10 * s);
    picture_->setTouchable(false);
    display::Image* outline = image(QStringLiteral("avatar_outline_details"));
    outline->readjustSize((AVATAR_SIZE + 10) * s, (AVATAR_SIZE + 10) * s);
    outline->setColor(themeColor(QStringLiteral("ContactDetails.AvatarOutline")));
    picture_->addChild(outline);
    // A chat type whose avatar texture is missing shows the neutral silhouette.
    const QString wanted = QStringLiteral("avatar_") + chatType_.value(QStringLiteral("avatar")).toString();
    MyAssetManager* store = MyAssetManager::getInstance();
    avatarTexture_ = store->getTexture(wanted) ? wanted : QStringLiteral("avatar_placeholder");
    display::Image* face = image(avatarTexture_);
    // The face is 62 wide in a ring of 72, so an offset of 5 on each side centres it.
    face->readjustSize(AVATAR_SIZE * s, AVATAR_SIZE * s);
    face->setPosition(5 * s, 5 * s);
    picture_->addChild(face);
    addChild(picture_);

    tapArea_ = new EntryTapArea((AVATAR_SIZE + 10) * s, (AVATAR_SIZE + 10) * s);
    tapArea_->setX(10 * s);
    tapArea_->setName(QStringLiteral("avatarTap"));
    // Carries over a setTouchEvent() made before this build or before a rebuild.
    tapArea_->setTouchable(touchable_);
    tapArea_->setOnTap([this] {
        if (!touchable_) return;
        if (hub()) StoryHandovers::current().dispatchAvatarClicked(chatType_, chatTypeChapter_);
    });
    addChild(tapArea_);
}

void ChatEntryAvatar::release() {
    // Both pointers are cleared along with the children, since setTouchEvent() tests tapArea_ and
    // would otherwise reach a removed object. Clearing built_ lets build() run again.
    removeChildren(0, -1, true);
    picture_ = nullptr;
    tapArea_ = nullptr;
    built_ = false;
}

void ChatEntryAvatar::setTouchEvent(bool enabled) {
    touchable_ = enabled;
    if (tapArea_) tapArea_->setTouchable(enabled);
}

void ChatEntryAvatar::dispose() {
    touchable_ = false;
    release();
    MainView::dispose();
}
