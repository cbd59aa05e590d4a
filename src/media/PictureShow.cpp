/*
 * Takes a picture from its name to the stage and off it again. Once on a stage, the viewer dims
 * it, runs a due download, looks for a texture in memory and then for a file, loads that file if
 * needed, and has onPictureLoaded build and open the picture; showFinished adds the markers and
 * the description. Closing ends in hideFinished, which calls the opener back and has the viewer
 * removed from its layer. Downloads, loads and tweens report back later, so closing_ and finished_
 * tell these steps when the viewer has been closed meanwhile.
 */
#include "media/PictureShow.h"
#include "core/hub/Overlays.h"

#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "media/BgloadInline.h"
#include "media/PictureShowMarker.h"
#include "media/PlayerFiles.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <QFileInfo>

using namespace viewsupport;

namespace {
constexpr double TURN = -1.57; // a quarter turn against the clock, as the art was laid out for

// The text "null" counts as unset, just like an invalid, null or empty value.
bool isSet(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    const QString s = v.toString();
    return !s.isEmpty() && s != QStringLiteral("null");
}

// Reads the text first and converts the value itself only when that fails. So "1" and true both
// give 1, the latter because "true" is no number but the bool converts; text such as "abc" ends as
// 0.
double number(const QVariant& v) {
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok ? d : (v.canConvert<double>() ? v.toDouble() : 0);
}

bool isOne(const QVariant& v) {
    return isSet(v) && number(v) == 1;
}
} // namespace

PictureShow::PictureShow(const QVariantMap& data, double cw, double ch, std::function<void()> cb)
    : pictureData_(data), contentWidth_(cw), contentHeight_(ch), cbClose_(std::move(cb)) {
    setName(QStringLiteral("PictureShow"));
    filename_ = pictureData_.value(QStringLiteral("filename")).toString();
    // An unset folder, "null" included, becomes an empty string, which findPictureFile takes as
    // the sign for the story picture folder.
    filepath_ = isSet(pictureData_.value(QStringLiteral("filepath")))
                    ? pictureData_.value(QStringLiteral("filepath")).toString()
                    : QString();
    language_ = viewsupport::language();
    buildOnFirstStage([this] { onAdded(); });
}

PictureShow::~PictureShow() {
    releasePicture();
}

void PictureShow::onAdded() {
    dim_ = addChild(image(QStringLiteral("trans")));
    dim_->readjustSize(stageWidth(), stageHeight());
    dim_->setColor(Qt::black);
    dim_->setAlpha(0.8);
    prepareBackgroundload();
}

QString PictureShow::pendingDownload(const QString& name, const QString& language) {
    // Exactly one dot means the name brings its extension: "beach.png" is asked for as it is,
    // while "beach" is tried as "beach.png" and then "beach.jpg".
    const QStringList names = name.count(QLatin1Char('.')) == 1
                                  ? QStringList{name}
                                  : QStringList{name + QStringLiteral(".png"), name + QStringLiteral(".jpg")};
    for (const QString& listed : names)
        if (playerFiles::isPendingDownload(listed, language)) return listed;
    return QString();
}

bool PictureShow::hasTexture(const QString& textureName) {
    return MyAssetManager::getInstance()->checkStandaloneTextureName(textureName);
}

// For "beach" in English this tries "beach_en" and then "beach"; in German only the plain name is
// tried.
QString PictureShow::loadedTexture(const QString& name, const QString& language) {
    if (name.isEmpty()) return QString();
    // The player's language first: the base picture may be in the store from a German session.
    if (language != QStringLiteral("de") && hasTexture(name + QLatin1Char('_') + language))
        return name + QLatin1Char('_') + language;
    if (hasTexture(name)) return name;
    return QString();
}

void PictureShow::prepareBackgroundload() {
    const QString pending = pendingDownload(filename_, language_);
    if (pending.isEmpty()) {
        preparePicture();
        return;
    }
    filename_ = pending;
    // The download can outlast the viewer, so its callback holds a guarded pointer instead of
    // this.
    QPointer<PictureShow> self(this);
    bgload_ =
        addChild(new BgloadInline(QStringList{pending}, 340 * scaleY(), language_, [self](bool success) {
            if (self) self->onBgloadFinished(success);
        }));
    bgload_->setPosition((stageWidth() - bgload_->width()) / 2, stageHeight() / 2);
    bgload_->startBgload();
}

