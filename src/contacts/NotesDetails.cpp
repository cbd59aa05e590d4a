#include "contacts/NotesDetails.h"

#include "app/App.h"
#include "contacts/NotesEntryDetails.h"
#include "contacts/NotesModel.h"

NotesDetails::NotesDetails()
    : DetailsRowSection(QStringLiteral("Notizen"), QStringLiteral("Keine Notizen gefunden")) {}

DBRows NotesDetails::records(int chatTypeId) const {
    return app && app->notesModel ? app->notesModel->getNoteByChatTypeId(chatTypeId) : DBRows{};
}

DetailsRowEntry* NotesDetails::makeRow(const QVariantMap& record) const {
    return new NotesEntryDetails(record);
}
