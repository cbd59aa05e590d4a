/*
 * Looks up texts by key in a database file, over a connection made for that one request. The
 * shorter read only supplies the shipped path; the longer one queues an open and a query, and the
 * reply goes through deliver, which schedules the connection's deletion and then calls back.
 * Requests share no state with one another.
 */
#include "data/ShippedTextReader.h"

#include "data/DBConnection.h"

#include <QPointer>

void ShippedTextReader::read(const QString& language, const QStringList& keys,
                             std::function<void(const QHash<QString, QString>&)> cb, const QObject* context) {
    read(DBConnection::shippedFilePath(), language, keys, std::move(cb), context);
}

void ShippedTextReader::read(const QString& databasePath, const QString& language, const QStringList& keys,
                             std::function<void(const QHash<QString, QString>&)> cb, const QObject* context) {
    auto* connection = new DBConnection();
    QPointer<const QObject> alive(context);
    auto deliver = [connection, alive, cb = std::move(cb)](const QHash<QString, QString>& texts) {
        // Not deleted inside its own callback: on the next turn of the event loop.
        QMetaObject::invokeMethod(
            connection, [connection] { delete connection; }, Qt::QueuedConnection);
        if (alive && cb) cb(texts);
    };
    connection->openReadOnly(databasePath, nullptr);
    QString placeholders;
    // The language fills the first placeholder, so it must head the list; the keys follow in the
    // order of their marks. Two keys give "?, ?" and three values.
    QVariantList values{language};
    for (const QString& key : keys) {
        placeholders += placeholders.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        values << key;
    }
    // Queued behind the open; a failed open fails it, so the callback runs either way.
    connection->query(
        QStringLiteral("SELECT identifier, text FROM texts WHERE language = ? AND identifier IN (%1) "
                       "AND (gender IS NULL OR gender = '' OR gender = 'null') ORDER BY id")
            .arg(placeholders),
        values, [deliver](std::optional<DBRows> rows) {
            QHash<QString, QString> texts;
            if (rows)
                for (const DBRow& row : *rows) {
                    // Rows come by ascending id and insert replaces, so of several rows with one
                    // identifier the highest id wins. A blank text is skipped and leaves an
                    // earlier one in place.
                    QString text = row.value(QStringLiteral("text")).toString().trimmed();
                    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
                    if (!text.isEmpty())
                        texts.insert(row.value(QStringLiteral("identifier")).toString(), text);
                }
            deliver(texts);
        });
}
