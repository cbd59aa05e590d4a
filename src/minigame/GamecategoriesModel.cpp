/*
 * Reads and changes category records held as loose database rows, and decides when the story may
 * go on. Opening a category writes its goal and flags into the row, stores them and announces the
 * change. Resolving compares that goal with the progress worked out from the level model's stars
 * and asks the story to continue. The record pointers returned here lead into the loaded rows, so
 * a change made through one is seen by later lookups.
 */
#include "minigame/GamecategoriesModel.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/StoryHandovers.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "minigame/GamelevelsModel.h"
#include "platform/Trace.h"
#include "platform/time/Clock.h"

#include <QPointer>
#include <cmath>

namespace {
const QString ID = QStringLiteral("id");
const QString ACTIVE = QStringLiteral("active");
const QString UNLOCKED = QStringLiteral("unlocked");
} // namespace

int GamecategoriesModel::intOf(const DBRow& category, const char* column) {
    const QVariant value = category.value(QLatin1String(column));
    if (value.isNull()) return 0;
    bool ok = false;
    // The value goes through text and double, so "12" and "12.0" both read as 12. A fraction is
    // cut toward zero ("2.9" gives 2), and text that is no number gives 0.
    const double number = value.toString().toDouble(&ok);
    return ok ? int(number) : 0;
}

DBRow* GamecategoriesModel::getCategoryById(int id) {
    for (DBRow& row : rows_)
        if (intOf(row, "id") == id) return &row;
    return nullptr;
}

DBRow* GamecategoriesModel::getActiveCategory() {
    for (DBRow& row : rows_)
        if (intOf(row, "active") == 1) return &row;
    return nullptr;
}

DBRow* GamecategoriesModel::getActiveCategoryEarnDuze() {
    for (DBRow& row : rows_)
        if (intOf(row, "unlocked") == 1 && intOf(row, "reward_received") == 0 &&
            intOf(row, "earnbics_node_id") != 0)
            return &row;
    return nullptr;
}

DBRow* GamecategoriesModel::getUnlockedCategoryEarnDuze() {
    for (DBRow& row : rows_)
        if (intOf(row, "unlocked") == 1 && intOf(row, "earnbics_node_id") != 0) return &row;
    return nullptr;
}

QList<DBRow*> GamecategoriesModel::getUnlockedCategories() {
    QList<DBRow*> unlocked;
    for (DBRow& row : rows_)
        if (intOf(row, "unlocked") == 1) unlocked.append(&row);
    return unlocked;
}

int GamecategoriesModel::getProgress(const DBRow& category) const {
    const GamelevelsModel& levels = Start::current().gamelevelsModel();
    const int id = intOf(category, "id");
    // The percentage arrives already rounded: 5 of 30 stars is 16.67 percent and counts as 17, so
    // a goal of 17 is reached with the fifth star.
    return category.value(QStringLiteral("type")).toString() == QLatin1String("stars")
               ? levels.countEarnedStarsByCatId(id)
               : levels.getEarnedStarPctByCatId(id);
}

double GamecategoriesModel::getRemainingGamesExact(const DBRow& category) const {
    const int missing = intOf(category, "goal") - getProgress(category);
    if (category.value(QStringLiteral("type")).toString() == QLatin1String("stars")) return missing;
    // The percent one star is worth is 100 over the category's stars: multiplying first keeps
    // whole cases whole (10 percent over 30 stars is 3 games, not 3.0000001).
    const int stars = Start::current().gamelevelsModel().countMaxStarsByCatId(intOf(category, "id"));
    // With a goal of 50, progress of 17 and 30 stars this is 33 * 30 / 100 = 9.9, which
    // getRemainingGames rounds to 10.
    return stars > 0 ? double(missing) * stars / 100.0 : 0.0;
}

int GamecategoriesModel::getRemainingGames(const DBRow& category) const {
    // Adding 0.5 before the floor sends halves upward below zero too: -1.5 becomes -1, where
    // std::round would give -2.
    return int(std::floor(getRemainingGamesExact(category) + 0.5));
}

