#pragma once
// The hub's service of the flow test: whether it runs, its updates and its panel. The hub (app/App.h)
// implements it; a room reaches it as FlowTestHooks::current() and includes this header alone, so it can ask
// the hub nothing else and a change of another service rebuilds nothing of it. Only forward declarations
// here.
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

namespace display {
class DisplayObject;
} // namespace display

class LanguageChoice;

class FlowTestHooks {
public:
    // The hub as this service; asking when there is none stops the process, as Hub::current().
    static FlowTestHooks& current();
    // The hub as this service, or null when there is none.
    static FlowTestHooks* active();

    virtual bool ablauftestActive() const = 0;
    virtual void dispatchAblauftestUpdate(const QVariantMap& data) = 0;
    virtual void showAblauftest(bool force = false) = 0;
    virtual void toggleAblauftest(bool force = false) = 0;
    // The flow-test panel shown, null when none.
    virtual display::DisplayObject* ablauftestPanel() const = 0;
    // The first start's language page while it shows, else null.
    virtual LanguageChoice* activeLanguageChoice() const = 0;
    // Makes the flow-test panel (set once, at program start, by the panel's own room).
    static std::function<display::DisplayObject*()>& ablauftestFactory();

    FlowTestHooks(const FlowTestHooks&) = delete;
    FlowTestHooks& operator=(const FlowTestHooks&) = delete;

protected:
    FlowTestHooks() = default;
    virtual ~FlowTestHooks() = default;
};
