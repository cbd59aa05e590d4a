/*
 * Turns a node into a chat row that is built late: the constructor records the speaker, and
 * build() makes the parts once the row itself is added to a parent. build() leaves the row
 * transparent and schedules show(), which hands the whole row to the shared fade helpers. A tap
 * runs through onTap(), which asks the factory for a view and lays it over the chat. Since the
 * fades act on the row itself, they are stopped both on removal and in dispose().
 */
#include "entries/ChatDisplaytext.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"

#include "entries/ChatEntryAvatar.h"
#include "entries/ContactBubbleSupport.h"
#include "entries/FileContainer.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "story/Node.h"

#include "media/Displaytext.h"

#include <algorithm>

using namespace contactBubble;

namespace {
display::DisplayObject* defaultDisplaytext(Node* node) {
    return node ? new Displaytext(*node) : nullptr;
}
} // namespace

// The function-local static makes one factory for the whole program. Assigning to the returned
// reference replaces the view that later taps open, in rows that already exist too.
std::function<display::DisplayObject*(Node* node)>& ChatDisplaytext::displaytextFactory() {
    static std::function<display::DisplayObject*(Node*)> factory = defaultDisplaytext;
    return factory;
}

ChatDisplaytext::ChatDisplaytext(ChatHost* parentChat, Node* node, bool sound, bool showArrow, double gap)
    : ChatEntry(QStringLiteral("displaytext")), parentChat_(parentChat), sound_(sound),
      showArrow_(showArrow) {
    node_ = node;
    setGap(gap);
    // A silent entry counts as already shown, so its first show() passes false for the first-time
    // flag. With sound the flag is true once and false afterwards.
    initialized_ = !sound_;
    chatTypeChapter_ = chatTypeOfNode(node);
    chatType_ = speakerOf(node, chatTypeChapter_);
    // The target check skips ADDED events that belong to another object, such as a child, and
    // built_ keeps a second add from making the parts twice.
    addEventListener(ADDED, [this](const display::Event& e) {
        if (e.target == this && !built_) build();
    });
    addEventListener(REMOVED, [this](const display::Event& e) {
        if (e.target == this) stopFades({this});
    });
}

void ChatDisplaytext::build() {
    built_ = true;
    const double s = sy();
    const double h = sx();
    // This entry never lets its avatar take touches: the whole bubble is the tap.
    if (!chatType_.isEmpty() && showArrow_) {
        avatar_ = new ChatEntryAvatar(chatType_, chatTypeChapter_);
        addChild(avatar_);
    }
    bubbleGroup_ = new display::Sprite();
    bubbleGroup_->setX(62 * h);
    const QColor tint = themeColor(isBeobachtung(chatTypeChapter_) ? QStringLiteral("Chat.BubbleBeobachtung")
                                                                   : QStringLiteral("Chat.Bubble"));
    arrow_ = arrowImage(QStringLiteral("bubble_arrow"), tint);
    arrow_->setPosition(11 * s, 15 * s);
    arrow_->setVisible(showArrow_);
    // A provisional size: readjustSize() below replaces it once the tile and the name have been
    // measured.
    bubble_ = bubbleImage(tint, (avatar_ ? 0.91 : 0.85) * (stageWidth() - 62 * h), 134);
    bubble_->setX(arrow_->x() + arrow_->width() - 2 * s);
    bubbleGroup_->addChild(bubble_);
    bubbleGroup_->addChild(arrow_);
    if (avatar_) {
        nameLabel_ = makeLabel(QStringLiteral("Lato-Light"), 26 * s, nameColor(chatType_), false, 0);
        nameLabel_->setText(lang(chatType_.value(QStringLiteral("name")).toString()));
        nameLabel_->setPosition(bubble_->x() + CONTENT_HORIZONTAL_PADDING * h, 15 * s);
        bubbleGroup_->addChild(nameLabel_);
    }
    tile_ = new FileContainer(node_);
    // Scaled before its width and height are read for the bubble.
    tile_->setScale(0.7);
    bubbleGroup_->addChild(tile_);
    tile_->setPosition(bubble_->x() + 10, nameLabel_ ? nameLabel_->y() + nameLabel_->height() + 2 : 10);
    // The bubble holds the tile and its margins; a long name widens it so it never runs out.
    double width = tile_->width() + 20;
    if (nameLabel_)
        width = std::max(width, nameLabel_->x() + nameLabel_->width() + CONTENT_HORIZONTAL_PADDING * h -
                                    bubble_->x());
    // With a scale of 1, a tile 200 wide asks for 220, while a name 250 wide asks for 21 + 250 +
    // 21 = 292, so the bubble becomes 292 wide.
    bubble_->readjustSize(width, tile_->y() + tile_->height() + 10);

    // Made after the final resize, because it copies the bubble's size, and added last so that it
    // lies over the tile.
    tapArea_ = new EntryTapArea(bubble_->width(), bubble_->height());
    tapArea_->setName(QStringLiteral("displaytextTap"));
    tapArea_->setX(bubble_->x());
    tapArea_->setOnTap([this] { onTap(); });
    bubbleGroup_->addChild(tapArea_);
    addChild(bubbleGroup_);

    setAlpha(0);
    timekeeping::Clock::instance().singleShot(
        1, [this] { show(); }, this);
}

void ChatDisplaytext::onTap() {
    Hub* app = hub();
    if (!app) return;
    SoundAndVideo::current().playSound(QStringLiteral("click"));
    // The first call tests whether a factory is set, the second runs it. An empty factory and a
    // null view both end in the report below.
    display::DisplayObject* view = displaytextFactory() ? displaytextFactory()(node_) : nullptr;
    if (!view) {
        reportMissing(QStringLiteral("The full-screen text cannot be shown in this build"));
        return;
    }
    Overlays::current().addOverlay(view);
}

void ChatDisplaytext::show() {
    setStatus(STATUS_SHOWN);
    // initialized_ is read here before it is set, so the order of these two lines matters.
    showParts({this}, parentChat_, !initialized_, sound_);
    initialized_ = true;
    setVisible(true);
}

void ChatDisplaytext::hide() {
    setStatus(STATUS_HIDDEN);
    // A row that has not been shown yet has nothing to fade out; it is just made invisible.
    if (initialized_) hideParts({this});
    setVisible(false);
}

void ChatDisplaytext::dispose() {
    stopFades({this});
    ChatEntry::dispose();
}
