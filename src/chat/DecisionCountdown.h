#pragma once
// The countdown badge of a decision, above the panel's top-left corner. It runs the decision's
// own time (whose end closes the decision with no answer) and counts down a shared time that the
// story variable "countdown_bomb" carries across decisions: every countdown is capped by it and
// writes what is left back into it when it stops.
#include "core/MainView.h"

#include <functional>

class CountdownTimer;
struct Variable;
namespace display {
class Image;
class TextField;
} // namespace display

class DecisionCountdown : public MainView {
public:
    DecisionCountdown();
    ~DecisionCountdown() override;

    // Starts (or restarts) the countdown of a decision of cdInSeconds; cb() once when it runs out.
    void startCountdown(int cdInSeconds, std::function<void()> cb);
    // Fades the badge out and stops the countdown.
    void stopCountdown();
    // Stops both timers, writing the shared time that is left back to the variable first.
    void removeCountdown();
    // Fades in while a countdown runs; hide fades out.
    void show();
    void hide();
    bool isRunning() const { return countdown_ != nullptr; }

    // The time left, as the badge shows it.
    display::TextField* cdLabel() const { return cdLabel_; }

private:
    int cdInSeconds_ = 0;
    int cdInSecondsGlobal_ = 0;
    CountdownTimer* countdown_ = nullptr;
    CountdownTimer* countdownGlobal_ = nullptr;
    std::function<void()> callback_;
    display::Image* bg_ = nullptr;
    display::TextField* cdLabel_ = nullptr;

    void build();
    void onCountdownUpdate();
    void onCountdownComplete();
    Variable* countdownBombVar();
    // The variable's value when numeric and above 0, else 0.
    int sharedSeconds();
    void stopTimers(bool writeBack);

    Variable* countdownBombVar_ = nullptr;
};
