#pragma once
// The header bar at the top of a page: a ground of the stage's width, 142 units plus the safe
// space high, on which the page places its own title and buttons at y = safeSpace.
#include "core/MainView.h"

namespace display {
class Image;
}

class Header : public MainView {
public:
    static constexpr double HEADER_HEIGHT = 142;

    explicit Header(quint32 bgColor = 0x0A0A0A, bool showBg = false);

    // Keeps the colour; the ground takes it once it exists.
    void setBgColor(quint32 newColor);

    // Taken when the bar joins the display tree.
    double safeSpace() const { return safeSpace_; }
    double headerHeight() const { return headerHeight_; } // 142 scaled

    display::Image* ground() const { return ground_; }

private:
    void onAddedToStage();
    double safeSpace_ = 0;
    double headerHeight_ = 0;
    quint32 bgColor_;
    bool showBg_;
    display::Image* ground_ = nullptr;
};
