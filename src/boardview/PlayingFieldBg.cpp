#include "boardview/PlayingFieldBg.h"

#include "core/MyAssetManager.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"

PlayingFieldBg::PlayingFieldBg() {
    setTouchable(false);
    cellLayer_ = addChild(new display::Sprite);
    waterLayer_ = addChild(new display::Sprite);
}

void PlayingFieldBg::addBg(double startX, double startY, double size, bool isEmpty) {
    auto* shade = cellLayer_->addChild(new display::Quad(size, size, QColor(0, 0, 0)));
    shade->setAlpha(CELL_SHADE_ALPHA);
    shade->setPosition(startX, startY);
    auto* glass = cellLayer_->addChild(new display::Image(MyAssetManager::getInstance()->getTexture(
        isEmpty ? QStringLiteral("minigame_bg_leer") : QStringLiteral("minigame_glass_bg"))));
    glass->readjustSize(size, size);
    glass->setPosition(startX, startY);
    cells_.push_back(glass);
}

void PlayingFieldBg::addWaterblock(double x, double y, double size, QRgb color, const QString& direction) {
    queue_.push_back({x, y, size, QColor::fromRgb(color), direction});
    processWaterblockQueue();
}

void PlayingFieldBg::processWaterblockQueue() {
    while (!filling_ && !queue_.empty()) {
        const Fill fill = queue_.front();
        queue_.pop_front();
        auto* water = waterLayer_->addChild(new display::Quad(fill.size, fill.size, fill.color));
        water->setAlpha(WATER_ALPHA);
        water->setTouchable(false);
        water->setPosition(fill.x, fill.y);
        if (fill.direction.isEmpty()) continue;
        // It grows away from the side it comes in at: the pivot holds that side still.
        const bool vertical =
            fill.direction == QLatin1String("top") || fill.direction == QLatin1String("bottom");
        if (fill.direction == QLatin1String("top")) water->setPivotY(fill.size);
        if (fill.direction == QLatin1String("left")) water->setPivotX(fill.size);
        water->setPosition(fill.x + water->pivotX(), fill.y + water->pivotY());
        const QString axis = vertical ? QStringLiteral("scaleY") : QStringLiteral("scaleX");
        water->setAnimProperty(axis, 0);
        anim::Juggler::main().tween(water, WATERBLOCK_ANIMATION_SPEED, {{axis, 1.0}});
        // The next fill starts before this one has grown whole.
        filling_ = true;
        nextTimer_.start(WATERBLOCK_NEXT_MS, [this] {
            filling_ = false;
            processWaterblockQueue();
        });
    }
}
