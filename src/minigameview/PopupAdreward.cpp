/*
 * Stacks a title, a text, the currency picture and the amount the model names for a win of the
 * level, each row below the last, then ends the content with a scaled margin.
 */
#include "minigameview/PopupAdreward.h"

#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "minigame/GamelevelsModel.h"

using namespace viewsupport;

void PopupAdreward::build() {
    setName(QStringLiteral("PopupAdreward"));
    addText(lang(QStringLiteral("Video-Bonus")), 36, QStringLiteral("PopupAdreward.TitleLabel"), 10);
    addText(lang(QStringLiteral("reward_bonus_popup")), 26, QStringLiteral("PopupAdreward.TextLabel"), 10);
    addPicture(QStringLiteral("bic_icon"), 65, 62, 16);
    // Asked of the model during the build, so the level behind the reference must still be alive
    // then.
    const int amount = Start::current().gamelevelsModel().getLevelWins(&level_);
    addText(QString::number(amount), 36, QStringLiteral("PopupAdreward.RewardLabel"), 6);
    finish(20 * scaleY());
}
