/*
 * Draws the player's message from its node's payload and lays it out from the right edge of the
 * stage leftwards. The constructor reads the speaker data and registers the build, which runs when
 * the entry first reaches the stage; a timer then calls show(). Layout keeps the order
 * buildLabel(), layoutText(), placeUnderBubble(), since each step measures what the one before it
 * made. initialized_ decides whether show() animates, and delay_ whether the ticks start out
 * transparent. Before the build, hideTime() is remembered, while refreshContent() and updateTime()
 * do nothing.
 */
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
    // Only the start of the text has to match: "+5" gives 5 and "-10 x" gives -10, while a text
    // that starts with no number gives no value. Digits beyond the range of int give 0, as toInt()
    // does on failure.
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
    node_ = node;
    setGap(gap);
    chatTypeChapter_ = look::chapterChatType(node);
    chatType_ = look::speakerChatType(node);
    // An entry without sound counts as already shown, so show() makes it opaque at once and skips
    // the fade and the tick run.
    initialized_ = !sound;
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
    const bool observation = contactBubble::isBeobachtung(chatTypeChapter_);
    const QColor bubbleColor =
        viewsupport::themeColor(observation ? QStringLiteral("ChatMessageRight.BubbleBeobachtung")
                                            : QStringLiteral("ChatMessageRight.Bubble"));
    const double bubbleAlpha = viewsupport::themeNumber(QStringLiteral("Chat.BubbleAlpha"));
    // The right end of the arrow. On a stage 640 wide at a scale of 1 this is 625: the arrow spans
    // 601 to 625 and the bubble ends at 605, so the two overlap by 4 and leave no gap.
    // layoutText() works out the same 605 again as bubbleRight.
    const double arrowRight = Config::getInstance()->stageWidth() - 15 * sy();

    bubbleSprite_ = addChild(new display::Sprite());
    bubble_ = bubbleSprite_->addChild(look::nineSlice(QStringLiteral("message_bg"), QRectF(25, 25, 133, 87)));
    bubble_->setColor(bubbleColor);
    bubble_->setAlpha(bubbleAlpha);
    bubble_->readjustSize(maxBubbleWidth(), 80 * sy());
    bubble_->setX(arrowRight - 20 * sy() - maxBubbleWidth());
    bubble_arrow_ =
        bubbleSprite_->addChild(look::image(QStringLiteral("bubble_arrow_right"), 24 * sy(), 20 * sy()));
    bubble_arrow_->setColor(bubbleColor);
    bubble_arrow_->setAlpha(bubbleAlpha);
    bubble_arrow_->setPosition(arrowRight - 24 * sy(), 15 * sy());
    bubble_arrow_->setVisible(showArrow_);
    smileySprite_ = bubbleSprite_->addChild(new display::Sprite());
    smileySprite_->setTouchable(false);

    // The relationship label: set at every build, history included, and faded in late so that
    // it reads as the consequence of the answer.
    beziehung_label_ = addChild(look::label(QStringLiteral("Lato-Regular"), 24 * sy(), QColor(), -2));
    beziehung_label_->setWordWrap(false);
    beziehung_label_->setAutoSize(display::TextAutoSize::Horizontal);
    const QString change = story::payloadText(node_, QStringLiteral("beziehungsstatus"));
    const std::optional<int> amount = leadingNumber(change);
    // The label stays empty unless the whole value reads as a number other than 0 and its kind is
    // "additiv". "+5" then takes the improved wording and "-10" the worsened one, after the
    // changed chat type's name if the id finds one.
    if (!change.trimmed().isEmpty() && change.toDouble() != 0 &&
        story::payloadText(node_, QStringLiteral("beziehungsstatus_art")) == QLatin1String("additiv")) {
        QString prefix;
        const QVariantMap changed = look::chatTypeById(
            story::payloadText(node_, QStringLiteral("beziehungsstatus_chattypeid")).toInt());
        if (!changed.isEmpty())
            prefix = viewsupport::lang(changed.value(QStringLiteral("name")).toString()) + QLatin1Char(' ');
        const bool better = amount && *amount > 0;
        beziehung_label_->setText(prefix + viewsupport::lang(better ? QStringLiteral("verbessert")
                                                                    : QStringLiteral("verschlechtert")));
        beziehung_label_->setColor(viewsupport::themeColor(
            better ? QStringLiteral("ChatMessageRight.BeziehungLabelVerbessert")
                   : QStringLiteral("ChatMessageRight.BeziehungLabelVerschlechtert")));
    }
    // The wait counts from the build, not from show(): the fade runs from 1.4 to 2.0.
    beziehung_label_->setAlpha(0);
    anim::Juggler::main().tween(beziehung_label_, 0.6, {{"alpha", 1.0}, {"delay", 1.4}});

    buildLabel();
    layoutText();

    time_label_ =
        addChild(look::label(QStringLiteral("Lato-Light"), 20 * sy(),
                             viewsupport::themeColor(QStringLiteral("ChatMessageRight.TimeLabel")), -4));
    time_label_->setWordWrap(false);
    time_label_->setAutoSize(display::TextAutoSize::Horizontal);
    time_label_->setHAlign(display::HAlign::Right);
    time_label_->setText(contactBubble::entryTime(node_, look::currentDay()));

    tickSprite_ = addChild(new display::Sprite());
    tickSprite_->setTouchable(false);
    const QColor tickColor = viewsupport::themeColor(QStringLiteral("ChatMessageRight.TickColor"));
    tick_read_ = tickSprite_->addChild(look::image(QStringLiteral("icon_tick"), 17 * sy(), 13 * sy()));
    tick_read_->setColor(tickColor);
    tick_sent_ = tickSprite_->addChild(look::image(QStringLiteral("icon_tick"), 17 * sy(), 13 * sy()));
    tick_sent_->setColor(tickColor);
    tick_sent_->setX(17 * sy());
    tick_fail_ = tickSprite_->addChild(look::image(QStringLiteral("icon_tick"), 17 * sy(), 13 * sy()));
    tick_fail_->setColor(viewsupport::themeColor(QStringLiteral("ChatMessageRight.TickColorGrey")));
    // The grey tick shares the right-hand slot with tick_sent_, so either the pair or the grey one
    // is visible. Two slots of 17 make up the 34 that placeUnderBubble() reserves.
    tick_fail_->setX(17 * sy());
    const bool failed = story::payloadText(node_, QStringLiteral("tick_status")).toInt() == 1;
    tick_fail_->setVisible(failed);
    tick_sent_->setVisible(!failed);
    tick_read_->setVisible(!failed);
    // A freshly chosen answer shows its ticks one after the other once it is shown.
    const double tickAlpha = delay_ > 0 ? 0 : 1;
    for (display::Image* tick : {tick_read_, tick_sent_, tick_fail_})
        tick->setAlpha(tickAlpha);

    placeUnderBubble();
    // hideTime() may have been called before these parts existed; it left only the flag, which is
    // applied now.
    if (!timeShown_) hideTime();
}

