#pragma once
// One level category in the category browser: its goal box, a tile per level in rows of three,
// the end-reward button of an earn-currency category and the category's title. A tap on a tile is
// passed on as "levelHasBeenClicked" with the level's id; the browser decides what it does.
#include "core/MainView.h"

#include <QList>

class DBRow;
class GamecategoryDescription;
class GamecategoryEntry;
class GamecategoryGoal;
class GamecategoryReward;
class LevelEntry;
struct Level;

class GamecategoryListEntry : public MainView {
public:
    static inline const QString LEVEL_CLICKED = QStringLiteral("levelHasBeenClicked");
    static constexpr qint64 TILES_DELAY_MS = 60;
    static constexpr double GOAL_TOP = 251;
    static constexpr double TILE_GAP = 30;
    static constexpr double ROW_GAP = 40;

    GamecategoryListEntry(DBRow* category, bool reward = false);

    // Refreshes every part from the current records.
    void updateLevels();
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    GamecategoryGoal* categoryGoal() const { return categoryGoal_; }
    GamecategoryReward* categoryReward() const { return categoryReward_; }
    const QList<LevelEntry*>& levelEntries() const { return tiles_; }

private:
    DBRow* category_ = nullptr;
    bool rewardActive_ = false;
    QList<Level*> levels_;
    GamecategoryGoal* categoryGoal_ = nullptr;
    GamecategoryReward* categoryReward_ = nullptr;
    GamecategoryDescription* categoryDescription_ = nullptr;
    GamecategoryEntry* categoryEntry_ = nullptr;
    void build();
    void setLevelEntries();
    void placeBelowGrid();

    QList<LevelEntry*> tiles_;
    double gridBottom_ = 0;
};
