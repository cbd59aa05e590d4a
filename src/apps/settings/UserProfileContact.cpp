/*
 * Fills the section frame with a wrapped description and a centred button that leads to the
 * contact form.
 */
#include "apps/settings/UserProfileContact.h"
#include "core/hub/Navigation.h"

#include "apps/settings/UserProfileButtonRounded.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"

using namespace viewsupport;

UserProfileContact::UserProfileContact() : UserProfileSection(QStringLiteral("userprofile_contacttitle")) {}

void UserProfileContact::buildContent() {
    const double sY = scaleY();
    auto* desc = addDescription(lang(QStringLiteral("userprofile_contactdesc")), 40 * sY);
    // Placed from the description's measured bottom, so a longer translation pushes the button
    // down and, through fitBand(), makes the band taller.
    button_ = addRoundedButton(QStringLiteral("userprofile_contactbutton"), bottomOf(desc) + 25 * sY);
    fitBand(bottomOf(button_));
    button_->addEventListener(UserProfileButtonRounded::ONCLICKED,
                              [](const display::Event&) { Navigation::current().gotoContactForm(); });
}
