/*
 * Asks one question with a row of picture tiles over a dimmed screen and passes the name of the
 * pressed tile to a callback. The content is built once, either when the popup first reaches the
 * stage or by an earlier show, and stays at scale 0 until show tweens it in. Each tile's button
 * leads to hide, which lets one answer through per show, starts the closing tweens and then calls
 * the callback. Leaving the stage clears the callback for good, since only the constructor sets
 * it.
 */
#include "frame/PopupOrientation.h"

#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"

using namespace viewsupport;

namespace {
// answer serves twice: as the name of the tile's button and as the string the callback receives.
struct TileDef {
    const char* image;
    const char* textKey;
    const char* answer;
};
// The order here is the order from left to right. build works out the row width for exactly three
// tiles, so an added entry needs that figure changed as well.
constexpr TileDef kTiles[] = {
    {"popup_orientation_m", "popuporientation_male", "male"},
    {"popup_orientation_f", "popuporientation_female", "female"},
    {"popup_orientation_none", "popuporientation_none", "none"},
};
} // namespace

PopupOrientation::PopupOrientation(Callback cb) : cb_(std::move(cb)) {
    buildOnFirstStage([this] {
        // show may have built the content already; a second build would add everything twice.
        if (!content_) build();
    });
    // A removed popup never calls back.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        cb_ = nullptr;
        stopAnimations();
    });
}

// Every measure is multiplied by the stage scale here, so the finished content is shown at scale
// 1.
void PopupOrientation::build() {
    const double s = viewsupport::scaleY();
    dim_ = addChild(image(QStringLiteral("trans")));
    dim_->setColor(Qt::black);
    dim_->setWidth(stageWidth());
    dim_->setHeight(stageHeight());
    dim_->setAlpha(0);

    content_ = addChild(new display::Sprite());
    bg_ = content_->addChild(image(QStringLiteral("popup_orientation_bg")));
    bg_->setWidth(600 * s);

    desc_ = content_->addChild(new display::TextField(530 * s, 10));
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Bold");
    format.size = 32 * s;
    format.color = Qt::white;
    format.hAlign = display::HAlign::Center;
    format.vAlign = display::VAlign::Top;
    format.leading = -4;
    desc_->setFormat(format);
    desc_->setAutoSize(display::TextAutoSize::Vertical);
    desc_->setTouchable(false);
    desc_->setText(lang(QStringLiteral("popuporientation_desc")).toUpper());
    desc_->setPosition(35 * s, 60 * s);

    const double tileSide = 140 * s, gap = 20 * s;
    // In unscaled units the row is 3 * 140 + 2 * 20 = 460 wide. On the 600 wide background it
    // starts at (600 - 460) / 2 = 70, which puts the tiles at 70, 230 and 390.
    const double rowWidth = 3 * tileSide + 2 * gap;
    const double rowTop = desc_->y() + desc_->height() + 25 * s;
    double x = (600 * s - rowWidth) / 2;
    double rowBottom = rowTop;
    for (const TileDef& def : kTiles) {
        auto* tile = content_->addChild(new display::Sprite());
        tile->setPosition(x, rowTop);
        display::Image* pic = tile->addChild(image(QString::fromLatin1(def.image)));
        pic->setWidth(tileSide);
        pic->setHeight(tileSide);
        pic->setTouchable(false);
        auto* text = tile->addChild(new display::TextField(tileSide, 10));
        display::TextFormat tf;
        tf.font = QStringLiteral("Lato-Regular");
        tf.size = 24 * s;
        tf.color = Qt::white;
        tf.hAlign = display::HAlign::Center;
        tf.vAlign = display::VAlign::Top;
        tf.leading = -4;
        text->setFormat(tf);
        text->setAutoSize(display::TextAutoSize::Vertical);
        text->setTouchable(false);
        text->setText(lang(QString::fromLatin1(def.textKey)));
        text->setY(tileSide + 10 * s);
        // Added last so that it lies over the picture and label, which take no touches themselves;
        // the clear quad is what gets pressed.
        auto* button =
            tile->addChild(new display::Button(new display::Quad(tileSide, 160 * s, QColor(0, 0, 0, 0))));
        button->setName(QString::fromLatin1(def.answer));
        button->addEventListener(display::Button::TRIGGERED, [this](const display::Event& e) { hide(&e); });
        tiles_.push_back(button);
        // Translated labels can wrap to different heights, and the tallest one sets the
        // background's lower edge. A label 30 high at y 150 puts the row's bottom 180 below its
        // top.
        rowBottom = std::max(rowBottom, rowTop + text->y() + text->height());
        x += tileSide + gap;
    }
    bg_->setHeight(rowBottom + 60 * s);

    content_->alignPivot();
    // Needs the background's final height, hence after the loop. With the pivot in its centre the
    // content scales around the middle of the stage.
    content_->setPivotX(bg_->width() / 2);
    content_->setPivotY(bg_->height() / 2);
    content_->setPosition(stageWidth() / 2, stageHeight() / 2);
    content_->setScale(0);
    content_->setAlpha(0);
}

// Gives null for an unknown answer, and for every answer until build has run.
display::Button* PopupOrientation::tile(const QString& answer) const {
    for (display::Button* b : tiles_)
        if (b->name() == answer) return b;
    return nullptr;
}

// The null checks are for a popup that has not been built yet.
void PopupOrientation::stopAnimations() {
    if (dim_) anim::Juggler::main().removeTweens(dim_);
    if (content_) anim::Juggler::main().removeTweens(content_);
}

void PopupOrientation::show() {
    if (!content_) build();
    stopAnimations();
    setVisible(true);
    // Opens the popup for a new answer; without it, hide would ignore every press from the second
    // showing on.
    answered_ = false;
    dim_->setAlpha(0);
    anim::Juggler::main().tween(dim_, 0.4, {{"alpha", 0.6}});
    content_->setScale(0);
    content_->setAlpha(0);
    anim::Juggler::main().tween(
        content_, 0.7, {{"alpha", 1.0}, {"scaleX", 1.0}, {"scaleY", 1.0}, {"easing", "easeInOutBack"}});
    // The flow test answers for the player at once.
    if (ablauftestActive()) hide(nullptr);
}

// The closing tweens start before the callback runs. If the callback removes the popup, the
// removal handler finds them and stops them, whereas tweens started afterwards would keep running
// on it.
void PopupOrientation::hide(const display::Event* event) {
    if (answered_) return; // one answer per show; a second tap during the fade does nothing
    answered_ = true;
    playSound(QStringLiteral("click"));
    if (content_) {
        stopAnimations();
        anim::Juggler::main().tween(dim_, 1.0, {{"alpha", 0.0}});
        anim::Juggler::main().tween(
            content_, 0.7, {{"alpha", 0.0}, {"scaleX", 0.0}, {"scaleY", 0.0}, {"easing", "easeInOutBack"}},
            [this] { hideFinished(); });
    }
    // A null event, as in the flow test, is reported as "none", the same answer as the third tile.
    const auto* pressed = event ? dynamic_cast<const display::DisplayObject*>(event->currentTarget) : nullptr;
    const QString answer = pressed ? pressed->name() : QStringLiteral("none");
    // A copy: the chat removes this popup inside its callback.
    const Callback cb = cb_;
    if (cb) cb(answer);
}

void PopupOrientation::hideFinished() {
    setVisible(false);
}
