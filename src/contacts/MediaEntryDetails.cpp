/*
 * Chooses the preview texture for a media tile and opens its content according to the row's
 * `kind`. The texture choice looks at what is actually in the asset manager, so it gives its best
 * answer after the section has loaded its previews. Opening goes to the overlay, sound and video,
 * or navigation hub; audio and calls are wrapped in a temporary Node because those players take
 * their data from a node payload.
 */
#include "contacts/MediaEntryDetails.h"
#include "core/Start.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"

#include "contacts/ContactsRecords.h"
#include "core/AssetFiles.h"
#include "core/MyAssetManager.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "media/BackgroundloadsModel.h"
#include "story/Node.h"

MediaEntryDetails::MediaEntryDetails(const QVariantMap& row, bool phoneGrid)
    : DetailsTile(row), phoneGrid_(phoneGrid) {}

QString MediaEntryDetails::previewTextureName() const {
    const QString preview = contactsrecords::text(media().value(QStringLiteral("filename_preview")));
    const QString base = assetFiles::baseName(preview);
    const QString language = Start::current().settingsModel().getLangugeString();
    // The download table is asked for the picture's language tag; "default" marks a picture
    // without language versions, so the suffix is skipped.
    const QString tag = Start::current().backgroundloadsModel().getLangOfFile(base + QStringLiteral(".jpg"));
    // The language's own version where the preparation found one; else the base picture, which
    // a language without its own version shows too.
    if (language != QLatin1String("de") && !language.isEmpty() && tag != QLatin1String("default")) {
        const QString own = base + QLatin1Char('_') + language;
        // For "p1" in English the base name is returned from here on only if "p1" is loaded and
        // "p1_en" is not. If neither is loaded the answer is still "p1_en", the name the localized
        // picture would have.
        if (MyAssetManager::getInstance()->checkStandaloneTextureName(own) ||
            !MyAssetManager::getInstance()->checkStandaloneTextureName(base))
            return own;
    }
    return base;
}

// Every kind needs a filename, so a row without one does nothing, and neither does a kind not
// named here. For a link the filename holds the address or its text key.
void MediaEntryDetails::showContent() {
    if (!app) return;
    const QString filename = contactsrecords::text(media().value(QStringLiteral("filename")));
    if (filename.isEmpty()) return;
    const QString kind = media().value(QStringLiteral("kind")).toString();
    if (kind == QLatin1String("picture")) {
        Overlays::current().showFullscreenPicture(
            QVariantMap{{"filename", filename}, {"scale_type", QStringLiteral("vertical")}}, 100, 100);
    } else if (kind == QLatin1String("video")) {
        // The filename is all that comes from the row; the empty list and the flag are fixed for
        // each video.
        SoundAndVideo::current().playVideo(filename, {}, false);
    } else if (kind == QLatin1String("audio")) {
        Node node;
        node.nodePayload = QJsonObject{{"filename", filename}};
        // Outside the phone's grids both keys are left out of the payload altogether, rather than
        // sent empty.
        if (phoneGrid_) {
            node.nodePayload.insert(QStringLiteral("background"),
                                    contactsrecords::text(media().value(QStringLiteral("background"))));
            node.nodePayload.insert(QStringLiteral("position"), QStringLiteral("bottom"));
        }
        SoundAndVideo::current().startAudioplayer(node);
    } else if (kind == QLatin1String("call")) {
        // No `kind` in the payload: the call overlay replays it as an incoming call.
        Node node;
        node.nodePayload =
            QJsonObject{{"filename", filename},
                        {"name_anruf", media().value(QStringLiteral("name_anruf")).toString()},
                        {"avatar_anruf", media().value(QStringLiteral("avatar_anruf")).toString()}};
        SoundAndVideo::current().startPhoneCall(node);
    } else if (kind == QLatin1String("link")) {
        // The text is resolved before the check, since a key may lead to an empty address even
        // though the filename is not empty.
        const QString address = viewsupport::lang(filename);
        if (!address.isEmpty()) Navigation::current().openLink(address);
    }
}
