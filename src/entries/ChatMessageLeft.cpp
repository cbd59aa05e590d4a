/*
 * Lays out a message bubble with an optional speaker name, quoted message and row of smileys. The
 * constructor resolves the speaker and the quoted node, build() makes the parts when the entry is
 * added to a parent, and setBubbleText() then measures and places them. That method is also the
 * path for later changes, so sizes given in build() and buildQuote() are mostly starting values.
 * The arrow is the topmost child of the group, and later parts are inserted at its index to stay
 * behind it. The bubble group and the time label are faded as two parts.
 */
#include "entries/ChatMessageLeft.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "entries/ChatEntryAvatar.h"
#include "entries/ContactBubbleSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "story/Node.h"
#include "story/NodesModel.h"
#include "story/PayloadValues.h"

#include <algorithm>
#include <cmath>

using namespace contactBubble;

ChatMessageLeft::ChatMessageLeft(ChatHost* parentChat, Node* node, bool sound, bool showArrow, double gap)
    : ChatEntry(QStringLiteral("message")), parentChat_(parentChat), sound_(sound), showArrow_(showArrow) {
    node_ = node;
    setGap(gap);
    // Without sound the message counts as already shown, so the first show() passes false for the
    // first-time flag.
    initialized_ = !sound_;
    chatTypeChapter_ = chatTypeOfNode(node);
    chatType_ = speakerOf(node, chatTypeChapter_);
    // An unset value and the text "0" both mean that nothing is quoted.
    const QString commentId = payloadText(node, "comment_node_id").trimmed();
    if (story::isSetValue(commentId) && commentId != QLatin1String("0")) {
        // An id that names no node quotes nothing: the message stands as if it had no quote.
        node_comment_ = Start::current().nodesModel().getNodeById(commentId.toInt());
        // The quoted speaker is resolved against this message's own chat, as its own speaker is.
        if (node_comment_) node_comment_chattype_ = speakerOf(node_comment_, chatTypeChapter_);
    }
    addEventListener(ADDED, [this](const display::Event& e) {
        if (e.target == this && !built_) build();
    });
    addEventListener(REMOVED, [this](const display::Event& e) {
        if (e.target == this) stopFades({bubbleGroup_, timeLabel_});
    });
}

// The quote's texture is given up here and not in dispose(). The name is empty unless
// showQuotePicture() really obtained an image from the store.
ChatMessageLeft::~ChatMessageLeft() {
    if (!quoteTexture_.isEmpty()) MyAssetManager::getInstance()->removeMyTexture(quoteTexture_);
}

QString ChatMessageLeft::getFontName(const QString& fontKey) const {
    // Just this one key selects a special font; an empty or unknown key falls back to the theme's.
    if (fontKey == QLatin1String("witcherfont")) return Config::WITCHER_FONT;
    return themeFont(QStringLiteral("Chat.ChatMessageFont"));
}

double ChatMessageLeft::maxBubbleWidth() const {
    // The widest a bubble gets: 514.42 px at the design size.
    return 0.89 * (stageWidth() - 62 * sx());
}

// The wrapping width is the widest bubble less both margins: 514.42 - 2 * 21 = 472.42 at a scale
// of 1. setBubbleText() narrows it further when smileys share the row.
display::TextField* ChatMessageLeft::makeTextLabel(const QString& fontName) const {
    const bool observed = isBeobachtung(chatTypeChapter_);
    return makeLabel(fontName, themeNumber(QStringLiteral("Chat.ChatMessageFontSize")) * sy(),
                     themeColor(observed ? QStringLiteral("Chat.BubbleLabelBeobachtung")
                                         : QStringLiteral("Chat.BubbleLabel")),
                     true, maxBubbleWidth() - 2 * CONTENT_HORIZONTAL_PADDING * sx(),
                     themeNumber(QStringLiteral("Chat.ChatMessageLeading")));
}

