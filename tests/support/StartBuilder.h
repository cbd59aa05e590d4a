#pragma once
// A start built without the test framework, for the test stages and the benchmarks alike: the
// game's connection on a fixture file, the queue settled, and every model of the start built
// through the hub's own start scope, wired and loaded, with the start's services. The start-up's
// server, preloader and first page are left out.
#include "data/DBConnection.h"

#include <QString>

class App;

namespace testsupport {

// Opens the shared connection on path (no transaction wait; reports go to reporter, or nowhere).
bool openGameConnection(const QString& path, DBConnection::ErrorReporter reporter = {});
// Drains the statement queue, due clock timers and posted events, a few rounds.
void settleQueue();
// The models and services of the start that the hub began when it joined its stage, over the
// open connection and the rows in it: settings first, then the others in their order, wired
// before they load. Empty when the start is complete, else what went wrong.
QString buildStart(App& app);

} // namespace testsupport
