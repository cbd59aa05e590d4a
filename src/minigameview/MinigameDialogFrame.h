#pragma once
// The frame the minigame's own dialogs share (level start, win, lose, buy turns): a dimmed
// stage, a 440-wide panel with a vertically scrolling area for the content and, at its foot,
// one of the button bars the dialog made. It opens growing from nothing and closes shrinking
// away, with the look and timing of the shared popup. The first tap on a button answers with the
// button's name (after "click"); the bar's handlers go at once, so a second tap answers nothing.
// A frame taken off the stage answers nothing any more.
#include "core/MainView.h"

#include <QList>
#include <functional>

namespace display {
class Button;
class Image;
class Sprite;
class TextField;
} // namespace display
namespace ui {
class ScrollContainer;
}

class MinigameDialogFrame : public MainView {
public:
    static constexpr double PANEL_WIDTH = 440;
    static constexpr double MAX_CONTENT_HEIGHT = 700;

    struct ButtonSpec {
        QString name;     // what the tap answers
        QString labelKey; // the text key of its label (empty: set later)
        QString colorKey; // the theme colour of its label
    };

    MinigameDialogFrame();

    display::Sprite* panel() const { return panel_; }
    display::Image* dim() const { return dim_; }
    ui::ScrollContainer* area() const { return area_; }
    display::DisplayObject* content() const { return content_; }
    double panelHeight() const { return panelHeight_; }
    // The button of that name in any bar; null for none.
    display::Button* button(const QString& name) const;
    bool isOpen() const { return open_; }

protected:
    // A bar of the buttons side by side over image, 440 wide; hidden until open shows it.
    display::Sprite* addBar(const QString& image, double height, const QList<ButtonSpec>& buttons);
    // Puts content in the area (taking the earlier one out), sizes the panel (content height plus
    // the bar plus extra, at most 700), shows only bar, plays the sound and opens.
    void open(display::DisplayObject* content, display::Sprite* bar, double extra, const QString& sound);
    // The answer of a tap, after the closing has begun.
    virtual void answered(const QString& name) = 0;
    // Begins the closing: the answer cannot come twice from here on.
    void close();
    // Whether a tap plays "click" (the buy-turns advert tile does not).
    virtual bool clicks(const QString&) const { return true; }
    void tapped(const QString& name);
    virtual void onRemoved() {}

private:
    void build();
    void stopAnimations();

    bool built_ = false;
    bool open_ = false;
    display::Image* dim_ = nullptr;
    display::Sprite* panel_ = nullptr;
    display::Image* bg_ = nullptr;
    ui::ScrollContainer* area_ = nullptr;
    display::DisplayObject* content_ = nullptr;
    QList<display::Sprite*> bars_;
    QList<display::Button*> buttons_;
    double panelHeight_ = 0;
};
