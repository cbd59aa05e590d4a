#include "contacts/LinksDetails.h"

#include "app/App.h"
#include "contacts/LinksEntryDetails.h"
#include "contacts/LinksModel.h"

LinksDetails::LinksDetails()
    : DetailsRowSection(QStringLiteral("Links"), QStringLiteral("Keine Links gefunden")) {}

DBRows LinksDetails::records(int chatTypeId) const {
    return app && app->linksModel ? app->linksModel->getLinkByChatTypeId(chatTypeId) : DBRows{};
}

DetailsRowEntry* LinksDetails::makeRow(const QVariantMap& record) const {
    return new LinksEntryDetails(record);
}
