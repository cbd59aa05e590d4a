/*
 * Assembles one category from its goal box, level tiles, optional reward button and title. The
 * build places the other parts at once and adds the tiles 60 ms later, so what lies below the grid
 * is placed twice: first under the goal box, then under the finished grid. Taps on tiles travel up
 * as an event with the level's id, and updateLevels carries fresh records down to the parts that
 * exist by then.
 */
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
    : category_(entryCategory), rewardActive_(reward) {
    buildOnFirstStage([this] { build(); });
    // A replaced entry leaves the tree: its tiles take no more taps.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { setTouchable(false); });
}

void GamecategoryListEntry::build() {
    if (!category_) return;
    const double s = viewsupport::scaleY();
    const double w = viewsupport::stageWidth();
    levels_ = Start::current().gamelevelsModel().getLevelsByCategoryId(
        GamecategoriesModel::intOf(*category_, "id"));

    categoryEntry_ = addChild(new GamecategoryEntry(category_));
    // The percent tile shares its top edge with the goal box and would overlap it if shown.
    categoryEntry_->setVisible(false);
    categoryEntry_->setPosition(std::round((w - 200 * s) / 2), GOAL_TOP * s);
    categoryGoal_ = addChild(new GamecategoryGoal(category_));
    categoryGoal_->setPosition(std::round((w - GamecategoryGoal::WIDTH * s) / 2), GOAL_TOP * s);
    if (rewardActive_) {
        categoryReward_ = addChild(new GamecategoryReward(category_));
        categoryReward_->setX(std::round((w - GamecategoryReward::WIDTH * s) / 2));
    }
    categoryDescription_ = addChild(new GamecategoryDescription(category_));
    categoryDescription_->setX(40 * s);
    placeBelowGrid();
    timekeeping::Clock::instance().singleShot(
        TILES_DELAY_MS, [this] { setLevelEntries(); }, this);
}

// Must run once per entry, as it appends to tiles_ without clearing it. Seven levels give rows =
// (7 + 2) / 3 = 3 with two gaps between them; no levels give zero rows.
void GamecategoryListEntry::setLevelEntries() {
    const double s = viewsupport::scaleY();
    const double w = viewsupport::stageWidth();
    const int count = int(levels_.size());
    const int perRow = std::min(count, 3);
    const double tileW = LevelEntry::WIDTH * s, tileH = LevelEntry::HEIGHT * s;
    const double gridW = perRow * tileW + std::max(0, perRow - 1) * TILE_GAP * s;
    const int rows = (count + 2) / 3;
    const double gridH = rows * tileH + std::max(0, rows - 1) * ROW_GAP * s;
    // More than three tiles start just under the goal box, at 251 + 150 + 15 = 416 units; a single
    // row is centred on 40 percent of the stage height.
    const double top = count > 3 ? (GOAL_TOP + GamecategoryGoal::HEIGHT + 15) * s
                                 : std::round(viewsupport::stageHeight() * 0.4 - gridH / 2);
    const double left = std::round((w - gridW) / 2);
    for (int k = 0; k < count; ++k) {
        auto* tile = addChild(new LevelEntry(levels_.at(k)));
        // Tile 4 lands in column 1 of row 1, both counted from 0.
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
    if (categoryReward_) {
        categoryReward_->setX(std::round((viewsupport::stageWidth() - GamecategoryReward::WIDTH * s) / 2));
        categoryReward_->setY(y);
        // The button's room is kept even while the button is not there yet, so its later
        // appearance moves nothing.
        y += GamecategoryReward::HEIGHT * s + 20 * s;
    }
    // The title closes the entry, above the device's safe space where the grid leaves room.
    if (categoryDescription_) categoryDescription_->setY(y + 10 * s);
}

void GamecategoryListEntry::updateLevels() {
    for (LevelEntry* tile : tiles_)
        tile->updateLevel();
    if (categoryEntry_) categoryEntry_->updateCategory();
    if (categoryGoal_) categoryGoal_->setProgress();
    if (categoryReward_) categoryReward_->checkForOpenReward();
    placeBelowGrid();
}
