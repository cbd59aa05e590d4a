#pragma once
// A chat type: one contact or group chat, one row of `chat_types` with every column it has
// (content updates may add columns, so no fixed struct). The model hands out its own records;
// a holder changes fields in place (insert) and writes them with ChatTypesModel::saveChatType.
// A field that reads as a null QVariant was NULL in the table.
#include "data/DBConnection.h"

using ChatType = DBRow;
