#include "entries/ChatMessageRight.h"
#include "core/hub/SoundAndVideo.h"

#include "core/Config.h"
#include "entries/ContactBubbleSupport.h"
#include "entries/PlayerSideLook.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "story/Node.h"
#include "story/PayloadValues.h"

#include <QRegularExpression>
#include <optional>

namespace look = playerSideLook;
using contactBubble::sx;
using contactBubble::sy;
using display::DisplayObject;

namespace {
constexpr double kBubbleShare = 0.85; // of the stage width, the widest a bubble gets
// The leading whole number of a text, as a story's relationship change is written ("+5", "-10").
std::optional<int> leadingNumber(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toInt();
}
} // namespace

ChatMessageRight::ChatMessageRight(ChatHost* parentChat, Node* node, bool sound, bool showArrow, double gap,
                                   int delay)
    : ChatEntry(QStringLiteral("messageright")), parentChat_(parentChat), sound_(sound),
      showArrow_(showArrow), delay_(delay) {
    this->node = node;
    this->gap = gap;
    chatTypeChapter = look::chapterChatType(node);
    chatType = look::speakerChatType(node);
    initialized = !sound;
    buildOnFirstStage([this] {
        build();
        // A self-showing kind: transparent now, shown by itself a moment later.
        setAlpha(0);
        timekeeping::Clock::instance().singleShot(
            1, [this] { show(); }, this);
    });
    addEventListener(DisplayObject::REMOVED_FROM_STAGE, [this](const display::Event&) { fade_.reset(); });
}

double ChatMessageRight::maxBubbleWidth() const {
    return Config::getInstance()->stageWidth() * kBubbleShare;
}

void ChatMessageRight::build() {
    const bool observation = contactBubble::isBeobachtung(chatTypeChapter);
    const QColor bubbleColor =
        viewsupport::themeColor(observation ? QStringLiteral("ChatMessageRight.BubbleBeobachtung")
                                            : QStringLiteral("ChatMessageRight.Bubble"));
    const double bubbleAlpha = viewsupport::themeNumber(QStringLiteral("Chat.BubbleAlpha"));
    const double arrowRight = Config::getInstance()->stageWidth() - 15 * sy();

    bubbleSprite = addChild(new display::Sprite());
    bubble = bubbleSprite->addChild(look::nineSlice(QStringLiteral("message_bg"), QRectF(25, 25, 133, 87)));
    bubble->setColor(bubbleColor);
    bubble->setAlpha(bubbleAlpha);
    bubble->readjustSize(maxBubbleWidth(), 80 * sy());
    bubble->setX(arrowRight - 20 * sy() - maxBubbleWidth());
    bubble_arrow =
        bubbleSprite->addChild(look::image(QStringLiteral("bubble_arrow_right"), 24 * sy(), 20 * sy()));
    bubble_arrow->setColor(bubbleColor);
    bubble_arrow->setAlpha(bubbleAlpha);
    bubble_arrow->setPosition(arrowRight - 24 * sy(), 15 * sy());
    bubble_arrow->setVisible(showArrow_);
    smileySprite = bubbleSprite->addChild(new display::Sprite());
    smileySprite->setTouchable(false);

    // The relationship label: set at every build, history included, and faded in late so that
    // it reads as the consequence of the answer.
    beziehung_label = addChild(look::label(QStringLiteral("Lato-Regular"), 24 * sy(), QColor(), -2));
    beziehung_label->setWordWrap(false);
    beziehung_label->setAutoSize(display::TextAutoSize::Horizontal);
    const QString change = story::payloadText(node, QStringLiteral("beziehungsstatus"));
    const std::optional<int> amount = leadingNumber(change);
    if (!change.trimmed().isEmpty() && change.toDouble() != 0 &&
        story::payloadText(node, QStringLiteral("beziehungsstatus_art")) == QLatin1String("additiv")) {
        QString prefix;
        const QVariantMap changed = look::chatTypeById(
            story::payloadText(node, QStringLiteral("beziehungsstatus_chattypeid")).toInt());
        if (!changed.isEmpty())
            prefix = viewsupport::lang(changed.value(QStringLiteral("name")).toString()) + QLatin1Char(' ');
        const bool better = amount && *amount > 0;
        beziehung_label->setText(prefix + viewsupport::lang(better ? QStringLiteral("verbessert")
                                                                   : QStringLiteral("verschlechtert")));
        beziehung_label->setColor(viewsupport::themeColor(
            better ? QStringLiteral("ChatMessageRight.BeziehungLabelVerbessert")
                   : QStringLiteral("ChatMessageRight.BeziehungLabelVerschlechtert")));
    }
    beziehung_label->setAlpha(0);
    anim::Juggler::main().tween(beziehung_label, 0.6, {{"alpha", 1.0}, {"delay", 1.4}});

    buildLabel();
    layoutText();

    time_label =
        addChild(look::label(QStringLiteral("Lato-Light"), 20 * sy(),
                             viewsupport::themeColor(QStringLiteral("ChatMessageRight.TimeLabel")), -4));
    time_label->setWordWrap(false);
    time_label->setAutoSize(display::TextAutoSize::Horizontal);
    time_label->setHAlign(display::HAlign::Right);
    time_label->setText(contactBubble::entryTime(node, look::currentDay()));

    tickSprite = addChild(new display::Sprite());
    tickSprite->setTouchable(false);
    const QColor tickColor = viewsupport::themeColor(QStringLiteral("ChatMessageRight.TickColor"));
    tick_read = tickSprite->addChild(look::image(QStringLiteral("icon_tick"), 17 * sy(), 13 * sy()));
    tick_read->setColor(tickColor);
    tick_sent = tickSprite->addChild(look::image(QStringLiteral("icon_tick"), 17 * sy(), 13 * sy()));
    tick_sent->setColor(tickColor);
    tick_sent->setX(17 * sy());
    tick_fail = tickSprite->addChild(look::image(QStringLiteral("icon_tick"), 17 * sy(), 13 * sy()));
    tick_fail->setColor(viewsupport::themeColor(QStringLiteral("ChatMessageRight.TickColorGrey")));
    tick_fail->setX(17 * sy());
    const bool failed = story::payloadText(node, QStringLiteral("tick_status")).toInt() == 1;
    tick_fail->setVisible(failed);
    tick_sent->setVisible(!failed);
    tick_read->setVisible(!failed);
    // A freshly chosen answer shows its ticks one after the other once it is shown.
    const double tickAlpha = delay_ > 0 ? 0 : 1;
    for (display::Image* tick : {tick_read, tick_sent, tick_fail})
        tick->setAlpha(tickAlpha);

    placeUnderBubble();
    if (!timeShown_) hideTime();
}

