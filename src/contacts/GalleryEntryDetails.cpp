/*
 * Picks the texture name for a gallery tile's preview and opens the tile's content. Both work on
 * the row given to the constructor, which the base class hands back through media(). The name has
 * to match the one under which the preview was loaded into the asset manager.
 */
#include "contacts/GalleryEntryDetails.h"
#include "core/Start.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"

#include "contacts/ContactsRecords.h"
#include "core/AssetFiles.h"
#include "data/SettingsModel.h"

GalleryEntryDetails::GalleryEntryDetails(const QVariantMap& row) : DetailsTile(row) {}

// The language suffix is added only for a known language other than German, and only if the row's
// `lang` is not "default". Base name "p1" in English gives "p1_en", but with `lang` "default" it
// stays "p1".
QString GalleryEntryDetails::previewTextureName() const {
    const QString base =
        assetFiles::baseName(contactsrecords::text(media().value(QStringLiteral("filename_preview"))));
    const QString language = Start::current().settingsModel().getLangugeString();
    if (!language.isEmpty() && language != QLatin1String("de") &&
        media().value(QStringLiteral("lang")).toString() != QLatin1String("default"))
        return base + QLatin1Char('_') + language;
    return base;
}

// Anything whose `filetype` is not "video" is treated as a picture, and a picture without a
// filename opens nothing. The row's `filepath` goes along with the filename.
void GalleryEntryDetails::showContent() {
    if (!app) return;
    const QString filename = contactsrecords::text(media().value(QStringLiteral("filename")));
    if (media().value(QStringLiteral("filetype")).toString() == QLatin1String("video")) {
        SoundAndVideo::current().playVideo(filename, {}, false, false, false);
    } else if (!filename.isEmpty()) {
        Overlays::current().showFullscreenPicture(
            QVariantMap{{"filepath", media().value(QStringLiteral("filepath"))},
                        {"filename", filename},
                        {"scale_type", QStringLiteral("vertical")},
                        {"description", media().value(QStringLiteral("description"))}},
            100, 100);
    }
}
