/*
 * Runs a page's arrival and departure with tweens on the shared juggler. Each way through hide()
 * ends in finishHide(), which sends HIDE_FINISHED; show() calls it too when it cuts a running
 * tween short.
 */
#include "frame/Page.h"

#include "platform/anim/Juggler.h"

#include <QPointer>

Page::Page() = default;

void Page::show(const QString& animation) {
    isHidden_ = false;
    anim::Juggler& juggler = anim::Juggler::main();
    if (juggler.containsTweens(this)) {
        // A departure cut short still ends as one: its own end never comes.
        juggler.removeTweens(this);
        // A listener may delete the page, so this is checked before a member is touched again.
        QPointer<Page> self(this);
        finishHide();
        if (!self) return;
    }
    // Must follow finishHide(), whose listeners make the page invisible. The position undoes an
    // earlier slide.
    setPosition(0, 0);
    setVisible(true);
    if (animation == QLatin1String("fade")) {
        setAlpha(0);
        juggler.tween(this, FADE_IN_SECONDS, {{"alpha", 1.0}});
    }
}

void Page::hide(const QString& direction) {
    isHidden_ = true;
    // Stays 0 for an unknown direction or a page of width 0, which then leaves at once.
    double offset = 0;
    if (direction == QLatin1String("left"))
        offset = -width();
    else if (direction == QLatin1String("right"))
        offset = width();

    QPointer<Page> self(this);
    auto finish = [self] {
        if (self) self->finishHide();
    };
    if (direction == QLatin1String("fade")) {
        anim::Juggler::main().tween(this, HIDE_SECONDS, {{"alpha", 0.0}}, finish);
    } else if (offset == 0) {
        finishHide();
    } else {
        anim::Juggler::main().tween(this, HIDE_SECONDS, {{"x", offset}}, finish);
    }
}

void Page::finishHide() {
    QPointer<Page> self(this);
    dispatchEventWith(HIDE_FINISHED);
    // Reset after the event, once listeners have hidden the page, so a faded page does not flash
    // up.
    if (self) setAlpha(1);
}

void Page::dispose() {
    MainView::dispose();
}
