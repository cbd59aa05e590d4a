/*
 * Shows the avatar picture of one chat type and reports a tap on it. The button keeps its own copy
 * of the record and refreshes it from the chat types model each time setAvatar runs, which happens
 * at the build and on every avatar event from the app. The old picture is then replaced by a new
 * one.
 */
#include "frame/ContactDetailsButton.h"

#include "core/Hub.h"
#include "core/Start.h"
#include "frame/Header.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "story/ChatTypesModel.h"

namespace {
// The model's current record of the chat type: the chat page changes it before it announces
// "avatarChanged".
QVariantMap currentRecord(const QVariantMap& chatType) {
    // Rows are matched by id, the rest of the copy may be out of date. If no row matches, the copy
    // itself is returned and its avatar stays in use.
    const QVariant id = chatType.value(QStringLiteral("id"));
    for (const auto& row : Start::current().chatTypesModel().rows())
        if (row.value(QStringLiteral("id")) == id) return row;
    return chatType;
}
} // namespace

ContactDetailsButton::ContactDetailsButton(const QVariantMap& type) : chatType_(type) {
    buildOnFirstStage([this] { onAddedToStage(); });
    app->sprite().addEventListener(
        Hub::_AVATAR_CHANGED, [this](const display::Event&) { setAvatar(); }, this);
}

void ContactDetailsButton::onAddedToStage() {
    hitArea_ = addChild(new HitArea());
    setAvatar();
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (!touch || !touch->getTouch(this, display::TouchPhase::Ended)) return;
        playSound();
        dispatchEventWith(CONTACTDETAILS_CLICKED);
    });
}

void ContactDetailsButton::setAvatar() {
    if (!hitArea_) return; // built later, with the record's picture of that moment
    chatType_ = currentRecord(chatType_);
    // Taken off before the new one is added, or the pictures would pile up with each change.
    if (picture_) removeChild(picture_, true);
    const double sY = viewsupport::scaleY();
    const double height = Header::HEADER_HEIGHT * sY;
    const double side = 86 * sY;
    picture_ = addChild(
        viewsupport::image(QStringLiteral("avatar_") + chatType_.value(QStringLiteral("avatar")).toString()));
    picture_->readjustSize(side, side);
    picture_->setTouchable(false);
    // The middle of the bar, less half the picture, less 10.
    picture_->setPosition(0, height / 2 - side / 2 - 10 * sY);
    // The whole height of the bar takes the tap, not just the picture: at scale 1 the picture
    // covers 18 to 104 of the 142.
    hitArea_->setSize(side, height);
}

void ContactDetailsButton::playSound() {
    viewsupport::playSound(QStringLiteral("click"));
}
