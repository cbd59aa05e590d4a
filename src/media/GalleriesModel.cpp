/*
 * Answers lookups over the cached gallery rows and keeps the cache and the table in step: a change
 * is merged into the cached row first and then sent to the database as an UPDATE. Two lookups keep
 * to the player's language, while the search by database id, the list of groups and the highest
 * sort look at rows of any language. Making a picture available runs through these parts in turn:
 * find the row, give it a new top sort, save it, then hand its group to the background loader if
 * one is active.
 */
#include "media/GalleriesModel.h"
#include "core/hub/Downloads.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "media/Backgroundloader.h"
#include "story/PayloadValues.h"

#include <QSet>
#include <algorithm>

namespace {
// The columns a save may write. The record's keys name columns in the statement, so only these
// pass; anything else a caller left on the record stays in memory only.
const QStringList& columns() {
    // `id` is not listed: save uses it in the WHERE clause, so it is never among the assigned
    // columns.
    static const QStringList names = {"gallery_group_id",
                                      "description",
                                      "is_unlocked",
                                      "filepath",
                                      "filename",
                                      "is_available",
                                      "is_unlocked_default",
                                      "is_available_default",
                                      "title",
                                      "sort",
                                      "status",
                                      "loadtries",
                                      "filetype",
                                      "filesize",
                                      "lang",
                                      "gallery_id",
                                      "filename_preview",
                                      "status_preview",
                                      "loadtries_preview"};
    return names;
}

int num(const DBRow& row, const char* key) {
    return story::wholeNumber(row.value(QString::fromLatin1(key)));
}
} // namespace

GalleriesModel::GalleriesModel() : TableModel(LOAD_SQL) {}

bool GalleriesModel::countsForLanguage(const DBRow& row) const {
    const QString lang = row.value(QStringLiteral("lang")).toString();
    if (lang == QLatin1String("default")) return true;
    const QString setting =
        Start::current().settingsModel().getSetting(QStringLiteral("language")).toString();
    // Without the check for an empty setting, a row with an empty `lang` would match while no
    // language is set.
    return !setting.isEmpty() && lang == setting;
}

DBRows GalleriesModel::getAvailableGalleriesByGroup(int gallery_group_id) const {
    DBRows found;
    for (const DBRow& row : rows_)
        if (num(row, "gallery_group_id") == gallery_group_id && num(row, "is_available") == 1 &&
            countsForLanguage(row))
            found.append(row);
    // Stable, so rows with equal sort keep their cached order: sorts 3, 7, 7 come out as 7, 7, 3
    // with the first cached 7 in front.
    std::stable_sort(found.begin(), found.end(),
                     [](const DBRow& a, const DBRow& b) { return num(a, "sort") > num(b, "sort"); });
    return found;
}

QList<int> GalleriesModel::getGalleryGroupIds() const {
    QList<int> ids;
    QSet<int> seen;
    for (const DBRow& row : rows_) {
        const int id = num(row, "gallery_group_id");
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    return ids;
}

DBRow* GalleriesModel::getGalleryById(int gallery_id) {
    // The number alone does not decide: the row must also hold a set gallery_id, so a row without
    // one cannot match through the number num yields for it. The result points into rows_, so
    // don't keep it across a reload.
    for (DBRow& row : rows_)
        if (num(row, "gallery_id") == gallery_id && row.contains(QStringLiteral("gallery_id")) &&
            story::isSetValue(row.value(QStringLiteral("gallery_id"))) && countsForLanguage(row))
            return &row;
    return nullptr;
}

DBRow* GalleriesModel::getGalleryByDBId(int id) {
    for (DBRow& row : rows_)
        if (num(row, "id") == id) return &row;
    return nullptr;
}

int GalleriesModel::getHighestSort() const {
    // Starting at 0 means an empty cache gives 0, and the first picture made available gets sort
    // 1.
    int highest = 0;
    for (const DBRow& row : rows_)
        highest = std::max(highest, num(row, "sort"));
    return highest;
}

void GalleriesModel::setAvailableById(int gallery_id) {
    DBRow* row = getGalleryById(gallery_id);
    if (!row) return;
    // Counted over the whole cache, not just the group: with sorts 2, 5 and 9 the row gets 10 and
    // so leads its group's list.
    row->insert(QStringLiteral("sort"), getHighestSort() + 1);
    row->insert(QStringLiteral("is_available"), 1);
    const int group = num(*row, "gallery_group_id");
    save(row->toMap());
    if (Backgroundloader* loader = Downloads::current().activeBackgroundLoader())
        loader->startLoadingGallery(group);
}

void GalleriesModel::save(const QVariantMap& given, SaveCallback cb) {
    QVariantMap entry = given;
    entry.remove(QStringLiteral("type"));
    // INT_MIN stands for a record without a usable id; such a record gets no UPDATE.
    const int id = story::wholeNumber(entry.value(QStringLiteral("id")), INT_MIN);
    if (DBRow* cached = getGalleryByDBId(id))
        for (auto it = entry.cbegin(); it != entry.cend(); ++it)
            cached->insert(it.key(), it.value());

    QStringList sets;
    QVariantList values;
    // Names and values are collected in step, and the id goes last for the WHERE clause: a record
    // with id 4, sort 9 and title "x" gives "sort = ?, title = ?" with the values 9, "x", 4.
    for (auto it = entry.cbegin(); it != entry.cend(); ++it) {
        if (!columns().contains(it.key())) continue;
        sets << QStringLiteral("%1 = ?").arg(it.key());
        values << it.value();
    }
    // A known id with no writable column counts as success, since there is nothing to write; a
    // missing id counts as failure.
    if (sets.isEmpty() || id == INT_MIN) {
        if (cb) cb(sets.isEmpty() && id != INT_MIN ? std::optional<DBRows>(DBRows{}) : std::nullopt);
        return;
    }
    values << id;
    DBConnection::getInstance()->exec(
        QStringLiteral("UPDATE galleries SET %1 WHERE id = ?").arg(sets.join(", ")), values,
        [cb](std::optional<qint64> result) {
            if (!cb) return;
            cb(result ? std::optional<DBRows>(DBRows{}) : std::nullopt);
        });
}
