#pragma once
// The model of the media collected in the contacts' details. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class MediaModel : public TableModel {
public:
    MediaModel() : TableModel(QStringLiteral("SELECT * FROM media ORDER BY id")) {}
};
