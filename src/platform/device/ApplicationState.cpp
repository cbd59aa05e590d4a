/*
 * Turns Qt's application state into a single active flag and calls the handler only when it flips;
 * without a QGuiApplication instance nothing is connected and the flag moves only through direct
 * calls to setActive.
 */
#include "platform/device/ApplicationState.h"

#include "platform/Guard.h"

#include <QGuiApplication>

namespace device {

ApplicationState::ApplicationState(Changed changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed)) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { setActive(state == Qt::ApplicationActive); });
    }
}

void ApplicationState::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (changed_) platform::guarded("ApplicationState changed", [&] { changed_(active); });
}

} // namespace device
