/*
 * Lays out a one-button popup in its constructor and keeps it invisible until show() is called.
 * show() stores the callback and tweens the backdrop and panel in; the button leads to hide(),
 * which tweens them out and answers the callback with false. Both cancel running tweens first, so
 * that an opening and a closing never work on the same objects together. Leaving the stage drops a
 * waiting callback without calling it.
 */
#include "economyview/PopupAd.h"

#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

using namespace viewsupport;

namespace {

constexpr double kTextWidth = 500;
constexpr double kReasonTextWidth = 380;
constexpr double kIconWidth = 94;
constexpr double kIconHeight = 108;
constexpr double kButtonWidth = 304;
constexpr double kButtonHeight = 74;
const QColor kHeadline(0xff, 0xff, 0xff);
const QColor kBody(0x3c, 0x44, 0x5a);

display::TextField* text(display::Sprite* parent, const QString& key, const QString& font, double size,
                         display::HAlign align, double width, const QColor& color) {
    display::TextFormat format;
    format.font = font;
    format.size = size;
    format.color = color;
    format.hAlign = align;
    format.vAlign = display::VAlign::Top;
    format.leading = 4;
    // The height of 10 is a mere start value: wrapping and vertical auto-size fit the field to its
    // text, and build() reads the resulting height to place what follows.
    auto* field = parent->addChild(new display::TextField(width, 10, lang(key), format));
    field->setWordWrap(true);
    field->setAutoSize(display::TextAutoSize::Vertical);
    field->setTouchable(false);
    return field;
}

} // namespace

PopupAd::PopupAd() {
    setName(QStringLiteral("PopupAd"));
    build();
    // Built invisible; show() opens it.
    setVisible(false);
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        // Removal is not an answer, so the callback is forgotten here rather than called. The
        // tweens go too, including the closing one whose completion uses this popup.
        cb_ = nullptr;
        stopAnimations();
    });
}

// Panel sizes and positions are in unscaled design units, because show() scales the whole panel by
// scaleY(); scaling single parts here would apply the factor twice. The backdrop lies outside the
// panel and takes the stage's size directly.
void PopupAd::build() {
    dim_ = addChild(image(QStringLiteral("trans")));
    dim_->setColor(Qt::black);
    dim_->setWidth(stageWidth());
    dim_->setHeight(stageHeight());
    dim_->setAlpha(0);

    panel_ = addChild(new display::Sprite());
    auto* bg = panel_->addChild(image(QStringLiteral("popupad_bg")));
    bg->setWidth(PANEL_WIDTH);
    bg->setHeight(PANEL_HEIGHT);
    bg->setTouchable(false);

    // The headline sits on the panel's dark crown, the rest on its white card.
    double y = 58;
    auto* headline = text(panel_, QStringLiteral("popup.ad.headline"), QStringLiteral("Lato-Bold"), 36,
                          display::HAlign::Center, kTextWidth, kHeadline);
    headline->setPosition((PANEL_WIDTH - kTextWidth) / 2, y);
    y = 236;
    for (const char* key : {"popup.ad.text.1", "popup.ad.text.2"}) {
        auto* paragraph = text(panel_, QLatin1String(key), QStringLiteral("Lato-Regular"), 28,
                               display::HAlign::Center, kTextWidth, kBody);
        paragraph->setPosition((PANEL_WIDTH - kTextWidth) / 2, y);
        // The texts are translated and may wrap to different heights, so y advances by the
        // measured height plus a gap of 22.
        y += paragraph->height() + 22;
    }
    y += 12;
    const std::pair<const char*, const char*> reasons[] = {{"popupad_book", "popup.ad.reason.1"},
                                                           {"popupad_present", "popup.ad.reason.2"},
                                                           {"popupad_person", "popup.ad.reason.3"},
                                                           {"popupad_star", "popup.ad.reason.4"}};
    // Centres icon, gap of 20 and text as one block: (600 - 94 - 20 - 380) / 2 = 53, which puts
    // the text at x 167.
    const double left = (PANEL_WIDTH - kIconWidth - 20 - kReasonTextWidth) / 2;
    for (const auto& [icon, key] : reasons) {
        auto* picture = panel_->addChild(image(QLatin1String(icon)));
        picture->setWidth(kIconWidth);
        picture->setHeight(kIconHeight);
        picture->setPosition(left, y);
        picture->setTouchable(false);
        auto* reason = text(panel_, QLatin1String(key), QStringLiteral("Lato-Regular"), 28,
                            display::HAlign::Left, kReasonTextWidth, kBody);
        // Beside its icon, centred on it while it is the shorter of the two.
        reason->setPosition(left + kIconWidth + 20, y + std::max(0.0, (kIconHeight - reason->height()) / 2));
        // The taller of icon and text sets the row's height. With a text of up to 108 the next row
        // starts 116 further down; a longer text pushes it further.
        y += std::max(kIconHeight, reason->height()) + 8;
    }

    auto* check = panel_->addChild(image(QStringLiteral("popupad_check")));
    check->setWidth(143);
    check->setHeight(128);
    // Lets the check mark stick out of the panel's corner: its right edge is at 610, 10 past the
    // panel, and its top 44 above it.
    check->setPosition(PANEL_WIDTH - 143 + 10, -44);
    check->setTouchable(false);

    button_ = panel_->addChild(
        new display::Button(image(QStringLiteral("popupad_btn")), lang(QStringLiteral("popup.ad.btntext"))));
    button_->setName(QStringLiteral("popupAdButton"));
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Bold");
    format.size = 28;
    format.color = Qt::white;
    button_->setTextFormat(format);
    button_->setTextBounds(QRectF(0, 0, kButtonWidth, kButtonHeight));
    // Centred on the panel's bottom edge.
    button_->setPosition((PANEL_WIDTH - kButtonWidth) / 2, PANEL_HEIGHT - kButtonHeight / 2);

    // With the pivot at its centre the panel grows and shrinks around its middle, and show() can
    // place it by the stage's centre.
    panel_->setPivotX(PANEL_WIDTH / 2);
    panel_->setPivotY(PANEL_HEIGHT / 2);
}

