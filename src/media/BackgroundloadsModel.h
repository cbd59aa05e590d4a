#pragma once
// The model of the media files of each story day. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class BackgroundloadsModel : public TableModel {
public:
    BackgroundloadsModel() : TableModel(QStringLiteral("SELECT * FROM backgroundloads ORDER BY id")) {}
};
