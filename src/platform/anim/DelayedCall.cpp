#include "platform/anim/DelayedCall.h"

#include "platform/Guard.h"

#include <algorithm>
#include <limits>

namespace anim {
namespace {
constexpr double kEpsilon = 1e-6;     // see Tween.cpp
constexpr double kMinInterval = 1e-3; // for repeating calls
} // namespace

DelayedCall::DelayedCall(std::function<void()> fn, double delay)
    : fn_(std::move(fn)), total_(delay > 0 ? delay : 0) {}

DelayedCall::~DelayedCall() {
    *alive_ = false;
}

void DelayedCall::setRepeatCount(int count) {
    repeatCount_ = count < 0 ? 1 : count;
    if (repeatCount_ != 1) total_ = std::max(total_, kMinInterval);
}

double DelayedCall::timeToNextMark() const {
    if (complete_) return std::numeric_limits<double>::infinity();
    return std::max(0.0, total_ - current_);
}

void DelayedCall::advanceTime(double seconds) {
    if (complete_ || !(seconds >= 0)) return;
    current_ += seconds;
    // Time beyond a due call carries into the next interval, so repeats keep their rhythm.
    while (!complete_ && current_ >= total_ - kEpsilon) {
        current_ = std::max(0.0, current_ - total_);
        if (current_ < kEpsilon) current_ = 0;
        if (repeatCount_ == 1)
            complete_ = true;
        else if (repeatCount_ > 1)
            --repeatCount_;
        // Copies: the call may destroy this object and with it fn_.
        const std::shared_ptr<bool> alive = alive_;
        const std::function<void()> fn = fn_;
        if (fn) platform::guarded("delayed call", fn);
        if (!*alive || wasRemoved()) return;
    }
}

} // namespace anim
