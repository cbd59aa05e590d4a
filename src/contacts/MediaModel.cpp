/*
 * Keeps the media table in memory and writes new items to it. Reads are answered from the cached
 * rows, while addMedia changes only the database and leaves the cache as it is until the
 * statement's callback reloads the table. A new item is therefore not visible right after addMedia
 * returns; listeners wait for NEW_MEDIA.
 */
#include "contacts/MediaModel.h"

#include "contacts/ContactsRecords.h"

#include <QPointer>

using contactsrecords::field;

MediaModel::MediaModel() : TableModel(LOAD_SQL) {}

// Returns copies of the matching rows in the order of the cache, or an empty list. A row without a
// `chat_type_id` falls back to INT_MIN, so it does not pass for chat type 0, the phone's own
// files.
DBRows MediaModel::getMediaByChatTypeId(int id, bool profileonly) const {
    DBRows found;
    for (const DBRow& row : rows_) {
        if (contactsrecords::wholeNumber(row.value(QStringLiteral("chat_type_id")), INT_MIN) != id) continue;
        if (profileonly && contactsrecords::wholeNumber(row.value(QStringLiteral("showinprofile"))) != 1)
            continue;
        found.append(row);
    }
    return found;
}

void MediaModel::addMedia(const QVariantMap& given) {
    QVariantMap p = given;
    // Fields the table keeps as 0 or "" rather than NULL when the story leaves them out.
    const QString empty = QStringLiteral("");
    const QList<std::pair<QString, QVariant>> defaults = {
        {QStringLiteral("showinprofile"), 0},        {QStringLiteral("filename_preview"), empty},
        {QStringLiteral("avatar_name"), empty},      {QStringLiteral("text_identifier"), empty},
        {QStringLiteral("title_identifier"), empty}, {QStringLiteral("text_id"), 0},
        {QStringLiteral("background"), empty}};
    // Only missing or null fields are filled; a value from the story stays. A payload with
    // `showinprofile` 1 keeps it, while one without it is stored as 0 and so stays out of the
    // profileonly lists.
    for (const auto& [key, value] : defaults)
        if (field(p, key).isNull()) p.insert(key, value);

    QPointer<MediaModel> self(this);
    // The callback does not look at its argument, so the table is read again whatever the
    // statement returned. The QPointer covers a model destroyed before the database answers.
    auto reload = [self](std::optional<qint64>) {
        if (self) self->reloadRows();
    };
    DBConnection* db = DBConnection::getInstance();
    const QString toReplace = contactsrecords::text(p.value(QStringLiteral("filename_to_replace")));
    if (!toReplace.isEmpty()) {
        // Every row with the old filename is changed, and none is inserted if there is no such
        // row. Owner, read mark and background are not in the SET list and keep their values. The
        // ten new values come first in the bindings, and the old filename is bound last for the
        // WHERE.
        db->exec(QStringLiteral("UPDATE media SET filename = ?, filename_preview = ?, kind = ?, text_id = ?, "
                                "name_anruf = ?, avatar_anruf = ?, showinprofile = ?, avatar_name = ?, "
                                "text_identifier = ?, title_identifier = ? WHERE filename = ?"),
                 {field(p, "filename"), field(p, "filename_preview"), field(p, "type"), field(p, "text_id"),
                  field(p, "name_anruf"), field(p, "avatar_anruf"), field(p, "showinprofile"),
                  field(p, "avatar_name"), field(p, "text_identifier"), field(p, "title_identifier"),
                  toReplace},
                 reload);
        return;
    }
    // The bindings follow the column order, with the payload's "type" going into `kind`. There are
    // thirteen columns but twelve bindings, because `read` is written as a literal 0: a new item
    // starts unread.
    db->exec(
        QStringLiteral("INSERT INTO media (kind, text_id, filename, name_anruf, avatar_anruf, chat_type_id, "
                       "read, filename_preview, showinprofile, avatar_name, text_identifier, "
                       "title_identifier, background) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)"),
        {field(p, "type"), field(p, "text_id"), field(p, "filename"), field(p, "name_anruf"),
         field(p, "avatar_anruf"), field(p, "chat_type_id"), field(p, "filename_preview"),
         field(p, "showinprofile"), field(p, "avatar_name"), field(p, "text_identifier"),
         field(p, "title_identifier"), field(p, "background")},
        reload);
}

void MediaModel::reloadRows() {
    // A failed read keeps what the cache had: better an old list than an empty one.
    TableModel::reloadRows(LOAD_SQL, [this] { dispatchEventWith(NEW_MEDIA); });
}
