#pragma once
// The model of the links of the contacts. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class LinksModel : public TableModel {
public:
    LinksModel() : TableModel(QStringLiteral("SELECT * FROM links ORDER BY id")) {}
};
