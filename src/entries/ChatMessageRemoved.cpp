/*
 * Builds the centred line once it first reaches the stage and fades it in only if it was hidden
 * before. build() makes the bubble and label, and setBubbleText() fits the one to the other.
 * show() and hide() share initialized_ and wasHidden_: a line shown without an earlier hide() is
 * opaque at once, while the first show() after a hide() starts the single fade.
 */
#include "entries/ChatMessageRemoved.h"

#include "core/Config.h"
#include "entries/ChatHost.h"
#include "entries/ContactBubbleSupport.h"
#include "entries/PlayerSideLook.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace look = playerSideLook;
using contactBubble::sx;
using contactBubble::sy;
using display::DisplayObject;

ChatMessageRemoved::ChatMessageRemoved(ChatHost* parentChat, Node* node)
    : ChatEntry(QStringLiteral("removed")), parentChat_(parentChat) {
    node_ = node;
    buildOnFirstStage([this] { build(); });
    addEventListener(DisplayObject::REMOVED_FROM_STAGE,
                     [this](const display::Event&) { transitionTween_.reset(); });
}

void ChatMessageRemoved::build() {
    const bool observation = parentChat_ && contactBubble::isBeobachtung(parentChat_->hostChatType());
    bubbleSprite_ = addChild(new display::Sprite());
    bubble_ = bubbleSprite_->addChild(
        look::lineBubble(QStringLiteral("dayentry_bg"), QRectF(15, 15, 15, 15), observation));
    bubble_label_ = bubbleSprite_->addChild(look::lineLabel());
    bubble_label_->setPosition(16 * sx(), 12 * sy());
    setBubbleText(viewsupport::lang(QStringLiteral("Nachricht entfernt")));
    setTouchable(false);
}

// Does nothing until build() has made the label. At a scale of 1, a label 200 wide and 30 high
// gives a bubble of 16 * 2 + 200 + 2 = 234 by 12 * 2 + 30 - 9 = 45; the pivot at 117 then keeps
// the line centred whatever the text's length.
void ChatMessageRemoved::setBubbleText(const QString& text) {
    if (!bubble_label_) return;
    bubble_label_->setText(text);
    const double width = bubble_label_->x() * 2 + bubble_label_->width() + 2;
    const double height = bubble_label_->y() * 2 + bubble_label_->height() - 9;
    bubble_->readjustSize(width, height);
    setPivotX(width / 2);
    setX(Config::getInstance()->stageWidth() / 2);
}

void ChatMessageRemoved::show() {
    setStatus(STATUS_SHOWN);
    if (!initialized_ && wasHidden_) {
        initialized_ = true;
        appearDelay_ = contactBubble::listMoves(parentChat_);
        setAlpha(0);
        anim::Juggler& juggler = anim::Juggler::main();
        transitionTween_ = {juggler, juggler.tween(this, 0.6, {{"alpha", 1.0}})};
    } else if (!transitionTween_.active()) {
        // A later show is at full opacity at once; a first fade still under way goes on.
        setAlpha(1);
    }
    setVisible(true);
}

void ChatMessageRemoved::hide() {
    setStatus(STATUS_HIDDEN);
    wasHidden_ = true;
    if (initialized_) setAlpha(0);
    setVisible(false);
}
