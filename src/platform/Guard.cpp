/*
 * Turns exceptions that escape guarded() work into reports, which go to the installed handler, or
 * to stderr while none is set.
 */
#include "platform/Guard.h"

#include <cstdio>
#include <exception>

namespace platform {
namespace {
// Made on first use, so setting or reporting works even while other static objects are still being
// constructed.
ErrorHandler& handlerSlot() {
    static ErrorHandler handler;
    return handler;
}
} // namespace

void setErrorHandler(ErrorHandler handler) {
    handlerSlot() = std::move(handler);
}

void reportError(const QString& where, const QString& what) {
    if (handlerSlot()) {
        handlerSlot()(where, what);
        return;
    }
    std::fprintf(stderr, "error in %s: %s\n", qUtf8Printable(where), qUtf8Printable(what));
}

bool guarded(const char* where, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(where), QString::fromUtf8(e.what()));
    } catch (...) {
        reportError(QString::fromUtf8(where), QStringLiteral("unknown exception"));
    }
    return false;
}

} // namespace platform
