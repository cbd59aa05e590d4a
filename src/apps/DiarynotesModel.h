#pragma once
// The model of the player's diary notes. It keeps its rows; its subsystem adds the operations on them.
#include "data/TableModel.h"

class DiarynotesModel : public TableModel {
public:
    DiarynotesModel() : TableModel(QStringLiteral("SELECT * FROM diarynotes ORDER BY id")) {}
};
