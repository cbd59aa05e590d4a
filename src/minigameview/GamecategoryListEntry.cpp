#include "minigameview/GamecategoryListEntry.h"

#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/GamecategoryDescription.h"
#include "minigameview/GamecategoryEntry.h"
#include "minigameview/GamecategoryGoal.h"
#include "minigameview/GamecategoryReward.h"
#include "minigameview/LevelEntry.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>

GamecategoryListEntry::GamecategoryListEntry(DBRow* entryCategory, bool reward)
    : category(entryCategory), rewardActive(reward) {
    buildOnFirstStage([this] { build(); });
    // A replaced entry leaves the tree: its tiles take no more taps.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { setTouchable(false); });
}

void GamecategoryListEntry::build() {
    if (!category) return;
    const double s = viewsupport::scaleY();
    const double w = viewsupport::stageWidth();
    levels =
        Start::current().gamelevelsModel().getLevelsByCategoryId(GamecategoriesModel::intOf(*category, "id"));

    categoryEntry = addChild(new GamecategoryEntry(category));
    categoryEntry->setVisible(false);
    categoryEntry->setPosition(std::round((w - 200 * s) / 2), GOAL_TOP * s);
    categoryGoal = addChild(new GamecategoryGoal(category));
    categoryGoal->setPosition(std::round((w - GamecategoryGoal::WIDTH * s) / 2), GOAL_TOP * s);
    if (rewardActive) {
        categoryReward = addChild(new GamecategoryReward(category));
        categoryReward->setX(std::round((w - GamecategoryReward::WIDTH * s) / 2));
    }
    categoryDescription = addChild(new GamecategoryDescription(category));
    categoryDescription->setX(40 * s);
    placeBelowGrid();
    timekeeping::Clock::instance().singleShot(
        TILES_DELAY_MS, [this] { setLevelEntries(); }, this);
}

void GamecategoryListEntry::setLevelEntries() {
    const double s = viewsupport::scaleY();
    const double w = viewsupport::stageWidth();
    const int count = int(levels.size());
    const int perRow = std::min(count, 3);
    const double tileW = LevelEntry::WIDTH * s, tileH = LevelEntry::HEIGHT * s;
    const double gridW = perRow * tileW + std::max(0, perRow - 1) * TILE_GAP * s;
    const int rows = (count + 2) / 3;
    const double gridH = rows * tileH + std::max(0, rows - 1) * ROW_GAP * s;
    const double top = count > 3 ? (GOAL_TOP + GamecategoryGoal::HEIGHT + 15) * s
                                 : std::round(viewsupport::stageHeight() * 0.4 - gridH / 2);
    const double left = std::round((w - gridW) / 2);
    for (int k = 0; k < count; ++k) {
        auto* tile = addChild(new LevelEntry(levels.at(k)));
        tile->setPosition(left + (k % 3) * (tileW + TILE_GAP * s), top + (k / 3) * (tileH + ROW_GAP * s));
        tile->addEventListener(LevelEntry::ENTRY_CLICKED, [this](const display::Event& e) {
            if (e.data.isValid()) dispatchEventWith(LEVEL_CLICKED, false, e.data);
        });
        tiles_.append(tile);
    }
    gridBottom_ = count > 0 ? top + gridH : (GOAL_TOP + GamecategoryGoal::HEIGHT) * s;
    placeBelowGrid();
}

void GamecategoryListEntry::placeBelowGrid() {
    const double s = viewsupport::scaleY();
    double y = std::max(gridBottom_, (GOAL_TOP + GamecategoryGoal::HEIGHT) * s) + 20 * s;
    if (categoryReward) {
        categoryReward->setX(std::round((viewsupport::stageWidth() - GamecategoryReward::WIDTH * s) / 2));
        categoryReward->setY(y);
        y += GamecategoryReward::HEIGHT * s + 20 * s;
    }
    // The title closes the entry, above the device's safe space where the grid leaves room.
    if (categoryDescription) categoryDescription->setY(y + 10 * s);
}

void GamecategoryListEntry::updateLevels() {
    for (LevelEntry* tile : tiles_)
        tile->updateLevel();
    if (categoryEntry) categoryEntry->updateCategory();
    if (categoryGoal) categoryGoal->setProgress();
    if (categoryReward) categoryReward->checkForOpenReward();
    placeBelowGrid();
}
