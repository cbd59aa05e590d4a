#pragma once
// One page button of the bottom menu: an icon over a title on a ground that lights up under a
// hovering pointer. A touch that ends on it dispatches "bottomButtonClicked".
#include "core/MainView.h"

namespace display {
class Image;
class TextField;
} // namespace display
class HitArea;

class BottomMenuButton : public MainView {
public:
    static inline const QString BUTTON_CLICKED = QStringLiteral("bottomButtonClicked");
    static constexpr double FADE_SECONDS = 0.2;

    BottomMenuButton(const QString& viewName = QString(),
                     const QString& icon = QStringLiteral("menu_chat_icon"),
                     const QString& title = QString());

    QString viewName() const { return viewName_; }
    display::Image* ground() const { return ground_; }

private:
    void onTouch(const display::Event& e);
    void fadeGround(double alpha);
    QString viewName_;
    display::Image* ground_ = nullptr;
    display::Image* icon_ = nullptr;
    display::TextField* title_ = nullptr;
    HitArea* hitArea_ = nullptr;
    bool hovered_ = false;
};
