/*
 * Covers the stage in black and starts the loading animation on it, once, when the view first
 * reaches the stage.
 */
#include "frame/Preloader.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "frame/PreLoading.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"

Preloader::Preloader() {
    buildOnFirstStage([this] { build(); });
}

void Preloader::build() {
    if (animation_) return;
    const Config* config = Config::getInstance();
    display::DisplayObject* ground =
        MyAssetManager::getInstance()->getTextureAsImage(QStringLiteral("trans"));
    // The cast also fails on null, so a missing texture takes the quad branch. Either object is
    // then stretched to the full stage, which is why a 1 by 1 quad is enough.
    if (auto* image = dynamic_cast<display::Image*>(ground))
        image->setColor(Qt::black);
    else
        ground = new display::Quad(1, 1, Qt::black); // black all the same without the atlas
    ground->setWidth(config->stageWidth());
    ground->setHeight(config->stageHeight());
    addChild(ground);
    animation_ = addChild(new PreLoading(210 * config->stageScaleX(), 500 * config->stageScaleY(),
                                         0.6 * config->stageScaleY()));
    animation_->startLoading();
}
