#pragma once
// The turns of a whole game run in a test's process on the manual clock: events, the database
// queue, then the clock, the way the entry point's frames drive the game.
#include <QtGlobal>
#include <functional>

namespace testsupport {

// One turn: events, the database queue, then the clock by stepMs.
void turn(qint64 stepMs = 0);
// Turns until done() holds: at most clockMs of game time and realMs of real time (false when
// either runs out first). While a server request is out the game's clock stands still and real
// time passes instead, so a server in this process answers "at once" as far as the game can tell.
bool pumpGame(const std::function<bool()>& done, qint64 clockMs, int realMs, qint64 stepMs = 16);

} // namespace testsupport
