/*
 * Shows a card for the contact of the chapter named in the node's payload, and activates that
 * chapter when the add text is tapped. The constructor resolves three chat type records (chat,
 * speaker and offered contact), and build() makes the parts when the card is added to a parent.
 * setBubbleText() is the one place that fills and fits the contact's name; it runs at the end of
 * the layout and again on avatar, time and content updates. The bubble and the time label fade as
 * separate parts, so both are named in each fade call.
 */
#include "entries/ChatMessageAddContact.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"

#include "core/Start.h"
#include "entries/ChatEntryAvatar.h"
#include "entries/ContactBubbleSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "story/Chapter.h"
#include "story/ChapterProgression.h"
#include "story/ChaptersModel.h"
#include "story/Node.h"

using namespace contactBubble;

namespace {
// Looks the chapter up afresh on each call, so a tap sees its present state. The result can be
// null, and both callers check for that.
Chapter* chapterOf(int chapterId) {
    return Start::current().chaptersModel().findChapterByChapterId(chapterId);
}
} // namespace

ChatMessageAddContact::ChatMessageAddContact(ChatHost* parentChat, Node* node, bool sound, bool showArrow,
                                             double gap)
    : ChatEntry(QStringLiteral("message")), parentChat_(parentChat), sound_(sound), showArrow_(showArrow) {
    node_ = node;
    setGap(gap);
    // Without sound the card counts as already shown, and the first show() then passes false for
    // the first-time flag.
    initialized_ = !sound_;
    chatTypeChapter_ = chatTypeOfNode(node);
    chatType_ = speakerOf(node, chatTypeChapter_);
    if (const Chapter* chapter = chapterOf(chapterId()))
        chatTypeContact_ = chatTypeById(chapter->chat_type_id);
    if (chatTypeContact_.isEmpty())
        // The card still stands (with a blank contact) so the chat reads on; the content is wrong.
        reportMissing(QStringLiteral("Contact card names no contact: chapter ") +
                      payloadText(node, "chapteractivate_id"));
    addEventListener(ADDED, [this](const display::Event& e) {
        if (e.target == this && !built_) build();
    });
    addEventListener(REMOVED, [this](const display::Event& e) {
        if (e.target == this) stopFades({bubbleGroup_, timeLabel_});
    });
}

int ChatMessageAddContact::chapterId() const {
    return int(payloadInt(node_, "chapteractivate_id"));
}

void ChatMessageAddContact::build() {
    built_ = true;
    const double s = sy();
    const double h = sx();
    avatar_ = addSpeakerAvatar(this, chatType_, chatTypeChapter_, showArrow_);
    // Both avatars follow by themselves; the contact's name may have changed too.
    onAvatarChanged(this, [this](int id) {
        // The result is not needed: the card shows no speaker name, so refreshing the record is
        // enough. Only a change of the offered contact goes on to redraw the name.
        refreshChatType(chatType_, id);
        if (id != idOf(chatTypeContact_)) return;
        chatTypeContact_ = chatTypeById(id);
        setBubbleText();
    });
    bubbleGroup_ = new display::Sprite();
    bubbleGroup_->setX(62 * h);
    const bool observed = isBeobachtung(chatTypeChapter_);
    const QColor tint =
        themeColor(observed ? QStringLiteral("Chat.BubbleBeobachtung") : QStringLiteral("Chat.Bubble"));
    arrow_ = arrowImage(QStringLiteral("bubble_arrow"), tint);
    arrow_->setPosition(11 * s, 15 * s);
    arrow_->setVisible(showArrow_);
    // The card keeps this size whatever its texts.
    bubble_ = bubbleImage(tint, 0.89 * (stageWidth() - 62 * h), 200 * s);
    bubble_->setX(33 * s);
    bubbleGroup_->addChild(bubble_);

    contactAvatar_ = new ChatEntryAvatar(chatTypeContact_, chatTypeContact_);
    contactAvatar_->setPosition(50 * h, 20 * h);
    // Keeps taps from reaching this avatar. The speaker's avatar is the one that show() and hide()
    // switch.
    contactAvatar_->setTouchable(false);
    bubbleGroup_->addChild(contactAvatar_);

    const QString fontName = themeFont(QStringLiteral("Chat.ChatMessageFont"));
    const double fontSize = themeNumber(QStringLiteral("Chat.ChatMessageFontSize")) * s;
    const QColor labelColor = themeColor(observed ? QStringLiteral("Chat.BubbleLabelBeobachtung")
                                                  : QStringLiteral("Chat.BubbleLabel"));
    const double leading = themeNumber(QStringLiteral("Chat.ChatMessageLeading"));
    addLabel_ =
        makeLabel(fontName, fontSize, labelColor, true, bubble_->width(), leading, display::HAlign::Center);
    addLabel_->setText(lang(QStringLiteral("contact_add")));
    addLabel_->setName(QStringLiteral("contactAdd"));
    // Laid out upwards from the bottom edge, so the text must be set first for its height to
    // count. With a scale of 1 and a label 30 high, the label stands at 200 - 45 - 30 = 125 and
    // the line below at 105.
    addLabel_->setPosition(bubble_->x(), bubble_->height() - 45 * s - addLabel_->height());
    bubbleGroup_->addChild(addLabel_);

    // The theme's line colour; where it matches the bubble it would vanish, so the time's is used.
    QColor lineColor = themeColor(QStringLiteral("UserProfile.LineColor"));
    if (lineColor == tint) lineColor = themeColor(QStringLiteral("Chat.TimeLabel"));
    line_ = new display::Quad(bubble_->width(), 1, lineColor);
    line_->setPosition(bubble_->x(), addLabel_->y() - 20 * s);
    line_->setTouchable(false);
    bubbleGroup_->addChild(line_);

    // The width left between the avatar and the bubble's right edge, less a margin of 15. The 82
    // covers the avatar's inner offset of 10 and its ring of 72. With scales of 1 and a bubble
    // 514.42 wide: 33 + 514.42 - (50 + 82 + 31) - 15 = 369.42.
    contactName_ = makeLabel(
        fontName, fontSize, labelColor, true,
        bubble_->x() + bubble_->width() - (contactAvatar_->x() + 82 * s + 31 * h) - 15 * h, leading);
    contactName_->setName(QStringLiteral("contactName"));
    bubbleGroup_->addChild(contactName_);
    bubbleGroup_->addChild(arrow_);

    // Covers just the add text, so it is sized after that label has its text and place. The rest
    // of the card does not trigger the add.
    tapArea_ = new EntryTapArea(addLabel_->width(), addLabel_->height());
    tapArea_->setName(QStringLiteral("contactAddTap"));
    tapArea_->setPosition(addLabel_->x(), addLabel_->y());
    tapArea_->setOnTap([this] { onAddTapped(); });
    bubbleGroup_->addChild(tapArea_);
    // Needs the avatar, the line, the bubble, the arrow and the name label, all of which are in
    // place by now.
    setBubbleText();

    timeLabel_ = makeLabel(QStringLiteral("Lato-Regular"), 20 * s,
                           themeColor(QStringLiteral("Chat.TimeLabel")), false, 0);
    timeLabel_->setText(entryTime(node_));
    timeLabel_->setName(QStringLiteral("timeLabel"));
    timeLabel_->setPosition(62 * h + bubble_->x(), bubble_->height() + 5 * s);
    addChild(bubbleGroup_);
    addChild(timeLabel_);
    // Also without the arrow: the add text takes taps.
    setTouchable(true);

    // Both parts stay transparent until the scheduled show() brings them in.
    bubbleGroup_->setAlpha(0);
    timeLabel_->setAlpha(0);
    timekeeping::Clock::instance().singleShot(
        1, [this] { show(); }, this);
}

