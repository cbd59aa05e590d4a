#pragma once
// Counts down to a moment and says every second how much time is left, in days, hours, minutes
// and seconds ready for display ("countdownUpdate"), then "countdownComplete" once.
//
// The fields are computed during construction, so they can be read at once. A countdown whose
// end has already passed when it is made delivers its "countdownComplete" on the next turn of
// the clock instead of during construction, where nobody could be listening yet: its creator
// attaches its listener right after construction and still learns of the end. stop() before
// that turn cancels it, like every other event.
#include "platform/display/EventDispatcher.h"
#include "platform/time/Clock.h"

#include <QString>

class CountdownTimer : public display::EventDispatcher {
public:
    // endTime: milliseconds since the epoch.
    explicit CountdownTimer(qint64 endTime);
    ~CountdownTimer() override;

    // Ends the countdown: no further events. A second call does nothing.
    void stop();

    // Unset (empty, or 0) until the first update with time left. They keep the values of the
    // last update once the countdown has completed.
    const QString& days() const { return days_; }       // whole days, no leading zero
    const QString& hours() const { return hours_; }     // within the day, two digits
    const QString& minutes() const { return minutes_; } // within the hour, two digits
    const QString& seconds() const { return seconds_; } // within the minute, two digits
    const QString& time() const { return time_; }       // days:hours:minutes:seconds
    qint64 remaining() const { return remaining_; }     // milliseconds left at the last update

    qint64 endTime() const { return end_; }
    bool isRunning() const { return tick_.active(); }
    bool isComplete() const { return complete_; }

private:
    // Computes the fields from the clock; false once no time is left.
    bool compute();
    void tick();
    void complete();

    qint64 end_;
    timekeeping::Timer tick_;
    timekeeping::Timer pendingComplete_;
    bool complete_ = false;
    QString days_, hours_, minutes_, seconds_, time_;
    qint64 remaining_ = 0;
};
