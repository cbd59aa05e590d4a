#pragma once
// The model of savegames stored on the server. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class SavegamesModel : public TableModel {
public:
    SavegamesModel() : TableModel(QStringLiteral("SELECT id FROM settings LIMIT 1")) {}
};
