/*
 * Builds a code field with a button below it, and sends both the button and the Return key through
 * confirm, which passes the text to the current Overlays. As in the savegame choice, adding the
 * view to the stage triggers build, and pending pictures leave it empty.
 */
#include "storyview/PopupSavegameEnter.h"
#include "core/hub/Overlays.h"

#include "frame/ViewSupport.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TextInput.h"
#include "storyview/SavegameViews.h"

PopupSavegameEnter::PopupSavegameEnter() {
    setName(QStringLiteral("PopupSavegameEnter"));
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { build(); });
}

void PopupSavegameEnter::build() {
    // Guards against a second layout when the view is added to the stage again.
    if (enter_ || waiting_) return;
    if (savegameviews::picturesPending()) {
        waiting_ = true;
        return;
    }
    ui::ScrollContainer* scroll = savegameviews::area(this, 440, 400);
    auto* desc = scroll->addChild(savegameviews::description(QStringLiteral("savegame_enter_desc")));
    // A plain white box serves as the visible ground of the input, which is laid over it.
    auto* face = scroll->addChild(viewsupport::image(QStringLiteral("trans_white")));
    face->setColor(Qt::white);
    face->readjustSize(380, 50);
    face->setPosition(30, desc->y() + desc->height() + 40);

    display::TextFormat f;
    f.font = QStringLiteral("Lato-Regular");
    f.size = 34;
    f.color = Qt::black;
    f.hAlign = display::HAlign::Left;
    f.vAlign = display::VAlign::Center;
    input_ = scroll->addChild(new ui::TextInput(360, 50, f));
    input_->setName(QStringLiteral("code"));
    // The input is 360 wide on a 380 wide ground, so an inset of 10 leaves the same margin on both
    // sides.
    input_->setPosition(face->x() + 10, face->y());
    input_->setMaxChars(MAX_CODE_CHARS);
    // Only digits can be typed, and the text is still passed on as a string, so leading zeros
    // survive.
    input_->setRestrict(QStringLiteral("0-9"));
    input_->addEventListener(ui::TextInput::ENTER, [this](const display::Event&) { confirm(); });

    enter_ =
        scroll->addChild(savegameviews::button(QStringLiteral("enter"), QStringLiteral("Code einlösen")));
    enter_->setY(face->y() + face->height() + 40);
    enter_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { confirm(); });
    scroll->refreshContent();
}

void PopupSavegameEnter::confirm() {
    // Without a built field there is nothing to send.
    if (!input_) return;
    input_->clearFocus();
    // Sent as typed, also when empty: whether a code is good is the server's decision.
    if (app) Overlays::current().enterSavegameCodeStart(input_->text());
}
