/*
 * Plays a frame animation that exists only while it is wanted. startLoading records the wish and
 * builds the clip if the object is on the stage; otherwise build runs when it gets there.
 * stopLoading drops the clip and its textures, so a later start builds them afresh.
 */
#include "frame/PreLoading.h"

#include "core/MyAssetManager.h"
#include "platform/display/MovieClip.h"

PreLoading::PreLoading(double x, double y, double scale) : x_(x), y_(y), scale_(scale) {
    setTouchable(false);
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { build(); });
    // Leaving the stage only pauses: the clip and the wish to play remain, and build resumes it on
    // return.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        if (clip_) clip_->pause();
    });
}

void PreLoading::build() {
    if (clip_) {
        if (wantPlaying_) clip_->play();
        return;
    }
    // Its frames fill the largest atlas: they are taken only while the dots are shown.
    if (!wantPlaying_) return;
    MyAssetManager* assets = MyAssetManager::getInstance();
    std::vector<display::TexturePtr> frames;
    for (const QString& name : assets->getTextureNames(CLIP)) {
        if (display::TexturePtr t = assets->getTexture(name)) {
            frames.push_back(t);
            // Only names that really gave a texture are noted; dropClip hands back exactly these.
            usedTextures_ << name;
        }
    }
    if (frames.empty()) return;
    clip_ = addChild(new display::MovieClip(std::move(frames), FPS));
    clip_->setPosition(x_ + 5, y_);
    clip_->setScale(scale_);
    clip_->setVisible(wantPlaying_);
    if (wantPlaying_)
        clip_->play();
    else
        clip_->stop();
}

void PreLoading::startLoading() {
    wantPlaying_ = true;
    if (!clip_) {
        if (isOnStage()) build();
        return;
    }
    clip_->setVisible(true);
    clip_->play();
}

void PreLoading::stopLoading() {
    wantPlaying_ = false;
    dropClip();
}

void PreLoading::dropClip() {
    // The clip goes first, since it shows the textures released below.
    if (clip_) clip_->removeFromParent(true);
    clip_ = nullptr;
    MyAssetManager* assets = MyAssetManager::getInstance();
    for (const QString& name : std::as_const(usedTextures_))
        assets->removeMyTexture(name, false);
    usedTextures_.clear();
}

bool PreLoading::isPlaying() const {
    return clip_ && clip_->visible() && clip_->isPlaying();
}

void PreLoading::dispose() {
    dropClip();
    MainView::dispose();
}
