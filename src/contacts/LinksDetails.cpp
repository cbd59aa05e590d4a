/*
 * Fills the inherited row section with a contact's links: records supplies the rows from the links
 * model, and makeRow wraps each one in a new entry.
 */
#include "contacts/LinksDetails.h"
#include "core/Start.h"

#include "contacts/LinksEntryDetails.h"
#include "contacts/LinksModel.h"

LinksDetails::LinksDetails()
    : DetailsRowSection(QStringLiteral("Links"), QStringLiteral("Keine Links gefunden")) {}

DBRows LinksDetails::records(int chatTypeId) const {
    return Start::current().linksModel().getLinkByChatTypeId(chatTypeId);
}

DetailsRowEntry* LinksDetails::makeRow(const QVariantMap& record) const {
    return new LinksEntryDetails(record);
}
