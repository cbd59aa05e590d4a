/*
 * Fills the section frame with texts from the settings model, and on a click records an event
 * before it opens the configured address.
 */
#include "apps/settings/UserProfileTesterlink.h"
#include "core/hub/Navigation.h"

#include "apps/settings/UserProfileButtonRounded.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"

#include <QJsonObject>

using namespace viewsupport;

namespace {
QString setting(const char* key) {
    return Start::current().settingsModel().getSettingString(QLatin1String(key));
}
} // namespace

// The headline is read at construction, the two other texts at the build and the address at the
// click.
UserProfileTesterlink::UserProfileTesterlink() : UserProfileSection(setting("testerlink_headline")) {}

void UserProfileTesterlink::buildContent() {
    const double sY = scaleY();
    // The description is the server's text itself, not a key.
    auto* desc = addDescription(setting("testerlink_text"), 40 * sY);
    // The button treats this text as a key; it appears as sent because a key without a text shows
    // itself.
    button_ = addRoundedButton(setting("testerlink_desc"), bottomOf(desc) + 25 * sY);
    fitBand(bottomOf(button_));
    button_->addEventListener(UserProfileButtonRounded::ONCLICKED, [](const display::Event&) {
        Start::current().settingsModel().saveEvent(
            QJsonObject{{QStringLiteral("kind"), QStringLiteral("testerlink_clicked")}});
        Navigation::current().openLink(setting("testerlink_url"));
    });
}
