#pragma once
// What the notes and links models share: the rows of one owner, the insert of a story payload
// with its toast, and the reload of the cache that announces "newMediaAvailable".
#include "data/DBConnection.h"

#include <QVariantMap>
#include <functional>

class Toast;
namespace display {
class EventDispatcher;
}

namespace contactstablerows {

DBRows ofChatType(const DBRows& rows, int chatTypeId);
// Inserts text_id, chat_type_id, <fileColumn>, read 0, text_smiley, text_smileycount into table
// (both names are the callers' constants), shows the toast prepared by prepareToast when that
// finds the contact, then reads loadSql again into *rows and dispatches "newMediaAvailable".
void addRow(display::EventDispatcher* model, DBRows* rows, const QString& table, const QString& fileColumn,
            const QString& loadSql, const QVariantMap& payload,
            const std::function<bool(Toast*, int)>& prepareToast);

} // namespace contactstablerows