void PopupAd::show(std::function<void(bool)> cb, const QString& sound) {
    // A callback still waiting from an earlier show() is replaced and gets no answer.
    cb_ = std::move(cb);
    // The popup can be shown repeatedly, but the button gets its listener once; a second one would
    // run hide() twice for a press.
    if (!wired_) {
        wired_ = true;
        button_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) { hide(); });
    }
    panel_->setPosition(stageWidth() / 2, stageHeight() / 2);
    playSound(sound);
    // A closing still under way has to be cancelled before the popup is made visible, or its
    // completion would hide it again.
    stopAnimations();
    setVisible(true);
    button_->setTouchable(true);
    anim::Juggler& juggler = anim::Juggler::main();
    dim_->setAlpha(0);
    juggler.tween(dim_, 0.4, {{"alpha", 0.6}});
    panel_->setScale(0);
    panel_->setAlpha(0);
    const double s = scaleY();
    juggler.tween(panel_, 0.7, {{"alpha", 1.0}, {"scaleX", s}, {"scaleY", s}, {"easing", "easeInOutBack"}});
}

void PopupAd::hide() {
    playSound(QStringLiteral("click"));
    // One answer per show.
    button_->setTouchable(false);
    stopAnimations();
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.tween(dim_, 1.0, {{"alpha", 0.0}});
    juggler.tween(panel_, 0.7,
                  {{"alpha", 0.0}, {"scaleX", 0.0}, {"scaleY", 0.0}, {"easing", "easeInOutBack"}},
                  [this] { setVisible(false); });
    // The callback is moved out and the member cleared before the call, so the callback may itself
    // call show() with a new one without losing it. It runs as soon as the closing tweens are
    // started, not when they end.
    const std::function<void(bool)> cb = std::move(cb_);
    cb_ = nullptr;
    if (cb) cb(false);
}

void PopupAd::stopAnimations() {
    anim::Juggler::main().removeTweens(dim_);
    anim::Juggler::main().removeTweens(panel_);
}
