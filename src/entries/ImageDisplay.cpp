#include "entries/ImageDisplay.h"
#include "core/hub/Overlays.h"

#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "entries/ContactBubbleSupport.h"
#include "entries/PlayerSideLook.h"
#include "media/BackgroundloadsModel.h"
#include "media/BgloadInline.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/Clock.h"
#include "story/Node.h"
#include "story/PayloadValues.h"

#include <QPointer>

namespace look = playerSideLook;
using contactBubble::sx;
using contactBubble::sy;
using display::DisplayObject;

ImageDisplay::ImageDisplay(Node* node) : node(node) {
    language = Start::current().settingsModel().getLangugeString();
    filename = story::payloadText(node, QStringLiteral("filename"));
    filename_preview = story::payloadText(node, QStringLiteral("filename_preview"));
    buildOnFirstStage([this] { build(); });
    addEventListener(DisplayObject::REMOVED_FROM_STAGE, [this](const display::Event&) {
        touchListener_.reset();
        fade_.reset();
        if (bgloadSprite) {
            bgloadSprite->removeFromParent(true);
            bgloadSprite = nullptr;
            bgloader = nullptr;
        }
    });
}

void ImageDisplay::build() {
    setAlpha(0);
    setTouchable(false);
    bg = addChild(look::image(QString(), 128 * sy(), 128 * sy()));
    const QStringList names = {filename + QStringLiteral(".png"), filename + QStringLiteral(".jpg"),
                               filename_preview + QStringLiteral(".png"),
                               filename_preview + QStringLiteral(".jpg")};
    const BackgroundloadsModel& downloads = Start::current().backgroundloadsModel();
    for (const QString& name : names) {
        if (downloads.isFileInBackgroundload(name, language) && !downloads.isFileLoaded(name, language)) {
            startDownload(names);
            return;
        }
    }
    loadPreview();
}

void ImageDisplay::startDownload(const QStringList& names) {
    bgloadSprite = addChild(new display::Sprite());
    const double width = 60 * sx();
    QPointer<ImageDisplay> self(this);
    bgloader = bgloadSprite->addChild(new BgloadInline(names, width, language, [self](bool) {
        if (!self || !self->bgloadSprite) return;
        // Dropped on the next turn: this runs inside the bar's own report.
        display::Sprite* bar = self->bgloadSprite;
        bar->setVisible(false);
        self->bgloadSprite = nullptr;
        self->bgloader = nullptr;
        timekeeping::Clock::instance().singleShot(
            0, [bar] { bar->removeFromParent(true); }, self.data());
        self->loadPreview();
    }));
    bgloadSprite->setPosition((128 * sy() - width) / 2, 64 * sy());
    bgloader->startBgload();
}

void ImageDisplay::loadPreview() {
    MyAssetManager* store = MyAssetManager::getInstance();
    if (!filename_preview.isEmpty() && store->checkStandaloneTextureName(filename_preview)) {
        placePicture();
        return;
    }
    if (assetFiles::isPlainName(filename_preview)) {
        for (const QString& ext : {QStringLiteral(".png"), QStringLiteral(".jpg")}) {
            const QString relative = QStringLiteral("assets/picture/") + filename_preview + ext;
            // Downloads land in storage; the story's own pictures ship with the game.
            QString file = assetFiles::stored(relative);
            if (file.isEmpty()) file = assetFiles::shipped(relative);
            if (!file.isEmpty()) store->enqueue(file);
        }
    }
    QPointer<ImageDisplay> self(this);
    store->loadQueue([self] {
        if (self) self->placePicture();
    });
}

void ImageDisplay::placePicture() {
    MyAssetManager* store = MyAssetManager::getInstance();
    if (filename_preview.isEmpty() || !store->checkStandaloneTextureName(filename_preview)) {
        // Nothing to show: the view stays empty and the story is not held up.
        contactBubble::reportOnce(QStringLiteral("picture:") + filename_preview,
                                  QStringLiteral("ImageDisplay file is missing: assets/picture/") +
                                      filename_preview);
        return;
    }
    if (preview) preview->removeFromParent(true);
    preview = addChild(look::image(filename_preview, 128 * sy(), 128 * sy()));
    Config* config = Config::getInstance();
    setPivotX(128 * sy());
    setPivotY(128 * sy());
    setX(config->stageWidth() - 24 * sy());
    setY(config->stageHeight() - 300 * sy());
    anim::Juggler& juggler = anim::Juggler::main();
    fade_ = {juggler, juggler.tween(this, 0.4, {{"alpha", 1.0}})};
    setTouchable(true);
    if (!touchListener_.active())
        touchListener_ =
            listen(display::TouchEvent::TOUCH, [this](const display::Event& event) { onTouch(event); });
}

QVariantMap ImageDisplay::pictureData() const {
    QVariantMap data;
    for (const char* key :
         {"scale_type", "showmarker", "marker_x", "marker_filename", "marker_y", "marker_rotation",
          "showmarker2", "marker2_filename", "marker2_x", "marker2_y", "marker2_rotation"}) {
        const QString name = QString::fromLatin1(key);
        data.insert(name, node ? node->nodePayload.value(name).toVariant() : QVariant());
    }
    data.insert(QStringLiteral("filename"), filename);
    return data;
}

void ImageDisplay::onTouch(const display::Event& event) {
    const display::TouchEvent* touch = display::TouchEvent::from(event);
    if (!touch || !touch->getTouch(this, display::TouchPhase::Ended) || !app) return;
    Config* config = Config::getInstance();
    Overlays::current().showFullscreenPicture(pictureData(), config->stageWidth(), config->stageHeight());
}
