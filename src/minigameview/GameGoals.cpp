/*
 * Builds the counters in the order of the goals when the bar first joins the stage, so a goal's
 * index is also its counter's index. Counting and the final check then work on those counters
 * alone.
 */
#include "minigameview/GameGoals.h"

#include "frame/ViewSupport.h"
#include "minigameview/GameGoal.h"
#include "platform/display/Image.h"

GameGoals::GameGoals(const QList<Level::Goal>& gameGoals, const QString& type)
    : gameGoals_(gameGoals), type_(type) {
    setTouchable(false);
    buildOnFirstStage([this] { build(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { gameGoals_.clear(); });
}

void GameGoals::build() {
    const bool game = type_ == QLatin1String("game");
    const double s = game ? viewsupport::scaleY() : 1.0;
    bg_ = addChild(viewsupport::image(QStringLiteral("minigame_forms_bg")));
    if (game) {
        bg_->setWidth(BG_WIDTH * viewsupport::scaleX());
        bg_->setHeight(BG_HEIGHT * viewsupport::scaleY());
    } else {
        // The hidden plate still serves the centring below: with width 1, a row 300 wide lands at
        // x -149.5, so it is centred on the bar's origin.
        bg_->setWidth(1);
        bg_->setHeight(1);
        bg_->setVisible(false);
    }
    row_ = addChild(new display::Sprite());
    double x = OVERLAP * s;
    for (const Level::Goal& goal : gameGoals_) {
        // The row is already attached here, so a counter builds itself on being added and has its
        // width when the next x is worked out. Counters 97 wide at scale 1 start at 10, 97 and
        // 184.
        auto* counter = row_->addChild(new GameGoal(goal, type_));
        counter->setX(x);
        // Neighbours overlap by the pie's clear margin.
        x += counter->width() - OVERLAP * s;
        counters_.append(counter);
    }
    row_->setX(bg_->width() / 2 - row_->width() / 2);
}

void GameGoals::countInto(int goal) {
    // An index outside the list yields null, and the count is dropped.
    if (GameGoal* c = counter(goal)) c->incrAmount();
}

bool GameGoals::checkGoalState() const {
    for (const GameGoal* c : counters_)
        if (!c->isGoalReached()) return false;
    return true;
}
