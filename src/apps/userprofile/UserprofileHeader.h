#pragma once
// The player's name over the profile, centred and spaced out; it follows name changes.
#include "core/MainView.h"

namespace display {
class TextField;
}

class UserprofileHeader : public MainView {
public:
    UserprofileHeader();

    display::TextField* headerTitle = nullptr;

private:
    void readName();
};