// Replaces the label instead of restyling it, so a pointer taken earlier from bubble_label() no
// longer names the one on display. The new label has neither text nor position until layoutText()
// runs.
void ChatMessageRight::buildLabel() {
    if (bubble_label_) bubble_label_->removeFromParent(true);
    const bool observation = contactBubble::isBeobachtung(chatTypeChapter_);
    const QString font = story::payloadText(node_, QStringLiteral("font")) == QLatin1String("witcherfont")
                             ? QStringLiteral("Theban")
                             : look::fontName(QStringLiteral("Chat.ChatMessageFont"));
    bubble_label_ = bubbleSprite_->addChild(look::label(
        font, viewsupport::themeNumber(QStringLiteral("Chat.ChatMessageFontSize")) * sy(),
        viewsupport::themeColor(observation ? QStringLiteral("ChatMessageRight.BubbleLabelBeobachtung")
                                            : QStringLiteral("ChatMessageRight.BubbleLabel")),
        viewsupport::themeNumber(QStringLiteral("Chat.ChatMessageLeading"))));
}

void ChatMessageRight::layoutText() {
    const QString key = story::payloadText(node_, QStringLiteral("text_id"));
    const QString text = key.isEmpty() ? QString() : viewsupport::langOrEmpty(key);

    // The smileys of an earlier layout go; the new ones are laid left to right.
    smileySprite_->removeChildren(0, -1, true);
    const QString smiley = story::payloadText(node_, QStringLiteral("text_smiley"));
    const QString countText = story::payloadText(node_, QStringLiteral("text_smileycount"));
    int count = 0;
    if (!smiley.isEmpty() && smiley != QLatin1String("null")) {
        // A smiley without a count is shown once; a negative or unreadable count shows none.
        count = countText.isEmpty() || countText == QLatin1String("null") ? 1 : qMax(0, countText.toInt());
    }
    // A lone smiley without text is drawn at double size. The row's width counts the gaps between
    // smileys: at a scale of 1, two beside a text take 2 * 46 + 2 = 94.
    const double smileySize = (count == 1 && text.isEmpty() ? 92 : 46) * sy();
    const double smileysWidth = count > 0 ? count * smileySize + (count - 1) * 2 * sy() : 0;

    const double maxWidth = maxBubbleWidth();
    const double padding = 40 * sx();
    // The text wraps at the widest bubble (the padding counted, so that no line runs past the
    // edge). The bubble narrows to its content when the text kept its own lines (no line
    // wrapped) and the content and the padding fit in it; the label then narrows to the text.
    bubble_label_->setWordWrap(true);
    bubble_label_->setAutoSize(display::TextAutoSize::Vertical);
    // The smileys stand to the right of the text, so their width is taken off before wrapping.
    // With a widest bubble of 544 and a row of 94, the text wraps at 544 - 94 - 40 = 410; the
    // floor of 1 keeps the width positive when a long row uses up the space.
    bubble_label_->setWidth(qMax(1.0, maxWidth - smileysWidth - padding));
    bubble_label_->setText(text);
    // A text with one line break should fill two lines; a third means that a line was wrapped.
    const bool ownLines = bubble_label_->numLines() == text.count(QLatin1Char('\n')) + 1;
    const double textWidth = text.isEmpty() ? 0 : std::ceil(bubble_label_->textBounds().right());
    const double contentWidth = textWidth + smileysWidth;
    double bubbleWidth = maxWidth;
    if ((text.isEmpty() || ownLines) && contentWidth + padding <= maxWidth) {
        // A text 150 wide beside smileys 94 wide gives 150 + 94 + 40 = 284. With the right edge
        // fixed at 605, the bubble then starts at 321.
        bubbleWidth = qMax(contentWidth + padding, padding);
        bubble_label_->setWidth(textWidth);
    }

    const double bubbleRight = Config::getInstance()->stageWidth() - 15 * sy() - 20 * sy();
    bubble_->setX(bubbleRight - bubbleWidth);
    bubble_label_->setPosition(bubble_->x() + CONTENT_HORIZONTAL_PADDING * sx(), 15 * sy());
    const double shownTextWidth = text.isEmpty() ? 0 : bubble_label_->width();
    double bottom = text.isEmpty() ? 0 : bubble_label_->y() + bubble_label_->height();
    for (int i = 0; i < count; ++i) {
        display::Image* img = smileySprite_->addChild(look::image(smiley, smileySize, smileySize));
        // Smileys follow the label's width, not the ink of its last line, so beside a wrapped text
        // they stand past the full wrap width.
        img->setPosition(bubble_label_->x() + shownTextWidth + 5 * sy() + i * (smileySize + 2 * sy()),
                         bubble_label_->y() - 8 * sy());
        bottom = qMax(bottom, img->y() + smileySize);
    }
    // The taller of text and smileys sets the height. A lone large smiley at a scale of 1 ends at
    // 15 - 8 + 92 = 99, which makes the bubble 112 high; 40 is the least height, as for an entry
    // with no content.
    bubble_->readjustSize(bubbleWidth, qMax(bottom + 13 * sy(), 40 * sy()));
}

