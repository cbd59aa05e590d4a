/*
 * Builds a centred status bubble for a chat node once the entry first reaches the stage, then
 * shows and hides it on request. The chat records are read at construction and the sprites are
 * made later, so the display pointers stay null until then. The label's text is set in
 * setBubbleText, which also sizes the bubble and centres the entry. show and hide share two flags
 * that let the line fade in once and appear at full opacity after that.
 */
#include "entries/ChatMessageStatus.h"

#include "core/Config.h"
#include "entries/ChatHost.h"
#include "entries/ContactBubbleSupport.h"
#include "entries/PlayerSideLook.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "story/Node.h"
#include "story/PayloadValues.h"

namespace look = playerSideLook;
using contactBubble::sx;
using contactBubble::sy;
using display::DisplayObject;

ChatMessageStatus::ChatMessageStatus(ChatHost* parentChat, Node* node)
    : ChatEntry(QStringLiteral("textstatus")), parentChat_(parentChat) {
    node_ = node;
    chatTypeChapter_ = look::chapterChatType(node);
    chatType_ = look::speakerChatType(node);
    // Only the look waits for the stage; getSound reads the payload and can answer before that.
    buildOnFirstStage([this] { build(); });
    addEventListener(DisplayObject::REMOVED_FROM_STAGE,
                     [this](const display::Event&) { transitionTween_.reset(); });
}

void ChatMessageStatus::build() {
    const bool observation = parentChat_ && contactBubble::isBeobachtung(parentChat_->hostChatType());
    bubbleSprite_ = addChild(new display::Sprite());
    bubble_ = bubbleSprite_->addChild(
        look::lineBubble(QStringLiteral("message_bg"), QRectF(25, 25, 133, 87), observation));
    const QString iconName = story::payloadText(node_, QStringLiteral("status_icon"));
    if (!iconName.isEmpty()) {
        icon_ = bubbleSprite_->addChild(look::image(iconName, 34 * sy(), 34 * sy()));
        icon_->setPosition(15 * sx(), 12 * sy());
    }
    bubble_label_ = bubbleSprite_->addChild(look::lineLabel());
    if (icon_)
        bubble_label_->setPosition(icon_->x() + icon_->width() + 10 * sx(), 17 * sy());
    else
        bubble_label_->setPosition(16 * sx(), 12 * sy());

    // offline_text wins over text_id when both are set. This step follows the others because
    // setBubbleText measures the icon and the label made above.
    const QString offline = story::payloadText(node_, QStringLiteral("offline_text"));
    setBubbleText(viewsupport::lang(offline.isEmpty() ? story::payloadText(node_, QStringLiteral("text_id"))
                                                      : offline));
    setTouchable(false);
}

void ChatMessageStatus::setBubbleText(const QString& text) {
    // Before build has run there is no label, so the text is dropped and build later sets its own
    // from the payload.
    if (!bubble_label_) return;
    QString shown = text;
    const QString placeholder = QStringLiteral("%chat_type_name%");
    const qsizetype at = shown.indexOf(placeholder);
    if (at >= 0)
        shown.replace(at, placeholder.size(),
                      viewsupport::lang(chatType_.value(QStringLiteral("name")).toString()));
    bubble_label_->setText(shown);

    // The top margin is repeated below the text, less 9 scaled px. At scale 1 without an icon, y
    // 12 and a label 30 high give 24 + 30 - 9 = 45. Beside an icon, y 17 gives 55, and an icon 34
    // high at y 12 raises the height to 34 + 24 = 58.
    const double labelBottom = bubble_label_->y() * 2 + bubble_label_->height() - 9 * sy();
    double width = 0, height = 0;
    if (icon_) {
        width = bubble_label_->x() + bubble_label_->width() + icon_->x();
        height = qMax(labelBottom, icon_->height() + icon_->y() * 2);
    } else {
        width = bubble_label_->x() * 2 + bubble_label_->width();
        height = labelBottom;
    }
    bubble_->readjustSize(width, height);
    // The pivot moves to the new middle with each text, so x at half the stage width keeps the
    // line centred.
    setPivotX(width / 2);
    setX(Config::getInstance()->stageWidth() / 2);
}

QString ChatMessageStatus::getSound() const {
    const QString iconName = story::payloadText(node_, QStringLiteral("status_icon"));
    if (iconName == QLatin1String("icon-warning-red")) return QStringLiteral("warning-red");
    if (iconName == QLatin1String("icon-warning-yellow")) return QStringLiteral("warning-yellow");
    if (iconName == QLatin1String("icon-stop")) return QStringLiteral("not-send");
    if (iconName == QLatin1String("icon-offline")) return QStringLiteral("status-off");
    return QStringLiteral("status");
}

void ChatMessageStatus::show() {
    setStatus(STATUS_SHOWN);
    setVisible(true);
    if (!initialized_ && wasHidden_) {
        // Visible since it was built; its first show (after the list hid it) fades it in, for
        // the history as for a new line.
        initialized_ = true;
        appearDelay_ = contactBubble::listMoves(parentChat_);
        setAlpha(0);
        anim::Juggler& juggler = anim::Juggler::main();
        transitionTween_ = {juggler, juggler.tween(this, 0.6, {{"alpha", 1.0}})};
        return;
    }
    transitionTween_.reset();
    setAlpha(1);
}

void ChatMessageStatus::hide() {
    setStatus(STATUS_HIDDEN);
    // Arms the fade in show: a line that was never hidden is already on view and must not blink
    // out to fade in.
    wasHidden_ = true;
    if (initialized_) setAlpha(0);
    setVisible(false);
}
