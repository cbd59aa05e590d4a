#pragma once
// A repeating timer that can be paused and resumed. A resumed timer goes on with the period in
// which it was paused and keeps the period it was started with. It stops when it goes out of
// scope, so a member timer dies with its owner.
#include "platform/time/Clock.h"

#include <functional>

namespace timekeeping {

class PausableTimer {
public:
    PausableTimer() = default;
    ~PausableTimer() { stop(); }
    PausableTimer(const PausableTimer&) = delete;
    PausableTimer& operator=(const PausableTimer&) = delete;

    // Runs fn at the end of every period of periodMs, the first one periodMs from now.
    void start(qint64 periodMs, std::function<void()> fn);
    void pause();
    void resume();
    void stop();

    bool isStarted() const { return started_; }
    bool isRunning() const { return running_; }
    qint64 periodMs() const { return period_; }
    // Of the current period: what is left of it (while paused, what was left when it paused).
    qint64 remainingMs() const;

private:
    void arm(qint64 delayMs);
    void fire();

    TimerId id_ = 0;
    std::function<void()> fn_;
    qint64 period_ = 0;
    qint64 deadline_ = 0;  // in Clock::elapsed() time, while running
    qint64 remaining_ = 0; // while paused
    bool started_ = false;
    bool running_ = false;
};

} // namespace timekeeping