void ChatMessageLeft::build() {
    built_ = true;
    const double s = sy();
    // Kept from the time of building, for finding the quoted picture's files in buildQuote().
    language_ = language();
    avatar_ = addSpeakerAvatar(this, chatType_, chatTypeChapter_, showArrow_);
    // The avatar follows by itself; the speaker's name may have changed too.
    onAvatarChanged(this, [this](int id) {
        // Without a name label nothing visible depends on the record, so the layout is left alone.
        if (refreshChatType(chatType_, id) && nameLabel_) setBubbleText(payloadText(node_, "text_id"));
    });

    bubbleGroup_ = new display::Sprite();
    bubbleGroup_->setX(62 * sx());
    const QColor tint = themeColor(isBeobachtung(chatTypeChapter_) ? QStringLiteral("Chat.BubbleBeobachtung")
                                                                   : QStringLiteral("Chat.Bubble"));
    // Needed even when it is hidden, because the bubble's x is derived from its width. It joins
    // the group after the text, so that it ends up in front.
    arrow_ = arrowImage(QStringLiteral("bubble_arrow"), tint);
    arrow_->setPosition(11 * s, 15 * s);
    bubble_ = bubbleImage(tint, maxBubbleWidth(), 200 * s);
    bubble_->setX(arrow_->x() + arrow_->width() - 2 * s);
    bubbleGroup_->addChild(bubble_);

    if (!showArrow_) {
        arrow_->setVisible(false);
        if (avatar_) avatar_->setVisible(false);
    } else {
        // The name is shown only on an entry with an arrow, the one that opens a group. Elsewhere
        // nameLabel_ stays null and the layout starts the text at the top margin.
        nameLabel_ = makeLabel(QStringLiteral("Lato-Regular"), 26 * s, nameColor(chatType_), true,
                               maxBubbleWidth() - 2 * CONTENT_HORIZONTAL_PADDING * sx());
        nameLabel_->setY(15 * s);
        bubbleGroup_->addChild(nameLabel_);
    }
    // Built before the text label so that its block lies behind it in the group.
    if (node_comment_) buildQuote();

    font_ = getFontName(payloadText(node_, "font"));
    textLabel_ = makeTextLabel(font_);
    textLabel_->setY(nameLabel_ ? nameLabel_->y() + 3 * s : 15 * s);
    bubbleGroup_->addChild(textLabel_);
    bubbleGroup_->addChild(arrow_);

    timeLabel_ = makeLabel(QStringLiteral("Lato-Regular"), 20 * s,
                           themeColor(QStringLiteral("Chat.TimeLabel")), false, 0);
    timeLabel_->setText(entryTime(node_));
    timeLabel_->setName(QStringLiteral("timeLabel"));

    // Sizes the bubble, so it has to run before placeTime(), which puts the label under the
    // bubble's bottom edge.
    setBubbleText(payloadText(node_, "text_id"));
    addChild(bubbleGroup_);
    addChild(timeLabel_);
    placeTime();
    // Only an entry with an avatar takes touches.
    setTouchable(avatar_ && showArrow_);

    // Transparent until the scheduled show() fades the parts in.
    bubbleGroup_->setAlpha(0);
    timeLabel_->setAlpha(0);
    timekeeping::Clock::instance().singleShot(
        1, [this] { show(); }, this);
}

