#include "core/Start.h"

#include <QtGlobal>

namespace {
Start* active_ = nullptr;
} // namespace

Start::Start() {
    active_ = this;
}

Start::~Start() {
    deactivate();
}

void Start::deactivate() {
    if (active_ == this) active_ = nullptr;
}

Start& Start::current() {
    // Not an assertion: those are compiled out of the builds the tests run in.
    if (!active_) qFatal("Start::current: no start in progress");
    return *active_;
}

Start* Start::active() {
    return active_;
}

Start* Start::ready() {
    return active_ && active_->modelsBuilt() ? active_ : nullptr;
}

SettingsModel* Start::activeSettings() {
    return active_ ? active_->settingsModelIfBuilt() : nullptr;
}
