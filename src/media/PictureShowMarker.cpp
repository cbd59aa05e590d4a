/*
 * Puts one marker image at the point given in its data map, as soon as its picture can be had. On
 * first reaching the stage it settles the file name, waits for an inline download if one is
 * pending, then takes the texture from memory, from the asset store or from a queued file load.
 * These ways meet in showTexture, which sets markerLoaded_ and textureName_ together; the
 * destructor relies on that pair to give the texture back. Download and load finish later, so
 * their callbacks hold a QPointer and do nothing once the marker is gone.
 */
#include "media/PictureShowMarker.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "frame/ViewSupport.h"
#include "media/BgloadInline.h"
#include "media/PictureShow.h"
#include "media/PlayerFiles.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"

#include <QFileInfo>
#include <QPointer>

using namespace viewsupport;

PictureShowMarker::PictureShowMarker(const QVariantMap& data) : markerData_(data) {
    setName(QStringLiteral("PictureShowMarker"));
    language_ = viewsupport::language();
    buildOnFirstStage([this] { onAdded(); });
}

PictureShowMarker::~PictureShowMarker() {
    if (markerLoaded_) MyAssetManager::getInstance()->removeMyTexture(textureName_);
}

void PictureShowMarker::onAdded() {
    filename_ = markerData_.value(QStringLiteral("filename")).toString();
    if (filename_.isEmpty() || filename_ == QStringLiteral("null")) filename_ = DEFAULT_FILENAME;
    const QString pending = PictureShow::pendingDownload(filename_, language_);
    if (pending.isEmpty()) {
        preparePicture();
        return;
    }
    // From here on filename() gives the name that pendingDownload returned, and preparePicture
    // searches by it.
    filename_ = pending;
    QPointer<PictureShowMarker> self(this);
    bgload_ = addChild(new BgloadInline(QStringList{pending}, 340 * scaleY(), language_, [self](bool) {
        if (!self) return;
        if (self->bgload_) {
            self->bgload_->removeFromParent(true);
            self->bgload_ = nullptr;
        }
        self->preparePicture();
    }));
    // Centred on the stage, its top at half its height, whatever the marker's place.
    bgload_->setPosition(stageWidth() / 2 - bgload_->width() / 2, stageHeight() / 2);
    // Started last, because the callback reads bgload_ and must find it set however soon it runs.
    bgload_->startBgload();
}

void PictureShowMarker::preparePicture() {
    if (const QString inMemory = PictureShow::loadedTexture(filename_, language_); !inMemory.isEmpty()) {
        showTexture(inMemory);
        return;
    }
    MyAssetManager* assets = MyAssetManager::getInstance();
    const QString file = PictureShow::findPictureFile(filename_, QString(), language_);
    if (file.isEmpty()) return; // nothing to mark with: the marker stays empty
    // The store is asked by base name, without folder or last extension: "a/b.c.png" becomes
    // "b.c".
    const QString textureName = QFileInfo(file).completeBaseName();
    if (assets->checkStandaloneTextureName(textureName)) {
        showTexture(textureName);
        return;
    }
    QPointer<PictureShowMarker> self(this);
    assets->enqueue(file);
    assets->loadQueue([self, textureName] {
        if (self) self->showTexture(textureName);
    });
}

void PictureShowMarker::showTexture(const QString& name) {
    MyAssetManager* assets = MyAssetManager::getInstance();
    image_ = assets->getTextureAsImage(name);
    if (!image_) return;
    textureName_ = name;
    markerLoaded_ = true;
    addChild(image_);
    const double size = 100 * scaleY();
    image_->readjustSize(size, size);
    // Half the new size, so x and y mean the picture's centre and the rotation turns about it; at
    // a scaleY of 1.5 the size is 150 and the pivot 75.
    image_->setPivotX(size / 2);
    image_->setPivotY(size / 2);
    image_->setPosition(markerData_.value(QStringLiteral("x")).toDouble(),
                        markerData_.value(QStringLiteral("y")).toDouble());
    bool ok = false;
    // Read through a string, so a number and numeric text both work; a missing or unreadable
    // rotation counts as 0.
    const double degrees = markerData_.value(QStringLiteral("rotation")).toString().toDouble(&ok);
    image_->setRotation(ok ? Config::degreesToRadians(degrees) : 0);
    image_->setAlpha(0);
    anim::Juggler::main().tween(image_, 0.2, {{QStringLiteral("alpha"), 1}});
}