// Makes the quote's parts and leaves their final sizes to setBubbleText(). Exactly one of
// quotePicture_ and quoteText_ is created, and the layout relies on that when it looks for the
// bottom of the content.
void ChatMessageLeft::buildQuote() {
    const double s = sy();
    const QColor color = nameColor(node_comment_chattype_);
    quoteBlock_ = new display::Sprite();
    quoteBlock_->setName(QStringLiteral("quote"));
    quoteBlock_->setTouchable(false);
    // A quoted decision node is labelled with a fixed language key instead of a speaker's name.
    const QString who = node_comment_->type == NodeType::Decision
                            ? lang(QStringLiteral("Du"))
                            : lang(node_comment_chattype_.value(QStringLiteral("name")).toString());
    quoteName_ = makeLabel(QStringLiteral("Lato-Regular"), 23.4 * s, color, true,
                           maxBubbleWidth() - 33 * s - 2 * COMMENT_PADDING * s);
    quoteName_->setText(who);
    quoteName_->setPosition(COMMENT_PADDING * s, 10 * s);
    quoteBlock_->addChild(quoteName_);
    const double contentY = quoteName_->y() + quoteName_->height() + 3 * s;
    if (node_comment_->type == NodeType::Image) {
        quotePicture_ = new display::Sprite();
        quotePicture_->setPosition(COMMENT_PADDING * s, contentY);
        // Holds the quote's size while the picture loads.
        auto* frame = new HitArea(150 * s, 150 * s);
        frame->setTouchable(false);
        quotePicture_->addChild(frame);
        quoteBlock_->addChild(quotePicture_);
        // The quote follows the state of the quoted picture: once that node has been clicked and
        // names a second file, the second file is shown.
        const bool clicked = node_comment_->clicks > 0 && payloadSet(node_comment_, "filename_clicked");
        const QString name = payloadText(node_comment_, clicked ? "filename_clicked" : "filename").trimmed();
        MyAssetManager* store = MyAssetManager::getInstance();
        // A texture that is already loaded is shown at once. Otherwise its files are loaded first
        // and the picture follows in the callback.
        if (store->checkStandaloneTextureName(name)) {
            showQuotePicture(name);
        } else {
            QString texture;
            const QStringList files = pictureFiles(name, language_, &texture);
            if (files.isEmpty()) {
                reportMissing(QStringLiteral("Picture is missing: ") + name);
                // The empty name leads straight to the fallback picture without a second report.
                showQuotePicture(QString());
            } else {
                loadFiles(
                    files, [this, texture] { showQuotePicture(texture); }, this);
            }
        }
    } else {
        const bool observed = isBeobachtung(chatTypeChapter_);
        quoteText_ = makeLabel(themeFont(QStringLiteral("Chat.ChatMessageFont")),
                               0.9 * themeNumber(QStringLiteral("Chat.ChatMessageFontSize")) * s,
                               themeColor(observed ? QStringLiteral("Chat.BubbleLabelBeobachtung")
                                                   : QStringLiteral("Chat.BubbleLabel")),
                               true, maxBubbleWidth() - 33 * s - 10 * s - COMMENT_PADDING * s,
                               themeNumber(QStringLiteral("Chat.ChatMessageLeading")));
        quoteText_->setPosition(COMMENT_PADDING * s, contentY);
        // Stays hidden until setBubbleText() has given it a width and its text.
        quoteText_->setVisible(false);
        quoteBlock_->addChild(quoteText_);
    }
    // Bar and shade lie over the quoted content: it is seen through the 30 % black layer.
    quoteBar_ = image(QStringLiteral("bg_clear"));
    quoteBar_->setColor(color);
    // Bar and shade get their real height in setBubbleText(), once the height of the quoted
    // content is known.
    quoteBar_->readjustSize(5 * s, 10 * s);
    quoteBg_ = image(QStringLiteral("bg_clear"));
    quoteBg_->setColor(Qt::black);
    quoteBg_->setAlpha(0.3);
    quoteBg_->readjustSize(10 * s, 10 * s);
    quoteBlock_->addChild(quoteBar_);
    quoteBlock_->addChild(quoteBg_);
    bubbleGroup_->addChild(quoteBlock_);
}

void ChatMessageLeft::showQuotePicture(const QString& texture) {
    // Loading can finish after the entry was disposed of, and then there is nothing left to draw
    // into.
    if (!quotePicture_ || isDisposed()) return;
    const double s = sy();
    MyAssetManager* store = MyAssetManager::getInstance();
    display::Image* picture = nullptr;
    if (!texture.isEmpty() && store->checkStandaloneTextureName(texture)) {
        picture = store->getTextureAsImage(texture);
        // Remembered only when an image was obtained, so the destructor does not give up a texture
        // for the fallback picture.
        if (picture) quoteTexture_ = texture;
    }
    if (!picture) {
        if (!texture.isEmpty()) reportMissing(QStringLiteral("Picture is missing: ") + texture);
        picture = image(QStringLiteral("picture_missing"));
    }
    // The same 150 as the frame that held the place, so a late picture does not change the layout.
    picture->readjustSize(150 * s, 150 * s);
    picture->setTouchable(false);
    quotePicture_->addChild(picture);
    setRequiresRedraw();
}

