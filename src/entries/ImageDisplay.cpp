/*
 * Takes a picture from the names in a node's payload to a small view that can be tapped. The
 * constructor only reads the names and the language; build() then either waits for a download or
 * goes straight to loadPreview(), and both ways lead to placePicture(). That method fades the view
 * in and starts listening for taps. Until then the view has alpha 0 and takes no touches, so a
 * missing picture leaves nothing on the screen.
 */
#include "entries/ImageDisplay.h"
#include "core/hub/Overlays.h"

#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "entries/ContactBubbleSupport.h"
#include "entries/PlayerSideLook.h"
#include "frame/ViewSupport.h"
#include "media/BackgroundloadsModel.h"
#include "media/BgloadInline.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "story/Node.h"
#include "story/PayloadValues.h"

#include <QPointer>

namespace look = playerSideLook;
using contactBubble::sx;
using contactBubble::sy;
using display::DisplayObject;

ImageDisplay::ImageDisplay(Node* node) : node_(node) {
    language_ = Start::current().settingsModel().getLangugeString();
    filename_ = story::payloadText(node, QStringLiteral("filename"));
    filename_preview_ = story::payloadText(node, QStringLiteral("filename_preview"));
    buildOnFirstStage([this] { build(); });
    // Leaving the stage drops the tap listener, the fade and the download bar. With bgloadSprite_
    // cleared, a download report that still arrives returns at its first test.
    addEventListener(DisplayObject::REMOVED_FROM_STAGE, [this](const display::Event&) {
        touchListener_.reset();
        fade_.reset();
        if (bgloadSprite_) {
            bgloadSprite_->removeFromParent(true);
            bgloadSprite_ = nullptr;
            bgloader_ = nullptr;
        }
    });
}

void ImageDisplay::build() {
    setAlpha(0);
    setTouchable(false);
    bg_ = addChild(look::image(QString(), 128 * sy(), 128 * sy()));
    // The payload names carry no extension, so "cat" with the preview "cat_s" gives cat.png,
    // cat.jpg, cat_s.png and cat_s.jpg. One of them still outstanding is enough to start the
    // download, which then gets all four names.
    const QStringList names = {filename_ + QStringLiteral(".png"), filename_ + QStringLiteral(".jpg"),
                               filename_preview_ + QStringLiteral(".png"),
                               filename_preview_ + QStringLiteral(".jpg")};
    const BackgroundloadsModel& downloads = Start::current().backgroundloadsModel();
    for (const QString& name : names) {
        if (downloads.isFileInBackgroundload(name, language_) && !downloads.isFileLoaded(name, language_)) {
            startDownload(names);
            return;
        }
    }
    loadPreview();
}

void ImageDisplay::startDownload(const QStringList& names) {
    bgloadSprite_ = addChild(new display::Sprite());
    const double width = 60 * sx();
    QPointer<ImageDisplay> self(this);
    bgloader_ = bgloadSprite_->addChild(new BgloadInline(names, width, language_, [self](bool) {
        if (!self || !self->bgloadSprite_) return;
        // Dropped on the next turn: this runs inside the bar's own report.
        display::Sprite* bar = self->bgloadSprite_;
        bar->setVisible(false);
        // The fields are cleared before the bar is really removed, so the stage handler cannot
        // remove the same bar a second time in between.
        self->bgloadSprite_ = nullptr;
        self->bgloader_ = nullptr;
        viewsupport::removeOnNextTurn(bar);
        self->loadPreview();
    }));
    // Centres the bar across the picture's square: with both scales at 1 it starts at (128 - 60) /
    // 2 = 34.
    bgloadSprite_->setPosition((128 * sy() - width) / 2, 64 * sy());
    bgloader_->startBgload();
}

// Places the picture at once when its texture is already loaded, otherwise after the asset queue
// has run. The queue is run even when no file was found, because placePicture() is where a miss is
// reported.
void ImageDisplay::loadPreview() {
    MyAssetManager* store = MyAssetManager::getInstance();
    if (!filename_preview_.isEmpty() && store->checkStandaloneTextureName(filename_preview_)) {
        placePicture();
        return;
    }
    // The name becomes part of a file path here, so it has to pass as a plain name first.
    if (assetFiles::isPlainName(filename_preview_)) {
        for (const QString& ext : {QStringLiteral(".png"), QStringLiteral(".jpg")}) {
            const QString relative = QStringLiteral("assets/picture/") + filename_preview_ + ext;
            // Downloads land in storage; the story's own pictures ship with the game.
            QString file = assetFiles::stored(relative);
            if (file.isEmpty()) file = assetFiles::shipped(relative);
            if (!file.isEmpty()) store->enqueue(file);
        }
    }
    // The load can outlast the view, so the callback holds a guarded pointer and does nothing once
    // the view is gone.
    QPointer<ImageDisplay> self(this);
    store->loadQueue([self] {
        if (self) self->placePicture();
    });
}

void ImageDisplay::placePicture() {
    MyAssetManager* store = MyAssetManager::getInstance();
    if (filename_preview_.isEmpty() || !store->checkStandaloneTextureName(filename_preview_)) {
        // Nothing to show: the view stays empty and the story is not held up.
        contactBubble::reportOnce(QStringLiteral("picture:") + filename_preview_,
                                  QStringLiteral("ImageDisplay file is missing: assets/picture/") +
                                      filename_preview_);
        return;
    }
    // A repeated call replaces the earlier preview instead of covering it.
    if (preview_) preview_->removeFromParent(true);
    preview_ = addChild(look::image(filename_preview_, 128 * sy(), 128 * sy()));
    Config* config = Config::getInstance();
    // The pivot is the square's bottom right corner, so the position below sets that corner. On a
    // stage of 640 by 960 with a scale of 1 it lands at (616, 660).
    setPivotX(128 * sy());
    setPivotY(128 * sy());
    setX(config->stageWidth() - 24 * sy());
    setY(config->stageHeight() - 300 * sy());
    anim::Juggler& juggler = anim::Juggler::main();
    fade_ = {juggler, juggler.tween(this, 0.4, {{"alpha", 1.0}})};
    setTouchable(true);
    // A listener that is still active is kept, so placing the picture again does not make one tap
    // count twice.
    if (!touchListener_.active())
        touchListener_ =
            listen(display::TouchEvent::TOUCH, [this](const display::Event& event) { onTouch(event); });
}

// Without a node the scale and marker keys are still present, with invalid values. The file name
// is the full picture's, not the preview's.
QVariantMap ImageDisplay::pictureData() const {
    QVariantMap data;
    for (const char* key :
         {"scale_type", "showmarker", "marker_x", "marker_filename", "marker_y", "marker_rotation",
          "showmarker2", "marker2_filename", "marker2_x", "marker2_y", "marker2_rotation"}) {
        const QString name = QString::fromLatin1(key);
        data.insert(name, node_ ? node_->nodePayload.value(name).toVariant() : QVariant());
    }
    data.insert(QStringLiteral("filename"), filename_);
    return data;
}

void ImageDisplay::onTouch(const display::Event& event) {
    const display::TouchEvent* touch = display::TouchEvent::from(event);
    // Only the end of a touch counts, so a finger that is still down opens nothing.
    if (!touch || !touch->getTouch(this, display::TouchPhase::Ended) || !app) return;
    Config* config = Config::getInstance();
    Overlays::current().showFullscreenPicture(pictureData(), config->stageWidth(), config->stageHeight());
}
