#pragma once
// The full-screen page of the testers' panels: a translucent veil over the whole stage, a button
// "close" at the top right and, below it, a vertically scrolling text. The flow test's log, the
// variables list and the on-screen log show themselves on one; a panel keeps it hidden until
// it is asked for and hears "close" through onClose.
#include "platform/display/Sprite.h"
#include "platform/display/TextFormat.h"

#include <QColor>
#include <QString>
#include <functional>

namespace display {
class Button;
class TextField;
} // namespace display
namespace ui {
class ScrollContainer;
}

class DebugTextLayer : public display::Sprite {
public:
    // top: where the scrolling text begins, in stage pixels (below the close button by default).
    explicit DebugTextLayer(double top = -1);

    // The text, scrolled back to its top.
    void setText(const QString& text);
    QString text() const;
    // What a tap on the close button runs.
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

    display::Button* closeButton() const { return close_; }
    display::TextField* label() const { return label_; }
    ui::ScrollContainer* scroll() const { return scroll_; }

    // The panels' small text button: a rounded face of colour with a centred label.
    static display::Button* textButton(const QString& name, const QString& text, double w, double h,
                                       const QColor& colour);
    // The light Lato of the panels' texts, size in stage pixels.
    static display::TextFormat labelFormat(double size, display::HAlign align = display::HAlign::Left);

private:
    display::Button* close_ = nullptr;
    display::TextField* label_ = nullptr;
    ui::ScrollContainer* scroll_ = nullptr;
    std::function<void()> onClose_;
};
