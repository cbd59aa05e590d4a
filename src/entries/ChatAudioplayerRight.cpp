/*
 * Draws the player's own voice message: a bubble at the right of the stage, with two ticks and the
 * time below it. Only the build is replaced; finding the sound, playing, pausing and seeking come
 * from the base class, which calls this build when the entry first joins the stage. The inherited
 * code works on the members filled here.
 */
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
    const bool observation = contactBubble::isBeobachtung(chatTypeChapter_);
    const QColor bubbleColor =
        viewsupport::themeColor(observation ? QStringLiteral("ChatMessageRight.BubbleBeobachtung")
                                            : QStringLiteral("ChatMessageRight.Bubble"));
    const double bubbleAlpha = viewsupport::themeNumber(QStringLiteral("Chat.BubbleAlpha"));
    bubbleSprite_ = addChild(new display::Sprite());
    bubble_ = bubbleSprite_->addChild(look::nineSlice(QStringLiteral("message_bg"), QRectF(25, 25, 133, 87)));
    bubble_->setColor(bubbleColor);
    bubble_->setAlpha(bubbleAlpha);
    bubble_arrow_ =
        bubbleSprite_->addChild(look::image(QStringLiteral("bubble_arrow_right"), 24 * sy(), 20 * sy()));
    bubble_arrow_->setColor(bubbleColor);
    bubble_arrow_->setAlpha(bubbleAlpha);
    bubble_arrow_->setVisible(showArrow_);

    // There is no avatar and no name on this side, so the player starts at the bubble's top.
    buildPlayer(20 * sy(), 0);
    setBubbleText();
    // Placed only now because it hangs on the bubble's right edge, which setBubbleText() has just
    // set.
    bubble_arrow_->setPosition(bubble_->width() - 4 * sy(), 15 * sy());
    // The bubble stands like the player's text bubbles: its tail ends 15 from the right edge.
    const double stageWidth = Config::getInstance()->stageWidth();
    // With a stage 640 wide, sy() at 1 and a bubble of 463 this gives 142: the bubble ends at 605
    // and its arrow, 20 further out, at 625.
    bubbleSprite_->setX(stageWidth - 15 * sy() - 20 * sy() - bubble_->width());

    // Always the double tick at full opacity: a voice message of the player counts as read.
    const QColor tickColor = viewsupport::themeColor(QStringLiteral("ChatMessageRight.TickColor"));
    tickSprite_ = addChild(new display::Sprite());
    tickSprite_->setTouchable(false);
    tick_read_ = tickSprite_->addChild(look::image(QStringLiteral("icon_tick"), 17 * sy(), 13 * sy()));
    tick_read_->setColor(tickColor);
    tick_sent_ = tickSprite_->addChild(look::image(QStringLiteral("icon_tick"), 17 * sy(), 13 * sy()));
    tick_sent_->setColor(tickColor);
    tick_sent_->setX(17 * sy());
    const double bubbleBottom = bubble_->height();
    const double bubbleRight = bubbleSprite_->x() + bubble_->width();
    // Two ticks of 17 make 34, so the pair ends 4 short of the bubble's right edge: 567 to 601 for
    // a bubble that ends at 605.
    tickSprite_->setPosition(bubbleRight - 4 * sy() - 34 * sy(), bubbleBottom + 10 * sy());

    time_label_ =
        addChild(look::label(QStringLiteral("Lato-Light"), 20 * sy(),
                             viewsupport::themeColor(QStringLiteral("ChatMessageRight.TimeLabel")), -4));
    time_label_->setWordWrap(false);
    time_label_->setAutoSize(display::TextAutoSize::Horizontal);
    time_label_->setText(contactBubble::entryTime(node_, look::currentDay()));
    // The text has to be set before its width is read; the time then ends 5 left of the ticks.
    time_label_->setPosition(tickSprite_->x() - 5 * sy() - time_label_->width(), bubbleBottom + 5 * sy());

    setFilename();
    dispatchReady();
}
