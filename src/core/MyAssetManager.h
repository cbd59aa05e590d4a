#pragma once
// The one store of loaded textures, atlases and sounds, reached through App::assets. Everything
// is known by its file name without folder and extension (picture/en/car_en.png is the texture
// "car_en"); an atlas adds one texture name per region.
//
// On top of the plain store it counts uses per texture name: every successful getTexture or
// getTextureAsImage adds one, removeMyTexture takes one away, and a picture shown by several
// views is released only when the last of them lets it go. A count never goes below 0, so a
// stray extra release cannot make the next user's picture vanish while it is shown.
//
// Removal takes standalone textures (loaded from picture files) out of the store; atlas regions
// stay until their atlas is removed whole with removeTextureAtlas.
//
// Pixels are held only while a texture is in use, and in a small warm set of the latest used: a
// picture or atlas that no view shows keeps its path (and an atlas its frames), and once it has
// left the warm set the file is read again for the next lookup.

#include "platform/display/Texture.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace display {
class Image;
}

class MyAssetManager {
public:
    static MyAssetManager* getInstance();

    // The read-only application folder of shipped files: <application folder>/assets.
    QString assetsRoot() const;
    void setAssetsRoot(const QString& dir);

    // Load queue. A path is a file or a folder (taken whole, subfolders included): absolute
    // (e.g. in app storage), or relative to the application folder ("assets/graphics/...") or
    // to the assets root ("graphics/..."); relative paths may not leave it.
    void enqueue(const QString& path);
    int queueLength() const { return static_cast<int>(queue_.size()); }
    // Loads everything queued: atlases (*.json as the baker writes them, whose picture is then not
    // a texture of its own), pictures (*.png, *.jpg, *.jpeg) and sounds (*.mp3, *.wav, *.ogg);
    // other files are passed over. The assets are in the store when this returns, but the
    // callbacks come on the next turn of the clock, as a real loader would answer: onProgress
    // with the share done (0..1, ending with 1), onError once per file that could not be loaded
    // (the rest still load), then onComplete, also for an empty queue.
    void loadQueue(std::function<void()> onComplete, std::function<void(double)> onProgress = {},
                   std::function<void(const QString&)> onError = {});

    // Textures. A missing name gives null and one warning per name in the log.
    display::TexturePtr getTexture(const QString& name);
    // A new image of the named texture, owned by the caller; counted like getTexture.
    display::Image* getTextureAsImage(const QString& name);
    // Sorted names of all textures and atlas regions beginning with prefix.
    QStringList getTextureNames(const QString& prefix = QString()) const;
    // Whether a texture or atlas region of exactly that name is loaded; never for "".
    bool checkStandaloneTextureName(const QString& name = QString()) const;
    int useCount(const QString& name) const { return useCounts_.value(name, 0); }
    // The pixels the warm set keeps that no view shows: the pictures and atlases a page just let
    // go, so the next page (or the same one again) does not read them anew. About what one chat
    // page shows besides the frame: two full-screen backgrounds and its entries' atlases.
    static constexpr qint64 WARM_BYTES = 16 * 1024 * 1024;
    qint64 warmBytes() const;
    // Lets go of the pixels only the warm set keeps, before something large (a video's decoder)
    // needs the memory; what views show stays.
    void letWarmGo();
    // One use less; at 0 (or when never counted) the texture leaves the store. `dispose` is kept
    // for callers written against it: memory goes as soon as no image holds the texture either.
    void removeMyTexture(const QString& name, bool dispose = true);
    void removeTexture(const QString& name, bool dispose = true);
    void removeTexturesByPattern(const QString& prefix, bool dispose = true);

    // Atlases, by the name of their JSON file ("ui", "avatars_de_0").
    const display::TextureAtlas* getTextureAtlas(const QString& name) const;
    QStringList getTextureAtlasNames() const { return atlases_.keys(); }
    void removeTextureAtlas(const QString& name, bool dispose = true);

    // Sounds: the file path of the named sound, empty when none is loaded.
    QString getSound(const QString& name) const { return sounds_.value(name); }
    QStringList getSoundNames() const { return sounds_.keys(); }

    // Forgets every asset, count and queued path (tests, and a fresh start of the store).
    void purge();

private:
    MyAssetManager() = default;
    QString resolve(const QString& path) const;
    display::TexturePtr lookup(const QString& name) const;
    void warnMissing(const QString& name);
    void dropStandalone(const QString& name);

    QString assetsRoot_;
    QStringList queue_;
    // A picture file's texture lives as long as a view holds it or it is in the warm set; past
    // that the store keeps its path and the next lookup reads the file again.
    struct Picture {
        QString path;
        mutable std::weak_ptr<display::Texture> live;
    };
    // The latest used first, one entry per picture or atlas (an atlas by one of its textures,
    // which keeps its whole page). Each lookup weighs the set: beyond WARM_BYTES of pixels no view
    // shows, the oldest of those go. Pixels a view still shows cost nothing here and stay listed.
    void keepWarm(const QString& key, const display::TexturePtr& texture) const;
    void dropWarm(const QString& key) const;
    QMap<QString, Picture> textures_;
    mutable QList<std::pair<QString, display::TexturePtr>> warm_;
    QMap<QString, display::TextureAtlas> atlases_;
    // The atlas that answers for each region name (the first in name order that has it), so a
    // lookup asks that one atlas rather than each in turn, and its key in the warm set. Made anew
    // whenever atlases_ changes.
    void indexAtlases();
    struct Holder {
        const display::TextureAtlas* atlas;
        QString warmKey;
    };
    QHash<QString, Holder> atlasOfRegion_;
    QMap<QString, QString> sounds_;
    QHash<QString, int> useCounts_;
    QSet<QString> warned_;
};
