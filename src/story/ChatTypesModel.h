#pragma once
// The model of contacts and group chats as chat types. It keeps its rows; its subsystem adds the operations
// on them.
#include "core/TableModel.h"

class ChatTypesModel : public TableModel {
public:
    ChatTypesModel() : TableModel(QStringLiteral("SELECT * FROM chat_types ORDER BY sort")) {}
};
