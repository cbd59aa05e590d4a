#pragma once
// The one clock of the game. Every "now", one-shot timer and repeating timer goes through it,
// so a test can switch it to manual time and advance it: a 40-second wait then takes no time
// and its callbacks run in the same order as in play.
//
// Timers belong to an optional owner (any QObject); when the owner is destroyed its timers are
// cancelled, which is how a dropped page or model takes its pending waits with it.
#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

class QTimer;

namespace timekeeping {

using TimerId = quint64;

class Clock : public QObject {
public:
    static Clock& instance();

    // Milliseconds since the epoch: the wall clock in real mode, the manual time in tests.
    qint64 now() const;
    // Milliseconds since the clock started (monotonic): for frames, tweens and the trace.
    qint64 elapsed() const;

    // Switches to manual time starting at epochMs (elapsed restarts at 0). Pending timers stay.
    void useManual(qint64 epochMs = 1798761600000); // 2027-01-01 00:00 UTC
    void useReal();
    bool isManual() const { return manual_; }

    // Manual mode: moves time forward by ms, firing every timer that falls due, in order of
    // deadline (ties in the order they were started). A timer started by a callback fires in
    // the same advance when its deadline is within it.
    void advance(qint64 ms);
    // Manual mode: advances to the next deadline and fires it; false when nothing is pending.
    bool advanceToNext();

    TimerId singleShot(qint64 delayMs, std::function<void()> fn, const QObject* owner = nullptr);
    TimerId repeating(qint64 intervalMs, std::function<void()> fn, const QObject* owner = nullptr);
    // The one pending wait kept in slot: cancels the one there and starts a new one, which
    // empties slot before fn runs. slot must live as long as owner (a member of it).
    TimerId rearm(TimerId& slot, qint64 delayMs, std::function<void()> fn, const QObject* owner);
    void cancel(TimerId id);
    bool isActive(TimerId id) const;
    // Cancels every timer; tests call it between cases.
    void cancelAll();
    int pendingCount() const { return static_cast<int>(timers_.size()); }

private:
    Clock();
    struct Entry {
        TimerId id;
        qint64 deadline; // in elapsed() time
        qint64 interval; // 0 for one-shot
        std::function<void()> fn;
        const QObject* owner;
    };
    TimerId add(qint64 delayMs, qint64 interval, std::function<void()> fn, const QObject* owner);
    void fireDue(qint64 upTo);
    void fire(TimerId id);
    void schedule();
    void forgetOwner(const QObject* owner);

    bool manual_ = false;
    qint64 manualEpoch_ = 0;
    qint64 manualElapsed_ = 0;
    qint64 realOffset_ = 0; // keeps elapsed() monotonic across mode switches
    QElapsedTimer real_;
    TimerId nextId_ = 1;
    std::unordered_map<TimerId, Entry> timers_;
    std::map<std::pair<qint64, TimerId>, TimerId> queue_; // (deadline, id) in firing order
    std::unordered_map<const QObject*, std::unordered_set<TimerId>> byOwner_;
    QTimer* driver_ = nullptr;
};

// A timer held by value: stops itself when it goes out of scope or is started again.
class Timer {
public:
    Timer() = default;
    // On a clock of its own (a model handed its clock), not the process's.
    explicit Timer(Clock& clock) : clock_(&clock) {}
    ~Timer() { stop(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start(qint64 delayMs, std::function<void()> fn, bool repeat = false);
    void stop();
    bool active() const;

private:
    Clock& clock() const { return clock_ ? *clock_ : Clock::instance(); }

    Clock* clock_ = nullptr;
    TimerId id_ = 0;
};

} // namespace timekeeping
