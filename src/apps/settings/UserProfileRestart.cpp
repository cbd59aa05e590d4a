/*
 * Fills the section frame with a description and a button that asks before it restarts the game.
 * The click merely opens a choice popup; the restart runs from the popup's callback, and only on a
 * confirmation.
 */
#include "apps/settings/UserProfileRestart.h"
#include "core/hub/Overlays.h"

#include "apps/settings/UserProfileButtonRounded.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"

using namespace viewsupport;

UserProfileRestart::UserProfileRestart() : UserProfileSection(QStringLiteral("userprofile_restarttitle")) {}

void UserProfileRestart::buildContent() {
    const double sY = scaleY();
    auto* desc = addDescription(lang(QStringLiteral("userprofile_restartdesc")), 40 * sY);
    button_ = addRoundedButton(QStringLiteral("userprofile_restartbutton"), bottomOf(desc) + 25 * sY);
    fitBand(bottomOf(button_));
    button_->addEventListener(UserProfileButtonRounded::ONCLICKED, [](const display::Event&) {
        // The callback captures nothing of this section, so the answer may come after the section
        // is gone.
        Overlays::current().showPopupKey(QStringLiteral("restart_desc_popup"), QStringLiteral("choice"),
                                         [](bool confirmed) {
                                             if (confirmed) Start::current().settingsModel().restartGame();
                                         });
    });
}
