#pragma once
// The model of the minigame's boosts. It keeps its rows; its subsystem adds the operations on them.
#include "data/TableModel.h"

class GameboostsModel : public TableModel {
public:
    GameboostsModel() : TableModel(QStringLiteral("SELECT * FROM gameboosts ORDER BY id")) {}
};
