#pragma once
// The model of the minigame's level categories. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class GamecategoriesModel : public TableModel {
public:
    // Dispatched on the model with the category record.
    static inline const QString CATEGORY_ACTIVATED = QStringLiteral("categoryActivated");
    static inline const QString CATEGORY_FINISHED = QStringLiteral("categoryFinished");

    GamecategoriesModel() : TableModel(QStringLiteral("SELECT * FROM gamecategories ORDER BY id")) {}

    // The category of that id; null when none.
    const DBRow* getCategoryById(int id) const {
        for (const DBRow& row : rows_)
            if (row.value(QStringLiteral("id")).toInt() == id) return &row;
        return nullptr;
    }
    // The first category whose `active` is 1 (the one the story waits for); null when none.
    const DBRow* getActiveCategory() const {
        for (const DBRow& row : rows_)
            if (row.value(QStringLiteral("active")).toInt() == 1) return &row;
        return nullptr;
    }
};
