#include "core/Hub.h"

#include "platform/display/Sprite.h"

#include <QtGlobal>

namespace {
Hub* active_ = nullptr;
} // namespace

Hub::Hub() {
    if (!active_) active_ = this;
}

Hub::~Hub() {
    deactivate();
}

void Hub::deactivate() {
    if (active_ == this) active_ = nullptr;
}

Hub& Hub::current() {
    // Not an assertion: those are compiled out of the builds the tests run in.
    if (!active_) qFatal("Hub::current: no hub exists");
    return *active_;
}

Hub* Hub::active() {
    return active_;
}

HubPointer::HubPointer(Hub* hub) : hub_(hub), alive_(hub ? &hub->sprite() : nullptr) {}
