#include "contacts/LinksEntryDetails.h"
#include "core/hub/Navigation.h"

#include "contacts/ContactsRecords.h"
#include "frame/ViewSupport.h"

LinksEntryDetails::LinksEntryDetails(const QVariantMap& link)
    : DetailsRowEntry(link, ENTRY_CLICKED, QStringLiteral("icon_links"), 3, false) {}

void LinksEntryDetails::showContent() {
    const QString address =
        viewsupport::lang(contactsrecords::text(row().value(QStringLiteral("link_url")))).trimmed();
    // The hub hands only https addresses to the browser; anything else is refused and logged.
    if (!address.isEmpty() && app) Navigation::current().openLink(address);
}
