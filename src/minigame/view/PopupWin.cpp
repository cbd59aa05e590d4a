#include "minigame/view/PopupWin.h"

#include "app/App.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "minigame/GamelevelsModel.h"

using namespace viewsupport;

void PopupWin::build() {
    addText(lang(QStringLiteral("glueckwunsch")), 36, QStringLiteral("PopupWin.TitleLabel"), 24);
    addText(lang(QStringLiteral("win_reward_title_popup")), 26, QStringLiteral("PopupWin.RewardLabel"), 12);
    QList<RewardItem> items{{QStringLiteral("stars_icon"), 60, 58, lang(QStringLiteral("Ein Stern")),
                             QStringLiteral("PopupWin.StarsLabel"), QString()}};
    GamelevelsModel* levels = app ? app->gamelevelsModel : nullptr;
    const bool newRule = app && app->settingsModel &&
                         app->settingsModel->getSettingInt(QStringLiteral("win_doublerewards_new")) == 1;
    if (!newRule)
        items.append(
            {QStringLiteral("bic_icon"), 65, 62,
             lang(QString::number(levels ? levels->getLevelWins(&level) : 1) + QStringLiteral(" DuzE")),
             QStringLiteral("PopupWin.DuzeLabel"), QString()});
    addRewardRow(items, 16, 50);
    finish(20 * scaleY());
}
