/*
 * Turns the state of the earn-currency categories into a count of 1 or 0, which drives both badge
 * and attention. An unlock, a finished reward and the tile's arrival on stage all ask the
 * categories model afresh, so the events need to carry no data.
 */
#include "apps/EarnbicsGameApp.h"

#include "core/Start.h"
#include "minigame/GamecategoriesModel.h"

EarnbicsGameApp::EarnbicsGameApp()
    : AppTile(QStringLiteral("earnbics"), QStringLiteral("earnbics_applogo"),
              QStringLiteral("earnbicsapp_title"), QStringLiteral("earnbicsapp_desc"),
              QStringLiteral("jetzt ansehen")) {
    GamecategoriesModel& categories = Start::current().gamecategoriesModel();
    // Owned by the tile: the listeners go with it.
    categories.addEventListener(
        GamecategoriesModel::CATEGORY_UNLOCKED, [this](const display::Event&) { onGamesNumberChange(); },
        this);
    categories.addEventListener(
        GamecategoriesModel::FETCH_REWARD_FINISHED, [this](const display::Event&) { onGamesNumberChange(); },
        this);
    // The constructor sets no count itself; this gives the tile its first one when no category
    // event came earlier.
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { onGamesNumberChange(); });
}

void EarnbicsGameApp::onGamesNumberChange() {
    onNumberChange(Start::current().gamecategoriesModel().getActiveCategoryEarnDuze() ? 1 : 0);
}

void EarnbicsGameApp::onNumberChange(int count) {
    count_ = count;
    setBadge(QString::number(count), count > 0);
    setAttention(count != 0);
}
