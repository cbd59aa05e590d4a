#pragma once
// The rounded text button of the settings sections: its label in the light face on a stretched,
// tinted ground 80 px wider than the label on each side. Every tap dispatches "onClicked". A key
// without a text shows the key itself, which is how a savegame code stands on the button.
#include "core/MainView.h"

namespace display {
class Button;
class Image;
class TextField;
} // namespace display

class UserProfileButtonRounded : public MainView {
public:
    static inline const QString ONCLICKED = QStringLiteral("onClicked");

    explicit UserProfileButtonRounded(const QString& descIdentifier);

    // The text of textIdentifier; the ground and its tap area follow its size.
    void setText(const QString& textIdentifier);

    display::TextField* label() const { return label_; }
    display::Image* ground() const { return ground_; }

private:
    void onAddedToStage();
    void fit();
    display::Image* ground_ = nullptr;
    display::TextField* label_ = nullptr;
    QString descIdentifier_;
};