// Lays out the whole bubble from top to bottom: name, quote, text and smileys, then the bubble
// around them. fontKey matters only with changeText, which replaces the text label; otherwise the
// label is kept and filled again.
void ChatMessageLeft::setBubbleText(const QString& text_id, const QString& fontKey, bool changeText) {
    if (!built_) return;
    const double s = sy();
    const double h = sx();
    if (changeText) {
        const double oldY = textLabel_->y();
        bubbleGroup_->removeChild(textLabel_, true);
        if (smileyRow_) bubbleGroup_->removeChild(smileyRow_, true);
        // Cleared at once, because the smiley step below tests the pointer and would remove the
        // row a second time.
        smileyRow_ = nullptr;
        font_ = getFontName(fontKey);
        textLabel_ = makeTextLabel(font_);
        textLabel_->setY(oldY);
        // Same order as at first: bubble behind, arrow in front.
        bubbleGroup_->addChildAt(textLabel_, bubbleGroup_->getChildIndex(arrow_));
    }
    const QString key = text_id.trimmed();
    const QString text = key.isEmpty() ? QString() : langOrEmpty(key);

    // The smiley row.
    if (smileyRow_) {
        bubbleGroup_->removeChild(smileyRow_, true);
        smileyRow_ = nullptr;
    }
    double smileyWidth = 0;
    const QString smiley = payloadText(node_, "text_smiley").trimmed();
    if (story::isSetValue(smiley)) {
        int count = payloadSet(node_, "text_smileycount") ? int(payloadInt(node_, "text_smileycount")) : 1;
        // A negative count becomes 0 and a very large one 50, which bounds the number of images
        // made.
        count = std::clamp(count, 0, 50);
        // A single smiley without text is drawn at double size, 92 instead of 46.
        const double size = (count == 1 && text.isEmpty() ? 92 : 46) * s;
        smileyRow_ = new display::Sprite();
        smileyRow_->setName(QStringLiteral("smileys"));
        smileyRow_->setTouchable(false);
        for (int i = 0; i < count; ++i) {
            display::Image* one = image(smiley);
            one->readjustSize(size, size);
            one->setX(i * (size + 2 * s));
            smileyRow_->addChild(one);
        }
        // At a scale of 1, three smileys beside a text take 3 * 46 + 2 * 2 = 142. A count of 0 is
        // handled apart, as the formula would give -2.
        smileyWidth = count > 0 ? count * size + (count - 1) * 2 * s : 0;
        bubbleGroup_->addChildAt(smileyRow_, bubbleGroup_->getChildIndex(arrow_));
    }

    const double bubbleX = bubble_->x();
    const double textX = bubbleX + CONTENT_HORIZONTAL_PADDING * h;
    const double margin = textX - bubbleX;
    const double maxWidth = maxBubbleWidth();
    if (nameLabel_) {
        nameLabel_->setText(lang(chatType_.value(QStringLiteral("name")).toString()));
        nameLabel_->setX(textX);
        // Follows the measured name, which can wrap, so the name's text is set before this line.
        textLabel_->setPosition(textX, nameLabel_->y() + nameLabel_->height() + 5 * s);
    } else {
        textLabel_->setPosition(textX, 15 * s);
    }
    // The text wraps within the widest bubble less the smileys and both margins.
    textLabel_->setWidth(std::max(10.0, maxWidth - smileyWidth - 2 * margin));
    // Set after the width, because the line count and the text bounds read below depend on the
    // wrapping.
    textLabel_->setText(text);
    // A wrapped text fills its label: the bubble then keeps its widest size.
    const double textWidth = text.isEmpty()               ? 0
                             : textLabel_->numLines() > 1 ? textLabel_->width()
                                                          : std::ceil(textLabel_->textBounds().right());
    double needed = smileyWidth + textWidth + 2 * margin;
    // The name's x counts from the group, not from the bubble, so the bubble's own x is added to
    // the width and leaves space to the right of the name.
    if (nameLabel_) needed = std::max(needed, nameLabel_->x() + std::ceil(nameLabel_->textBounds().right()));
    // At least both margins, even with no content, and at most the widest bubble.
    double bubbleWidth = std::min(maxWidth, std::max(2 * margin, needed));

    double textY = textLabel_->y();
    if (quoteBlock_) {
        // The quote takes the place where the text would start, and the text moves below it. With
        // a quote the bubble keeps its widest size, however short the text is.
        quoteBlock_->setPosition(textLabel_->x(), textLabel_->y());
        bubbleWidth = maxWidth;
        if (quoteText_) {
            const QString quoteKey = payloadText(node_comment_, "text_id").trimmed();
            quoteText_->setWidth(bubbleWidth - 33 * s - 10 * s - COMMENT_PADDING * s);
            quoteText_->setText(quoteKey.isEmpty() ? QString() : langOrEmpty(quoteKey));
            quoteText_->setVisible(true);
        }
        const double contentBottom =
            quoteText_ ? quoteText_->y() + (quoteText_->text().isEmpty() ? 0 : quoteText_->height())
                       : quotePicture_->y() + 150 * s;
        const double blockHeight = contentBottom;
        quoteBg_->readjustSize(bubbleWidth - 33 * s, blockHeight + 10 * s);
        quoteBar_->readjustSize(5 * s, blockHeight + 10 * s);
        // With the block at 50, a content bottom of 80 and a scale of 1, the shade ends at 50 + 80
        // + 10 = 140 and the text starts 15 lower, at 155.
        textY = quoteBlock_->y() + blockHeight + 10 * s + 15 * s;
        textLabel_->setY(textY);
    }
    const double textBottom = textY + (text.isEmpty() ? 0 : textLabel_->height());
    double smileyBottom = 0;
    if (smileyRow_) {
        // Beside a text the row stands 8 higher than the text's top and keeps a gap of 5 to it.
        // Without text both are dropped and the row starts at the text's place.
        smileyRow_->setPosition(textX + textWidth + (textWidth > 0 ? 5 * h : 0), textY - 8 * s);
        if (text.isEmpty()) smileyRow_->setY(textY);
        smileyBottom = smileyRow_->y() + smileyRow_->height();
    }
    // The lower of text and smileys decides: with a text ending at 60, smileys ending at 53 and a
    // scale of 1, the bubble is 60 + 23 = 83 high.
    bubble_->readjustSize(bubbleWidth, std::max(textBottom, smileyBottom) + 23 * s);
    // On the first layout build() places the time itself, after this method returns.
    if (changeText) placeTime();
    setRequiresRedraw();
}

