/*
 * Builds a fan of ray images inside an inner sprite and turns it with an endless tween while the
 * object is on the stage. The tween does not touch the sprite itself: it writes a property named
 * "turn" through setAnimProperty, which stores the angle and hands it to the sprite only when the
 * object can be seen. Being added to the stage starts the tween; removal and dispose stop it.
 */
#include "frame/AnimationStreifen.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Image.h"

#include <numbers>

AnimationStreifen::AnimationStreifen() {
    setTouchable(false);
    build();
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { startAnimation(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { stopAnimation(); });
}

void AnimationStreifen::build() {
    inner_ = addChild(new display::Sprite());
    const double scale = 1.7 + Config::getInstance()->stageScaleY();
    MyAssetManager* assets = MyAssetManager::getInstance();
    for (int i = 0; i < RAY_COUNT; ++i) {
        display::Image* ray = assets->getTextureAsImage(QStringLiteral("streifen"));
        if (!ray) return; // without its art the burst stays empty rather than breaking the popup
        ray->setPivotX(ray->width() / 2);
        // The pivot sits at the middle of the bottom edge, so each ray turns about its foot and
        // all feet meet in one point.
        ray->setPivotY(ray->height());
        ray->setScale(scale);
        // Steps of 9 degrees close the circle with 40 rays: the last, i = 39, stands at 351
        // degrees, one step short of the first.
        ray->setRotation(Config::degreesToRadians(9.0 * i));
        inner_->addChild(ray);
    }
    inner_->alignPivot();
}

void AnimationStreifen::startAnimation() {
    // Drops a turn already running, so a second call starts again from 0 instead of leaving two
    // tweens writing the same angle.
    stopAnimation();
    turning_ = true;
    angle_ = 0;
    // A private property, so the turn goes on while the burst is hidden without repainting a
    // screen that shows nothing of it.
    auto* turn = new anim::Tween(this, TURN_SECONDS, QStringLiteral("linear"));
    turn->animate(QStringLiteral("turn"), 2 * std::numbers::pi);
    // A count of 0 repeats without end. The restart shows no jump, because 2 pi and 0 are the same
    // direction.
    turn->setRepeatCount(0);
    anim::Juggler::main().add(turn);
}

void AnimationStreifen::stopAnimation() {
    turning_ = false;
    anim::Juggler::main().removeTweens(this);
}

bool AnimationStreifen::shownOnScreen() const {
    // One hidden or fully transparent ancestor is enough to hide the burst, so the walk goes up to
    // the root.
    for (const DisplayObject* node = this; node; node = node->parent())
        if (!node->visible() || node->alpha() <= 0) return false;
    return true;
}

double AnimationStreifen::animProperty(const QString& name) const {
    if (name == QLatin1String("turn")) return angle_;
    return MainView::animProperty(name);
}

void AnimationStreifen::setAnimProperty(const QString& name, double value) {
    if (name != QLatin1String("turn")) {
        MainView::setAnimProperty(name, value);
        return;
    }
    angle_ = value;
    // While hidden only angle_ moves on. At 12 degrees a second, 10 s out of sight put the sprite
    // 120 degrees further at the first step after it shows again.
    if (inner_ && shownOnScreen()) inner_->setRotation(angle_);
}

void AnimationStreifen::dispose() {
    stopAnimation();
    inner_ = nullptr;
    MainView::dispose();
}
