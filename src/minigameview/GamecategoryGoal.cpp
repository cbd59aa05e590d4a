/*
 * Draws the box that says what a category asks for and how far the player is. The box is built on
 * the first stage with empty texts, and setProgress fills them from the category record and the
 * level model, then again at each refresh by the owning entry. The record's type picks one of two
 * layouts: a star count as text alone, or a percentage with a bar. The star layout needs a second,
 * delayed pass because its progress line hangs under a goal text of varying height.
 */
#include "minigameview/GamecategoryGoal.h"

#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/CategoryText.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>

GamecategoryGoal::GamecategoryGoal(DBRow* goalCategory) : category_(goalCategory) {
    buildOnFirstStage([this] { build(); });
}

void GamecategoryGoal::build() {
    const double s = viewsupport::scaleY();
    bg_ = addChild(viewsupport::image(QStringLiteral("minigame_bgziel")));
    bg_->readjustSize(WIDTH * s, HEIGHT * s);
    bg_->setColor(viewsupport::themeColor(QStringLiteral("GamecategoryGoal.Background")));
    bg_->setTouchable(false);
    goal_ = addChild(categorytext::label(QString(), 30, WIDTH - 40,
                                         QStringLiteral("GamecategoryGoal.GoalLabelColor"),
                                         display::HAlign::Center, true));
    goal_->setPosition(20 * s, 22 * s);
    progress_ = addChild(categorytext::label(QString(), 24, WIDTH - 40,
                                             QStringLiteral("GamecategoryGoal.ProgressLabelColor")));
    progress_->setX(20 * s);
    barBg_ = addChild(viewsupport::image(QStringLiteral("hacks_balken_bg")));
    barBg_->readjustSize(BAR_WIDTH * s, 24 * s);
    barBg_->setColor(viewsupport::themeColor(QStringLiteral("Gamecategories.Foreground")));
    // Centres the bar in the box: (560 - 480) / 2 leaves 40 units on either side before scaling.
    barBg_->setPosition(std::round((WIDTH - BAR_WIDTH) / 2 * s), 104 * s);
    barFg_ = addChild(viewsupport::image(QStringLiteral("hacks_balken_fg")));
    barFg_->readjustSize(BAR_WIDTH * s, 24 * s);
    barFg_->setColor(viewsupport::themeColor(QStringLiteral("GamecategoryGoal.BarFg")));
    barFg_->setPosition(barBg_->x(), barBg_->y());
    star_ = addChild(viewsupport::image(QStringLiteral("stars_icon")));
    star_->setVisible(false);
    // The first progress once the box stands, as its place is known only then.
    timekeeping::Clock::instance().singleShot(
        1, [this] { setProgress(); }, this);
}

void GamecategoryGoal::setProgress() {
    // A refresh before the build has no labels to write to and is dropped; the build's own timer
    // catches up.
    if (!bg_ || !category_) return;
    const double s = viewsupport::scaleY();
    const GamelevelsModel& levels = Start::current().gamelevelsModel();
    const int id = GamecategoriesModel::intOf(*category_, "id");
    const int goal = GamecategoriesModel::intOf(*category_, "goal");
    const bool active = GamecategoriesModel::intOf(*category_, "active") != 0;
    const bool stars = category_->value(QStringLiteral("type")).toString() == QLatin1String("stars");
    if (stars) {
        const QString earned = QString::number(levels.countEarnedStarsByCatId(id));
        // A goal of 1 has its own singular text, which takes no number.
        goal_->setText(!active ? categorytext::raw(QStringLiteral("bonus_collectallstars"))
                       : goal == 1
                           ? categorytext::raw(QStringLiteral("star_needed"))
                           : viewsupport::replaceFirst(categorytext::raw(QStringLiteral("stars_needed")),
                                                       QString::number(goal)));
        // An active category counts towards its own goal, an inactive one towards all its stars:
        // with 7 stars won, a goal of 12 and 30 to win, the pair is 7 and 12 or 7 and 30.
        progress_->setText(
            viewsupport::replaceFirstPair(categorytext::raw(QStringLiteral("Bisher erreicht")), earned,
                                          QString::number(active ? goal : levels.countMaxStarsByCatId(id))));
        barBg_->setVisible(false);
        barFg_->setVisible(false);
        // The progress stands under the goal text once that has laid out its lines.
        timekeeping::Clock::instance().singleShot(
            1, [this] { placeProgress(); }, this);
    } else {
        const int pct = levels.getEarnedStarPctByCatId(id);
        goal_->setText(active
                           ? viewsupport::replaceFirst(categorytext::raw(QStringLiteral("bonus_pct_needed")),
                                                       QString::number(goal))
                           : categorytext::raw(QStringLiteral("bonus_100pct_needed")));
        progress_->setText(viewsupport::replaceFirst(categorytext::raw(QStringLiteral("pct_reached")),
                                                     QString::number(pct)));
        // The line's lower edge stays 4 units above the bar, whatever the text's height.
        progress_->setY(barBg_->y() - progress_->height() - 4 * s);
        barBg_->setVisible(true);
        barFg_->setVisible(true);
        // 50 percent gives 240 of 480 units and 120 percent stays at 480. At 0 the width is held
        // at 1 or more, and the next line hides the fill instead.
        barFg_->setWidth(std::max(1.0, BAR_WIDTH * s * std::min(1.0, pct / 100.0)));
        barFg_->setVisible(pct > 0);
    }
}

void GamecategoryGoal::placeProgress() {
    if (goal_ && progress_) progress_->setY(goal_->y() + goal_->height() + 8 * viewsupport::scaleY());
}
