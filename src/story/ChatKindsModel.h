#pragma once
// The chat kinds: full-screen chat modes in which a chapter plays as the whole page instead of
// inside the phone's chat list. Rows of `chat_kinds` in table order (id, text_id, ...).
#include "data/TableModel.h"

class ChatKindsModel : public TableModel {
public:
    ChatKindsModel() : TableModel(QStringLiteral("SELECT * FROM chat_kinds ORDER BY id")) {}

    // The record with that id, or null.
    const DBRow* getKindById(int id) const {
        for (const DBRow& row : rows_)
            if (row.value(QStringLiteral("id")).toInt() == id) return &row;
        return nullptr;
    }
};
