/*
 * Keeps a database table and the rows held in memory in step. A list from the server goes into the
 * table first, and the rows in memory come from reading the table back, so the getters answer from
 * what was stored. The getters match on the language column and never touch the database.
 */
#include "story/EpisodesettingsModel.h"

#include "core/Start.h"
#include "data/SettingsModel.h"

#include <QDateTime>
#include <QLocale>
#include <QPointer>

const QStringList& EpisodesettingsModel::COLUMNS() {
    // The names go into the INSERT text and the values are bound by position, so the statement and
    // the value loop must both follow this one order.
    static const QStringList columns{
        "language",         "episode_1_active", "episode_2_active", "episode_3_active", "episode_4_active",
        "episode_5_active", "episode_1_start",  "episode_2_start",  "episode_3_start",  "episode_4_start",
        "episode_5_start",  "store_ios",        "store_android",    "link_fb",          "link_insta",
        "link_tiktok",      "link_forum"};
    return columns;
}

EpisodesettingsModel::EpisodesettingsModel() : TableModel(QStringLiteral("SELECT * FROM episodesettings")) {}

void EpisodesettingsModel::setSettings(const QJsonArray& data, std::function<void(bool)> cb) {
    // An empty list leaves just this statement, so a successful call then empties the table.
    QList<DBStatement> statements{{QStringLiteral("DELETE FROM episodesettings"), {}}};
    const QString insert =
        QStringLiteral("INSERT INTO episodesettings (%1) VALUES (%2)")
            .arg(COLUMNS().join(QStringLiteral(", ")),
                 QStringList(COLUMNS().size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    for (const QJsonValue& entry : data) {
        // An entry that is no object becomes an empty record and so a row of nulls.
        const QJsonObject record = entry.toObject();
        QVariantList values;
        for (const QString& column : COLUMNS()) {
            const QJsonValue v = record.value(column);
            values << (v.isUndefined() || v.isNull() ? QVariant() : v.toVariant());
        }
        statements << DBStatement{insert, values};
    }
    QPointer<EpisodesettingsModel> self(this);
    DBConnection::getInstance()->transaction(
        statements,
        [self, cb](bool ok) {
            // The model may be gone by the time the transaction ends; the caller still hears the
            // outcome, without a re-read.
            if (!self) {
                if (cb) cb(ok);
                return;
            }
            // The ok passed on is the transaction's; a failed re-read does not change it.
            self->reloadSettings([cb, ok] {
                if (cb) cb(ok);
            });
        },
        false, DBConnection::BULK_POOL_SIZE);
}

void EpisodesettingsModel::reloadSettings(std::function<void()> cb) {
    QPointer<EpisodesettingsModel> self(this);
    DBConnection::getInstance()->query(QStringLiteral("SELECT * FROM episodesettings"), {},
                                       [self, cb](std::optional<DBRows> rows) {
                                           // A failed read leaves no rows rather than the old
                                           // ones.
                                           if (self) self->rows_ = rows.value_or(DBRows{});
                                           if (cb) cb();
                                       });
}

// The pointer leads into the model's rows, which a reload replaces, so it must not be kept across
// one.
const DBRow* EpisodesettingsModel::getSettings(const QString& language) const {
    QString lang = language;
    if (lang.isEmpty()) lang = Start::current().settingsModel().getLangugeString();
    for (const DBRow& row : rows_)
        if (row.value(QStringLiteral("language")).toString() == lang) return &row;
    return nullptr;
}

bool EpisodesettingsModel::isEpisodeActive(int) const {
    return true;
}

QString EpisodesettingsModel::getStartFormatted(int episode) const {
    const DBRow* row = getSettings();
    if (!row || episode < 1 || episode > 5) return QString();
    bool ok = false;
    // The column holds milliseconds since the epoch: 86400000 gives "January 02, 1970" where local
    // time is UTC. A null reads as empty text and fails the conversion.
    const qint64 ms = row->value(QStringLiteral("episode_%1_start").arg(episode)).toString().toLongLong(&ok);
    if (!ok) return QString();
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(QDateTime::fromMSecsSinceEpoch(ms).toLocalTime(), QStringLiteral("MMMM dd, yyyy"));
}
