#pragma once
// What the apps of the apps tab share: the opaque ground in "Apps.Background", the title bar
// with its centred headline and the back control in the top left corner (the arrow, and a
// 145 by 100 area over it whose tap asks the apps screen to close the app), and the list's
// scroll area with its throw settings and scroll-bar thumb.
#include <QString>

namespace display {
class DisplayObjectContainer;
class EventDispatcher;
class Image;
class TextField;
} // namespace display
namespace ui {
class ScrollContainer;
}
class HitArea;

namespace appscreen {

struct TitleBar {
    display::Image* ground = nullptr;
    display::Image* bar = nullptr;
    display::TextField* headline = nullptr;
    display::Image* arrow = nullptr;
    HitArea* back = nullptr;
};

// The ground over the whole stage and the 75 px title bar 25 px from the top, with the text of
// headlineKey (fontSize design px) centred on it; a touch that ends on the back area dispatches
// "closeCurrentApp" on app. The bar's parts are added to parent; bringTitleToFront puts them
// back above what was added since.
TitleBar titleBar(display::DisplayObjectContainer* parent, display::EventDispatcher* app,
                  const QString& headlineKey, double fontSize);
void bringTitleToFront(display::DisplayObjectContainer* parent, const TitleBar& bar);

// A vertical list: elastic edges, a short glide, the "scrollbar" thumb; as wide as the stage
// less 3 px.
ui::ScrollContainer* listArea(double height);

} // namespace appscreen
