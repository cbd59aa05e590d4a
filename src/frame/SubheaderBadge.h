#pragma once
// The small round badge on a tab: a tinted disc with a number, in the colours of the tab's state.
#include "core/MainView.h"

namespace display {
class Image;
class TextField;
} // namespace display

class SubheaderBadge : public MainView {
public:
    SubheaderBadge();

    void setBadge(const QString& text = QString());
    void setActive(bool active);
    void setColor(quint32 activeBgColor, quint32 inactiveBgColor, quint32 activeColor, quint32 inactiveColor);

    display::TextField* label() const { return label_; }
    display::Image* ground() const { return ground_; }

private:
    void apply();
    display::Image* ground_ = nullptr;
    display::TextField* label_ = nullptr;
    bool active_ = false;
    quint32 activeBg_ = 0xFFFFFF, inactiveBg_ = 0x7B7B7B, activeColor_ = 0x000000, inactiveColor_ = 0x000000;
};
