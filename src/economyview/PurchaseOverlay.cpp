/*
 * Builds the frame shared by the purchase overlays: a tinted backdrop, a panel with a vertically
 * scrolling list, and a close button. It is built when the overlay first reaches the stage, and
 * the subclass then fills it in buildContent(). The entrance picks the layout as well as the
 * animation: Slide makes a sheet whose header moves with the panel, the others put the close
 * button above the panel. Backdrop and close button both end in close(). show() and hide() do
 * nothing before the build, and each cancels running tweens before starting its own.
 */
#include "economyview/PurchaseOverlay.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "economyview/PaymentOverlayCloseButton.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"

#include <QPointer>
#include <algorithm>

PurchaseOverlay::PurchaseOverlay(ItemEntrance entrance) : entrance_(entrance) {
    setVisible(false);
    buildOnFirstStage([this] { build(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { onRemovedFromStage(); });
}

void PurchaseOverlay::build() {
    // Set before buildContent() runs, because a subclass may call show() from there, as the
    // currency overlay does, and show() returns at once while this is false.
    built_ = true;
    const double sX = viewsupport::scaleX();
    const double sY = viewsupport::scaleY();
    const double W = viewsupport::stageWidth();
    const double H = viewsupport::stageHeight();
    const QColor ground = viewsupport::themeColor(QStringLiteral("BackgroundColor"));

    backdrop_ = addChild(viewsupport::image(QStringLiteral("trans")));
    backdrop_->setWidth(W);
    backdrop_->setHeight(H);
    backdrop_->setColor(ground);
    backdrop_->setAlpha(0.7);
    // Only the strip the panel leaves free reaches it: the panel lies above.
    backdropListener_ = backdrop_->listen(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(backdrop_, display::TouchPhase::Ended)) close();
    });

    const bool sheet = entrance_ == ItemEntrance::Slide;
    double panelHeight = 0;
    if (sheet) {
        // The panel runs under the header's foot; the header stands on the panel (buildHeader).
        panelTop_ = (HEADER_HEIGHT - HEADER_OVERLAP) * sY;
        panelHeight = std::max(0.0, H - HEADER_HEIGHT * sY - Config::getInstance()->getSafeSpace());
    } else {
        closeButton_ = addChild(new PaymentOverlayCloseButton());
        closeButton_->setPosition(W - closeButton_->width(), 20 * sY);
        // The panel starts 5 below the button: with its area 76 high and its top at 20, that is
        // 101 before scaling.
        panelTop_ = closeButton_->y() + closeButton_->height() + 5 * sY;
        // On a very low stage the subtraction could go negative; the height then stays at 0.
        panelHeight = std::max(0.0, H - Config::getInstance()->getSafeSpace() - panelTop_);
    }
    panel_ = addChild(new display::Sprite());
    panel_->setY(panelTop_);
    panelGround_ = panel_->addChild(viewsupport::image(QStringLiteral("trans_white")));
    panelGround_->setWidth(W);
    panelGround_->setHeight(panelHeight);
    panelGround_->setColor(ground);

    list_ = panel_->addChild(new ui::ScrollContainer(W, panelHeight));
    list_->setHorizontalScrollPolicy(ui::ScrollPolicy::Off);
    list_->setVerticalScrollPolicy(ui::ScrollPolicy::On);
    list_->setDecelerationRate(0.99);
    list_->setHasElasticEdges(true);
    // 0.34 inch at the design density.
    list_->setMinimumDragDistance(0.34 * 160 * sY);
    list_->setMinimumPageThrowVelocity(3);
    list_->setThrowElasticity(0.05);
    if (auto* store = MyAssetManager::getInstance())
        list_->setVerticalScrollBarThumb(store->getTexture(QStringLiteral("scrollbar")), 7 * sX, 169 * sY);

    tileGroup_ = list_->content()->addChild(new display::Sprite());
    // A sheet's rows keep their own distance from the list's top.
    tileGroup_->setY(sheet ? 0 : 5 * sY);
    // A sheet's close button is created in buildHeader(), so this must come before the listener is
    // added below.
    if (sheet) buildHeader();
    closeButton_->addEventListener(PaymentOverlayCloseButton::BUTTON_CLICKED,
                                   [this](const display::Event&) { close(); });
    // Comes last, since subclasses put their tiles into the group and list made above and may show
    // the overlay right away.
    buildContent();
}