void ChatMessageAddContact::setBubbleText() {
    // Updates can arrive before build() has made the label; build() then fills it in itself.
    if (!contactName_) return;
    const double s = sy();
    contactName_->setText(chatTypeContact_.isEmpty()
                              ? QString()
                              : lang(chatTypeContact_.value(QStringLiteral("name")).toString()));
    // Placed by the avatar's measured right edge, taken in the coordinates of the group that also
    // holds the label.
    contactName_->setPosition(contactAvatar_->getBounds(bubbleGroup_).right() + 31 * sx(), 35 * sx());
    // The card keeps its height: a name too long for the space above the line is set smaller.
    const double room = line_->y() - 6 * s - contactName_->y();
    const double fullSize = themeNumber(QStringLiteral("Chat.ChatMessageFontSize")) * s;
    // Each call starts again at full size, so a shorter name regains it. At a full size of 30 the
    // tries are 30, 27.75, 25.5 and so on; with the line at 105 and the name at 35, the room is
    // 105 - 6 - 35 = 64. If no size fits, the last one tried stays.
    for (double share = 1.0; share >= 0.55; share -= 0.075) {
        contactName_->setFontSize(fullSize * share);
        if (contactName_->height() <= room) break;
    }
    // The bubble behind the content, the arrow in front.
    bubbleGroup_->setChildIndex(bubble_, 0);
    bubbleGroup_->setChildIndex(arrow_, bubbleGroup_->numChildren() - 1);
}

void ChatMessageAddContact::onAddTapped() {
    Hub* app = hub();
    Chapter* chapter = chapterOf(chapterId());
    // Only a usable code of a chapter that is not active yet; anything else is ignored silently.
    if (!app || !chapter || chapter->activationcode_active != 1 || chapter->is_active != 0) return;
    // A copy, taken before the save below, since the code is still needed to activate the chapter.
    const QString code = chapter->activationcode;
    // The code is used up first, so no second tap can act while the chapter opens.
    Start::current().chaptersModel().saveChapter(*chapter, QVariantMap{{"activationcode_active", 0}});
    Start::current().chapterProgression().activateChapter(code);
    Overlays::current().showPopupKey(QStringLiteral("code_success_contact"));
    if (sound_) SoundAndVideo::current().playSound(QStringLiteral("message_annie"));
}

void ChatMessageAddContact::show() {
    setStatus(STATUS_SHOWN);
    // Before build() there are no parts to fade, so only the status and the visibility change.
    if (built_) {
        showParts({bubbleGroup_, timeLabel_}, parentChat_, !initialized_, sound_);
        initialized_ = true;
        bubbleGroup_->setVisible(true);
        if (avatar_) avatar_->setTouchEvent(true);
    }
    setVisible(true);
}

void ChatMessageAddContact::hide() {
    setStatus(STATUS_HIDDEN);
    if (avatar_) avatar_->setTouchEvent(false);
    // A card still waiting for its first show() is not faded out, only made invisible.
    if (built_ && initialized_) hideParts({bubbleGroup_, timeLabel_});
    setVisible(false);
}

void ChatMessageAddContact::updateTime(int day) {
    if (timeLabel_) timeLabel_->setText(entryTime(node_, day));
    // Fits the name again as well, without moving the time label.
    setBubbleText();
}

void ChatMessageAddContact::hideTime() {
    if (!timeLabel_) return;
    // Moving the hidden label to the origin also takes it away from its place below the card.
    timeLabel_->setVisible(false);
    timeLabel_->setPosition(0, 0);
}

void ChatMessageAddContact::dispose() {
    // The fades hold on to these parts, so they are stopped before the base class disposes of the
    // entry.
    stopFades({bubbleGroup_, timeLabel_});
    ChatEntry::dispose();
}
