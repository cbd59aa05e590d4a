#pragma once
// The goal and progress box of a category entry: what the category asks for (stars, or a
// percentage of its stars) and how far the player has come, with a bar for a percentage.
#include "core/MainView.h"

class DBRow;
namespace display {
class Image;
class TextField;
} // namespace display

class GamecategoryGoal : public MainView {
public:
    static constexpr double WIDTH = 560;
    static constexpr double HEIGHT = 150;
    static constexpr double BAR_WIDTH = 480;

    explicit GamecategoryGoal(DBRow* category);

    // Texts and bar from the current records.
    void setProgress();

    display::TextField* goalLabel() const { return goal_; }
    display::TextField* progressLabel() const { return progress_; }
    display::Image* barFill() const { return barFg_; }
    display::Image* bar() const { return barBg_; }

private:
    void build();
    void placeProgress();

    DBRow* category_ = nullptr;
    display::Image* bg_ = nullptr;
    display::TextField* goal_ = nullptr;
    display::TextField* progress_ = nullptr;
    display::Image* barBg_ = nullptr;
    display::Image* barFg_ = nullptr;
    display::Image* star_ = nullptr;
};
