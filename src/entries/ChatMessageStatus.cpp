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
    : ChatEntry(QStringLiteral("textstatus")), parentChat(parentChat) {
    this->node = node;
    chatTypeChapter = look::chapterChatType(node);
    chatType = look::speakerChatType(node);
    buildOnFirstStage([this] { build(); });
    addEventListener(DisplayObject::REMOVED_FROM_STAGE,
                     [this](const display::Event&) { transitionTween.reset(); });
}

void ChatMessageStatus::build() {
    const bool observation = parentChat && contactBubble::isBeobachtung(parentChat->hostChatType());
    bubbleSprite = addChild(new display::Sprite());
    bubble = bubbleSprite->addChild(
        look::lineBubble(QStringLiteral("message_bg"), QRectF(25, 25, 133, 87), observation));
    const QString iconName = story::payloadText(node, QStringLiteral("status_icon"));
    if (!iconName.isEmpty()) {
        icon = bubbleSprite->addChild(look::image(iconName, 34 * sy(), 34 * sy()));
        icon->setPosition(15 * sx(), 12 * sy());
    }
    bubble_label = bubbleSprite->addChild(look::lineLabel());
    if (icon)
        bubble_label->setPosition(icon->x() + icon->width() + 10 * sx(), 17 * sy());
    else
        bubble_label->setPosition(16 * sx(), 12 * sy());

    const QString offline = story::payloadText(node, QStringLiteral("offline_text"));
    setBubbleText(
        viewsupport::lang(offline.isEmpty() ? story::payloadText(node, QStringLiteral("text_id")) : offline));
    setTouchable(false);
}

void ChatMessageStatus::setBubbleText(const QString& text) {
    if (!bubble_label) return;
    QString shown = text;
    const QString placeholder = QStringLiteral("%chat_type_name%");
    const qsizetype at = shown.indexOf(placeholder);
    if (at >= 0)
        shown.replace(at, placeholder.size(),
                      viewsupport::lang(chatType.value(QStringLiteral("name")).toString()));
    bubble_label->setText(shown);

    const double labelBottom = bubble_label->y() * 2 + bubble_label->height() - 9 * sy();
    double width = 0, height = 0;
    if (icon) {
        width = bubble_label->x() + bubble_label->width() + icon->x();
        height = qMax(labelBottom, icon->height() + icon->y() * 2);
    } else {
        width = bubble_label->x() * 2 + bubble_label->width();
        height = labelBottom;
    }
    bubble->readjustSize(width, height);
    setPivotX(width / 2);
    setX(Config::getInstance()->stageWidth() / 2);
}

QString ChatMessageStatus::getSound() const {
    const QString iconName = story::payloadText(node, QStringLiteral("status_icon"));
    if (iconName == QLatin1String("icon-warning-red")) return QStringLiteral("warning-red");
    if (iconName == QLatin1String("icon-warning-yellow")) return QStringLiteral("warning-yellow");
    if (iconName == QLatin1String("icon-stop")) return QStringLiteral("not-send");
    if (iconName == QLatin1String("icon-offline")) return QStringLiteral("status-off");
    return QStringLiteral("status");
}

void ChatMessageStatus::show() {
    setStatus(STATUS_SHOWN);
    setVisible(true);
    if (!initialized && wasHidden_) {
        // Visible since it was built; its first show (after the list hid it) fades it in, for
        // the history as for a new line.
        initialized = true;
        appearDelay = contactBubble::listMoves(parentChat);
        setAlpha(0);
        anim::Juggler& juggler = anim::Juggler::main();
        transitionTween = {juggler, juggler.tween(this, 0.6, {{"alpha", 1.0}})};
        return;
    }
    transitionTween.reset();
    setAlpha(1);
}

void ChatMessageStatus::hide() {
    setStatus(STATUS_HIDDEN);
    wasHidden_ = true;
    if (initialized) setAlpha(0);
    setVisible(false);
}
