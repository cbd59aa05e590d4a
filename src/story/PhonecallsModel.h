#pragma once
// The model of the story's phone calls. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class PhonecallsModel : public TableModel {
public:
    PhonecallsModel() : TableModel(QStringLiteral("SELECT * FROM phonecalls ORDER BY id")) {}
};
