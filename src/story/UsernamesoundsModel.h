#pragma once
// The model of the recordings of spoken player names. It keeps its rows; its subsystem adds the operations on
// them.
#include "core/TableModel.h"

class UsernamesoundsModel : public TableModel {
public:
    UsernamesoundsModel() : TableModel(QStringLiteral("SELECT * FROM usernamesounds ORDER BY id")) {}
};
