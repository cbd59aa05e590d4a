/*
 * Keeps the tile in step with the category the minigame model reports as active. Each time the
 * tile is added to the stage, setState asks the model once and sets texts, badge, attention and
 * shownGames_ together from the answer, so they cannot disagree.
 */
#include "apps/MinigameApp.h"

#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"

#include <algorithm>
#include <cmath>

MinigameApp::MinigameApp()
    : AppTile(QStringLiteral("minigames"), QStringLiteral("minigame_applogo"), QStringLiteral("Vidivarav"),
              QStringLiteral("minigames_app_files_desc"), QStringLiteral("zu Dateien")) {
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { setState(); });
}

int MinigameApp::gamesStillNeeded(const DBRow& category) {
    // Rounded to the nearest, 0.4 of a game left would read "0" while the story still waits.
    const double exact = Start::current().gamecategoriesModel().getRemainingGamesExact(category);
    // 2.4 games left give 3, and 0 gives 1. Taking off 1e-9 first absorbs floating-point noise:
    // 2.0000000001 would otherwise round up to 3.
    return std::max(1, int(std::ceil(exact - 1e-9)));
}

void MinigameApp::setState() {
    // A null pointer means the story waits for no category.
    const DBRow* active = Start::current().gamecategoriesModel().getActiveCategory();
    if (active) {
        shownGames_ = gamesStillNeeded(*active);
        const QString n = QString::number(shownGames_);
        setTexts(viewsupport::replaceFirst(
                     viewsupport::lang(shownGames_ > 1 ? QStringLiteral("minigames_app_desc_plural")
                                                       : QStringLiteral("minigames_app_desc_singular")),
                     n),
                 viewsupport::lang(QStringLiteral("jetzt hacken")));
        setBadge(n, true);
        setAttention(true);
    } else {
        shownGames_ = 0;
        setTexts(viewsupport::lang(QStringLiteral("minigames_app_files_desc")),
                 viewsupport::lang(QStringLiteral("zu Dateien")));
        setBadge(QString(), false);
        setAttention(false);
    }
}
