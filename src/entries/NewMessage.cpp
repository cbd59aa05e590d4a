/*
 * Draws a one-line marker whose bubble is fitted to its text. build() runs when the marker is
 * first added to a parent, and setBubbleText() has no effect before that. The first show() fades
 * the marker in if the list moves; later ones put it at full alpha at once.
 */
#include "entries/NewMessage.h"

#include "entries/ChatHost.h"
#include "entries/ContactBubbleSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

using namespace contactBubble;

NewMessage::NewMessage(ChatHost* parentChat)
    : ChatEntry(QStringLiteral("newmessage")), parentChat_(parentChat) {
    addEventListener(ADDED, [this](const display::Event& e) {
        if (e.target == this && !built_) build();
    });
    addEventListener(REMOVED, [this](const display::Event& e) {
        if (e.target == this) stopFades({this});
    });
}

void NewMessage::build() {
    built_ = true;
    const bool observed = parentChat_ && isBeobachtung(parentChat_->hostChatType());
    // This size is provisional; setBubbleText() fits the bubble to the label at the end of
    // build().
    bubble_ = bubbleImage(themeColor(observed ? QStringLiteral("ChatMessageRemoved.BubbleBeobachtung")
                                              : QStringLiteral("ChatMessageRemoved.Bubble")),
                          0.3 * stageWidth(), 85 * sy());
    // The marker's bubble is opaque: it is a line of the chat, not a message.
    bubble_->setAlpha(1);
    addChild(bubble_);
    label_ = makeLabel(QStringLiteral("Lato-Light"), 25 * sy(),
                       themeColor(QStringLiteral("Chat.BubbleLabel")), false, 0, -4, display::HAlign::Center);
    label_->setPosition(16 * sx(), 12 * sy());
    addChild(label_);
    setBubbleText(lang(QStringLiteral("Neue Nachricht")));
    setTouchable(false);
}

void NewMessage::setBubbleText(const QString& text) {
    if (!label_) return;
    label_->setText(text);
    const QRectF bounds = label_->textBounds();
    // With both scales at 1, a text of 200 by 30 gives a bubble of 234 by 45. The pivot below is
    // taken from the new width, so the resizing has to come first.
    bubble_->readjustSize(2 * 16 * sx() + bounds.width() + 2, 2 * 12 * sy() + bounds.height() - 9);
    // Centred on the stage: the origin is the marker's top centre.
    setPivotX(bubble_->width() / 2);
    setX(stageWidth() / 2);
}

void NewMessage::show() {
    setStatus(STATUS_SHOWN);
    if (!initialized_ && listMoves(parentChat_)) {
        fadeIn({this}, 0, INIT_DELAY);
    } else {
        // A fade still running would go on changing the alpha that is set next.
        stopFades({this});
        setAlpha(1);
    }
    initialized_ = true;
    setVisible(true);
}

void NewMessage::hide() {
    setStatus(STATUS_HIDDEN);
    if (initialized_) hideParts({this});
    setVisible(false);
}

void NewMessage::dispose() {
    stopFades({this});
    ChatEntry::dispose();
}
