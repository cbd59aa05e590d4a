#pragma once
// The turns left of the level being played: a number with the caption "turns" in the middle of
// the minigame page's header, red while the play warns that its turns run short. It shows what
// the play says (LevelPlay) and decides nothing.
#include "core/MainView.h"

#include <QColor>
#include <memory>

namespace display {
class TextField;
}
class LevelPlay;

class TurnsLeft : public MainView {
public:
    static constexpr QRgb NUMBER_COLOR = 0x01B9FC;
    static constexpr QRgb CAPTION_COLOR = 0xB7DEE2;

    TurnsLeft();

    // Shows that play from now on, in the normal colours first; null shows nothing left.
    void setPlay(std::shared_ptr<const LevelPlay> play);
    // Shows the play's turns left as they are now.
    void setTurns();
    // The turns left shown, in digits.
    QString getRestTurns() const;

    display::TextField* number() const { return number_; }
    display::TextField* caption() const { return caption_; }

private:
    void build();
    std::shared_ptr<const LevelPlay> play_;
    display::TextField* number_ = nullptr;
    display::TextField* caption_ = nullptr;
};
