/*
 * Wraps a square button in a view that starts out invisible and fades on request; a tap on the
 * inner button is passed on as the view's own event.
 */
#include "chat/ButtonTop.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Button.h"

#include <QPointer>

ButtonTop::ButtonTop() {
    setName(QStringLiteral("ButtonTop"));
    button_ = new display::Button(MyAssetManager::getInstance()->getTexture(QStringLiteral("button_top")));
    button_->setName(QStringLiteral("top"));
    button_->setWidth(SIZE);
    button_->setHeight(SIZE);
    addChild(button_);
    button_->addEventListener(
        display::Button::TRIGGERED, [this](const display::Event&) { dispatchEventWith(SCROLL_BOTTOM); },
        this);
    Config* config = Config::getInstance();
    setScale(config ? config->stageScaleY() : 1.0);
    setAlpha(0);
    setVisible(false);
}

void ButtonTop::show(bool visible) {
    anim::Juggler& juggler = anim::Juggler::main();
    if (visible && !this->visible()) {
        juggler.removeTweens(this);
        setAlpha(0);
        setVisible(true);
        juggler.tween(this, 0.2, {{"alpha", 1.0}});
    } else if (!visible && this->visible() && !juggler.containsTweens(this)) {
        QPointer<ButtonTop> self(this);
        // visible() stays true until the fade has ended, as it is cleared in the completion
        // callback. The weak pointer covers a view deleted during those 0.2 seconds.
        juggler.tween(this, 0.2, {{"alpha", 0.0}}, [self] {
            if (self) self->setVisible(false);
        });
    }
}