void PurchaseOverlay::buildHeader() {
    const double sY = viewsupport::scaleY();
    const double W = viewsupport::stageWidth();
    // Above the panel in the sheet, its top at the stage's top while the sheet is shown.
    header_ = panel_->addChild(new display::Sprite());
    // Undoes the panel's own offset: with the panel at panelTop_ the header is at stage y 0. As a
    // child of the panel it slides along without a tween of its own.
    header_->setY(-panelTop_);
    headerStrip_ = header_->addChild(viewsupport::image(QStringLiteral("header_bg")));
    headerStrip_->setWidth(W);
    headerStrip_->setHeight(HEADER_STRIP_HEIGHT * sY);
    headerStrip_->setColor(QColor::fromRgb(HEADER_TINT));
    closeButton_ = header_->addChild(new PurchaseOverlayCloseButton());
    closeButton_->setPosition(W - closeButton_->width(), 0);
}

// The panel's y at which the overlay is out of sight; show() starts a sheet from it and hide()
// moves the panel to it. For a sheet, H + panelTop_ puts the header's top exactly at H, the
// stage's lower edge.
double PurchaseOverlay::belowStage() const {
    const double H = viewsupport::stageHeight();
    // A sheet goes down until its header has left the stage too.
    return entrance_ == ItemEntrance::Slide ? H + panelTop_ : H + panelGround_->height();
}

bool PurchaseOverlay::isScrolling(const display::DisplayObject* obj) {
    return ui::ScrollContainer::isTouchScrolling(obj);
}

// The null checks matter because removal from the stage also leads here, where parts may not have
// been built. It covers the objects that show() and hide() animate, so a new tween added there
// needs its object listed here.
void PurchaseOverlay::stopAnimations() {
    anim::Juggler& juggler = anim::Juggler::main();
    for (display::DisplayObject* o :
         {static_cast<display::DisplayObject*>(backdrop_), static_cast<display::DisplayObject*>(closeButton_),
          static_cast<display::DisplayObject*>(panel_)})
        if (o) juggler.removeTweens(o);
    if (list_)
        for (int i = 0; i < list_->content()->numChildren(); ++i)
            juggler.removeTweens(list_->content()->getChildAt(i));
    for (display::DisplayObject* tile : tiles_)
        juggler.removeTweens(tile);
}

void PurchaseOverlay::show() {
    if (!built_) return;
    // Also cancels a hide() still under way, whose completion would otherwise make the overlay
    // invisible again after it was reopened.
    stopAnimations();
    setVisible(true);
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.tween(backdrop_, 0.4, {{"alpha", 0.6}});
    if (entrance_ == ItemEntrance::Slide) {
        // From below the stage, with a quadratic ease-out.
        panel_->setY(belowStage());
        juggler.tween(panel_, 0.2, {{"y", panelTop_}});
        return;
    }
    // An earlier hide() left the panel below the stage; here it returns to its place at once, and
    // its items animate instead.
    panel_->setY(panelTop_);

    // The delay grows by STEP_SECONDS with each item entered, so the items start one after
    // another: the first at 0, the third at twice the step.
    double at = 0;
    const bool grow = entrance_ == ItemEntrance::Grow;
    auto enter = [&](display::DisplayObject* o, bool scaled) {
        o->setAlpha(0);
        QVariantMap to{{"alpha", 1.0}, {"delay", at}, {"easing", "easeInOutBack"}};
        if (scaled) {
            o->setScale(0);
            to.insert(QStringLiteral("scaleX"), 1.0);
            to.insert(QStringLiteral("scaleY"), 1.0);
        }
        juggler.tween(o, 0.3, to);
        at += STEP_SECONDS;
    };
    display::Sprite* items = list_->content();
    // The list's direct children always fade in, but grow from nothing just for the Grow entrance.
    // The tile group is one of them.
    for (int i = 0; i < items->numChildren(); ++i)
        enter(items->getChildAt(i), grow);
    // Registered tiles scale up for both Fade and Grow, and queue after the list's children.
    // Scaling works from a tile's pivot, which is why the video tile sets its pivot to its centre.
    for (display::DisplayObject* tile : tiles_)
        enter(tile, true);
    // The close button one step after the last of them started.
    closeButton_->setAlpha(0);
    juggler.tween(closeButton_, 0.4, {{"alpha", 1.0}, {"delay", at}});
}

void PurchaseOverlay::hide() {
    if (!built_) return;
    stopAnimations();
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.tween(backdrop_, 0.4, {{"alpha", 0.0}});
    // A sheet's close button leaves with its header.
    if (entrance_ != ItemEntrance::Slide) juggler.tween(closeButton_, 0.1, {{"alpha", 0.0}});
    // The completion runs later and must not touch an overlay deleted meanwhile. Hiding leaves the
    // overlay on the stage, merely invisible, so it can be shown again without a new build.
    QPointer<PurchaseOverlay> self(this);
    juggler.tween(panel_, 0.2, {{"y", belowStage()}}, [self] {
        if (self) self->setVisible(false);
    });
}

void PurchaseOverlay::onRemovedFromStage() {
    stopAnimations();
    backdropListener_.reset();
}
