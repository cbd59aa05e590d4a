#include "entries/ChatAudioplayerRight.h"

#include "core/Config.h"
#include "entries/ContactBubbleSupport.h"
#include "entries/PlayerSideLook.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace look = playerSideLook;
using contactBubble::sy;

ChatAudioplayerRight::ChatAudioplayerRight(ChatHost* parentChat, Node* node, bool sound, bool showArrow,
                                           double gap)
    : ChatAudioplayer(parentChat, node, sound, showArrow, gap) {
    type_ = QStringLiteral("messageright");
}

void ChatAudioplayerRight::onAddedToStage() {
    const bool observation = contactBubble::isBeobachtung(chatTypeChapter);
    const QColor bubbleColor =
        viewsupport::themeColor(observation ? QStringLiteral("ChatMessageRight.BubbleBeobachtung")
                                            : QStringLiteral("ChatMessageRight.Bubble"));
    const double bubbleAlpha = viewsupport::themeNumber(QStringLiteral("Chat.BubbleAlpha"));
    bubbleSprite = addChild(new display::Sprite());
    bubble = bubbleSprite->addChild(look::nineSlice(QStringLiteral("message_bg"), QRectF(25, 25, 133, 87)));
    bubble->setColor(bubbleColor);
    bubble->setAlpha(bubbleAlpha);
    bubble_arrow =
        bubbleSprite->addChild(look::image(QStringLiteral("bubble_arrow_right"), 24 * sy(), 20 * sy()));
    bubble_arrow->setColor(bubbleColor);
    bubble_arrow->setAlpha(bubbleAlpha);
    bubble_arrow->setVisible(showArrow_);

    buildPlayer(20 * sy(), 0);
    setBubbleText();
    bubble_arrow->setPosition(bubble->width() - 4 * sy(), 15 * sy());
    // The bubble stands like the player's text bubbles: its tail ends 15 from the right edge.
    const double stageWidth = Config::getInstance()->stageWidth();
    bubbleSprite->setX(stageWidth - 15 * sy() - 20 * sy() - bubble->width());

    // Always the double tick at full opacity: a voice message of the player counts as read.
    const QColor tickColor = viewsupport::themeColor(QStringLiteral("ChatMessageRight.TickColor"));
    tickSprite = addChild(new display::Sprite());
    tickSprite->setTouchable(false);
    tick_read = tickSprite->addChild(look::image(QStringLiteral("icon_tick"), 17 * sy(), 13 * sy()));
    tick_read->setColor(tickColor);
    tick_sent = tickSprite->addChild(look::image(QStringLiteral("icon_tick"), 17 * sy(), 13 * sy()));
    tick_sent->setColor(tickColor);
    tick_sent->setX(17 * sy());
    const double bubbleBottom = bubble->height();
    const double bubbleRight = bubbleSprite->x() + bubble->width();
    tickSprite->setPosition(bubbleRight - 4 * sy() - 34 * sy(), bubbleBottom + 10 * sy());

    time_label =
        addChild(look::label(QStringLiteral("Lato-Light"), 20 * sy(),
                             viewsupport::themeColor(QStringLiteral("ChatMessageRight.TimeLabel")), -4));
    time_label->setWordWrap(false);
    time_label->setAutoSize(display::TextAutoSize::Horizontal);
    time_label->setText(contactBubble::entryTime(node, look::currentDay()));
    time_label->setPosition(tickSprite->x() - 5 * sy() - time_label->width(), bubbleBottom + 5 * sy());

    setFilename();
    dispatchReady();
}
