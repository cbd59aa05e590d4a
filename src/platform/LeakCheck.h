#pragma once
// The leak check of a sanitized build, at a moment the program chooses instead of at exit. At
// exit Qt ends threads of its own (its thread pools', the network information backend's D-Bus
// thread); they are detached, so they may still be ending while LeakSanitizer stops every thread
// to scan them, and its tracer can crash on a thread that is half gone. Called once everything of
// ours has gone but while the application object (and with it those threads) still stands, the
// check finds the same leaks while none of those threads is ending, and the one at exit no longer
// runs. In other builds it does nothing.
namespace platform {

void checkLeaksNow();

} // namespace platform
