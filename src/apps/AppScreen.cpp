/*
 * Builds the parts that app pages share: titleBar lays the ground, bar, headline, arrow and touch
 * area onto a parent, and listArea makes a scroll container that the caller has to add to one.
 * Content added after the title lies over it until bringTitleToFront lifts the bar's parts again.
 */
#include "apps/AppScreen.h"

#include "apps/Apps.h"
#include "contacts/CallSupport.h"
#include "core/MyAssetManager.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"

namespace appscreen {

// app is held as a bare pointer by the back area's listener, so it has to outlive that area.
TitleBar titleBar(display::DisplayObjectContainer* parent, display::EventDispatcher* app,
                  const QString& headlineKey, double fontSize) {
    const double sY = viewsupport::scaleY();
    const double W = viewsupport::stageWidth();
    const QColor ground = viewsupport::themeColor(QStringLiteral("Apps.Background"));
    TitleBar bar;
    bar.ground = parent->addChild(
        callsupport::image(QStringLiteral("bg_clear"), W, viewsupport::stageHeight(), ground));
    bar.bar = parent->addChild(callsupport::image(QStringLiteral("bg_clear"), W, 75 * sY, ground));
    bar.bar->setY(25 * sY);
    // Both sides give up 145 px though only the left has a control, which keeps the text's middle
    // on the stage's middle: at scale 1 and a width of 640 it gets 350 px, from 145 to 495.
    bar.headline = parent->addChild(
        callsupport::label(viewsupport::lang(headlineKey), QStringLiteral("Lato-Regular"), fontSize,
                           viewsupport::themeColor(QStringLiteral("Color")), W - 2 * 145 * sY));
    // Centred on the bar, clear of the back control on the left.
    bar.headline->setPosition(145 * sY, 25 * sY + (75 * sY - bar.headline->height()) / 2);
    bar.arrow = parent->addChild(callsupport::image(QStringLiteral("backbtn"), 45 * sY, 45 * sY,
                                                    viewsupport::themeColor(QStringLiteral("Color"))));
    bar.arrow->setPosition(20 * sY, 40 * sY);
    bar.arrow->setTouchable(false);
    bar.back = parent->addChild(new HitArea(145 * sY, 100 * sY));
    bar.back->setY(25 * sY);
    callsupport::onTouchEnd(bar.back, [app] { app->dispatchEventWith(Apps::CLOSE_APP); });
    return bar;
}

// Adding a child again moves it to the top, so this order is the final stacking, with the back
// area last and over the arrow. The ground is left out because it would cover the content.
void bringTitleToFront(display::DisplayObjectContainer* parent, const TitleBar& bar) {
    for (display::DisplayObject* part :
         {static_cast<display::DisplayObject*>(bar.bar), static_cast<display::DisplayObject*>(bar.headline),
          static_cast<display::DisplayObject*>(bar.arrow), static_cast<display::DisplayObject*>(bar.back)})
        parent->addChild(part);
}

ui::ScrollContainer* listArea(double height) {
    const double sX = viewsupport::scaleX();
    const double sY = viewsupport::scaleY();
    auto* area = new ui::ScrollContainer(viewsupport::stageWidth() - 3, height);
    area->setHorizontalScrollPolicy(ui::ScrollPolicy::Off);
    area->setVerticalScrollPolicy(ui::ScrollPolicy::On);
    area->setHasElasticEdges(true);
    area->setDecelerationRate(0.99);
    area->setThrowElasticity(0.05);
    // 0.34 inch at the design density.
    area->setMinimumDragDistance(0.34 * 160 * sY);
    area->setMinimumPageThrowVelocity(3);
    area->setVerticalScrollBarThumb(MyAssetManager::getInstance()->getTexture(QStringLiteral("scrollbar")),
                                    7 * sX, 169 * sY);
    return area;
}

} // namespace appscreen
