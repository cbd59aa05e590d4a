#include "minigameview/GameBoosts.h"

#include "frame/ViewSupport.h"
#include "minigameview/ChargebonusBoost.h"
#include "minigameview/ColorburstBoost.h"
#include "minigameview/EraserBoost.h"
#include "minigameview/ShotBoost.h"
#include "platform/display/Image.h"

GameBoosts::GameBoosts(Level* level) : level_(level) {
    setName(QStringLiteral("GameBoosts"));
    buildOnFirstStage([this] { build(); });
    // Made here, so that the bar answers for its buttons before it is built; each builds itself
    // when the bar joins the stage.
    eraserBoost_ = addChild(new EraserBoost());
    shotBoost_ = addChild(new ShotBoost());
    chargebonusBoost_ = addChild(new ChargebonusBoost());
    colorburstBoost_ = addChild(new ColorburstBoost());
}

void GameBoosts::build() {
    const double s = viewsupport::scaleY();
    display::Image* bg = addChildAt(viewsupport::image(QStringLiteral("minigame_boost-bg")), 0);
    bg->setWidth(BG_WIDTH * s);
    bg->setHeight(BG_HEIGHT * s);
    bg->setTouchable(false);
    // From the left: 14 to the eraser, then 6, 6 and 7 between the buttons; each stands on its
    // foot 12 above the plate's lower edge, so a highlighted one grows up and to both sides.
    const double gaps[] = {14, 6, 6, 7};
    double x = 0;
    int i = 0;
    for (Boost* b : {eraserBoost_, shotBoost_, chargebonusBoost_, colorburstBoost_}) {
        x += gaps[i++] * s;
        b->setPivotX(Boost::SIZE * s / 2);
        b->setPivotY(Boost::SIZE * s);
        b->setPosition(x + Boost::SIZE * s / 2, bg->height() - 12 * s);
        b->addEventListener(Boost::BOOST_TOUCHED, [this](const display::Event& e) {
            dispatchEventWith(BOOST_TOUCHED, false, e.data);
        });
        x += Boost::SIZE * s;
    }
}

Boost* GameBoosts::boost(const QString& type) const {
    for (Boost* b : {eraserBoost_, shotBoost_, chargebonusBoost_, colorburstBoost_})
        if (b->type == type) return b;
    return nullptr;
}

void GameBoosts::highlightActiveBoost(const QString& activeBoost) {
    removeActiveHighlight();
    if (Boost* b = boost(activeBoost)) b->showHighlight();
}

void GameBoosts::removeActiveHighlight() {
    for (Boost* b : {eraserBoost_, shotBoost_, chargebonusBoost_, colorburstBoost_})
        b->removeHighlight();
}
