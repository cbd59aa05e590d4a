#pragma once
// What a level play has collected towards its goals: one count per goal of the level, in the
// level's order. The controller counts every resolve entry of the board here and asks it whether
// the level is won; the goals bar only shows these counts.
#include "board/ResolveEntry.h"
#include "minigame/Level.h"

#include <QList>

class LevelGoals {
public:
    explicit LevelGoals(const QList<Level::Goal>& goals = {});

    // Counts the entry into the first goal, in the level's order, that matches it and is still
    // open, else into the first that matches: a "block" or "bonusblock" goal takes blocks of its
    // colour, any other goal entries of its own kind. An entry that matches none counts for nothing.
    // The index of the goal that took it, -1 for none.
    int incrGoal(const ResolveEntry& entry);
    // Every goal has reached its amount (true for a level without goals).
    bool checkGoalState() const;

    const QList<Level::Goal>& goals() const { return goals_; }
    int count(int goal) const { return counts_.value(goal); }

private:
    QList<Level::Goal> goals_;
    QList<int> counts_;
};
