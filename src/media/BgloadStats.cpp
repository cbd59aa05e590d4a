/*
 * Turns one queue record into JSON with the view's statistics id and waiting time, and hands the
 * id from the server's answer back to the view.
 */
#include "media/BgloadStats.h"

#include "core/Start.h"
#include "data/SettingsModel.h"

#include <QJsonObject>
#include <QPointer>

namespace bgload {

void sendStats(QVariantMap record, int statsId, qint64 timePassed, const QObject* owner,
               std::function<void(int)> onId) {
    QVariantMap file = record.value(QStringLiteral("fileToLoad")).toMap();
    // A record without a file, such as the wrapper's closing one, goes out without this step.
    if (!file.isEmpty()) {
        file.remove(QStringLiteral("callback"));
        record.insert(QStringLiteral("fileToLoad"), file);
    }
    record.insert(QStringLiteral("stats_id"), statsId);
    record.insert(QStringLiteral("time_passed"), timePassed);
    QPointer<const QObject> alive(owner);
    Start::current().settingsModel().sendStatsBackgroundloads(
        QJsonObject::fromVariantMap(record), [alive, onId = std::move(onId)](const QJsonObject& answer) {
            // The guarded pointer is null once the owner is deleted, so a late answer is dropped
            // instead of calling into a dead view.
            if (alive && onId && answer.contains(QStringLiteral("id")))
                onId(answer.value(QStringLiteral("id")).toInt());
        });
}

} // namespace bgload
