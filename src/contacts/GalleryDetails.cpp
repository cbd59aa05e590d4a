/*
 * Decides whether a gallery group has to be downloaded first or can be shown at once, and builds
 * one tile for each row whose picture and preview are both loaded. loadPreviews tries a download
 * batch, and its reports come back through onFileReport into the counter started by startBatch.
 * With nothing to download it stores the available rows with setMedias, brings missing preview
 * textures into the asset manager and ends in setGallery. Both steps read the same medias() list,
 * so setMedias has to run before setGallery. Callbacks hold the section through a QPointer because
 * it may be destroyed while files are still loading.
 */
#include "contacts/GalleryDetails.h"
#include "core/Start.h"
#include "core/hub/Downloads.h"

#include "contacts/ContactsRecords.h"
#include "contacts/GalleryEntryDetails.h"
#include "core/AssetFiles.h"
#include "core/MyAssetManager.h"
#include "data/SettingsModel.h"
#include "media/Backgroundloader.h"
#include "media/BackgroundloadsModel.h"
#include "media/GalleriesModel.h"

#include <QPointer>

GalleryDetails::GalleryDetails()
    : DetailsTileSection(QStringLiteral("Galerie"), QStringLiteral("line2"), false) {}

// Both status columns must read exactly "loaded"; a row with only its preview on the device counts
// as unfinished and gets neither a texture nor a tile.
bool GalleryDetails::bothLoaded(const DBRow& row) {
    return row.value(QStringLiteral("status")).toString() == QLatin1String("loaded") &&
           row.value(QStringLiteral("status_preview")).toString() == QLatin1String("loaded");
}

void GalleryDetails::loadPreviews() {
    if (!app) return;
    const int group = contactsrecords::wholeNumber(chatType().value(QStringLiteral("gallery_group_id")));
    QPointer<GalleryDetails> self(this);
    // Without an active background loader the list stays empty, so the section goes straight on to
    // the rows that are already loaded.
    const QList<QVariantMap> unfinished =
        Downloads::current().activeBackgroundLoader()
            ? Start::current().backgroundloadsModel().getUnfinishedGalleryFiles(group)
            : QList<QVariantMap>();
    // A batch of nothing would never report: show what is there instead of a spinner forever.
    if (!unfinished.isEmpty()) {
        const int size = Downloads::current().activeBackgroundLoader()->startLoadingGallery(
            unfinished, false, [self](const QVariantMap& report) {
                if (self) self->onFileReport(report);
            });
        // The loader's return value, not the length of the unfinished list, sets how many reports
        // the batch waits for. At 0 no batch is opened and the local path below runs instead.
        if (size > 0) {
            startBatch(size);
            return;
        }
    }

    const QString language = Start::current().settingsModel().getLangugeString();
    setMedias(Start::current().galleriesModel().getAvailableGalleriesByGroup(group));
    MyAssetManager* assets = MyAssetManager::getInstance();
    int queued = 0;
    // German pictures carry no language suffix. For base name "p1", German looks for texture "p1"
    // and English for "p1_en".
    const bool other = language != QLatin1String("de");
    for (const DBRow& row : medias()) {
        const QString preview = contactsrecords::text(row.value(QStringLiteral("filename_preview")));
        if (!bothLoaded(row) || preview.isEmpty()) continue;
        const QString base = assetFiles::baseName(preview);
        const QString localized = base + QLatin1Char('_') + language;
        QString name = other ? localized : base;
        // A texture already in the asset manager is not queued a second time.
        if (assets->checkStandaloneTextureName(name)) continue;
        const QString filepath = row.value(QStringLiteral("filepath")).toString();
        // Shipped pictures first, then the downloads in storage; the language version before the plain one.
        const QList<std::pair<QString, QString>> candidates = {
            {other ? assetFiles::shipped(QStringLiteral("assets/picture/%1/%2.jpg").arg(language, localized))
                   : QString(),
             localized},
            {assetFiles::shipped(QStringLiteral("assets/picture/%1.jpg").arg(base)), base},
            {other
                 ? assetFiles::stored(QStringLiteral("assets%1%2/%3.jpg").arg(filepath, language, localized))
                 : QString(),
             localized},
            {assetFiles::stored(QStringLiteral("assets%1%2.jpg").arg(filepath, base)), base}};
        // The first non-empty candidate wins, and its texture name replaces the one assumed above.
        // With "p1" in English the order is shipped en/p1_en.jpg, shipped p1.jpg, stored
        // en/p1_en.jpg, stored p1.jpg; in German the first and third are empty and skipped. The
        // stored paths join `filepath` without a separator, so that column has to bring its own
        // slashes.
        QString path;
        for (const auto& [file, texture] : candidates)
            if (!file.isEmpty()) {
                path = file;
                name = texture;
                break;
            }
        // The name may have changed from "p1_en" to "p1" in the loop, so it is checked again: the
        // plain texture can be loaded although the localized one is not.
        if (path.isEmpty() || assets->checkStandaloneTextureName(name)) continue;
        assets->enqueue(path);
        ++queued;
    }
    // Tiles are made only after the queued textures have loaded; with nothing queued there is no
    // load to wait for, and setGallery runs directly.
    if (queued > 0)
        loadQueued([self] {
            if (self) self->setGallery();
        });
    else
        setGallery();
}

// Reports without an object, or about an object of another type, must not move the batch counter.
// Failures are counted too, with success passed as false, so a failed file still uses up its place
// in the batch.
void GalleryDetails::onFileReport(const QVariantMap& report) {
    const QVariant object = report.value(QStringLiteral("object"));
    if (!object.isValid() ||
        object.toMap().value(QStringLiteral("type")).toString() != QLatin1String("gallery"))
        return;
    countReport(report.value(QStringLiteral("success")).toBool());
}

// Filters by bothLoaded again because medias() holds all available rows, including those
// loadPreviews passed over. An empty list still goes to placeTiles, together with the text for an
// empty section.
void GalleryDetails::setGallery() {
    QList<DetailsTile*> list;
    for (const DBRow& row : medias())
        if (bothLoaded(row)) list.append(new GalleryEntryDetails(row.toMap()));
    placeTiles(list, QStringLiteral("Keine Galerie-Einträge gefunden"));
}
