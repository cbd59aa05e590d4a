#pragma once
// The model of the notes of the contacts. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class NotesModel : public TableModel {
public:
    NotesModel() : TableModel(QStringLiteral("SELECT * FROM notes ORDER BY id")) {}
};
