#pragma once
// The minigame's level categories (table `gamecategories`) and the gate between the story and the
// minigame. A story node of type "minigame" opens a category: for the story (it becomes active and
// the story engine holds its next chapter change until the category's goal is reached) or, with
// the type "earnbics", as an earn-currency category that pays an end reward and never holds the
// story. After every won level the minigame page asks the model to resolve the active category.
//
// The records are the rows the model loaded, in `id` order, for the whole run: every holder sees
// a change at once. Operations change a record in memory first and then store the changed columns.
#include "data/TableModel.h"

#include <QJsonObject>
#include <QList>

class GamecategoriesModel : public TableModel {
public:
    // Dispatched on the model with the category record (a QVariantMap).
    static inline const QString CATEGORY_UNLOCKED = QStringLiteral("categoryUnlocked");
    static inline const QString CATEGORY_ACTIVATED = QStringLiteral("categoryActivated");
    static inline const QString CATEGORY_FINISHED = QStringLiteral("categoryFinished");
    // Dispatched without data.
    static inline const QString FETCH_REWARD_FINISHED = QStringLiteral("fetchRewardFinished");

    // While the flow test runs, an opened category counts as reached this long after.
    static constexpr qint64 FLOWTEST_RESOLVE_MS = 50;

    GamecategoriesModel() : TableModel(QStringLiteral("SELECT * FROM gamecategories ORDER BY id")) {}

    DBRows& categories() { return rows_; }

    // The category of that id; null when none.
    DBRow* getCategoryById(int id);
    // The first category whose `active` is 1 (the one the story waits for); null when none.
    DBRow* getActiveCategory();
    // The first unlocked earn-currency category whose end reward is not collected; null when none.
    DBRow* getActiveCategoryEarnDuze();
    // The first unlocked earn-currency category, collected or not; null when none.
    DBRow* getUnlockedCategoryEarnDuze();
    QList<DBRow*> getUnlockedCategories();

    // The stars (won levels) the goal still needs, to the nearest whole number (halves up);
    // negative once the goal is passed.
    int getRemainingGames(const DBRow& category) const;
    // The same before rounding: for "stars" the goal less the stars earned; otherwise the goal
    // less the earned percentage over what one star is worth.
    double getRemainingGamesExact(const DBRow& category) const;
    // Progress against the goal: earned stars for "stars", else the whole earned percentage.
    int getProgress(const DBRow& category) const;

    // Opens the category that the node's payload names (`gamecategory_id`, `goal`) for the story,
    // or with type "earnbics" as an earn-currency category. A category that does not exist opens
    // nothing. Opening does not test the goal.
    void activateCategory(int nodeId, const QJsonObject& payload,
                          const QString& type = QStringLiteral("default"));
    // Continues the story when the active category's goal is reached, or with force. Without an
    // active category nothing happens. True when the story was moved on.
    bool resolveActiveCategory(bool force = false);

    // Stores those columns of the category's row, values bound; the record is the caller's to
    // change. A column the table does not have is refused (logged) and nothing is stored.
    void saveCategory(const DBRow& category, const QVariantMap& columns);
    void dispatchEventFetchReward() { dispatchEventWith(FETCH_REWARD_FINISHED); }

    // Whole-number reading of a record's column; NULL, "" and "null" read as 0.
    static int intOf(const DBRow& category, const char* column);

    // Changes the record in memory, then stores the same columns (saveCategory).
    void changeCategory(DBRow& category, const QVariantMap& columns);

private:
    void saveEvent(const QString& kind, const DBRow& category) const;
};