// The result is ignored on purpose of the flow: after a failed download preparePicture still
// searches, and closes the viewer if it finds no file.
void PictureShow::onBgloadFinished(bool) {
    if (bgload_) {
        bgload_->setVisible(false);
        bgload_->removeFromParent(true);
        bgload_ = nullptr;
    }
    if (!finished_) preparePicture();
}

// Searches in three rounds, and the first hit wins: storage, then the application folder, then the
// story pictures as .jpg in both places. Within a round, language versions come before the plain
// picture. An empty result means that no round found a file.
QString PictureShow::findPictureFile(const QString& name, const QString& P, const QString& L) {
    // The names are plain; a folder that climbs out is refused by the file look-ups themselves.
    if (!assetFiles::isPlainName(name) || !assetFiles::isPlainName(L)) return QString();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString B = assetFiles::baseName(name);
    const QString E = dot < 0 ? QString() : name.mid(dot + 1);
    const bool de = L == QStringLiteral("de");
    const QString pic = QStringLiteral("assets/picture/");
    const QString base = QStringLiteral("assets") + P;
    auto firstOf = [](const QStringList& list, QString (*where)(const QString&)) {
        for (const QString& relative : list)
            if (const QString found = where(relative); !found.isEmpty()) return found;
        return QString();
    };

    QStringList storage;
    // P is joined to "assets" without a separator, so it has to start with a slash. For
    // "beach.jpg", "/chat" and "en" the order is assets/chat/en/beach_en.jpg,
    // assets/chat/en/beach.jpg, assets/chat/beach.jpg.
    if (!P.isEmpty()) {
        // A name without a dot skips the language paths, which would end in a bare dot.
        if (!de && dot >= 0) {
            storage << base + QLatin1Char('/') + L + QLatin1Char('/') + B + QLatin1Char('_') + L +
                           QLatin1Char('.') + E;
            storage << base + QLatin1Char('/') + L + QLatin1Char('/') + B + QLatin1Char('.') + E;
        }
        storage << base + QLatin1Char('/') + name;
    } else {
        if (!de) storage << pic + L + QLatin1Char('/') + B + QLatin1Char('_') + L + QStringLiteral(".png");
        storage << pic + B + QStringLiteral(".png");
    }
    if (const QString found = firstOf(storage, assetFiles::stored); !found.isEmpty()) return found;

    QStringList shipped;
    if (!de) shipped << pic + L + QLatin1Char('/') + B + QLatin1Char('_') + L + QStringLiteral(".png");
    // Not limited to other languages: for German this looks in the folder's "de" subfolder.
    if (!P.isEmpty()) shipped << base + QLatin1Char('/') + L + QLatin1Char('/') + B + QStringLiteral(".jpg");
    shipped << pic + B + QStringLiteral(".png");
    if (!P.isEmpty()) shipped << base + QStringLiteral("/default/") + B + QStringLiteral(".jpg");
    if (const QString found = firstOf(shipped, assetFiles::shipped); !found.isEmpty()) return found;

    QStringList jpgs;
    if (!de) jpgs << pic + L + QLatin1Char('/') + B + QLatin1Char('_') + L + QStringLiteral(".jpg");
    jpgs << pic + B + QStringLiteral(".jpg");
    // The language version is tried in both places before the plain picture is tried in either.
    for (const QString& relative : jpgs) {
        // The application folder's copy before the one in storage.
        if (const QString found = assetFiles::shipped(relative); !found.isEmpty()) return found;
        if (const QString found = assetFiles::stored(relative); !found.isEmpty()) return found;
    }
    return QString();
}

