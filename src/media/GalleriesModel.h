#pragma once
// The pictures and videos of the contacts' galleries (table `galleries`), cached in `sort` order.
// A row counts for the player when its `lang` is "default" or the language setting. The story
// makes pictures available one by one; the download queue writes their states back via save.
#include "data/TableModel.h"

#include <QVariantMap>
#include <functional>
#include <optional>

class GalleriesModel : public TableModel {
public:
    static inline const QString LOAD_SQL = QStringLiteral("SELECT * FROM galleries ORDER BY sort ASC");
    using SaveCallback = std::function<void(std::optional<DBRows>)>;

    GalleriesModel();

    // The cache; the download list resets failed downloads in these rows directly.
    DBRows& galleries() { return rows_; }
    const DBRows& galleries() const { return rows_; }

    // Makes the picture available, newest first, and asks the download queue for its group.
    void setAvailableById(int gallery_id);
    // Available rows of the group in the player's language, highest `sort` first.
    DBRows getAvailableGalleriesByGroup(int gallery_group_id) const;
    QList<int> getGalleryGroupIds() const;
    // The first cached row of that picture in the player's language; null when none.
    DBRow* getGalleryById(int gallery_id);
    DBRow* getGalleryByDBId(int id);
    int getHighestSort() const;
    // Copies the record into its cached row and writes its columns to the table row of its `id`;
    // cb gets an empty list on success, nothing on failure.
    void save(const QVariantMap& entry, SaveCallback cb = {});

private:
    bool countsForLanguage(const DBRow& row) const;
};
