/*
 * Shows one story text, looked up from the key in the node's payload, in a scrolling column over a
 * darkened backdrop. Building waits until the view first reaches the stage, because the sizes come
 * from the stage, and it ends by starting the fade-in. The close button leads to the fade-out,
 * whose last step hands the view to the overlay layer for removal.
 */
#include "media/Displaytext.h"
#include "core/hub/Overlays.h"

#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"

using namespace viewsupport;

Displaytext::Displaytext(const Node& node) : node_(node) {
    setName(QStringLiteral("Displaytext"));
    buildOnFirstStage([this] { build(); });
}

void Displaytext::build() {
    const double w = stageWidth(), h = stageHeight(), sy = scaleY();
    display::Image* backdrop = addChild(image(QStringLiteral("trans")));
    backdrop->readjustSize(w, h);
    backdrop->setColor(Qt::black);
    backdrop->setAlpha(0.8);

    scroller_ = addChild(new ui::ScrollContainer(w, h));
    scroller_->setVerticalScrollPolicy(ui::ScrollPolicy::On);
    scroller_->setHorizontalScrollPolicy(ui::ScrollPolicy::Off);
    scroller_->setDecelerationRate(0.99);
    scroller_->setHasElasticEdges(true);
    scroller_->setMinimumDragDistance(0.34 * 160 * sy); // 0.34 inch at the design density
    scroller_->setScrollBarMode(ui::ScrollBarMode::Float);
    scroller_->setVerticalScrollBarThumb(
        MyAssetManager::getInstance()->getTexture(QStringLiteral("scrollbar")), 7 * scaleX(), 169 * sy);

    const QJsonValue size = node_.nodePayload.value(QStringLiteral("fontsize"));
    // The size may arrive as a string or a number: "24" and 24 both give 24. A missing or
    // unreadable value becomes 0 and falls to the default of 30, and the negated test also catches
    // NaN.
    double fontsize = size.isString() ? size.toString().toDouble() : size.toDouble();
    if (!(fontsize > 0)) fontsize = DEFAULT_FONTSIZE;
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = fontsize * sy;
    format.color = themeColor(QStringLiteral("Color"));
    format.hAlign = display::HAlign::Left;
    format.vAlign = display::VAlign::Top;
    format.leading = 4;
    const QString key = node_.nodePayload.value(QStringLiteral("text_id")).toVariant().toString();
    const QString text = viewsupport::lang(key);
    label_ = scroller_->content()->addChild(new display::TextField(w - 40, 10, text, format));
    label_->setWordWrap(true);
    // The height of 10 given above is just a start. Auto-sizing lets the label grow with its
    // wrapped lines, and the content height further down is computed from that result.
    label_->setAutoSize(display::TextAutoSize::Vertical);
    label_->setPosition(20, 100 * sy);
    label_->setTouchable(false);
    // Room below the last line, so the end of the text can be read above the bottom edge.
    scroller_->setContentSize(w, label_->y() + label_->height() + 60 * sy);

    close_ = addChild(image(QStringLiteral("btn_close")));
    close_->readjustSize(31 * sy, 36 * sy);
    // Keeps a margin of 35 scaled units at the right and top. With a width of 640 and a scale of 1
    // the button stands at x = 640 - 35 - 31 = 574.
    close_->setPosition(w - 35 * sy - close_->width(), 35 * sy);
    close_->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const display::TouchEvent* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(close_, display::TouchPhase::Ended)) hide();
    });
    show();
}

void Displaytext::show() {
    setVisible(true);
    setAlpha(0);
    anim::Juggler::main().tween(this, 0.6, {{QStringLiteral("alpha"), 1}});
}

void Displaytext::hide() {
    // A second call during the fade-out would start another tween and another removal.
    if (hiding_) return;
    hiding_ = true;
    if (close_) close_->removeEventListeners(display::TouchEvent::TOUCH);
    // Closing may come within the 0.6 s fade-in, and two tweens would then both drive alpha.
    anim::Juggler::main().removeTweens(this);
    anim::Juggler::main().tween(this, 0.3, {{QStringLiteral("alpha"), 0}}, [this] {
        setVisible(false);
        if (Hub::active()) Overlays::current().removeOverlay(this, true);
    });
}
