#pragma once
// The model of the advert units. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class AdunitsModel : public TableModel {
public:
    AdunitsModel() : TableModel(QStringLiteral("SELECT * FROM adunits ORDER BY id")) {}
};