void ChatMessageRight::buildLabel() {
    if (bubble_label) bubble_label->removeFromParent(true);
    const bool observation = contactBubble::isBeobachtung(chatTypeChapter);
    const QString font = story::payloadText(node, QStringLiteral("font")) == QLatin1String("witcherfont")
                             ? QStringLiteral("Theban")
                             : look::fontName(QStringLiteral("Chat.ChatMessageFont"));
    bubble_label = bubbleSprite->addChild(look::label(
        font, viewsupport::themeNumber(QStringLiteral("Chat.ChatMessageFontSize")) * sy(),
        viewsupport::themeColor(observation ? QStringLiteral("ChatMessageRight.BubbleLabelBeobachtung")
                                            : QStringLiteral("ChatMessageRight.BubbleLabel")),
        viewsupport::themeNumber(QStringLiteral("Chat.ChatMessageLeading"))));
}

void ChatMessageRight::layoutText() {
    const QString key = story::payloadText(node, QStringLiteral("text_id"));
    const QString text = key.isEmpty() ? QString() : viewsupport::langOrEmpty(key);

    // The smileys of an earlier layout go; the new ones are laid left to right.
    smileySprite->removeChildren(0, -1, true);
    const QString smiley = story::payloadText(node, QStringLiteral("text_smiley"));
    const QString countText = story::payloadText(node, QStringLiteral("text_smileycount"));
    int count = 0;
    if (!smiley.isEmpty() && smiley != QLatin1String("null")) {
        count = countText.isEmpty() || countText == QLatin1String("null") ? 1 : qMax(0, countText.toInt());
    }
    const double smileySize = (count == 1 && text.isEmpty() ? 92 : 46) * sy();
    const double smileysWidth = count > 0 ? count * smileySize + (count - 1) * 2 * sy() : 0;

    const double maxWidth = maxBubbleWidth();
    const double padding = 40 * sx();
    bubble_label->setText(text);
    bubble_label->setWordWrap(false);
    bubble_label->setAutoSize(display::TextAutoSize::Both);
    const double textWidth = text.isEmpty() ? 0 : bubble_label->width();
    const double contentWidth = textWidth + smileysWidth;
    double bubbleWidth = maxWidth;
    // The bubble narrows to its content when the content and the padding fit in it; otherwise the
    // text wraps at the widest bubble (the padding counted, so that no line runs past the edge).
    if (contentWidth + padding <= maxWidth) {
        bubbleWidth = qMax(contentWidth + padding, padding);
    } else {
        bubble_label->setWordWrap(true);
        bubble_label->setAutoSize(display::TextAutoSize::Vertical);
        bubble_label->setWidth(qMax(1.0, maxWidth - smileysWidth - padding));
    }

    const double bubbleRight = Config::getInstance()->stageWidth() - 15 * sy() - 20 * sy();
    bubble->setX(bubbleRight - bubbleWidth);
    bubble_label->setPosition(bubble->x() + CONTENT_HORIZONTAL_PADDING * sx(), 15 * sy());
    const double shownTextWidth = text.isEmpty() ? 0 : bubble_label->width();
    double bottom = text.isEmpty() ? 0 : bubble_label->y() + bubble_label->height();
    for (int i = 0; i < count; ++i) {
        display::Image* img = smileySprite->addChild(look::image(smiley, smileySize, smileySize));
        img->setPosition(bubble_label->x() + shownTextWidth + 5 * sy() + i * (smileySize + 2 * sy()),
                         bubble_label->y() - 8 * sy());
        bottom = qMax(bottom, img->y() + smileySize);
    }
    bubble->readjustSize(bubbleWidth, qMax(bottom + 13 * sy(), 40 * sy()));
}

