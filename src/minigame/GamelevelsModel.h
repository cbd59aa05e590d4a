#pragma once
// The model of the minigame's levels. It keeps its rows; its subsystem adds the operations on them.
#include "data/TableModel.h"

class GamelevelsModel : public TableModel {
public:
    // Dispatched on the model without data each time a game ends (won, lost, stuck or left).
    static inline const QString GAME_FINISHED = QStringLiteral("gameWasFinished");

    GamelevelsModel() : TableModel(QStringLiteral("SELECT * FROM gamelevels ORDER BY id")) {}
};
