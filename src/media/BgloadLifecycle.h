#pragma once
// The download views pause while the app is in the background and start again when it returns.
// A desktop window that merely loses focus is no "background": only a hidden or suspended
// application counts, and only a return after such a pause restarts.
#include <QGuiApplication>
#include <QObject>
#include <functional>
#include <memory>

namespace bgload {

// Calls the two functions on the application's state changes for as long as the returned
// context lives (the caller deletes it, or it goes with parent).
inline QObject* watchAppState(QObject* parent, std::function<void()> onActivate,
                              std::function<void()> onDeactivate) {
    auto* context = new QObject(parent);
    auto away = std::make_shared<bool>(false);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &QGuiApplication::applicationStateChanged, context,
                         [away, onActivate, onDeactivate](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) {
                                 if (*away) return;
                                 *away = true;
                                 if (onDeactivate) onDeactivate();
                             } else if (state == Qt::ApplicationActive && *away) {
                                 *away = false;
                                 if (onActivate) onActivate();
                             }
                         });
    return context;
}

} // namespace bgload
