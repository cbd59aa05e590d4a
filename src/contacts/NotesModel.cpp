/*
 * Answers from the cached rows, filtered by chat type, and hands a new note to the shared row
 * helper with its toast.
 */
#include "contacts/NotesModel.h"

#include "contacts/ContactsTableRows.h"
#include "frame/Toast.h"

NotesModel::NotesModel() : TableModel(LOAD_SQL) {}

DBRows NotesModel::getNoteByChatTypeId(int id) const {
    return contactstablerows::ofChatType(rows_, id);
}

void NotesModel::addNote(const QVariantMap& payload) {
    contactstablerows::addRow(this, &rows_, QStringLiteral("notes"), QStringLiteral("filename"), LOAD_SQL,
                              payload, [](Toast* toast, int id) { return toast->setNote(id); });
}
