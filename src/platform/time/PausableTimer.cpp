#include "platform/time/PausableTimer.h"

#include <algorithm>

namespace timekeeping {

void PausableTimer::start(qint64 periodMs, std::function<void()> fn) {
    stop();
    period_ = std::max<qint64>(1, periodMs);
    fn_ = std::move(fn);
    started_ = true;
    running_ = true;
    arm(period_);
}

void PausableTimer::pause() {
    if (!running_) return;
    remaining_ = remainingMs();
    Clock::instance().cancel(id_);
    id_ = 0;
    running_ = false;
}

void PausableTimer::resume() {
    if (!started_ || running_) return;
    running_ = true;
    arm(remaining_);
}

void PausableTimer::stop() {
    if (id_) Clock::instance().cancel(id_);
    id_ = 0;
    started_ = false;
    running_ = false;
}

qint64 PausableTimer::remainingMs() const {
    if (!running_) return remaining_;
    return std::max<qint64>(0, deadline_ - Clock::instance().elapsed());
}

void PausableTimer::arm(qint64 delayMs) {
    deadline_ = Clock::instance().elapsed() + delayMs;
    id_ = Clock::instance().singleShot(delayMs, [this] { fire(); });
}

void PausableTimer::fire() {
    id_ = 0;
    // The next period starts now, before fn runs, so that fn may pause it at its very start.
    arm(period_);
    if (fn_) {
        const std::function<void()> fn = fn_; // fn may start the timer anew
        fn();
    }
}

} // namespace timekeeping