// Places the parts from right to left, each from the position of the one before, so the order
// matters. With a bubble ending at 605 the ticks start at 567, and a time 60 wide starts at 502.
// It has to run again whenever the bubble's size or the time's text changes.
void ChatMessageRight::placeUnderBubble() {
    if (!time_label_) return;
    const double bubbleBottom = bubble_->y() + bubble_->height();
    const double bubbleRight = bubble_->x() + bubble_->width();
    tickSprite_->setPosition(bubbleRight - 4 * sy() - 34 * sy(), bubbleBottom + 10 * sy());
    time_label_->setPosition(tickSprite_->x() - 5 * sy() - time_label_->width(), bubbleBottom + 5 * sy());
    beziehung_label_->setPosition(time_label_->x() - 15 * sy() - beziehung_label_->width(),
                                  time_label_->y() - 3 * sy());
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
    if (!tick_sent_) return;
    const QString delivered = story::payloadText(node_, QStringLiteral("zugestellt"));
    bool numeric = false;
    const double deliveredValue = delivered.toDouble(&numeric);
    // A status of 1 fades in the grey tick alone. Otherwise a "zugestellt" of 0 brings in only the
    // left tick, and an empty or non-numeric value counts like a non-zero one: the right tick
    // comes at 0.4 and the left at 0.6. With delay_ at 0 the ticks are opaque already and nothing
    // visibly changes.
    if (story::payloadText(node_, QStringLiteral("tick_status")).toInt() == 1) {
        fadeTick(tick_fail_, 0.6);
    } else if (!delivered.isEmpty() && numeric && deliveredValue == 0) {
        fadeTick(tick_read_, 0.6);
    } else {
        fadeTick(tick_sent_, 0.4);
        if (delay_ > 0)
            fadeTick(tick_read_, 0.6);
        else
            tick_read_->setAlpha(1);
    }
}

