#pragma once
// The model of the flow test's and debug tools' log. It keeps its rows; its subsystem adds the operations on them.
#include "data/TableModel.h"

class LogsModel : public TableModel {
public:
    LogsModel() : TableModel(QStringLiteral("SELECT id FROM settings LIMIT 1")) {}
};
