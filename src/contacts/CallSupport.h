#pragma once
// What the call overlay, the dial page, the add-contact pad, the code input and the defence
// screen share: labels, tinted pictures and the input box in the design scale, the search for
// story pictures and call recordings in the player's language, the typed codes and their check,
// and the story's fields they read.
#include "platform/display/TextFormat.h"
#include "story/Node.h"

#include <QColor>
#include <QString>

#include <functional>

namespace display {
class DisplayObject;
class Image;
class Sprite;
class TextField;
} // namespace display

namespace callsupport {

// A one-line label (wrap false: its height follows the font) or a wrapping one whose height
// follows the text; size in design px, scaled here. Not touchable.
display::TextField* label(const QString& text, const QString& font, double size, const QColor& color,
                          double width, bool wrap = false, display::HAlign align = display::HAlign::Center);
// An image of the named texture at w x h (stage px), tinted unless color is invalid; an empty
// image when the store lacks the texture.
display::Image* image(const QString& name, double w, double h, const QColor& color = QColor());
// The input box of a page with a pad: a ground of 500 x 80 (design px), the prompt over it and
// the line of typed text, both 480 wide; the box is not yet on the display.
struct InputBox {
    display::Sprite* box = nullptr;
    display::Image* ground = nullptr;
    display::TextField* prompt = nullptr;
    display::TextField* text = nullptr;
};
InputBox inputBox(const QString& prompt, double promptSize, const QColor& promptColor, double textSize,
                  const QColor& textColor, const QColor& groundColor);
// The typed text on its line, and the prompt only while nothing is typed (either may be missing).
void showTyped(display::TextField* line, display::TextField* prompt, const QString& typed);
// fn whenever a touch that is on target ends on it (the way every key, button, tile and row of
// the contacts acts).
void onTouchEnd(display::DisplayObject* target, std::function<void()> fn);

// Only the digits 0 to 9, at most maxLength of them (no limit when maxLength <= 0); the empty
// text passes. Everything typed goes through this before it reaches a query or a request.
bool isDigits(const QString& text, int maxLength = 0);
// The typed text after a pad's report (type "input" with a digit, or "x"): the digit added, unless
// maxLength (when above 0) is reached, or the last character taken away. Anything else, and a
// value that is no single digit, leaves the text as it is.
QString typedAfterKey(const QString& typed, const QString& type, const QString& value, int maxLength = 0);

// The number the story wants the player to dial (SettingsModel::pendingCallNumber); empty when none.
QString pendingCallNumber();

// A call recording "assets/sound/[<lang>/]<name>[_<lang>].mp3": the language variant first (not
// for "de"), then the plain name. A file found only among the shipped ones is copied into
// application storage first (an existing copy is never overwritten) and the copy is returned;
// when the copy cannot be made the shipped file is used. Empty when none exists or the name is
// no plain file name.
QString callRecording(const QString& name, const QString& language);

// A story picture file for the code input: "assets/picture/<lang>/<base>_<lang>.<ext>", then
// "assets/picture/<base>.<ext>", the shipped file before the stored one. Empty when none.
QString storyPictureFile(const QString& base, const QString& ext, const QString& language);

} // namespace callsupport
