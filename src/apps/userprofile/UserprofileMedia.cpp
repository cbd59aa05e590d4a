/*
 * Sets the inherited media block up for the player's own chat and adjusts the inherited layout for
 * the profile.
 */
#include "apps/userprofile/UserprofileMedia.h"

#include "contacts/MediaModel.h"
#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

UserprofileMedia::UserprofileMedia() {
    setProfileOnly(false);
    setPhoneGrid(true);
    setChatType({{QStringLiteral("id"), -1}});
    Start::current().mediaModel().addEventListener(
        MediaModel::NEW_MEDIA, [this](const display::Event&) { loadPreviews(); }, this);
}

void UserprofileMedia::positionItems() {
    // Before the title exists there is nothing to lay out.
    if (!titleLabel()) return;
    MediaDetails::positionItems();
    // Indented on the profile, so narrowed by as much: the title stays inside the screen.
    titleLabel()->setX(40 * viewsupport::scaleX());
    // With a stage 1080 wide and a scale of 1, the title runs from 40 to 1040.
    titleLabel()->setWidth(viewsupport::stageWidth() - 80 * viewsupport::scaleX());
    tileContainer()->setX((viewsupport::stageWidth() - tileContainer()->width()) / 2);
}