void GamecategoriesModel::activateCategory(int nodeId, const QJsonObject& payload, const QString& type) {
    // Going through QVariant accepts the id as a JSON number or as numeric text; a missing key
    // reads as 0.
    DBRow* category = getCategoryById(payload.value(QStringLiteral("gamecategory_id")).toVariant().toInt());
    if (!category) return;
    const int goal = payload.value(QStringLiteral("goal")).toVariant().toInt();
    const bool earnbics = type == QLatin1String("earnbics");
    QVariantMap columns{{QStringLiteral("unlocked"), 1}, {QStringLiteral("goal"), goal}};
    if (earnbics) {
        // With active at 0 getActiveCategory passes this category over, so it cannot hold the
        // story. The node id goes into its own column, which the earn-currency lookups test for a
        // value other than 0.
        columns.insert(QStringLiteral("active"), 0);
        columns.insert(QStringLiteral("earnbics_node_id"), nodeId);
    } else {
        columns.insert(QStringLiteral("active"), 1);
        columns.insert(QStringLiteral("node_id"), nodeId);
    }
    changeCategory(*category, columns);
    // Copied once before the first dispatch, so both events carry the same state even if a
    // listener changes the category in between.
    const QVariantMap record = category->toMap();
    dispatchEventWith(CATEGORY_UNLOCKED, false, record);
    saveEvent(QStringLiteral("gamecategory_reached"), *category);
    if (!earnbics) dispatchEventWith(CATEGORY_ACTIVATED, false, record);

    StoryHandovers::current().startTutorialOnce(QStringLiteral("first_minigame"));
    if (FlowTestHooks::current().ablauftestActive()) {
        // The forced call resolves whichever category is active when the timer fires. If an
        // earnbics category was opened and no other is active, it does nothing.
        QPointer<GamecategoriesModel> self(this);
        timekeeping::Clock::instance().singleShot(
            FLOWTEST_RESOLVE_MS,
            [self] {
                if (self) self->resolveActiveCategory(true);
            },
            this);
    }
}

bool GamecategoriesModel::resolveActiveCategory(bool force) {
    DBRow* category = getActiveCategory();
    if (!category) return false;
    // Progress equal to the goal is enough, so a goal of 0 passes without a star.
    if (!force && intOf(*category, "goal") > getProgress(*category)) return false;
    // Inactive before the story moves, so that the story engine's gate lets the chapter change
    // pass; back to active when the story cannot move, so a later win tries again.
    category->insert(ACTIVE, 0);
    if (!StoryHandovers::current().continueStoryFrom(intOf(*category, "node_id"))) {
        category->insert(ACTIVE, 1);
        return false;
    }
    // Stored after the story has moved: a refusal above puts the record back to 1 and leaves the
    // database untouched.
    saveCategory(*category, {{ACTIVE, 0}});
    saveEvent(QStringLiteral("gamecategory_finished"), *category);
    dispatchEventWith(CATEGORY_FINISHED, false, category->toMap());
    return true;
}

void GamecategoriesModel::changeCategory(DBRow& category, const QVariantMap& columns) {
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
        category.insert(it.key(), it.value());
    saveCategory(category, columns);
}

void GamecategoriesModel::saveCategory(const DBRow& category, const QVariantMap& columns) {
    QStringList sets;
    QVariantList values;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        // Column names go into the SQL text: only the table's own are taken.
        if (!category.contains(it.key())) {
            platform::trace(QStringLiteral("error"), QStringLiteral("saveCategory"),
                            {{"message", "unknown column"},
                             {"gamecategory_id", intOf(category, "id")},
                             {"column", it.key()}});
            return;
        }
        sets << it.key() + QStringLiteral(" = ?");
        values << it.value();
    }
    if (sets.isEmpty()) return;
    values << intOf(category, "id");
    DBConnection::getInstance()->exec(
        QStringLiteral("UPDATE gamecategories SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", "))),
        values, [](std::optional<qint64>) {});
}

void GamecategoriesModel::saveEvent(const QString& kind, const DBRow& category) const {
    Start::current().settingsModel().saveEvent(QJsonObject{
        {QStringLiteral("kind"), kind}, {QStringLiteral("gamecategory_id"), intOf(category, "id")}});
}
