#pragma once
// The player's name over the profile, centred and spaced out; it follows name changes.
#include "core/MainView.h"

namespace display {
class TextField;
}

class UserprofileHeader : public MainView {
public:
    UserprofileHeader();
    display::TextField* headerTitle() const { return headerTitle_; }

private:
    void readName();
    display::TextField* headerTitle_ = nullptr;
};
