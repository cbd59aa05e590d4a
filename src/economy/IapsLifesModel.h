#pragma once
// The model of the price list of lives. It keeps its rows; its subsystem adds the operations on them.
#include "data/TableModel.h"

class IapsLifesModel : public TableModel {
public:
    IapsLifesModel() : TableModel(QStringLiteral("SELECT * FROM iaps_lifes ORDER BY id")) {}
};
