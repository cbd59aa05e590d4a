#include "core/CountdownTimer.h"

#include "core/CountdownEvent.h"

using timekeeping::Clock;

namespace {
QString twoDigits(qint64 n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

CountdownTimer::CountdownTimer(qint64 endTime) : end_(endTime) {
    if (compute()) {
        tick_.start(
            1000, [this] { tick(); }, true);
        return;
    }
    // Already over (a countdown of no length or less): completes, but on the next clock turn,
    // so the listener attached right after construction hears it.
    complete_ = true;
    pendingComplete_.start(0, [this] {
        CountdownEvent event(CountdownEvent::COUNTDOWN_COMPLETE);
        dispatchEvent(event);
    });
}

CountdownTimer::~CountdownTimer() {
    stop();
}

void CountdownTimer::stop() {
    tick_.stop();
    pendingComplete_.stop();
}

bool CountdownTimer::compute() {
    // From the clock, not by counting ticks: late ticks do not add up.
    const qint64 left = end_ - Clock::instance().now();
    if (left <= 0) return false;
    qint64 s = left / 1000;
    qint64 m = s / 60;
    qint64 h = m / 60;
    const qint64 d = h / 24;
    s %= 60;
    m %= 60;
    h %= 24;
    days_ = QString::number(d);
    hours_ = twoDigits(h);
    minutes_ = twoDigits(m);
    seconds_ = twoDigits(s);
    time_ = days_ + QLatin1Char(':') + hours_ + QLatin1Char(':') + minutes_ + QLatin1Char(':') + seconds_;
    remaining_ = left;
    return true;
}

void CountdownTimer::tick() {
    if (compute()) {
        CountdownEvent event(CountdownEvent::COUNTDOWN_UPDATE);
        dispatchEvent(event); // last: a listener may stop or delete the countdown
        return;
    }
    complete();
}

void CountdownTimer::complete() {
    stop();
    complete_ = true;
    CountdownEvent event(CountdownEvent::COUNTDOWN_COMPLETE);
    dispatchEvent(event);
}
