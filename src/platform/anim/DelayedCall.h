#pragma once
// Calls a function after a delay, once or repeatedly. Times are in seconds.
#include "platform/anim/Advanceable.h"

#include <functional>
#include <memory>

namespace anim {

class DelayedCall : public Advanceable {
public:
    DelayedCall(std::function<void()> fn, double delay);
    ~DelayedCall() override;

    // Calls still to make: 1 by default, 0 for ever. A repeating call waits at least 1 ms
    // between two calls, so a zero interval cannot spin.
    void setRepeatCount(int count);
    int repeatCount() const { return repeatCount_; }

    bool isComplete() const override { return complete_; }
    double currentTime() const { return current_; }
    double totalTime() const { return total_; }

    void advanceTime(double seconds) override;
    double timeToNextMark() const override;

private:
    std::function<void()> fn_;
    double total_;
    double current_ = 0;
    int repeatCount_ = 1;
    bool complete_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace anim
