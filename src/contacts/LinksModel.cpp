/*
 * Filters the cached link rows by chat type and passes new links to a shared helper, together with
 * the cache and the query to reload it.
 */
#include "contacts/LinksModel.h"

#include "contacts/ContactsTableRows.h"
#include "frame/Toast.h"

LinksModel::LinksModel() : TableModel(LOAD_SQL) {}

DBRows LinksModel::getLinkByChatTypeId(int id) const {
    return contactstablerows::ofChatType(rows_, id);
}

void LinksModel::addLink(const QVariantMap& payload) {
    contactstablerows::addRow(this, &rows_, QStringLiteral("links"), QStringLiteral("link_url"), LOAD_SQL,
                              payload, [](Toast* toast, int id) { return toast->setLink(id); });
}
