#pragma once
// The model of the cross-promotion links. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class ReflinksModel : public TableModel {
public:
    ReflinksModel() : TableModel(QStringLiteral("SELECT * FROM reflinks ORDER BY id")) {}
};
