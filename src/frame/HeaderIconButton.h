#pragma once
// The icon buttons of the container page's header (contact-add and call): an icon of 43 units
// on a hit area 65 wide and 142 high. A touch that ends on it plays "click" and dispatches the
// button's event on itself; the page decides where it leads.
#include "core/MainView.h"

namespace display {
class Button;
}
class HitArea;

class HeaderIconButton : public MainView {
public:
    HeaderIconButton(const QString& icon, const QString& tintKey, const QString& eventName);

    void playSound();
    HitArea* hitArea() const { return hitArea_; }

private:
    void onAddedToStage();
    QString icon_, tintKey_, eventName_;
    HitArea* hitArea_ = nullptr;
    display::Button* button_ = nullptr;
};
