#pragma once
// The two labels of every header title block: the title (bold, spaced capitals) and the
// subtitle 52 units below it, both as wide as the stage, centred, on one line, not touchable.
#include <QColor>
#include <QString>

namespace display {
class TextField;
}

namespace headerlabels {

// size in design units ("Lato-Bold", 44 in chats, 48 on the container page).
display::TextField* title(const QString& text, double size, const QColor& color);
// A contact's name between the back button and the picture: a name too long for the room
// between them takes a smaller size (down to 60 %) rather than run under the buttons.
void setContactTitle(display::TextField* title, const QString& text, double size);
// "Lato-Light" 28.
display::TextField* subtitle(const QString& text, const QColor& color);

} // namespace headerlabels
