/*
 * Fills the popup with a text and two buttons in a scroll area, each button handing over to the
 * current Overlays. Being added to the stage triggers build, which either lays out everything or,
 * while pictures are pending, only notes that it waits.
 */
#include "storyview/PopupSavegame.h"
#include "core/hub/Overlays.h"

#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include "storyview/SavegameViews.h"

PopupSavegame::PopupSavegame() {
    setName(QStringLiteral("PopupSavegame"));
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { build(); });
}

void PopupSavegame::build() {
    // Every further adding to the stage calls build again; either flag ends it before anything is
    // doubled.
    if (enter_ || waiting_) return;
    if (savegameviews::picturesPending()) {
        waiting_ = true;
        return;
    }
    ui::ScrollContainer* scroll = savegameviews::area(this, 440, 500);
    auto* desc = scroll->addChild(savegameviews::description(QStringLiteral("savegame_desc")));
    enter_ =
        scroll->addChild(savegameviews::button(QStringLiteral("enter"), QStringLiteral("Code eingeben")));
    // Each y is derived from the element above, so a longer translated text pushes the buttons
    // down.
    enter_->setY(desc->y() + desc->height() + 30);
    generate_ = scroll->addChild(
        savegameviews::button(QStringLiteral("generate"), QStringLiteral("Spielstand übertragen")));
    generate_->setY(enter_->y() + enter_->height() + 35);
    enter_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) {
        if (app) Overlays::current().enterSavegameCode();
    });
    generate_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) {
        if (app) Overlays::current().startGenerateSavegame();
    });
    // Comes last, when all children have their final places.
    scroll->refreshContent();
}
