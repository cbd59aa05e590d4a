#pragma once
// The notice in the middle of a secure chat, which keeps no history: it says so until the first
// message arrives.
#include "core/MainView.h"

namespace display {
class TextField;
}

class SecureDesc : public MainView {
public:
    SecureDesc();
    display::TextField* label() const { return label_; }

private:
    display::TextField* label_ = nullptr;
};
