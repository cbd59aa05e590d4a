/*
 * Gets a contact's media previews ready and then shows a tile for every row, with or without a
 * preview. loadPreviews sorts the rows into files to download and pictures to load from the
 * device; a download batch takes precedence over the local queue. Its reports are matched against
 * filesToBgload_ in onFileReport before they count. Paths without a batch end in setMedia, which
 * is virtual, so a subclass can present the same rows differently.
 */
#include "contacts/MediaDetails.h"
#include "core/Start.h"
#include "core/hub/Downloads.h"

#include "contacts/ContactsRecords.h"
#include "contacts/MediaEntryDetails.h"
#include "contacts/MediaModel.h"
#include "core/AssetFiles.h"
#include "core/MyAssetManager.h"
#include "data/SettingsModel.h"
#include "media/Backgroundloader.h"
#include "media/BackgroundloadsModel.h"

#include <QPointer>

MediaDetails::MediaDetails()
    : DetailsTileSection(QStringLiteral("Medien"), QStringLiteral("line_white"), true) {}

void MediaDetails::loadPreviews() {
    if (!app) return;
    const QString language = Start::current().settingsModel().getLangugeString();
    // The fallback is INT_MIN because 0 and -1 are real owners, the phone and the player; a
    // missing id must not bring up their files.
    const int id = contactsrecords::wholeNumber(chatType().value(QStringLiteral("id")), INT_MIN);
    setMedias(Start::current().mediaModel().getMediaByChatTypeId(id, profileOnly_));
    // Forgetting the previous batch here is what makes its late reports fail the id check in
    // onFileReport.
    filesToBgload_.clear();
    int queued = 0;
    BackgroundloadsModel& downloads = Start::current().backgroundloadsModel();
    MyAssetManager* assets = MyAssetManager::getInstance();
    QPointer<MediaDetails> self(this);
    const Backgroundloader::FileCallback callback = [self](const QVariantMap& report) {
        if (self) self->onFileReport(report);
    };

    for (const DBRow& row : medias()) {
        const QString preview = contactsrecords::text(row.value(QStringLiteral("filename_preview")));
        if (preview.isEmpty()) continue;
        QVariantMap file;
        if (!downloads.isFileLoaded(preview, language)) {
            // A preview name without an extension is looked up as a .jpg first and as a .png only
            // if that finds no row: "p1" tries "p1.jpg", then "p1.png".
            if (!preview.contains(QLatin1Char('.'))) {
                file = downloads.getFileByFilename(preview + QStringLiteral(".jpg"), language);
                if (file.isEmpty())
                    file = downloads.getFileByFilename(preview + QStringLiteral(".png"), language);
            } else {
                file = downloads.getFileByFilename(preview, language);
            }
        }
        // Only a file that is not loaded and has a download row joins the batch. A file that is
        // not loaded but has no such row is looked for on the device further down.
        if (!file.isEmpty()) {
            // The callback travels inside the file's own record, so every file of the batch
            // reports back separately.
            file.insert(QStringLiteral("callback"), QVariant::fromValue(callback));
            filesToBgload_.append(file);
            continue;
        }
        // Once a download is pending, this pass will not show tiles, and the section looks again
        // after the batch, so further local pictures need no loading yet.
        if (!filesToBgload_.isEmpty()) continue;
        // On the device, downloaded or shipped with the game: bring the picture into the asset
        // store, in the player's language where it has its own version.
        QString name;
        const QStringList files =
            assetFiles::localizedPicture(language, assetFiles::baseName(preview), &name);
        if (files.isEmpty() || assets->checkStandaloneTextureName(name)) continue;
        assets->enqueue(files.first());
        ++queued;
    }

    if (!filesToBgload_.isEmpty() && Downloads::current().activeBackgroundLoader()) {
        // The counter is set up before the files are handed over, so that a report arriving during
        // addFilesToLoad already finds its batch.
        startBatch(int(filesToBgload_.size()));
        Downloads::current().activeBackgroundLoader()->addFilesToLoad(filesToBgload_, true);
    } else if (queued > 0) {
        loadQueued([self] {
            if (self) self->setMedia();
        });
    } else {
        // Also reached when files are missing but there is no active loader and nothing is queued:
        // the tiles then appear without waiting for those previews.
        setMedia();
    }
}

// Ids are compared as text, so a number 7 in the download row matches a "7" in the report. A
// report without an id belongs to no batch.
void MediaDetails::onFileReport(const QVariantMap& report) {
    const QVariant id = report.value(QStringLiteral("object")).toMap().value(QStringLiteral("id"));
    bool ours = false;
    for (const QVariantMap& file : filesToBgload_)
        if (id.isValid() && file.value(QStringLiteral("id")).toString() == id.toString()) ours = true;
    if (!ours) return; // a file of an earlier batch
    countReport(report.value(QStringLiteral("success")).toBool());
}

void MediaDetails::setMedia() {
    QList<DetailsTile*> list;
    for (const DBRow& row : medias())
        list.append(new MediaEntryDetails(row.toMap(), phoneGrid_));
    placeTiles(list, QStringLiteral("Keine Medien-Einträge gefunden"));
}
