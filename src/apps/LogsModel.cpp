/*
 * Stores log entries in the database and uploads them, together with the state of the story's
 * nodes, as one text. An entry is kept as the Base64 of its UTF-8 bytes and decoded again when the
 * upload is built, so the two sides of that encoding must change together. Sending is a chain of
 * callbacks: read the logs, read the nodes, build the text, post it, then report the result.
 */
#include "apps/LogsModel.h"
#include "core/hub/Overlays.h"

#include "core/Start.h"
#include "data/DBConnection.h"
#include "data/Network.h"
#include "platform/time/Clock.h"

#include <QDateTime>
#include <QLocale>
#include <QPointer>

QString LogsModel::timestamp() {
    // The C locale keeps the stamp the same in every language. Running from year down to second,
    // stamps also sort by time when compared as text, which the upload's ORDER BY created depends
    // on.
    return QLocale::c().toString(
        QDateTime::fromMSecsSinceEpoch(timekeeping::Clock::instance().now()).toLocalTime(),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void LogsModel::insertEntry(const QString& logEntry) {
    // Stamps are only exact to the second, so this rising number keeps entries of the same second
    // in order.
    ++sort_;
    const QString created = timestamp();
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing: "Hi" is stored as "SGk=".
    DBConnection::getInstance()->exec(
        QStringLiteral("INSERT INTO logs (log_entry, created, sort) VALUES (?, ?, ?)"),
        {QString::fromLatin1(logEntry.toUtf8().toBase64()), created, sort_}, {});
}

// Needs no database, only the rows it is given. The separator is written even when a list is
// empty. A node with id 7, chapter 2, type "x", no start date, sort 5 and status 1 becomes
// "[7][2][x][][5] 1" and a line break tag.
QString LogsModel::buildUpload(const DBRows& logs, const DBRows& nodes) {
    QString out;
    for (const DBRow& row : logs)
        out += QLatin1Char('[') + row.value(QStringLiteral("created")).toString() + QStringLiteral("] ") +
               QString::fromUtf8(
                   QByteArray::fromBase64(row.value(QStringLiteral("log_entry")).toString().toLatin1())) +
               QStringLiteral("<br>");
    out += SEPARATOR;
    auto text = [](const DBRow& row, const char* column) {
        return row.value(QLatin1String(column)).toString();
    };
    for (const DBRow& row : nodes)
        out += QLatin1Char('[') + text(row, "id") + QStringLiteral("][") + text(row, "chapter_id") +
               QStringLiteral("][") + text(row, "type") + QStringLiteral("][") + text(row, "date_start") +
               QStringLiteral("][") + text(row, "sort") + QStringLiteral("] ") + text(row, "status") +
               QStringLiteral("<br>");
    return out;
}

void LogsModel::sendLogs(std::function<void(bool)> done) {
    Overlays::current().startLoading();
    QPointer<LogsModel> self(this);
    DBConnection* db = DBConnection::getInstance();
    db->query(QStringLiteral("SELECT * FROM logs ORDER BY created ASC, sort ASC, id ASC"), {},
              [self, db, done](std::optional<DBRows> logs) {
                  if (!self) return;
                  db->query(
                      QStringLiteral("SELECT id, chapter_id, type, date_start, sort, status FROM nodes "
                                     "ORDER BY chapter_id ASC, sort DESC, CAST(date_start AS TEXT) DESC"),
                      {}, [self, logs, done](std::optional<DBRows> nodes) {
                          if (!self) return;
                          // A query without a result counts as an empty list, so whatever the
                          // other one returned is still uploaded.
                          const QString upload =
                              buildUpload(logs.value_or(DBRows()), nodes.value_or(DBRows()));
                          self->con->sendRequest(
                              URL_SENDLOGS, QJsonObject{{QStringLiteral("logs"), upload}},
                              [self, done](const QJsonObject& answer) {
                                  // A refusal is no upload: only the server's yes counts as sent.
                                  const bool sent = answer.value(QStringLiteral("success")).toBool() &&
                                                    !answer.contains(QStringLiteral("con_error"));
                                  // The server may answer once this start has gone (a reload, or
                                  // quit): then nobody waits for the popup.
                                  if (Start::active()) {
                                      Overlays::current().showPopupKey(
                                          sent ? QStringLiteral("Logs erfolgreich gesendet")
                                               : QStringLiteral("Fehler beim Sendne der Logs"));
                                      Overlays::current().stopLoading();
                                  }
                                  // Stands outside the check for an active start, so the caller
                                  // hears the result even when no popup is shown.
                                  if (done) done(sent);
                              },
                              false, false);
                      });
              });
}
