/*
 * Assembles a scrolling media grid under a title bar and holds back taps around scrolls. build()
 * creates the parts once, on the first stage entry; show() then returns the list to its top and
 * has the grid load its previews. Scroll start and end share a counter that decides when tiles may
 * be tapped again.
 */
#include "apps/usermedia/Usermedia.h"

#include "apps/usermedia/UsermediaGrid.h"
#include "contacts/CallSupport.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/ui/ScrollContainer.h"

#include <algorithm>

Usermedia::Usermedia() {
    setVisible(false);
    buildOnFirstStage([this] { build(); });
}

void Usermedia::build() {
    if (scroll_) return;
    const double sY = viewsupport::scaleY();
    bar_ = appscreen::titleBar(this, this, QStringLiteral("usermedia_title"), 34);
    // A page height under 140 design px gives an empty area, not a negative one.
    scroll_ = addChild(appscreen::listArea(std::max(0.0, maxHeight_ - 140 * sY)));
    scroll_->setY(140 * sY);
    grid_ = scroll_->content()->addChild(new UsermediaGrid());
    grid_->setY(20 * sY);
    // A drag that ends on a tile must not open it: taps wait until 500 ms after a scroll.
    scroll_->addEventListener(ui::ScrollContainer::SCROLL_START, [this](const display::Event&) {
        ++scrollGeneration_;
        grid_->setClickable(false);
    });
    scroll_->addEventListener(ui::ScrollContainer::SCROLL_COMPLETE, [this](const display::Event&) {
        // If this end gets number 2 and a new scroll makes it 3 within the half second, the call
        // holding 2 leaves the tiles locked.
        const int generation = ++scrollGeneration_;
        anim::Juggler::main().delayCall(
            [this, generation] {
                if (generation == scrollGeneration_) grid_->setClickable(true);
            },
            0.5, this);
    });
    auto* divider =
        addChild(callsupport::image(QStringLiteral("line_white"), viewsupport::stageWidth() - 40 * sY, 2 * sY,
                                    viewsupport::themeColor(QStringLiteral("LinksDetails.LineColor"))));
    divider->setX(20 * sY);
    divider->setTouchable(false);
    appscreen::bringTitleToFront(this, bar_);
}

void Usermedia::show(const QString& animation) {
    Page::show(animation);
    if (grid_) {
        scroll_->setVerticalScrollPosition(0);
        grid_->loadPreviews();
    }
}

void Usermedia::hide(const QString&) {
    setHidden(true);
    setVisible(false);
}