void PictureShow::preparePicture() {
    if (finished_ || closing_) return;
    if (const QString inMemory = loadedTexture(filename_, language_); !inMemory.isEmpty()) {
        loaded(inMemory, false);
        return;
    }
    MyAssetManager* assets = MyAssetManager::getInstance();
    const QString file = findPictureFile(filename_, filepath_, language_);
    if (file.isEmpty()) {
        // Nothing to show: the opener goes on at once.
        hideFinished();
        return;
    }
    // Taken from the file found, not from the name asked for: "beach.jpg" may have led to
    // "beach_en.jpg", whose texture is "beach_en". That texture may be in memory although the
    // look-up by the asked name missed it.
    const QString textureName = QFileInfo(file).completeBaseName();
    if (assets->checkStandaloneTextureName(textureName)) {
        loaded(textureName, false);
        return;
    }
    QPointer<PictureShow> self(this);
    // Shared by the two callbacks, which can run after this method has returned: the error
    // callback sets it and the completion callback reads it.
    auto failed = std::make_shared<bool>(false);
    assets->enqueue(file);
    assets->loadQueue(
        [self, textureName, failed] {
            if (self) self->loaded(textureName, *failed);
        },
        {},
        [failed, file](const QString& what) {
            // The queue can hold other files too. Only an error that mentions this file, or one
            // without any text, marks the picture as damaged.
            if (what.isEmpty() || what.contains(file)) *failed = true;
        });
}

void PictureShow::loaded(const QString& textureName, bool damaged) {
    // Closed meanwhile (the flow test closes after 10 ms): it does not open again.
    if (finished_ || closing_) return;
    // A load that reported no error but left no texture is treated as damaged as well.
    if (damaged || !hasTexture(textureName)) {
        playerFiles::reportDamaged(QStringLiteral("PictureShow"), filename_);
        placeholder_ = true;
        actualTextureName_ = PLACEHOLDER;
    } else {
        actualTextureName_ = textureName.section(QLatin1Char('.'), 0, 0);
    }
    onPictureLoaded();
}

void PictureShow::makePictureAndCloseButton(display::DisplayObject* pictureParent) {
    picture_ = MyAssetManager::getInstance()->getTextureAsImage(actualTextureName_);
    if (!picture_) {
        placeholder_ = true;
        actualTextureName_ = PLACEHOLDER;
        picture_ = image(PLACEHOLDER);
    } else {
        // Notes that the image came from the asset manager under actualTextureName_, so that
        // releasePicture gives that texture back.
        textureHeld_ = true;
    }
    picture_->setTouchable(false);
    // At least 1, because show, hide and placeMarker divide by these sizes.
    startWidth_ = qMax(1.0, picture_->width());
    startHeight_ = qMax(1.0, picture_->height());
    if (placeholder_) {
        // The placeholder keeps its drawn size instead of filling the screen.
        targetWidth_ = startWidth_ * scaleY();
        targetHeight_ = startHeight_ * scaleY();
        targetRotation_ = 0;
    } else {
        const bool vertical =
            pictureData_.value(QStringLiteral("scale_type")).toString() == QStringLiteral("vertical");
        fitSize(startWidth_, startHeight_, stageWidth(), stageHeight(), vertical, &targetWidth_,
                &targetHeight_, &targetRotation_);
    }
    // The pivot is given in the picture's own units and lies at its centre, so the picture grows,
    // turns and shrinks about its middle.
    picture_->setPivotX(startWidth_ / 2);
    picture_->setPivotY(startHeight_ / 2);
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(pictureParent))
        container->addChild(picture_);
    // Covers the whole stage, so a tap anywhere on it closes the viewer. It stays transparent
    // until showFinished fades it in.
    closeButton_ = addChild(new display::Button(new HitArea(stageWidth(), stageHeight())));
    closeButton_->setName(QStringLiteral("closeButton"));
    closeButton_->setScaleWhenDown(1);
    closeButton_->setAlpha(0);
    closeButton_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { hide(); });
}

