#pragma once
// The list of each story day's media files to download (table backgroundloads), held in memory in
// the order in which due files are handed out: by sort, then day. It answers which files are
// still due for a day, a gallery group or the cross-promotion cards, whether a file is listed and
// loaded, where a downloaded file lives in storage, and writes download outcomes back.
//
// The list's records are copies handed out by value; every outcome comes back through save(),
// which changes the list's own record first, so the list shows the latest outcome even before
// the table is written. Outcomes of gallery pictures go to the gallery's own rows (through
// GalleriesModel), which the gallery section reads; those of cards are kept here as well, over
// the rows their model reads.
#include "data/TableModel.h"
#include "frame/BackgroundDownloads.h"

#include <QHash>
#include <QList>
#include <QVariantMap>
#include <functional>

class BackgroundloadsModel : public TableModel, public BackgroundDownloads {
public:
    static constexpr int MAX_LOADTRIES = 5;

    BackgroundloadsModel();

    // Due files (see the rules in the .cpp): preload files only unless restOfFiles.
    bool hasDayFinishedLoading(int day, bool restOfFiles = false) const;
    QList<QVariantMap> getUnfinishedFilesUntilDay(int day, bool restOfFiles = false) const;
    quint32 getUnfinishedFilesizeUntilDay(int day, bool restOfFiles = false) const;

    bool hasGalleryFinishedLoading(int gallery_group_id) const;
    QList<QVariantMap> getUnfinishedGalleryFiles(int gallery_group_id) const;
    // The cross-promotion cards still to load, each with type "reflink".
    QList<QVariantMap> getUnfinishedReflinkFiles() const;

    bool isFileInBackgroundload(const QString& filename, const QString& language = QStringLiteral("default"),
                                bool checkStartwith = false) const;
    bool isFileLoaded(const QString& filename, const QString& language) const;

    // The downloaded page backgrounds (any language, .jpg or .png).
    bool listsPicture(const QString& name) const override;
    bool pictureStored(const QString& name) const override;
    MainView* downloadPicture(display::DisplayObjectContainer* holder, const QString& name, double width,
                              std::function<void(bool)> done) override;
    // Every listed record of those names (in the given order) not loaded yet, whatever its tries.
    QList<QVariantMap> getFilesByFilenames(const QStringList& filenames, const QString& lang) const;
    // The first record still to load of that name, or an empty record.
    QVariantMap getFileByFilename(const QString& filename, const QString& lang) const;
    QString getLangOfFile(const QString& filename) const;

    void resetFileByFilename(const QString& filename);
    void resetFailedFiles(bool resetAll = false, std::function<void()> cb = {});
    // Writes the record's status and loadtries: into the list (day files), the gallery's row
    // (gallery pictures and previews) or the kept outcomes (cards), then into its table by id.
    void save(const QVariantMap& entry, std::function<void()> cb = {});

    // The relative name under application storage ("assets/picture/en/x_en.jpg") of a download
    // record for the effective language; empty when a part of it is not a plain name or the
    // record's folder is not one of the media folders.
    static QString localFileName(const QVariantMap& record, const QString& language);
    // The record's address below the file store's base address ("/backgroundloads/picture/en/
    // ep3/x.jpg"), percent-encoded; empty for the same refusals as localFileName.
    static QString remotePath(const QVariantMap& record);
    // "default" for a record without a type.
    static QString typeOf(const QVariantMap& record);
    // The identity of a record in the queue: kind, id and, for gallery records, which picture.
    static QString keyOf(const QVariantMap& record);

    const QList<QVariantMap>& records() const { return records_; }

protected:
    void init(const DBRows& rows) override;

private:
    struct Rule {
        int preload;       // P as this operation reads it
        bool nullMeansAll; // "null" in languages counts as empty
        QString gender;    // G as this operation reads it
        bool onlyThatDay;  // day equal to D rather than at most D
        bool restOfFiles;
    };
    bool isDue(const QVariantMap& r, int day, const Rule& rule, const QString& language) const;
    Rule ruleFor(bool forFinishedTest, bool restOfFiles) const;
    QString settingLanguage() const;
    QList<QVariantMap> galleryEntries(int gallery_group_id) const;
    QVariantMap withOutcome(const QVariantMap& record) const; // kept outcome over a model's row

    QList<QVariantMap> records_;
    bool loaded_ = false;
    // Outcomes of card records by keyOf: {status, loadtries}.
    QHash<QString, QVariantMap> outcomes_;
};
