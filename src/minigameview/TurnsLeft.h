#pragma once
// The turns left of the level being played: a number with the caption "turns" in the middle of
// the minigame page's header. It holds the turn budget the page tests to end a level for want of
// turns, and turns red when at most a fifth of the budget is left.
#include "core/MainView.h"

#include <QColor>

namespace display {
class TextField;
}
struct Level;

class TurnsLeft : public MainView {
public:
    static constexpr QRgb NUMBER_COLOR = 0x01B9FC;
    static constexpr QRgb CAPTION_COLOR = 0xB7DEE2;

    TurnsLeft();

    // Takes the level and its budget (bonus turns included), normal colours, the current state.
    void setLevel(Level* level);
    void setTurns();
    // max(0, budget - turns used), in digits.
    QString getRestTurns() const;
    // The budget of the current level; 0 before the first level.
    int turns_max = 0;

    // At most TURNS_WARNING_PCT of the budget is left (also for a budget of 0: nothing is left).
    static bool isWarning(int turnsUsed, int budget);

    display::TextField* number() const { return number_; }
    display::TextField* caption() const { return caption_; }

private:
    void build();
    Level* level_ = nullptr;
    display::TextField* number_ = nullptr;
    display::TextField* caption_ = nullptr;
};
