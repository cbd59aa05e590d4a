/*
 * Fills the section frame with a picture that takes no touches and a centred button that opens the
 * shop link.
 */
#include "apps/settings/UserProfileShop.h"
#include "core/hub/Navigation.h"

#include "apps/settings/UserProfileButtonRounded.h"
#include "core/Config.h"
#include "frame/ViewSupport.h"

using namespace viewsupport;

UserProfileShop::UserProfileShop() : UserProfileSection(QStringLiteral("userprofile_shop")) {}

void UserProfileShop::buildContent() {
    const double sY = scaleY();
    auto* picture = addPicture(QStringLiteral("userprofile_merch"), 600 * sY, 135 * sY, 40 * sY, false);
    // At scale 1 the picture ends at 40 + 135 = 175, which puts the button at 200.
    button_ = addRoundedButton(QStringLiteral("userprofile_shopbutton"), bottomOf(picture) + 25 * sY);
    fitBand(bottomOf(button_));
    button_->addEventListener(UserProfileButtonRounded::ONCLICKED, [](const display::Event&) {
        Navigation::current().openLink(Config::LINK_SHOP);
    });
}
