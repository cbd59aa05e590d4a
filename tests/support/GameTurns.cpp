/*
 * Drives a game in the test's process by alternating Qt events, database work and clock steps,
 * with pumpGame repeating turn until a condition holds or a budget runs out.
 */
#include "support/GameTurns.h"

#include "data/DBConnection.h"
#include "data/Network.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace testsupport {

void turn(qint64 stepMs) {
    QCoreApplication::processEvents();
    DBConnection::getInstance()->waitForIdle();
    QCoreApplication::processEvents();
    timekeeping::Clock::instance().advance(stepMs);
}

bool pumpGame(const std::function<bool()>& done, qint64 clockMs, int realMs, qint64 stepMs) {
    QElapsedTimer real;
    real.start();
    qint64 moved = 0;
    while (!done()) {
        if (moved > clockMs || real.elapsed() > realMs) return false;
        if (!Network::getInstance()->pendingPaths().isEmpty()) {
            // Replies still arrive through the events here, but moved stays as it is, so only
            // realMs bounds this wait; the short sleep keeps the loop from spinning.
            turn(0);
            QThread::msleep(1);
            continue;
        }
        turn(stepMs);
        moved += stepMs;
    }
    return true;
}

} // namespace testsupport
