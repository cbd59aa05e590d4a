/*
 * Keeps the colour asked for apart from the clips that show it, so starting and stopping work on
 * or off the display. startLoading() and stopLoading() write color_ and call apply(), which brings
 * the clips in line with it; build() ends with apply() too, so an earlier request takes effect on
 * joining the stage. A non-null holder_ marks the built state.
 */
#include "frame/Loading.h"

#include "core/MyAssetManager.h"
#include "platform/display/MovieClip.h"

namespace {
// A name's index here is also the index of its clip in clips_.
const char* const kSequences[3] = {"white", "black", "blue"};
}

Loading::Loading(double x, double y, double scale) : x_(x), y_(y), scale_(scale) {
    setTouchable(false);
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { build(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { release(); });
}

void Loading::build() {
    if (holder_) return;
    MyAssetManager* assets = MyAssetManager::getInstance();
    holder_ = addChild(new display::Sprite());
    holder_->setVisible(false);
    for (int i = 0; i < 3; ++i) {
        std::vector<display::TexturePtr> frames;
        for (const QString& name :
             assets->getTextureNames(QStringLiteral("spinner_%1_").arg(kSequences[i]))) {
            // Only names that gave a texture are noted, so release() hands back exactly those.
            if (display::TexturePtr t = assets->getTexture(name)) {
                frames.push_back(t);
                usedTextures_ << name;
            }
        }
        // A sequence without frames leaves its slot null, which is why the loops over clips_ test
        // each entry.
        if (frames.empty()) continue;
        clips_[i] = holder_->addChild(new display::MovieClip(std::move(frames), FPS));
        clips_[i]->setScale(scale_);
        clips_[i]->setVisible(false);
        clips_[i]->stop();
    }
    // Centred on (x, y): the sequences share one size.
    double w = 0, h = 0;
    // Measured after scaling: with x_ at 100 and a widest clip of 40, the holder starts at 80.
    for (display::MovieClip* clip : clips_) {
        if (!clip) continue;
        w = qMax(w, clip->width());
        h = qMax(h, clip->height());
    }
    holder_->setPosition(x_ - w / 2, y_ - h / 2);
    apply();
}

// Runs on removal and again from dispose(); the holder_ test makes the repeat harmless. color_ is
// kept, so a spinner added again resumes its sequence.
void Loading::release() {
    if (!holder_) return;
    MyAssetManager* assets = MyAssetManager::getInstance();
    for (const QString& name : usedTextures_)
        assets->removeMyTexture(name, false);
    usedTextures_.clear();
    holder_->removeFromParent(true);
    holder_ = nullptr;
    for (display::MovieClip*& clip : clips_)
        clip = nullptr;
}

void Loading::startLoading(const QString& color) {
    color_ =
        color == QStringLiteral("white") || color == QStringLiteral("black") ? color : QStringLiteral("blue");
    apply();
}

void Loading::stopLoading() {
    color_.clear();
    apply();
}

// Asks the clips and not color_, so a request still waiting for the display reads as empty.
QString Loading::playing() const {
    for (int i = 0; i < 3; ++i)
        if (clips_[i] && clips_[i]->visible() && clips_[i]->isPlaying())
            return QString::fromLatin1(kSequences[i]);
    return QString();
}

void Loading::apply() {
    if (!holder_) return;
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        if (!clips_[i]) continue;
        // An empty color_ matches no name, so every clip stops and the holder is hidden.
        const bool on = color_ == QLatin1String(kSequences[i]);
        any = any || on;
        clips_[i]->setVisible(on);
        if (on)
            clips_[i]->play();
        else
            clips_[i]->stop();
    }
    holder_->setVisible(any);
}

void Loading::dispose() {
    release();
    MainView::dispose();
}
