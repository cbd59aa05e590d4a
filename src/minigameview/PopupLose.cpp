/*
 * Builds the lose content: title, text, the lost life and, if a bonus advert can be watched, a
 * section on what it adds to the next try. One static test decides on that section and is also
 * used by the frame to choose its buttons. The rows share the bottom edge reached so far, which
 * the two-coloured line moves itself.
 */
#include "minigameview/PopupLose.h"
#include "core/hub/EconomyCalls.h"

#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "minigame/GamelevelsModel.h"
#include "platform/display/TextField.h"

using namespace viewsupport;

// All three must hold: the level has a next bonus step above 0, adverts are active and one for
// bonus turns is ready. The last two can change while the game runs, so the result holds only for
// the moment of asking.
bool PopupLose::offersBonus(const Level& level) {
    return Start::current().gamelevelsModel().getNextBonusturn(level) > 0 &&
           EconomyCalls::current().adsActive() &&
           EconomyCalls::current().isAdReady(QStringLiteral("bonusturns"));
}

void PopupLose::build() {
    addText(lang(QStringLiteral("lose_title_popup")), 36, QStringLiteral("PopupLose.TitleLabel"), 24);
    addText(lang(QStringLiteral("lose_heart_popup")), 26, QStringLiteral("PopupLose.TextLabel"), 10);
    addPicture(QStringLiteral("herzen_icon_1"), 100, 89, 16);
    addText(QStringLiteral("-1"), 36, QStringLiteral("PopupLose.HeartLabel"), 4);
    if (offersBonus(level_)) {
        const GamelevelsModel& levels = Start::current().gamelevelsModel();
        const int next = levels.getNextBonusturn(level_);
        const QString n = QString::number(next);
        QString heading;
        // The heading depends on whether the level already carries bonus turns and on singular or
        // plural. With none carried and a next step of 10 it is "lose_bonusturns_popup" with 10
        // put in; with 5 carried and a step of 1 it is "lose_wantbonusturn", which takes no
        // number.
        if (level_.bonusturns == 0)
            heading = next == 1 ? lang(QStringLiteral("lose_bonusturn_popup"))
                                : replaceFirst(lang(QStringLiteral("lose_bonusturns_popup")), n);
        else
            heading = next == 1 ? lang(QStringLiteral("lose_wantbonusturn"))
                                : replaceFirst(lang(QStringLiteral("lose_wantbonusturns")), n);
        addText(heading, 28, QStringLiteral("PopupLose.BonuszuegeTitleLabel"), 20, 410);
        // "Züge: 20" and directly after it "+10", in two colours.
        auto* line = addChild(new display::Sprite());
        line->setTouchable(false);
        auto* turns = line->addChild(makeLabel(lang(QStringLiteral("turns")) + QStringLiteral(": ") +
                                                   QString::number(levels.getTurnsMax(level_, false)),
                                               38, themeColor(QStringLiteral("PopupLose.BonuszuegeLabel"))));
        auto* plus = line->addChild(makeLabel(QStringLiteral("+") + n, 38,
                                              themeColor(QStringLiteral("PopupLose.BonuszuegeAmountLabel"))));
        plus->setX(turns->width());
        line->setName(QStringLiteral("bonusLine"));
        // Centred only after both labels are in, since the line's width comes from them.
        line->setPosition((WIDTH - line->width()) / 2, bottom_ + 6);
        // The line was not added through addText, so the bottom edge is moved here for finish to
        // count it.
        bottom_ = line->y() + line->height();
    }
    finish(20 * scaleY());
}
