#pragma once
// What the two savegame views share: their area, the explanation and the buttons' look, and the
// gate that keeps them empty while cross-promotion pictures still download.
#include <QString>

namespace display {
class Button;
class DisplayObjectContainer;
class TextField;
} // namespace display
namespace ui {
class ScrollContainer;
}

namespace savegameviews {
// The sized, invisible ground and the scroll area over it, added to view.
ui::ScrollContainer* area(display::DisplayObjectContainer* view, double width, double height);
display::TextField* description(const QString& key);
display::Button* button(const QString& name, const QString& key);
// True (and the downloads queued) while card pictures of the cross-promotion list still load.
bool picturesPending();
} // namespace savegameviews
