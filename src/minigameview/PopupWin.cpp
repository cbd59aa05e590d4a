/*
 * Builds the win dialog's body from top to bottom: title, reward caption, then one row of rewards,
 * with finish() called after the last part. The row holds the star and, unless the double-reward
 * setting is 1, a second item for the level's wins.
 */
#include "minigameview/PopupWin.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "minigame/GamelevelsModel.h"

using namespace viewsupport;

void PopupWin::build() {
    addText(lang(QStringLiteral("glueckwunsch")), 36, QStringLiteral("PopupWin.TitleLabel"), 24);
    addText(lang(QStringLiteral("win_reward_title_popup")), 26, QStringLiteral("PopupWin.RewardLabel"), 12);
    QList<RewardItem> items{{QStringLiteral("stars_icon"), 60, 58, lang(QStringLiteral("Ein Stern")),
                             QStringLiteral("PopupWin.StarsLabel"), QString()}};
    const bool newRule =
        Start::current().settingsModel().getSettingInt(QStringLiteral("win_doublerewards_new")) == 1;
    // A result of 5 makes the key "5 DuzE": the number is part of the text handed to lang().
    if (!newRule)
        items.append({QStringLiteral("bic_icon"), 65, 62,
                      lang(QString::number(Start::current().gamelevelsModel().getLevelWins(&level_)) +
                           QStringLiteral(" DuzE")),
                      QStringLiteral("PopupWin.DuzeLabel"), QString()});
    addRewardRow(items, 16, 50);
    finish(20 * scaleY());
}
