#pragma once
// The model of the minigame's levels. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class GamelevelsModel : public TableModel {
public:
    GamelevelsModel() : TableModel(QStringLiteral("SELECT * FROM gamelevels ORDER BY id")) {}
};