// Fits along one side first and falls back to the other side if the result is too large, keeping
// the proportions. Both w and h must be above zero. For a turned picture tw and th are the sizes
// before the turn, so tw runs along the stage's height: 1600 x 900 on 1080 x 1920 gives 1920 x
// 1080 turned, but 1080 x 607.5 when vertical is set.
void PictureShow::fitSize(double w, double h, double W, double H, bool vertical, double* tw, double* th,
                          double* rotation) {
    *rotation = 0;
    // A square picture is not tall here, so it is turned too unless vertical is set.
    if (w < h) {
        *th = H;
        *tw = H * w / h;
        // For example, 800 x 1000 on 1080 x 1920 first gives 1536 x 1920, which is too wide, and
        // ends as 1080 x 1350.
        if (*tw > W) {
            *tw = W;
            *th = W * h / w;
        }
    } else if (vertical) {
        *tw = W;
        *th = W * h / w;
        if (*th > H) {
            *th = H;
            *tw = H * w / h;
        }
    } else {
        *rotation = TURN;
        *tw = H;
        *th = H * h / w;
        // After the turn th runs across the stage: 1000 x 800 on 1080 x 1920 first gives 1920 x
        // 1536, which is over 1080, and ends as 1350 x 1080.
        if (*th > W) {
            *th = W;
            *tw = W * w / h;
        }
    }
}

void PictureShow::onPictureLoaded() {
    makePictureAndCloseButton(this);
    // The close button lies over the picture, the markers and the description over it.
    setChildIndex(closeButton_, numChildren() - 1);
    show();
}

display::DisplayObject* PictureShow::openingPart() const {
    return picture_;
}

void PictureShow::show() {
    anim::Juggler& juggler = anim::Juggler::main();
    // onAdded has already dimmed the stage; starting again from clear lets the dimming come up
    // together with the picture.
    dim_->setAlpha(0);
    juggler.tween(dim_, 0.2, {{QStringLiteral("alpha"), 0.8}});
    // Asked through a virtual method, so a derived viewer can have a whole group opened by the
    // same tweens.
    display::DisplayObject* part = openingPart();
    part->setPosition(stageWidth() / 2, stageHeight() / 2);
    // Scales are relative to the picture's own size: 800 wide and tapped at 200 it starts at 0.25,
    // and with a target width of 400 it ends at 0.5.
    part->setScaleX(contentWidth_ / startWidth_);
    part->setScaleY(contentHeight_ / startHeight_);
    juggler.tween(part, 0.3,
                  {{QStringLiteral("scaleX"), targetWidth_ / startWidth_},
                   {QStringLiteral("scaleY"), targetHeight_ / startHeight_},
                   {QStringLiteral("rotation"), targetRotation_}},
                  [this] { showFinished(); });
}

void PictureShow::showFinished() {
    if (closing_ || finished_) return;
    anim::Juggler::main().tween(closeButton_, 0.2, {{QStringLiteral("alpha"), 1}});
    // Only now does the picture have its final bounds, which placeMarker measures.
    moveMarkers();
    buildDescription();
}

void PictureShow::buildDescription() {
    const QVariant key = pictureData_.value(QStringLiteral("description"));
    // A placeholder gets no description, as the text belongs to the picture that could not be
    // shown.
    if (!isSet(key) || placeholder_) return;
    const QString text = viewsupport::lang(key.toString());
    description_ = addChild(new display::Sprite());
    description_->setTouchable(false);
    display::Image* bg = description_->addChild(image(QStringLiteral("trans_white")));
    bg->setColor(Qt::black);
    bg->setAlpha(0.5);
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 34 * scaleY();
    format.color = QColor(0xFF, 0xFF, 0xFF);
    format.hAlign = display::HAlign::Center;
    format.vAlign = display::VAlign::Top;
    format.leading = -4;
    auto* label = description_->addChild(new display::TextField(targetWidth_ - 10, 10, text, format));
    label->setWordWrap(true);
    label->setAutoSize(display::TextAutoSize::Vertical);
    label->setPosition(10, 10);
    // Must follow the label's setup: the label starts 10 high and grows with its wrapped text, and
    // the background takes its height from it.
    bg->readjustSize(targetWidth_, label->height() + 20);
    description_->setPosition(stageWidth() / 2 - targetWidth_ / 2,
                              stageHeight() / 2 + targetHeight_ / 2 - bg->height());
    description_->setAlpha(0);
    anim::Juggler::main().tween(description_, 0.7, {{QStringLiteral("alpha"), 1}});
}

