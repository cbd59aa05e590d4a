#pragma once
// The phone's file app: the collected media that belong to no contact (chat type 0), three
// captioned previews to a row in a scrolling grid under a title bar. Every show looks at the
// media again (downloading missing previews first) and builds the grid anew; taps during a
// scroll and for 500 ms after it open nothing.
#include "apps/AppScreen.h"
#include "frame/Page.h"

namespace display {
class Image;
}
class UsermediaGrid;

class Usermedia : public Page {
public:
    Usermedia();

    // Before the grid joins the display tree: it fixes the scroll area's height then.
    void setMaxHeight(double height) { maxHeight_ = height; }
    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;

    UsermediaGrid* grid() const { return grid_; }
    ui::ScrollContainer* scrollArea() const { return scroll_; }

private:
    void build();

    appscreen::TitleBar bar_;
    ui::ScrollContainer* scroll_ = nullptr;
    UsermediaGrid* grid_ = nullptr;
    int scrollGeneration_ = 0;
    double maxHeight_ = 0;
};
