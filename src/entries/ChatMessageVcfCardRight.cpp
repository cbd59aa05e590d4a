/*
 * Draws a forwarded card on the player's side and, for a chat history, opens the linked contact's
 * chat on a tap. The constructor copies the chat records and works out the card kind; the parts
 * are built when the card first reaches the stage, held at alpha 0 and shown a moment later by a
 * timer. The bubble with its contents and the time label are separate children, so showing, hiding
 * and leaving the stage treat them as a pair. An empty contact record makes the card skip both
 * building and showing.
 */
#include "entries/ChatMessageVcfCardRight.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"

#include "core/Config.h"
#include "core/Hub.h"
#include "entries/ChatEntryAvatar.h"
#include "entries/ContactBubbleSupport.h"
#include "entries/PlayerSideLook.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/Clock.h"
#include "story/Node.h"
#include "story/PayloadValues.h"

#include <QLineF>
#include <QPointer>
#include <optional>

namespace look = playerSideLook;
using contactBubble::sx;
using contactBubble::sy;
using display::DisplayObject;

namespace {
// How far a finger may travel and still count as a tap rather than a scroll (stage pixels).
constexpr double kTapSlop = 20;
constexpr double kAvatarSlot = 80; // design px the avatar takes at the card's top left
} // namespace

ChatMessageVcfCardRight::ChatMessageVcfCardRight(ChatHost* parentChat, Node* node, bool sound, bool showArrow,
                                                 double gap)
    : ChatEntry(QStringLiteral("messageright")), parentChat_(parentChat), sound_(sound),
      showArrow_(showArrow) {
    node_ = node;
    setGap(gap);
    const QString linked = story::payloadText(node, QStringLiteral("link_chat_type_id"));
    // A missing or non-numeric id becomes 0 through toInt. If the lookup yields an empty record,
    // isSkipped stays true for the card's life, since the record is not read again.
    chatTypeContact_ = look::chatTypeById(linked.toInt());
    chatTypeChapter_ = look::chapterChatType(node);
    chatType_ = look::speakerChatType(node);
    // Without sound the card counts as already shown: show then passes false for first to
    // showParts, which sets full opacity with neither fade nor sound.
    initialized_ = !sound;
    // The card kind is the payload's type read as a number: "1" is 1 and "" is 0; missing is
    // neither.
    const QJsonValue type = node ? node->nodePayload.value(QStringLiteral("type")) : QJsonValue();
    // Stays empty when the payload holds no usable number, which keeps "no number" apart from 0.
    // The values 1, "1" and " 1.0 " give kind 1, 0 and "" give kind 0, and 2, "abc" or true give
    // -1.
    std::optional<double> value;
    if (type.isDouble()) {
        value = type.toDouble();
    } else if (type.isString()) {
        bool ok = true;
        const QString text = type.toString().trimmed();
        const double number = text.isEmpty() ? 0 : text.toDouble(&ok);
        if (ok) value = number;
    }
    kind_ = value && *value == 0 ? 0 : (value && *value == 1 ? 1 : -1);

    buildOnFirstStage([this] {
        if (isSkipped()) {
            // Nothing names this contact, so there is nothing to draw: the card takes no room and
            // the story goes on.
            setVisible(false);
            setTouchable(false);
            contactBubble::reportOnce(
                QStringLiteral("linkchattype:%1").arg(node_ ? node_->id : 0),
                QStringLiteral("ChatMessageVcfCardRight chat type is missing: %1 (node %2)")
                    .arg(story::payloadText(node_, QStringLiteral("link_chat_type_id")))
                    .arg(node_ ? node_->id : 0));
            return;
        }
        build();
        // Alpha 0 keeps the fresh parts unseen until the timer below calls show, which fades them
        // in or sets them to full opacity.
        bubbleSprite_->setAlpha(0);
        time_label_->setAlpha(0);
        timekeeping::Clock::instance().singleShot(
            1, [this] { show(); }, this);
    });
    // On a skipped card both pointers are still null; stopFades passes over nulls.
    addEventListener(DisplayObject::REMOVED_FROM_STAGE, [this](const display::Event&) {
        contactBubble::stopFades({bubbleSprite_, time_label_});
    });
}

