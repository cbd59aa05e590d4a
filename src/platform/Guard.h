#pragma once
// The catch-all for errors that escape a handler: an event listener, a timer, a callback.
// The platform layer runs every such handler through guarded(); the game installs the handler
// that logs and traces the error, and the run goes on.
#include <QString>
#include <functional>

namespace platform {

using ErrorHandler = std::function<void(const QString& where, const QString& what)>;

// Replaces the handler; an empty one restores the default (a line on stderr).
void setErrorHandler(ErrorHandler handler);

// Reports an error through the installed handler, as if it had been caught.
void reportError(const QString& where, const QString& what);

// Runs fn; an exception that escapes it is reported and swallowed. Returns false when one did.
bool guarded(const char* where, const std::function<void()>& fn);

} // namespace platform
