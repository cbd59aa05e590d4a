/*
 * Builds the start dialog's content downwards: goals, bonus turns if there are any, then the row
 * of rewards. The bottom edge reached so far is shared by the rows, so their order in the code is
 * their order on screen.
 */
#include "minigameview/PopupGoal.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/GameGoals.h"
#include "platform/display/TextField.h"

using namespace viewsupport;

void PopupGoal::build() {
    addText(lang(QStringLiteral("Ziele")), 36, QStringLiteral("PopupGoal.GoalLabel"), 20);
    goals_ = addChild(new GameGoals(level_.goals, QStringLiteral("popup")));
    // The goals view is placed by hand, so the bottom edge has to be moved by hand too; otherwise
    // the next row would lie over the goals.
    goals_->setPosition(WIDTH / 2, bottom_ + 10);
    bottom_ = goals_->y() + goals_->height();
    if (level_.bonusturns > 0)
        addText(replaceFirst(lang(QStringLiteral("bonuszuege x")), QString::number(level_.bonusturns)), 28,
                QStringLiteral("PopupGoal.BonuszuegeLabel"), 10);
    addPicture(QStringLiteral("seperator"), 405, 4, 20);
    addText(lang(QStringLiteral("Belohnung")), 30, QStringLiteral("PopupGoal.RewardLabel"), 16);
    QList<RewardItem> items{{QStringLiteral("stars_icon"), 60, 58, lang(QStringLiteral("Ein Stern")),
                             QStringLiteral("PopupGoal.StarsLabel"), QString()}};
    const GamelevelsModel& levels = Start::current().gamelevelsModel();
    // An unlock cost of 0 leaves the star as the only reward shown.
    if (levels.getUnlockCost(level_) != 0) {
        // What a win pays once it has brought the next star.
        Level after = level_;
        // Raised on a copy, so the real level keeps its stars: with 1 star earned, the model is
        // asked what a win pays at 2.
        after.stars_earned = level_.stars_earned + 1;
        const bool newRule =
            Start::current().settingsModel().getSettingInt(QStringLiteral("win_doublerewards_new")) == 1;
        // The number is part of the key given to lang: a win of 50 looks up "50 DuzE".
        items.append({QStringLiteral("bic_icon"), 65, 62,
                      lang(QString::number(levels.getLevelWins(&after)) + QStringLiteral(" DuzE")),
                      QStringLiteral("PopupGoal.DuzeLabel"),
                      newRule ? QStringLiteral("videoicon") : QString()});
    }
    addRewardRow(items, 14, 50);
    finish(20);
}
