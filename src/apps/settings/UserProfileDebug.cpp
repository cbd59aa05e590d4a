/*
 * Builds a heading and a column of buttons for development actions, and runs the action that
 * belongs to a tapped name. The key list feeds the buttons, which send their name back in the
 * event, and trigger() compares that name with literals. A key changed in the list must be changed
 * in trigger() too, or its button does nothing.
 */
#include "apps/settings/UserProfileDebug.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/MinigameCalls.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"

#include "apps/settings/UserProfileButton.h"
#include "apps/settings/UserProfileSection.h"
#include "apps/settings/UserProfileTitle.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "frame/ThemesModel.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"

#include <QPointer>

using namespace viewsupport;

const QStringList& UserProfileDebug::buttonKeys() {
    static const QStringList keys{QStringLiteral("Unlock Levels"), QStringLiteral("Skip Minigame"),
                                  QStringLiteral("Gameover anzeigen"),
                                  QStringLiteral("Themes vom Server laden"), QStringLiteral("Ablauftest")};
    return keys;
}

UserProfileDebug::UserProfileDebug() {
    setName(QStringLiteral("userProfileDebug"));
    buildOnFirstStage([this] { onAddedToStage(); });
}

void UserProfileDebug::onAddedToStage() {
    // The heading doubles as the mark that the section is built; a second pass would stack another
    // set of buttons on the first.
    if (heading_) return;
    const double sY = scaleY();
    heading_ = addChild(new UserProfileTitle(QStringLiteral("Entwicklermodus")));
    double y = UserProfileSection::bottomOf(heading_->label()) + 20 * sY;
    for (const QString& key : buttonKeys()) {
        auto* button = addChild(new UserProfileButton(key, key));
        button->setY(y);
        // At scale 1 the fifth button stands 4 * 92 = 368 below the first.
        y += 92 * sY;
        button->addEventListener(UserProfileButton::ONTRIGGERED, [this](const display::Event& e) {
            trigger(e.data.toMap().value(QStringLiteral("name")).toString());
        });
        buttons_ << button;
    }
}

// A name that matches no branch has no effect.
void UserProfileDebug::trigger(const QString& name) {
    Hub* hub = app;
    if (name == QLatin1String("Unlock Levels")) {
        Start::current().gamelevelsModel().unlockAllLevels();
        // The reload drops this very section: it runs once the tap has been handled.
        HubPointer guarded(hub);
        timekeeping::Clock::instance().singleShot(0, [guarded] {
            if (guarded) Navigation::current().reload();
        });
    } else if (name == QLatin1String("Skip Minigame")) {
        Start::current().gamecategoriesModel().resolveActiveCategory(true);
    } else if (name == QLatin1String("Gameover anzeigen")) {
        MinigameCalls::current().resolveMoerderChoiceGameover();
    } else if (name == QLatin1String("Themes vom Server laden")) {
        Overlays::current().startLoading();
        // The store calls back only when it stored something; an answer without themes (or a
        // failed request) must free the screen all the same.
        HubPointer guarded(hub);
        auto done = [guarded] {
            if (guarded) Overlays::current().stopLoading();
        };
        // Handed over for both callbacks, so the loading overlay is lifted whichever of them is
        // called.
        Start::current().themesModel().fetchThemes(done, done);
    } else if (name == QLatin1String("Ablauftest")) {
        FlowTestHooks::current().toggleAblauftest(true);
    }
}
