#pragma once
// The model of the chat kinds (the phone's chat app and its alternatives). It keeps its rows; its subsystem
// adds the operations on them.
#include "core/TableModel.h"

class ChatKindsModel : public TableModel {
public:
    ChatKindsModel() : TableModel(QStringLiteral("SELECT * FROM chat_kinds ORDER BY id")) {}
};