void ChatMessageRight::show() {
    setStatus(STATUS_SHOWN);
    setVisible(true);
    // Only the first show of an entry with sound gets here. The fade waits for INIT_DELAY if the
    // list is moving, and the sound is played when the fade completes, not when it starts.
    if (!initialized_) {
        initialized_ = true;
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
    // Another show during the first fade cuts it short and goes straight to full opacity.
    fade_.reset();
    setAlpha(1);
}

void ChatMessageRight::hide() {
    setStatus(STATUS_HIDDEN);
    if (initialized_) setAlpha(0);
    setVisible(false);
}

void ChatMessageRight::refreshContent() {
    if (!bubble_) return;
    bubble_->readjustSize(maxBubbleWidth(), bubble_->height());
    // The label's font and colours are read from the theme when it is made, so it is made anew.
    // The bubble, arrow, time and ticks keep the colours they got in build().
    buildLabel();
    layoutText();
    placeUnderBubble();
}

void ChatMessageRight::updateTime(int day) {
    if (!time_label_) return;
    // The new time may be wider or narrower, which moves both it and the relationship label to its
    // left. A time hidden earlier stays hidden, as only the text is set.
    time_label_->setText(contactBubble::entryTime(node_, day));
    layoutText();
    placeUnderBubble();
}

void ChatMessageRight::hideTime() {
    // Nothing in this class sets the flag back, so the time stays hidden for the entry's lifetime,
    // and the ticks and relationship label go with it.
    timeShown_ = false;
    if (!time_label_) return;
    time_label_->setVisible(false);
    tickSprite_->setVisible(false);
    beziehung_label_->setVisible(false);
}
