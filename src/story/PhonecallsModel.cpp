/*
 * Keeps the table of phone calls and its copy in rows_ in step. A new call is written in one
 * transaction and then read back, while a click changes the copy first and the table after it.
 */
#include "story/PhonecallsModel.h"
#include "story/PayloadValues.h"

#include <QJsonValue>
#include <QPointer>

void PhonecallsModel::setCurrentPhonecall(const QJsonObject& nodePayload, std::function<void(bool)> cb) {
    const QList<DBStatement> statements{
        {QStringLiteral("DELETE FROM phonecalls"), {}},
        {QStringLiteral("INSERT INTO phonecalls (filename, text_id, has_clicked) VALUES (?, ?, ?)"),
         // Payload values come as numbers or texts; the columns are texts.
         {story::textOf(nodePayload, QLatin1StringView("filename")),
          story::textOf(nodePayload, QLatin1StringView("text_id")), 0}}};
    // The answers may come after the model has gone; then the rows are not read again and cb gets
    // the transaction's result alone.
    QPointer<PhonecallsModel> self(this);
    DBConnection::getInstance()->transaction(statements, [self, cb](bool ok) {
        if (!self) {
            if (cb) cb(ok);
            return;
        }
        DBConnection::getInstance()->query(QStringLiteral("SELECT * FROM phonecalls ORDER BY id"), {},
                                           [self, cb, ok](std::optional<DBRows> rows) {
                                               // Read again even after a rollback; if the read
                                               // fails, rows_ keeps its old content and cb gets
                                               // false.
                                               if (self && rows) self->rows_ = *rows;
                                               if (cb) cb(ok && rows.has_value());
                                           });
    });
}

void PhonecallsModel::setClicked() {
    if (rows_.isEmpty()) return;
    rows_.first().insert(QStringLiteral("has_clicked"), 1);
    DBConnection::getInstance()->exec(QStringLiteral("UPDATE phonecalls SET has_clicked = ?"), {1},
                                      [](std::optional<qint64>) {});
}
