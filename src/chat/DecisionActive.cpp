/*
 * Shows one label whose text follows the display mode and whose alpha carries the fades. The label
 * is made in the constructor, so the other methods can rely on it; show and hide drop running
 * tweens before they start their own.
 */
#include "chat/DecisionActive.h"

#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/TextField.h"

using namespace viewsupport;

DecisionActive::DecisionActive() {
    setTouchable(false);
    build();
}

void DecisionActive::build() {
    const double s = viewsupport::scaleY();

    display::TextFormat format;
    format.font = QStringLiteral("Lato-Light");
    format.size = 29 * s;
    format.leading = -4;
    format.color = themeColor(QStringLiteral("DecisionActive.Label"));
    format.hAlign = display::HAlign::Left;
    format.vAlign = display::VAlign::Center;
    // Texts from content are shown as plain text, never as markup.
    activeLabel_ = addChild(new display::TextField(stageWidth(), 60 * s, QString(), format));
    activeLabel_->setWordWrap(true);
    activeLabel_->setTouchable(false);
    // Where a cursor 4 wide and 10 before it would end: the label keeps the field's indent.
    activeLabel_->setPosition(14 * s, -30 * s);
    // The label starts clear; show fades it in, and "chat_kind" makes it opaque without show.
    activeLabel_->setAlpha(0);
    setDisplayMode(QStringLiteral("default"));
}

void DecisionActive::setDisplayMode(const QString& mode) {
    if (mode == QLatin1String("chat_kind")) {
        mode_ = mode;
        activeLabel_->setText(lang(QStringLiteral("Liveübertragung")));
        // The live notice shows at once, also while no decision waits.
        anim::Juggler::main().removeTweens(activeLabel_);
        activeLabel_->setAlpha(1);
    } else if (mode == QLatin1String("notext")) {
        mode_ = mode;
        activeLabel_->setText(QString());
    } else {
        mode_ = QStringLiteral("default");
        activeLabel_->setText(lang(QStringLiteral("Schreibe eine Nachricht...")));
    }
}

void DecisionActive::show() {
    anim::Juggler& juggler = anim::Juggler::main();
    // This also drops a fade-out still running, which would otherwise end by making the view
    // invisible again.
    juggler.removeTweens(activeLabel_);
    setVisible(true);
    activeLabel_->setAlpha(0);
    juggler.tween(activeLabel_, 0.3, {{"alpha", 1.0}});
}

// With animation the view stays visible until the label has faded for 0.2 s; without it both
// change at once.
void DecisionActive::hide(bool animation) {
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(activeLabel_);
    if (animation) {
        juggler.tween(activeLabel_, 0.2, {{"alpha", 0.0}}, [this] { setVisible(false); });
    } else {
        activeLabel_->setAlpha(0);
        setVisible(false);
    }
}
