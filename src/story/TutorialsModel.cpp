/*
 * Reads the tutorials once at construction and answers lookups from the list in memory. Until the
 * rows have arrived and INIT is sent, every kind reads as status 0 and has no record, unless
 * replaceTutorials filled the list. A change has two halves, the record in memory and the row
 * through saveTutorial; markShown does both.
 */
#include "story/TutorialsModel.h"

#include "data/DBConnection.h"
#include "platform/Trace.h"

#include <QPointer>

TutorialsModel::TutorialsModel() {
    QPointer<TutorialsModel> self(this);
    DBConnection::getInstance()->query(
        QStringLiteral("SELECT * FROM tutorials ORDER BY id DESC"), {}, [self](std::optional<DBRows> rows) {
            if (!self) return;
            if (rows) {
                for (const DBRow& row : *rows)
                    self->tutorials_.append(
                        {row.value("id").toInt(), row.value("kind").toString(), row.value("status").toInt()});
            }
            // Sent after a failed query too, with no rows added, so listeners are not left
            // waiting.
            self->dispatchEventWith(INIT);
        });
}

int TutorialsModel::getStatusByKind(const QString& kind) const {
    for (const Tutorial& t : tutorials_)
        if (t.kind == kind) return t.status;
    return 0;
}

// The pointer leads into the list itself; do not keep it across replaceTutorials or the load.
Tutorial* TutorialsModel::getTutorialByKind(const QString& kind) {
    for (Tutorial& t : tutorials_)
        if (t.kind == kind) return &t;
    return nullptr;
}

bool TutorialsModel::markShown(const QString& kind) {
    Tutorial* tutorial = getTutorialByKind(kind);
    if (!tutorial || tutorial->status != 0) return false;
    tutorial->status = 1;
    saveTutorial(*tutorial, {{QStringLiteral("status"), 1}});
    return true;
}

void TutorialsModel::saveTutorial(const Tutorial& tutorial, const QVariantMap& columns) {
    // Column names go into the SQL text, so only the table's own columns are accepted.
    QStringList sets;
    QVariantList values;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        if (it.key() != QLatin1String("kind") && it.key() != QLatin1String("status")) {
            platform::trace(QStringLiteral("error"), QStringLiteral("saveTutorial"),
                            {{"message", "unknown column"}, {"column", it.key()}});
            return;
        }
        sets << it.key() + QStringLiteral(" = ?");
        values << it.value();
    }
    if (sets.isEmpty()) return;
    // The id comes last to match its placeholder: status 1 for id 3 binds 1, then 3.
    values << tutorial.id;
    DBConnection::getInstance()->exec(
        QStringLiteral("UPDATE tutorials SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", "))), values,
        [](std::optional<qint64>) {});
}
