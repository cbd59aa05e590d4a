#pragma once
// One level tile of a category entry: locked (a lock), finished (a skull, every star lit) or open
// (a skull, "jetzt hacken", its difficulty), with the level's stars. A touch that ends on it
// reports the level, whatever its state: the browser decides whether it starts.
#include "core/MainView.h"

struct Level;
namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display

class LevelEntry : public MainView {
public:
    // Dispatched with the level's id.
    static inline const QString ENTRY_CLICKED = QStringLiteral("levelEntryClicked");
    static constexpr double WIDTH = 160;
    static constexpr double HEIGHT = 190;

    enum class State { Locked, Finished, Open };

    explicit LevelEntry(Level* level);

    void updateLevel();
    void setDifficulty();
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // locked: stars_needed above the stars of the whole category; finished: every star won.
    static State stateOf(const Level& level, int earnedInCategory);
    // "leicht", "mittel" or "schwer": the level's own, else by the share of its stars won.
    static QString difficultyOf(const Level& level);

    Level* level() const { return level_; }
    State state() const { return state_; }
    display::TextField* stateLabel() const { return stateLabel_; }
    display::Sprite* difficultyView() const { return difficulty_; }
    display::TextField* difficultyLabel() const { return difficultyLabel_; }
    // The star images, left to right.
    display::Sprite* stars() const { return stars_; }
    QString iconName() const { return iconName_; }

private:
    void build();

    Level* level_ = nullptr;
    State state_ = State::Open;
    display::Image* bg_ = nullptr;
    display::Image* icon_ = nullptr;
    QString iconName_;
    display::TextField* stateLabel_ = nullptr;
    display::Sprite* stars_ = nullptr;
    display::Sprite* difficulty_ = nullptr;
    display::Image* difficultyIcon_ = nullptr;
    display::TextField* difficultyLabel_ = nullptr;
};