void ChatMessageVcfCardRight::build() {
    const bool observation = contactBubble::isBeobachtung(chatTypeChapter_);
    const QColor bubbleColor =
        viewsupport::themeColor(observation ? QStringLiteral("ChatMessageRight.BubbleBeobachtung")
                                            : QStringLiteral("ChatMessageRight.Bubble"));
    const double bubbleAlpha = viewsupport::themeNumber(QStringLiteral("Chat.BubbleAlpha"));
    const double stageWidth = Config::getInstance()->stageWidth();
    // The layout runs from the right edge inwards. At scale 1 on a stage 640 wide, arrowRight is
    // 625, width is 0.89 * 578 = 514.42 and left is 625 - 20 - 514.42 = 90.58. The bubble
    // therefore ends at 605, and the arrow, which starts at 601, overlaps it by 4 so that no gap
    // shows.
    const double arrowRight = stageWidth - 15 * sy();
    const double width = 0.89 * (stageWidth - 62 * sx());
    const double height = 200 * sy();
    const double left = arrowRight - 20 * sy() - width;

    bubbleSprite_ = addChild(new display::Sprite());
    bubble_ = bubbleSprite_->addChild(look::nineSlice(QStringLiteral("message_bg"), QRectF(25, 25, 133, 87)));
    bubble_->setColor(bubbleColor);
    bubble_->setAlpha(bubbleAlpha);
    bubble_->readjustSize(width, height);
    bubble_->setX(left);
    bubble_arrow_ =
        bubbleSprite_->addChild(look::image(QStringLiteral("bubble_arrow_right"), 24 * sy(), 20 * sy()));
    bubble_arrow_->setColor(bubbleColor);
    bubble_arrow_->setAlpha(bubbleAlpha);
    bubble_arrow_->setPosition(arrowRight - 24 * sy(), 15 * sy());
    bubble_arrow_->setVisible(showArrow_);

    avatar_ = bubbleSprite_->addChild(new ChatEntryAvatar(chatTypeContact_, chatTypeContact_));
    avatar_->setPosition(left + 20 * sx(), 20 * sy());

    const QColor labelColor = viewsupport::themeColor(
        observation ? QStringLiteral("Chat.BubbleLabelBeobachtung") : QStringLiteral("Chat.BubbleLabel"));
    const QString font = look::fontName(QStringLiteral("Chat.ChatMessageFont"));
    const double fontSize = viewsupport::themeNumber(QStringLiteral("Chat.ChatMessageFontSize")) * sy();
    const double leading = viewsupport::themeNumber(QStringLiteral("Chat.ChatMessageLeading"));
    name_label_ = bubbleSprite_->addChild(look::label(font, fontSize, labelColor, leading));
    name_label_->setAutoSize(display::TextAutoSize::Vertical);
    // The name starts after a margin, the avatar's slot and another margin: 90.58 + 20 + 80 + 20 =
    // 210.58 in the same example, which leaves 605 - 20 - 210.58 = 374.42 for its width. The lower
    // bound of 1 keeps the box width positive on a very narrow stage.
    const double nameLeft = left + 20 * sx() + kAvatarSlot * sy() + 20 * sx();
    name_label_->setWidth(qMax(1.0, left + width - 20 * sx() - nameLeft));
    name_label_->setPosition(nameLeft, 20 * sy());
    setName();

    caption_label_ = bubbleSprite_->addChild(look::label(font, fontSize, labelColor, leading));
    caption_label_->setWordWrap(false);
    caption_label_->setAutoSize(display::TextAutoSize::Vertical);
    caption_label_->setHAlign(display::HAlign::Center);
    caption_label_->setWidth(width);
    caption_label_->setText(viewsupport::lang(kind_ == 0 ? QStringLiteral("Kontakt weitergeleitet")
                                                         : QStringLiteral("Chatverlauf weitergeleitet")));
    // Placed from the bottom up, so the text must be set first for the label's height to be known.
    // At scale 1 a caption 30 high sits at 200 - 45 - 30 = 125, and the separator at 125 - 20 - 1
    // = 104.
    caption_label_->setPosition(left, height - 45 * sy() - caption_label_->height());
    // The line keeps the player's bubble colour, also in an observation chat.
    separator_ = bubbleSprite_->addChild(
        new display::Quad(width, 1, viewsupport::themeColor(QStringLiteral("ChatMessageRight.Bubble"))));
    separator_->setPosition(left, caption_label_->y() - 20 * sy() - 1);
    separator_->setTouchable(false);

    // The time hangs on the entry rather than on bubbleSprite_, so it lies outside the bounds
    // tested for a tap and needs its own alpha in show and hide.
    time_label_ = addChild(look::label(QStringLiteral("Lato-Regular"), 20 * sy(),
                                       viewsupport::themeColor(QStringLiteral("Chat.TimeLabel")), 0));
    time_label_->setWordWrap(false);
    time_label_->setAutoSize(display::TextAutoSize::Horizontal);
    time_label_->setText(contactBubble::entryTime(node_, look::currentDay()));
    time_label_->setPosition(left + width - time_label_->width(), height + 5 * sy());

    if (kind_ == 1) {
        bubbleSprite_->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& event) {
            const display::TouchEvent* touch = display::TouchEvent::from(event);
            if (!touch) return;
            const display::Touch* ended = touch->getTouch(bubbleSprite_, display::TouchPhase::Ended);
            if (!ended) return;
            // Only a tap opens the chat: a touch that ends outside the card, or a scroll that
            // began on it, does not.
            const bool inside = bubbleSprite_->getBounds(nullptr).contains(ended->globalPos);
            if (inside && QLineF(ended->startGlobalPos, ended->globalPos).length() <= kTapSlop) onTap();
        });
    } else {
        bubbleSprite_->setTouchable(false);
    }
    time_label_->setTouchable(false);
}

