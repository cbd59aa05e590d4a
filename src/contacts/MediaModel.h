#pragma once
// The media the story has handed the player (table `media`): pictures, videos, audio messages,
// call recordings and links of a contact, the phone's files (chat type 0) and the player's own
// profile media (-1). The cache is the whole table, newest first.
#include "data/TableModel.h"

#include <QJsonObject>
#include <QVariantMap>

class MediaModel : public TableModel {
public:
    static inline const QString NEW_MEDIA = QStringLiteral("newMediaAvailable");
    static inline const QString LOAD_SQL = QStringLiteral("SELECT * FROM media ORDER BY id DESC");

    MediaModel();

    const DBRows& media() const { return rows_; }
    // The rows of that owner in cache order; profileonly keeps those with `showinprofile` 1.
    DBRows getMediaByChatTypeId(int id, bool profileonly = false) const;
    // A "media" node's payload: a new row, or with `filename_to_replace` the rows of that file
    // take the new item. The table is read again afterwards and "newMediaAvailable" follows.
    void addMedia(const QVariantMap& payload);
    void addMedia(const QJsonObject& payload) { addMedia(payload.toVariantMap()); }

private:
    void reloadRows();
};
