/*
 * Stacks a tappable banner, two descriptions and a button, working downwards from the bottom of
 * what stands above. Banner and button lead to the same website, whose address depends on the
 * player's language and is worked out inside the handler, not when the section is built.
 */
#include "apps/settings/UserProfileWyndrel.h"
#include "core/hub/Navigation.h"

#include "apps/settings/UserProfileButtonRounded.h"
#include "core/Config.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"

#include <algorithm>

using namespace viewsupport;

UserProfileWyndrel::UserProfileWyndrel()
    : UserProfileSection(QStringLiteral("userprofile_wyndreltitle"),
                         QStringLiteral("userprofile_wyndrelbadge")) {}

QString UserProfileWyndrel::websiteUrl() {
    const bool german = Start::current().settingsModel().getLangugeString() == QLatin1String("de");
    return german ? Config::WEBSITE_WYNDREL : Config::WEBSITE_WYNDREL_EN;
}

void UserProfileWyndrel::buildContent() {
    const double sY = scaleY();
    banner_ = addPicture(QStringLiteral("banner_wyndrel"), 495 * sY, 183 * sY, 30 * sY, true);
    // At scale 1 the banner ends at 30 + 183 = 213, so this text starts at 238.
    auto* first =
        addDescription(lang(QStringLiteral("userprofile_wyndreldesc1")), bottomOf(banner_) + 25 * sY, true);
    // The second text 40 px below the first one's top, or below its last line when it wraps.
    auto* second = addDescription(lang(QStringLiteral("userprofile_wyndreldesc2")),
                                  std::max(first->y() + 40 * sY, bottomOf(first) + 8 * sY));
    button_ = addRoundedButton(QStringLiteral("userprofile_wyndrelbutton"), bottomOf(second) + 15 * sY);
    fitBand(bottomOf(button_));
    // One handler serves two controls that report under different event names: the banner is a
    // display button, the rounded button dispatches its own click.
    auto open = [](const display::Event&) { Navigation::current().openLink(websiteUrl()); };
    banner_->addEventListener(display::Button::TRIGGERED, open);
    button_->addEventListener(UserProfileButtonRounded::ONCLICKED, open);
}
