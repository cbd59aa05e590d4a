#pragma once
// The application being sent to the background and brought back, from the windowing system's
// application state: active, or anything else (inactive, hidden, suspended). Only changes are
// reported; the app counts as active when this is made.
#include <QObject>
#include <functional>

namespace device {

class ApplicationState : public QObject {
public:
    using Changed = std::function<void(bool active)>;

    explicit ApplicationState(Changed changed, QObject* parent = nullptr);

    bool isActive() const { return active_; }
    // What the windowing system would report; tests call it to play a state change.
    void setActive(bool active);

private:
    Changed changed_;
    bool active_ = true;
};

} // namespace device
