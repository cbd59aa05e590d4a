#pragma once
// The web links the story has given the player about a contact (table `links`), newest first.
// `link_url` is a text key naming the address (or the address itself). Adding one shows the
// link toast at once; the cache follows when the row is stored.
#include "data/TableModel.h"

#include <QJsonObject>
#include <QVariantMap>

class LinksModel : public TableModel {
public:
    static inline const QString NEW_MEDIA = QStringLiteral("newMediaAvailable");
    static inline const QString LOAD_SQL = QStringLiteral("SELECT * FROM links ORDER BY id DESC");

    LinksModel();

    const DBRows& links() const { return rows_; }
    DBRows getLinkByChatTypeId(int id) const;
    void addLink(const QVariantMap& payload);
    void addLink(const QJsonObject& payload) { addLink(payload.toVariantMap()); }
};
