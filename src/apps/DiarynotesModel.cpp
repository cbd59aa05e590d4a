/*
 * Keeps the cached notes in step with the table by writing to the table first and then reading all
 * of it again; nothing here edits the cached rows directly. Both write methods lead to reinit from
 * their database callback, and reinit dispatches its event from the reload's callback, so
 * listeners find the new rows. Each callback holds a QPointer, because the model may have gone by
 * the time it runs.
 */
#include "apps/DiarynotesModel.h"
#include "core/hub/Overlays.h"

#include "contacts/ContactsRecords.h"
#include "core/Log.h"
#include "core/Start.h"
#include "story/TutorialsModel.h"

#include <QPointer>

DiarynotesModel::DiarynotesModel() : TableModel(LOAD_SQL) {}

void DiarynotesModel::insertEntry(const QString& headline, const QString& text, int sort, int read) {
    QPointer<DiarynotesModel> self(this);
    // A failed insert is reported by the database layer; the list is read again all the same.
    DBConnection::getInstance()->exec(
        QStringLiteral("INSERT INTO diarynotes (headline, text, read, sort) VALUES (?, ?, ?, ?)"),
        {headline, text, read, sort}, [self](std::optional<qint64>) {
            if (!self) return;
            self->reinit();
            self->startHint();
        });
}

// Called after each insert, but only a tutorial with status 0 gets through. The status changes in
// memory before it is saved, so a second note that follows closely does not start the hint again.
void DiarynotesModel::startHint() {
    TutorialsModel& tutorials = Start::current().tutorialsModel();
    Tutorial* tutorial = tutorials.getTutorialByKind(QStringLiteral("first_diarynote"));
    if (!tutorial || tutorial->status != 0) return;
    tutorial->status = 1;
    tutorials.saveTutorial(*tutorial, {{QStringLiteral("status"), 1}});
    Overlays::current().showTutCircle(QStringLiteral("first_diarynote"));
}

void DiarynotesModel::updateEntry(int id, const QString& attribute, const QVariant& value) {
    // The column name goes into the statement's text, so only the table's own columns pass.
    static const QStringList columns = {QStringLiteral("headline"), QStringLiteral("text"),
                                        QStringLiteral("read"), QStringLiteral("sort")};
    if (!columns.contains(attribute)) {
        qCWarning(logApps).noquote() << "diarynotes: refused to set the unknown column" << attribute;
        return;
    }
    QPointer<DiarynotesModel> self(this);
    // For "read" the text becomes "UPDATE diarynotes SET read = ? WHERE id = ?"; value and id are
    // bound in that order.
    DBConnection::getInstance()->exec(
        QStringLiteral("UPDATE diarynotes SET %1 = ? WHERE id = ?").arg(attribute), {value, id},
        [self, id](std::optional<qint64>) {
            if (self) self->reinit(READ, QVariantMap{{QStringLiteral("id"), id}});
        });
}

// Counts in the cache without a query, so the result is as recent as the last reload. Rows with
// read 1, 0 and 0 give 2.
int DiarynotesModel::getUnreadMsg() const {
    int unread = 0;
    for (const DBRow& row : rows_)
        if (contactsrecords::wholeNumber(row.value(QStringLiteral("read"))) == 0) ++unread;
    return unread;
}

void DiarynotesModel::reinit(const QString& event, const QVariant& dataEvent) {
    QPointer<DiarynotesModel> self(this);
    reloadRows(LOAD_SQL, [self, event, dataEvent] {
        if (self) self->dispatchEventWith(event, false, dataEvent);
    });
}
