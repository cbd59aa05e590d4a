#pragma once
// The player's answer style ("light" or the dark default) as the decision panel's parts show it.
#include <QColor>
#include <QString>
#include <functional>

namespace display {
class DisplayObject;
}

namespace answerstyle {

// The style the settings hold now ("" without settings).
QString current();
// The panel's ground for a style.
QColor background(const QString& style);
// Calls apply with each new style while view is on the stage.
void follow(display::DisplayObject* view, std::function<void(const QString&)> apply);

} // namespace answerstyle
