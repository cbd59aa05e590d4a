#pragma once
// The level's goals at the top of the board: one icon per goal with what has been collected of
// it ("3 / 12"), in the level's order; a reached goal shows its count in the accent colour.
// It shows the counts of a LevelGoals and decides nothing.
#include "core/MainView.h"

#include <QColor>
#include <QList>

namespace display {
class TextField;
}
class LevelGoals;

class LevelGoalsView : public MainView {
public:
    static constexpr double ICON = 56;
    static constexpr double GAP = 34;
    static constexpr QRgb REACHED_COLOR = 0x2BB3A6;

    explicit LevelGoalsView(const LevelGoals& goals);

    // Shows the counts as they are now.
    void update();
    // The texture a goal shows: the marked picture of its colour, or its kind's picture.
    static QString iconFor(const QString& kind, quint32 color);

    display::TextField* label(int goal) const { return labels_.value(goal); }

private:
    void build();
    const LevelGoals& goals_;
    QList<display::TextField*> labels_;
};
