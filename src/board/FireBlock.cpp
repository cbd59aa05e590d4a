/*
 * Starts a fire invisible and reveals it one clock turn after it joins the stage, at once for a
 * fire of the layout, otherwise with a burst and a fade.
 */
#include "board/FireBlock.h"

#include "core/Config.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/time/Clock.h"

#include <QPointer>

FireBlock::FireBlock(double side, bool isInit, const BoardLook& look)
    : Block(RecordKind::Fire, QStringLiteral("block_fire"), side), isInit_(isInit), look_(look) {
    if (image()) image()->setAlpha(0);
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) {
        // The canvas places the view after adding it: the burst goes where the view stands then.
        QPointer<FireBlock> self(this);
        timekeeping::Clock::instance().singleShot(
            0,
            [self] {
                // The fire may have been destroyed or taken off the stage in the meantime.
                if (self && self->isOnStage()) self->playExplosion();
            },
            this);
    });
}

void FireBlock::playExplosion() {
    if (!image()) return;
    if (isInit_) {
        image()->setAlpha(1);
        return;
    }
    if (look_.particle)
        look_.particle(PARTICLE, localToGlobal(QPointF(0, 0)),
                       PARTICLE_SCALE * Config::getInstance()->stageScaleY(), PARTICLE_SECONDS);
    // The 0.1 s delay plus the 0.3 s fade ends together with the 0.4 s given to the burst.
    anim::Juggler::main().tween(image(), FADE_SECONDS, {{"alpha", 1.0}, {"delay", FADE_DELAY}});
}
