/*
 * Feeds the notes section of a contact: its records are the cached notes of one chat type, and
 * each becomes a NotesEntryDetails row.
 */
#include "contacts/NotesDetails.h"
#include "core/Start.h"

#include "contacts/NotesEntryDetails.h"
#include "contacts/NotesModel.h"

NotesDetails::NotesDetails()
    : DetailsRowSection(QStringLiteral("Notizen"), QStringLiteral("Keine Notizen gefunden")) {}

DBRows NotesDetails::records(int chatTypeId) const {
    return Start::current().notesModel().getNoteByChatTypeId(chatTypeId);
}

DetailsRowEntry* NotesDetails::makeRow(const QVariantMap& record) const {
    return new NotesEntryDetails(record);
}
