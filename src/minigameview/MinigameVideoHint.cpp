#include "minigameview/MinigameVideoHint.h"

#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

MinigameVideoHint::MinigameVideoHint() {
    setName(QStringLiteral("MinigameVideoHint"));
    buildOnFirstStage([this] { build(); });
}

void MinigameVideoHint::build() {
    const double s = viewsupport::scaleY();
    display::Image* icon = addChild(viewsupport::image(QStringLiteral("minigame_info")));
    icon->setWidth(ICON * s);
    icon->setHeight(ICON * s);
    icon->setTouchable(false);
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Light");
    format.size = 28 * s;
    format.color = Qt::white;
    format.hAlign = display::HAlign::Center;
    auto* text =
        addChild(new display::TextField(viewsupport::stageWidth() - 80 * s, 36 * s,
                                        viewsupport::lang(QStringLiteral("minigame_videohint")), format));
    text->setWordWrap(false);
    text->setTouchable(false);
    text->setPosition(0, icon->height() + 4 * s);
    icon->setX((text->width() - icon->width()) / 2);
    auto* hit = addChild(new HitArea(text->width(), text->y() + text->height()));
    hit->addEventListener(display::TouchEvent::TOUCH, [this, hit](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(hit, display::TouchPhase::Ended)) dispatchEventWith(BUTTON_CLICKED);
    });
}
