/*
 * Filters cached rows down to one contact and stores a story payload as a new row. The insert and
 * the reload run one after the other through callbacks; the reload replaces the caller's cache and
 * the model's event follows. The toast is handled in addRow's own run.
 */
#include "contacts/ContactsTableRows.h"
#include "core/hub/Overlays.h"

#include "contacts/ContactsRecords.h"
#include "core/Hub.h"
#include "frame/Toast.h"
#include "platform/display/EventDispatcher.h"

#include <QPointer>

namespace contactstablerows {

// A row whose id is missing or no number reads as INT_MIN, so it is not taken for contact 0.
DBRows ofChatType(const DBRows& rows, int chatTypeId) {
    DBRows found;
    for (const DBRow& row : rows)
        if (contactsrecords::wholeNumber(row.value(QStringLiteral("chat_type_id")), INT_MIN) == chatTypeId)
            found.append(row);
    return found;
}

void addRow(display::EventDispatcher* model, DBRows* rows, const QString& table, const QString& fileColumn,
            const QString& loadSql, const QVariantMap& p,
            const std::function<bool(Toast*, int)>& prepareToast) {
    using contactsrecords::field;
    QPointer<display::EventDispatcher> self(model);
    DBConnection* db = DBConnection::getInstance();
    db->exec(QStringLiteral("INSERT INTO %1 (text_id, chat_type_id, %2, read, text_smiley, text_smileycount) "
                            "VALUES (?, ?, ?, 0, ?, ?)")
                 .arg(table, fileColumn),
             {field(p, QStringLiteral("text_id")), field(p, QStringLiteral("chat_type_id")),
              field(p, fileColumn), field(p, QStringLiteral("text_smiley")),
              field(p, QStringLiteral("text_smileycount"))},
             [self, rows, loadSql](std::optional<qint64>) {
                 // rows is a plain pointer guarded only through the model, so it must live as long
                 // as the model does. Both callbacks check, because the model may go in between.
                 if (!self) return;
                 DBConnection::getInstance()->query(loadSql, {}, [self, rows](std::optional<DBRows> loaded) {
                     if (!self) return;
                     // A failed reload keeps the old rows, and the event goes out all the same.
                     if (loaded) *rows = *loaded;
                     self->dispatchEventWith(QStringLiteral("newMediaAvailable"));
                 });
             });
    // The toast comes before the row is stored: the player hears of it as the story says it.
    Hub* app = Hub::active();
    if (!app) return;
    const int chatTypeId = contactsrecords::wholeNumber(p.value(QStringLiteral("chat_type_id")), INT_MIN);
    if (Toast* toast = Overlays::current().toast())
        if (prepareToast(toast, chatTypeId)) toast->show();
}

} // namespace contactstablerows
