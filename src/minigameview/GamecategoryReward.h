#pragma once
// The end reward of an earn-currency category: a button once every star of the category is won
// while its reward is unpaid. A tap pays once (the record says so before anything is paid), tells
// the player in the reward popup, goes back to the apps tab and, a second later, reports
// "rewardHasBeenGetted" so the browser can move on to the next unpaid category.
#include "core/MainView.h"

class DBRow;
namespace display {
class Button;
} // namespace display

class GamecategoryReward : public MainView {
public:
    static inline const QString GET_REWARD = QStringLiteral("rewardHasBeenGetted");
    static constexpr qint64 GET_REWARD_DELAY_MS = 1000;
    static constexpr double WIDTH = 320;
    static constexpr double HEIGHT = 80;

    explicit GamecategoryReward(DBRow* category);

    // Creates the button when the reward has become ready and is unpaid.
    void checkForOpenReward();
    void onFetchReward();

    display::Button* button() const { return button_; }

private:
    DBRow* category_ = nullptr;
    void pay(const QString& type, double amount);

    display::Button* button_ = nullptr;
};
