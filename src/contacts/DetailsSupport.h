#pragma once
// Pieces the sections of the contact details share: their labels, separators, the preview
// tiles' fade-in and the look-up of their entries.
#include "platform/display/Sprite.h"

#include <QColor>
#include <QList>
#include <QString>

namespace display {
class DisplayObject;
class Image;
class Sprite;
class TextField;
} // namespace display

namespace detailsui {

double sY();
double sX();
// A one-line label that takes no touches ("Lato-Bold" 34 titles, "Lato-Regular" 24 texts).
display::TextField* label(const QString& text, const QString& font, double size, const QColor& color,
                          double width, bool wrap = false);
// A section's title at x 30 (h), y 0.
display::TextField* title(const QString& key);
// The empty-state text of a section.
display::TextField* emptyText(const QString& key);
// A separator stretched to the stage width less 40, 2 high, at x 20; tinted unless color is invalid.
display::Image* separator(const QString& texture, const QColor& color = QColor());
// The named texture when it is loaded, else the placeholder (an empty image when both are missing).
display::Image* imageOr(const QString& name, const QString& fallback);
// Fades target in from 0 to 1 in 0.2 s after 0.2 s.
void fadeIn(display::DisplayObject* target);
// The children of container that are a T, in display order; none without a container.
template <class T> QList<T*> childrenOf(const display::Sprite* container) {
    QList<T*> found;
    if (container)
        for (display::DisplayObject* child : container->children())
            if (auto* t = dynamic_cast<T*>(child)) found.append(t);
    return found;
}

} // namespace detailsui
