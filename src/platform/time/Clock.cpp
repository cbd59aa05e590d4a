/*
 * Keeps all timers in a map by id and a queue sorted by deadline and id, and runs them from either
 * of two time sources. In real mode a single-shot QTimer wakes for the earliest deadline, fires
 * what is due and is set again; in manual mode that QTimer rests and advance() drives the same
 * firing loop. Deadlines are in elapsed() time, so a mode switch must keep them and elapsed() on
 * one scale. The queue and the map have to change together, because the queue key is rebuilt from
 * the stored deadline.
 */
#include "platform/time/Clock.h"

#include "platform/Guard.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>

namespace timekeeping {

Clock& Clock::instance() {
    static Clock* clock = new Clock(); // lives for the process, never destroyed mid-callback
    return *clock;
}

Clock::Clock() {
    real_.start();
    driver_ = new QTimer(this);
    driver_->setSingleShot(true);
    driver_->setTimerType(Qt::PreciseTimer);
    connect(driver_, &QTimer::timeout, this, [this] {
        if (!manual_) fireDue(elapsed());
        schedule();
    });
}

qint64 Clock::now() const {
    if (manual_) return manualEpoch_ + manualElapsed_;
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 Clock::elapsed() const {
    if (manual_) return manualElapsed_;
    return realOffset_ + real_.elapsed();
}

void Clock::useManual(qint64 epochMs) {
    // Pending deadlines are relative to elapsed(); rebase them on the manual timeline.
    const qint64 shift = -elapsed();
    // Set only after the shift is taken, since elapsed() answers from the manual fields from here
    // on. With 5000 ms elapsed, a deadline of 5300 becomes 300, and an overdue one becomes 0.
    manual_ = true;
    manualEpoch_ = epochMs;
    manualElapsed_ = 0;
    std::map<std::pair<qint64, TimerId>, TimerId> rebased;
    for (auto& [id, e] : timers_) {
        e.deadline = std::max<qint64>(0, e.deadline + shift);
        rebased.emplace(std::make_pair(e.deadline, id), id);
    }
    queue_.swap(rebased);
    driver_->stop();
}

void Clock::useReal() {
    if (!manual_) return;
    manual_ = false;
    // Lets elapsed() go on from the manual value: at manual 9000 with real_ at 2000 the offset is
    // 7000, so the sum is 9000 again and pending deadlines stay valid.
    realOffset_ = manualElapsed_ - real_.elapsed();
    schedule();
}

TimerId Clock::add(qint64 delayMs, qint64 interval, std::function<void()> fn, const QObject* owner) {
    const TimerId id = nextId_++;
    Entry e{id, elapsed() + std::max<qint64>(0, delayMs), interval, std::move(fn), owner};
    queue_.emplace(std::make_pair(e.deadline, id), id);
    timers_.emplace(id, std::move(e));
    if (owner) {
        auto [it, inserted] = byOwner_.try_emplace(owner);
        it->second.insert(id);
        // Connected once per owner. cancel(), fire() and cancelAll() therefore leave an emptied id
        // set in place: its presence shows that the connection exists.
        if (inserted) connect(owner, &QObject::destroyed, this, [this, owner] { forgetOwner(owner); });
    }
    schedule();
    return id;
}

TimerId Clock::singleShot(qint64 delayMs, std::function<void()> fn, const QObject* owner) {
    return add(delayMs, 0, std::move(fn), owner);
}

TimerId Clock::rearm(TimerId& slot, qint64 delayMs, std::function<void()> fn, const QObject* owner) {
    // An empty slot holds 0, which cancel() ignores because ids start at 1.
    cancel(slot);
    TimerId* where = &slot;
    slot = singleShot(
        delayMs,
        [where, fn = std::move(fn)] {
            *where = 0;
            fn();
        },
        owner);
    return slot;
}

TimerId Clock::repeating(qint64 intervalMs, std::function<void()> fn, const QObject* owner) {
    // The interval is at least 1 because 0 marks a one-shot in fire().
    return add(intervalMs, std::max<qint64>(1, intervalMs), std::move(fn), owner);
}

void Clock::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    queue_.erase(std::make_pair(it->second.deadline, id));
    if (it->second.owner) {
        auto o = byOwner_.find(it->second.owner);
        if (o != byOwner_.end()) o->second.erase(id);
    }
    timers_.erase(it);
}

bool Clock::isActive(TimerId id) const {
    return timers_.count(id) != 0;
}

void Clock::cancelAll() {
    timers_.clear();
    queue_.clear();
    for (auto& [owner, ids] : byOwner_)
        ids.clear();
    driver_->stop();
}

void Clock::forgetOwner(const QObject* owner) {
    auto o = byOwner_.find(owner);
    if (o == byOwner_.end()) return;
    const auto ids = o->second;
    byOwner_.erase(o);
    for (TimerId id : ids) {
        auto it = timers_.find(id);
        if (it == timers_.end()) continue;
        queue_.erase(std::make_pair(it->second.deadline, id));
        timers_.erase(it);
    }
}

void Clock::fire(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    queue_.erase(std::make_pair(it->second.deadline, id));
    std::function<void()> fn;
    if (it->second.interval > 0) {
        // Re-arm before the call, so the callback may cancel its own timer.
        it->second.deadline += it->second.interval;
        // In real mode, late periods collapse into one: due at 1000 with interval 100 but fired at
        // 1350, the next deadline is 1350 instead of 1100, and the one after that 1450. Manual
        // mode keeps every period.
        if (!manual_) it->second.deadline = std::max(it->second.deadline, elapsed());
        queue_.emplace(std::make_pair(it->second.deadline, id), id);
        // Copied, because the callback may cancel this timer and destroy the stored function while
        // it runs.
        fn = it->second.fn;
    } else {
        fn = std::move(it->second.fn);
        if (it->second.owner) {
            auto o = byOwner_.find(it->second.owner);
            if (o != byOwner_.end()) o->second.erase(id);
        }
        timers_.erase(it);
    }
    platform::guarded("timer", fn);
}

void Clock::fireDue(qint64 upTo) {
    while (!queue_.empty()) {
        // Looked up anew on each round, since a callback may add or cancel timers.
        auto first = queue_.begin();
        if (first->first.first > upTo) break;
        // Moves time to the deadline first, so the callback reads its own due time from now() and
        // elapsed().
        if (manual_) manualElapsed_ = std::max(manualElapsed_, first->first.first);
        fire(first->second);
    }
}

void Clock::advance(qint64 ms) {
    if (!manual_) return;
    const qint64 target = manualElapsed_ + std::max<qint64>(0, ms);
    fireDue(target);
    manualElapsed_ = target;
}

bool Clock::advanceToNext() {
    if (!manual_ || queue_.empty()) return false;
    const qint64 next = queue_.begin()->first.first;
    // Timers sharing that deadline all fire, and an overdue one fires with an advance of 0.
    advance(std::max<qint64>(0, next - manualElapsed_));
    return true;
}

void Clock::schedule() {
    if (manual_) return;
    if (queue_.empty()) {
        driver_->stop();
        return;
    }
    const qint64 wait = std::max<qint64>(0, queue_.begin()->first.first - elapsed());
    // QTimer takes an int, which a 30-day wait in milliseconds would overflow. After a capped wait
    // nothing is due yet and schedule() sets the rest.
    driver_->start(static_cast<int>(std::min<qint64>(wait, 24LL * 3600 * 1000)));
}

void Timer::start(qint64 delayMs, std::function<void()> fn, bool repeat) {
    stop();
    Clock& c = clock();
    id_ = repeat ? c.repeating(delayMs, std::move(fn)) : c.singleShot(delayMs, std::move(fn));
}

void Timer::stop() {
    if (id_) clock().cancel(id_);
    id_ = 0;
}

bool Timer::active() const {
    // id_ stays set after a one-shot has fired, so the clock is asked as well; ids are not reused.
    return id_ && clock().isActive(id_);
}

} // namespace timekeeping
