#pragma once
// The model of the story's chapters. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class ChaptersModel : public TableModel {
public:
    ChaptersModel() : TableModel(QStringLiteral("SELECT * FROM chapters ORDER BY sort")) {}
};
