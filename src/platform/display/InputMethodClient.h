#pragma once
// What a text control offers the platform's input method while it has the focus: answers to its
// queries (the cursor rectangle in stage pixels, the text around the cursor, hints) and the
// composing events it sends (a preedit while a character such as "é" is being composed, then
// the commit), so dead keys and compose sequences work as in any other text field.
#include <QVariant>

class QInputMethodEvent;

namespace display {

class InputMethodClient {
public:
    virtual ~InputMethodClient() = default;
    // Rectangles in stage pixels; the window maps them to its own.
    virtual QVariant inputMethodQuery(Qt::InputMethodQuery query) const = 0;
    virtual void inputMethodEvent(const QInputMethodEvent& event) = 0;
};

} // namespace display
