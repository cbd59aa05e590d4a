/*
 * A note row of the contact details, which can open the picture its record names.
 */
#include "contacts/NotesEntryDetails.h"
#include "core/hub/Overlays.h"

#include "contacts/ContactsRecords.h"
#include "frame/ViewSupport.h"

NotesEntryDetails::NotesEntryDetails(const QVariantMap& note)
    : DetailsRowEntry(note, ENTRY_CLICKED, QStringLiteral("icon_notes"), 1, true) {}

void NotesEntryDetails::showContent() {
    const QString picture =
        viewsupport::lang(contactsrecords::text(row().value(QStringLiteral("filename")))).trimmed();
    // A filename text that is blank after trimming means the note has no picture, so nothing
    // opens.
    if (picture.isEmpty() || !app) return;
    Overlays::current().showFullscreenPicture(
        QVariantMap{{"filename", picture}, {"scale_type", QStringLiteral("vertical")}}, 100, 100);
}
