#pragma once
// The boost bar: the four boost buttons (eraser, shot, chargebonus, colorburst) on their plate.
// A tap on a button dispatches "boostHasBeenTouched" {boost: its type}; the game screen decides
// what it leads to. One boost can be highlighted (grown to 1.4 from its foot).
#include "core/MainView.h"

namespace display {
class Image;
}
class Boost;
struct Level;

class GameBoosts : public MainView {
public:
    static inline const QString BOOST_TOUCHED = QStringLiteral("boostHasBeenTouched");
    static constexpr double BG_WIDTH = 395;
    static constexpr double BG_HEIGHT = 109;

    explicit GameBoosts(Level* level);

    Boost* eraserBoost() const { return eraserBoost_; }
    Boost* shotBoost() const { return shotBoost_; }
    Boost* chargebonusBoost() const { return chargebonusBoost_; }
    Boost* colorburstBoost() const { return colorburstBoost_; }

    // The button of that type; null for any other.
    Boost* boost(const QString& type) const;
    void highlightActiveBoost(const QString& activeBoost);
    void removeActiveHighlight();

private:
    Level* level_;
    Boost* eraserBoost_ = nullptr;
    Boost* shotBoost_ = nullptr;
    Boost* chargebonusBoost_ = nullptr;
    Boost* colorburstBoost_ = nullptr;
    void build();
};
