#pragma once
// The model of the minigame's level categories. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class GamecategoriesModel : public TableModel {
public:
    GamecategoriesModel() : TableModel(QStringLiteral("SELECT * FROM gamecategories ORDER BY id")) {}
};
