#pragma once
// The back button of a header: an arrow (normal or active) and a label on a hit area 142 units
// high. It only reports "backClicked"; the page plays the sound and decides what back means.
#include "core/MainView.h"

namespace display {
class Image;
class TextField;
class Sprite;
} // namespace display
class HitArea;

class BackButton : public MainView {
public:
    static inline const QString BACK_CLICKED = QStringLiteral("backClicked");

    BackButton();

    // A colour other than 0 gives the label that colour, 0 keeps the label's colour; is_active
    // shows the active arrow instead of the normal one.
    void setLabel(const QString& text = QString(), quint32 color = 0, bool is_active = false);
    void playSound();

    display::TextField* label() const { return label_; }
    // The arrow shown now (the active one while active).
    display::Image* arrow() const { return active_ ? arrowActive_ : arrow_; }
    bool isActive() const { return active_; }
    HitArea* hitArea() const { return hitArea_; }

private:
    void onAddedToStage();
    HitArea* hitArea_ = nullptr;
    display::Sprite* content_ = nullptr;
    display::Image* arrow_ = nullptr;
    display::Image* arrowActive_ = nullptr;
    display::TextField* label_ = nullptr;
    bool active_ = false;
};
