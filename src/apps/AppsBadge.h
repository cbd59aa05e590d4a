#pragma once
// The round number badge of an app tile: white digits on the theme's attention colour. A count
// of 0 or less hides it.
#include "core/MainView.h"

namespace display {
class Image;
class TextField;
} // namespace display

class AppsBadge : public MainView {
public:
    static constexpr double SIZE = 30; // design px

    AppsBadge();

    // Shows the count (hidden at 0 or less).
    void setBtnNumber(int number);
    // Sets the label only; whether the badge shows is the caller's business.
    void setBadge(const QString& text = QString());

    display::TextField* label() const { return label_; }

private:
    display::Image* ground_ = nullptr;
    display::TextField* label_ = nullptr;
    int number_ = 0;
};
