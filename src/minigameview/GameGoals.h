#pragma once
// The goals bar: one goal counter per goal of the level, in the level's order, on a plate at the
// top of the game screen ("game" mode), or bare and all at zero in the level start dialog
// ("popup" mode). It shows counts; which goal a resolved thing counts for is the level's goal
// count's to decide (LevelGoals), which tells the bar through countInto.
#include "core/MainView.h"
#include "minigame/Level.h"

#include <QList>

namespace display {
class Image;
class Sprite;
} // namespace display
class GameGoal;

class GameGoals : public MainView {
public:
    static constexpr double BG_WIDTH = 519;
    static constexpr double BG_HEIGHT = 123;
    static constexpr double OVERLAP = 10;

    explicit GameGoals(const QList<Level::Goal>& gameGoals, const QString& type = QStringLiteral("game"));

    // One more counted into that goal's counter.
    void countInto(int goal);
    // Every counter's target has reached its amount (true for a bar without counters).
    bool checkGoalState() const;

    const QList<GameGoal*>& counters() const { return counters_; }
    GameGoal* counter(int goal) const { return counters_.value(goal); }
    display::Image* background() const { return bg_; }

private:
    void build();

    QList<Level::Goal> gameGoals_;
    QString type_;
    display::Image* bg_ = nullptr;
    display::Sprite* row_ = nullptr;
    QList<GameGoal*> counters_;
};
