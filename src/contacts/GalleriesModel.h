#pragma once
// The model of the gallery pictures of the contacts. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class GalleriesModel : public TableModel {
public:
    GalleriesModel() : TableModel(QStringLiteral("SELECT * FROM galleries ORDER BY id")) {}
};
