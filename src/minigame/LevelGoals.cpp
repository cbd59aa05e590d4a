/*
 * Tallies cleared things against a level's goals, with one counter per goal at the same index as
 * the goal.
 */
#include "minigame/LevelGoals.h"

LevelGoals::LevelGoals(const QList<Level::Goal>& goals) : goals_(goals), counts_(goals.size(), 0) {}

int LevelGoals::incrGoal(const ResolveEntry& entry) {
    const QLatin1String kind(entry.kindName());
    int firstMatch = -1;
    for (int i = 0; i < goals_.size(); ++i) {
        const Level::Goal& goal = goals_[i];
        const bool byColor = goal.kind == QLatin1String("block") || goal.kind == QLatin1String("bonusblock");
        const bool matches = byColor ? entry.kind == ResolveEntry::Kind::Block && goal.color == entry.color
                                     : goal.kind == kind;
        if (!matches) continue;
        // Remembered as the fallback for when every matching goal is full.
        if (firstMatch < 0) firstMatch = i;
        // An open goal takes it before a full one, so that two goals of one colour both fill.
        if (counts_[i] < goal.amount) {
            // With two red goals of 5 and 3, the sixth red block goes to the second goal; the
            // ninth goes to the first, whose count becomes 6.
            firstMatch = i;
            break;
        }
    }
    if (firstMatch >= 0) ++counts_[firstMatch];
    return firstMatch;
}

bool LevelGoals::checkGoalState() const {
    for (int i = 0; i < goals_.size(); ++i)
        if (counts_[i] < goals_[i].amount) return false;
    return true;
}