void ChatMessageRight::placeUnderBubble() {
    if (!time_label) return;
    const double bubbleBottom = bubble->y() + bubble->height();
    const double bubbleRight = bubble->x() + bubble->width();
    tickSprite->setPosition(bubbleRight - 4 * sy() - 34 * sy(), bubbleBottom + 10 * sy());
    time_label->setPosition(tickSprite->x() - 5 * sy() - time_label->width(), bubbleBottom + 5 * sy());
    beziehung_label->setPosition(time_label->x() - 15 * sy() - beziehung_label->width(),
                                 time_label->y() - 3 * sy());
}

void ChatMessageRight::fadeTick(display::Image* tick, double delay) {
    if (look::skipDelays()) {
        tick->setAlpha(1);
        return;
    }
    anim::Juggler::main().tween(tick, 0.2, {{"alpha", 1.0}, {"delay", delay}});
}

void ChatMessageRight::runTicks() {
    ticksRun_ = true;
    if (!tick_sent) return;
    const QString delivered = story::payloadText(node, QStringLiteral("zugestellt"));
    bool numeric = false;
    const double deliveredValue = delivered.toDouble(&numeric);
    if (story::payloadText(node, QStringLiteral("tick_status")).toInt() == 1) {
        fadeTick(tick_fail, 0.6);
    } else if (!delivered.isEmpty() && numeric && deliveredValue == 0) {
        fadeTick(tick_read, 0.6);
    } else {
        fadeTick(tick_sent, 0.4);
        if (delay_ > 0)
            fadeTick(tick_read, 0.6);
        else
            tick_read->setAlpha(1);
    }
}

void ChatMessageRight::show() {
    setStatus(STATUS_SHOWN);
    setVisible(true);
    if (!initialized) {
        initialized = true;
        const bool moving = contactBubble::listMoves(parentChat_);
        setAlpha(0);
        anim::Juggler& juggler = anim::Juggler::main();
        fade_ = {
            juggler,
            juggler.tween(this, INIT_RUNTIME, {{"alpha", 1.0}, {"delay", moving ? INIT_DELAY : 0.0}}, [this] {
                if (sound_) SoundAndVideo::current().playSound(QStringLiteral("message_user"));
            })};
        if (sound_ && !ticksRun_) runTicks();
        return;
    }
    fade_.reset();
    setAlpha(1);
}

void ChatMessageRight::hide() {
    setStatus(STATUS_HIDDEN);
    if (initialized) setAlpha(0);
    setVisible(false);
}

void ChatMessageRight::refreshContent() {
    if (!bubble) return;
    bubble->readjustSize(maxBubbleWidth(), bubble->height());
    buildLabel();
    layoutText();
    placeUnderBubble();
}

void ChatMessageRight::updateTime(int day) {
    if (!time_label) return;
    time_label->setText(contactBubble::entryTime(node, day));
    layoutText();
    placeUnderBubble();
}

void ChatMessageRight::hideTime() {
    timeShown_ = false;
    if (!time_label) return;
    time_label->setVisible(false);
    tickSprite->setVisible(false);
    beziehung_label->setVisible(false);
}