void ChatMessageLeft::placeTime() {
    // A label hidden by hideTime() keeps its place at the origin, even when the bubble is laid out
    // again.
    if (!timeLabel_ || !timeLabel_->visible()) return;
    timeLabel_->setPosition(62 * sx() + bubble_->x(), bubble_->y() + bubble_->height() + 5 * sy());
}

void ChatMessageLeft::show() {
    setStatus(STATUS_SHOWN);
    // Before build() there are no parts to fade; the scheduled show() follows once they exist.
    if (!built_) return setVisible(true);
    showParts({bubbleGroup_, timeLabel_}, parentChat_, !initialized_, sound_);
    initialized_ = true;
    bubbleGroup_->setVisible(true);
    if (avatar_) avatar_->setTouchEvent(true);
    setVisible(true);
}

void ChatMessageLeft::hide() {
    setStatus(STATUS_HIDDEN);
    if (avatar_) avatar_->setTouchEvent(false);
    // An entry still waiting for its first show() is made invisible without a fade.
    if (built_ && initialized_) hideParts({bubbleGroup_, timeLabel_});
    setVisible(false);
}

void ChatMessageLeft::refreshContent() {
    if (!built_) return;
    // Only a starting size; setBubbleText() fits the bubble to the new text. Passing true there
    // replaces the label, so a changed font takes effect, and moves the time below the new bottom
    // edge.
    bubble_->readjustSize(maxBubbleWidth(), 200 * sy());
    setBubbleText(payloadText(node_, "text_id"), payloadText(node_, "font"), true);
}

void ChatMessageLeft::updateTime(int day) {
    if (timeLabel_) timeLabel_->setText(entryTime(node_, day));
    // Runs the layout again with the label and font it already has.
    setBubbleText(payloadText(node_, "text_id"));
}

void ChatMessageLeft::hideTime() {
    if (!timeLabel_) return;
    // placeTime() tests this flag, so hiding the label also keeps later layouts from moving it
    // back under the bubble.
    timeLabel_->setVisible(false);
    timeLabel_->setPosition(0, 0);
}

void ChatMessageLeft::dispose() {
    // The fades are stopped while the parts still exist, before the base class disposes of the
    // entry.
    stopFades({bubbleGroup_, timeLabel_});
    ChatEntry::dispose();
}
