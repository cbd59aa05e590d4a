#pragma once
// The notes the story has given the player about a contact (table `notes`), newest first. Adding
// one shows the note toast at once; the cache follows when the row is stored.
#include "data/TableModel.h"

#include <QJsonObject>
#include <QVariantMap>

class NotesModel : public TableModel {
public:
    static inline const QString NEW_MEDIA = QStringLiteral("newMediaAvailable");
    static inline const QString LOAD_SQL = QStringLiteral("SELECT * FROM notes ORDER BY id DESC");

    NotesModel();

    const DBRows& notes() const { return rows_; }
    DBRows getNoteByChatTypeId(int id) const;
    void addNote(const QVariantMap& payload);
    void addNote(const QJsonObject& payload) { addNote(payload.toVariantMap()); }
};
