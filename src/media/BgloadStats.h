#pragma once
// What the download views tell the statistics server: the queue's records, each with the view's
// statistics id and how long the player has waited so far.
#include "platform/time/Clock.h"

#include <QVariantMap>
#include <functional>

class QObject;

namespace bgload {

// The time a view waits, in whole seconds as the statistics count it; read from the clock when
// asked instead of being counted up by a timer.
class Waited {
public:
    void start() {
        since_ = timekeeping::Clock::instance().elapsed();
        kept_ = 0;
    }
    // The time so far stays; it no longer grows.
    void stop() {
        kept_ = ms();
        since_ = -1;
    }
    qint64 ms() const {
        return since_ < 0 ? kept_ : (timekeeping::Clock::instance().elapsed() - since_) / 1000 * 1000;
    }

private:
    qint64 since_ = -1;
    qint64 kept_ = 0;
};

// Sends record (its file without the callback, which has no JSON form) with statsId and
// timePassed; the id the server answers with goes to onId while owner lives.
void sendStats(QVariantMap record, int statsId, qint64 timePassed, const QObject* owner,
               std::function<void(int)> onId);

} // namespace bgload