void ChatMessageVcfCardRight::setName() {
    if (!name_label_) return;
    name_label_->setText(viewsupport::lang(chatTypeContact_.value(QStringLiteral("name")).toString()));
}

// The flash rises to full opacity in 0.2 s; at its peak the chat page is added while a second
// tween fades the flash out and then removes it. The callbacks hold the flash, the hub pointer and
// a copy of the record but not the card, so the card may be gone by then.
void ChatMessageVcfCardRight::onTap() {
    if (!app) return;
    Config* config = Config::getInstance();
    display::Image* flash = look::image(QStringLiteral("trans"));
    flash->readjustSize(config->stageWidth(), config->stageHeight());
    flash->setAlpha(0);
    // The flash covers the whole stage in the top layer, so it must not catch touches.
    flash->setTouchable(false);
    Overlays::current().topLayer()->addChild(flash);
    HubPointer hub(app);
    const QVariantMap linked = chatTypeContact_;
    anim::Juggler::main().tween(flash, 0.2, {{"alpha", 1.0}}, [flash, hub, linked] {
        anim::Juggler::main().tween(flash, 0.2, {{"alpha", 0.0}}, [flash] { flash->removeFromParent(true); });
        if (hub) Navigation::current().addPage(QStringLiteral("Chat"), linked, QStringLiteral("left"));
    });
}

void ChatMessageVcfCardRight::show() {
    setStatus(STATUS_SHOWN);
    if (isSkipped()) return;
    // Before the build there is nothing to fade. initialized_ is left as it was, so the show that
    // follows the build still counts as the first one.
    if (!bubbleSprite_) {
        setVisible(true);
        return;
    }
    // The flag has to be read here before it is set on the next line, or the first fade and its
    // sound would never happen.
    contactBubble::showParts({bubbleSprite_, time_label_}, parentChat_, !initialized_, sound_);
    initialized_ = true;
    bubbleSprite_->setVisible(true);
    setVisible(true);
}

void ChatMessageVcfCardRight::hide() {
    setStatus(STATUS_HIDDEN);
    // Before the first show the parts still have the alpha 0 they got right after the build.
    if (initialized_ && bubbleSprite_) {
        bubbleSprite_->setAlpha(0);
        time_label_->setAlpha(0);
    }
    setVisible(false);
}

void ChatMessageVcfCardRight::refreshContent() {
    setName();
}

void ChatMessageVcfCardRight::updateTime(int day) {
    if (!time_label_) return;
    time_label_->setText(contactBubble::entryTime(node_, day));
    // A new text can change the label's width, so x is worked out again to keep the right edges
    // aligned: with the bubble ending at 605, a label 60 wide goes to 545.
    time_label_->setX(bubble_->x() + bubble_->width() - time_label_->width());
    setName();
}

void ChatMessageVcfCardRight::hideTime() {
    // Only the visible flag changes, and neither show nor updateTime sets it back, so the time
    // stays hidden through later calls to them.
    if (time_label_) time_label_->setVisible(false);
}