// The prefix selects the request's keys: "marker2" reads showmarker2, marker2_x, marker2_y,
// marker2_rotation and marker2_filename. An earlier marker is removed first, so calling this again
// replaces it, and it returns null when the show key is not 1.
PictureShowMarker* PictureShow::placeMarker(PictureShowMarker* current, const QString& prefix) {
    if (current) {
        current->removeFromParent(true);
        current = nullptr;
    }
    if (!isOne(pictureData_.value(QStringLiteral("show") + prefix)) || !picture_) return nullptr;
    const QRectF shown = picture_->getBounds(this);
    const double W = stageWidth(), H = stageHeight();
    // Marker positions are given in the picture's own units. On a stage 640 wide, a picture 800
    // wide shown at 400 puts marker_x 200 at 320 - 200 + 200 * 400 / 800 = 220.
    const double x = W / 2 - shown.width() / 2 +
                     number(pictureData_.value(prefix + QStringLiteral("_x"))) * shown.width() / startWidth_;
    const double y =
        H / 2 - shown.height() / 2 +
        number(pictureData_.value(prefix + QStringLiteral("_y"))) * shown.height() / startHeight_;
    const QVariant rotation = pictureData_.value(prefix + QStringLiteral("_rotation"));
    auto* marker = new PictureShowMarker(
        {{QStringLiteral("x"), x},
         {QStringLiteral("y"), y},
         {QStringLiteral("rotation"), rotation},
         {QStringLiteral("filename"), pictureData_.value(prefix + QStringLiteral("_filename"))}});
    addChild(marker);
    return marker;
}

void PictureShow::moveMarkers() {
    marker_ = placeMarker(marker_, QStringLiteral("marker"));
    marker2_ = placeMarker(marker2_, QStringLiteral("marker2"));
}

void PictureShow::hide() {
    if (closing_ || finished_) return;
    closing_ = true;
    if (closeButton_) closeButton_->removeEventListeners(display::Button::TRIGGERED);
    // Goes over the addresses of the members, so that they are cleared and moveMarkers never meets
    // a removed marker.
    for (PictureShowMarker** m : {&marker_, &marker2_}) {
        if (*m) (*m)->removeFromParent(true);
        *m = nullptr;
    }
    // Still downloading or loading: there is no picture or close button to animate, so the viewer
    // ends at once.
    if (!picture_) {
        hideFinished();
        return;
    }
    anim::Juggler& juggler = anim::Juggler::main();
    // Stops an opening still under way, which would otherwise pull the scale and the turn the
    // other way.
    juggler.removeTweens(picture_);
    if (description_) juggler.tween(description_, 0.1, {{QStringLiteral("alpha"), 0}});
    juggler.tween(closeButton_, 0.2, {{QStringLiteral("alpha"), 0}});
    juggler.tween(dim_, 0.3, {{QStringLiteral("alpha"), 0}});
    juggler.tween(picture_, 0.3,
                  {{QStringLiteral("alpha"), 0},
                   {QStringLiteral("rotation"), 0},
                   {QStringLiteral("scaleX"), contentWidth_ / startWidth_},
                   {QStringLiteral("scaleY"), contentHeight_ / startHeight_}},
                  [this] { hideFinished(); });
}

void PictureShow::hideFinished() {
    // Only the first call gets through, which is what keeps the opener's callback to a single run.
    if (finished_) return;
    finished_ = true;
    setVisible(false);
    // Moved into a local and cleared before the call, so the member is already empty if the
    // callback comes back to this viewer.
    std::function<void()> cb = std::move(cbClose_);
    cbClose_ = nullptr;
    if (cb) cb();
    // Off the layer on the next turn: this may run inside the viewer's own adding or tween.
    QPointer<PictureShow> self(this);
    timekeeping::Clock::instance().singleShot(
        0,
        [self] {
            // By this turn the viewer may have been deleted or the hub may no longer be active, so
            // both are checked.
            if (self && Hub::active()) Overlays::current().removeOverlay(self.data(), true);
        },
        this);
}

void PictureShow::releasePicture() {
    // Both dispose and the destructor come here; the flag lets only the first call remove the
    // texture.
    if (textureHeld_) {
        textureHeld_ = false;
        MyAssetManager::getInstance()->removeMyTexture(actualTextureName_);
    }
}

void PictureShow::dispose() {
    releasePicture();
    pictureData_.clear();
    // A viewer disposed of before it has closed no longer calls its opener.
    cbClose_ = nullptr;
    MainView::dispose();
}
