/*
 * Shows the held currency as a number beside an icon, built on the first arrival on the stage and
 * kept for later ones. A change event leads to setCurrency(), which reads the setting again and
 * then either writes the number at once or starts a tween on this object. That tween writes
 * through setAnimProperty(), so its steps pass showNumber(), which fits the font to the room.
 * Listeners and tweens last only while the counter is on the stage, and a return to it catches up
 * through setCurrency().
 */
#include "frame/CurrencyShow.h"
#include "core/hub/EconomyCalls.h"

#include "core/Hub.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/Header.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kIconWidth = 28;
constexpr double kIconGap = 5;
constexpr double kFontSize = 40;
// The tween in setCurrency() and both property overrides must use this same name, or the count
// would end up in MainView's properties.
const QString kCount = QStringLiteral("currentCurrency");

double heldCurrency() {
    return Start::current().settingsModel().getSetting(QStringLiteral("currency")).toDouble();
}

// The count passes through fractions, so the text is rounded: 12.5 shows as "13".
QString shown(double value) {
    return QString::number(qint64(std::llround(value)));
}

} // namespace

CurrencyShow::CurrencyShow(const QString& direction, double width) : direction_(direction), width_(width) {
    setName(QStringLiteral("CurrencyShow"));
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { onAddedToStage(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { onRemovedFromStage(); });
}

void CurrencyShow::build() {
    built_ = true;
    const double s = viewsupport::scaleY();
    const double height = Header::HEADER_HEIGHT * s;
    // The default width leaves 203 - 5 - 28 = 170 units for the number. The floor of 1 keeps the
    // label's width positive when width_ is 33 or less.
    const double labelWidth = std::max(1.0, width_ - kIconGap - kIconWidth) * s;
    numberRoom_ = labelWidth;
    icon_ = viewsupport::image(QStringLiteral("duze_icon"));
    icon_->setWidth(kIconWidth * s);
    icon_->setHeight(26 * s);
    icon_->setTouchable(false);

    display::TextFormat f;
    f.font = QStringLiteral("Lato-Regular");
    f.size = kFontSize * s;
    f.color = viewsupport::themeColor(QStringLiteral("CurrencyIcon.Label"));
    f.hAlign = isRightAligned() ? display::HAlign::Right : display::HAlign::Left;
    f.vAlign = display::VAlign::Center;
    // Both values start at the held one, so the first display runs no count.
    currentCurrency_ = nextCurrency_ = heldCurrency();
    currencyLabel_ = new display::TextField(labelWidth, 56 * s, QString(), f);
    currencyLabel_->setWordWrap(false);
    currencyLabel_->setTouchable(false);
    showNumber(currentCurrency_);

    const double width = labelWidth + kIconGap * s + icon_->width();
    hitArea_ = addChild(new HitArea(width, height));
    addChild(currencyLabel_);
    addChild(icon_);
    // The number pops from its end beside the icon (right) or from its start (left).
    currencyLabel_->setPivotX(isRightAligned() ? labelWidth : 0);
    // With the pivot at half height, the pop grows evenly up and down around the bar's middle.
    currencyLabel_->setPivotY(currencyLabel_->height() / 2);
    currencyLabel_->setY(height / 2);
    icon_->setY((height - icon_->height()) / 2);
    if (isRightAligned()) {
        icon_->setX(width - icon_->width());
        currencyLabel_->setX(labelHome());
    } else {
        currencyLabel_->setX(0);
        // The icon follows the end of the text, not of the label, so it has to be placed after the
        // number is set.
        icon_->setX(currencyLabel_->textBounds().right() + kIconGap * s);
    }
}

double CurrencyShow::labelHome() const {
    // The pivot is the label's right end: 5 (scaled) left of the icon.
    return icon_->x() - kIconGap * viewsupport::scaleY();
}

void CurrencyShow::onAddedToStage() {
    // Read before build() sets built_; otherwise the first display would also call setCurrency()
    // and pop without a change.
    const bool returning = built_;
    if (!built_) build();
    if (!currencyListener_.active())
        currencyListener_ =
            app->sprite().listen(Hub::CURRENCY_CHANGED, [this](const display::Event&) { setCurrency(); });
    if (!touchListener_.active())
        touchListener_ = listen(display::TouchEvent::TOUCH, [this](const display::Event& e) {
            const auto* touch = display::TouchEvent::from(e);
            if (!clickable_ || !touch || !touch->getTouch(this, display::TouchPhase::Ended)) return;
            playSound();
            EconomyCalls::current().showPaymentOverlay();
        });
    // What changed while it was away.
    if (returning) setCurrency();
}

// A count cut off here leaves currentCurrency_ at its last step. The return to the stage counts on
// from there and brings the label's scale back to 1.
void CurrencyShow::onRemovedFromStage() {
    stopAnimations();
    currencyListener_.reset();
    touchListener_.reset();
}

void CurrencyShow::stopAnimations() {
    anim::Juggler& juggler = anim::Juggler::main();
    // The count runs on this object and the pop on the label, so both targets have to be cleared.
    juggler.removeTweens(this);
    if (currencyLabel_) juggler.removeTweens(currencyLabel_);
}

void CurrencyShow::setCurrency() {
    if (!built_) return;
    nextCurrency_ = heldCurrency();
    if (!isRightAligned()) {
        currentCurrency_ = nextCurrency_;
        showNumber(currentCurrency_);
        icon_->setX(currencyLabel_->textBounds().right() + kIconGap * viewsupport::scaleY());
        return;
    }
    // A count still running stops where it is; the new one starts from the value shown, which
    // the label keeps until the count's first step, so the player sees it run.
    stopAnimations();
    showNumber(currentCurrency_);
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.tween(currencyLabel_, 0.3, {{"scaleX", POP_SCALE}, {"scaleY", POP_SCALE}});
    // The callbacks run later, when the counter may already be deleted; the guarded pointer turns
    // null then.
    QPointer<CurrencyShow> self(this);
    // The label grows during the first 0.3 s of the 0.6 s count, shrinks for 0.3 s after it and
    // then takes 0.1 s to settle at its place beside the icon, about 1 s in all.
    juggler.tween(this, ANIMATION_SPEED, {{kCount, nextCurrency_}}, [self] {
        if (!self) return;
        anim::Juggler::main().tween(self->currencyLabel_, 0.3, {{"scaleX", 1.0}, {"scaleY", 1.0}}, [self] {
            if (self) anim::Juggler::main().tween(self->currencyLabel_, 0.1, {{"x", self->labelHome()}});
        });
    });
}

void CurrencyShow::playSound() {
    viewsupport::playSound(QStringLiteral("click"));
}

double CurrencyShow::animProperty(const QString& name) const {
    return name == kCount ? currentCurrency_ : MainView::animProperty(name);
}

void CurrencyShow::setAnimProperty(const QString& name, double value) {
    if (name != kCount) {
        MainView::setAnimProperty(name, value);
        return;
    }
    // Kept unrounded, so a count that is interrupted goes on from the exact value.
    currentCurrency_ = value;
    if (currencyLabel_) showNumber(value);
}

void CurrencyShow::showNumber(double value) {
    currencyLabel_->setText(shown(value));
    // At its size while it fits; smaller, so it is never cut, once it does not.
    double size = kFontSize * viewsupport::scaleY();
    // Back to full size before measuring, so a short number after a long one grows again.
    if (currencyLabel_->format().size != size) currencyLabel_->setFontSize(size);
    // Text width does not follow the font size exactly, so the result is measured again, at most
    // three times. At scale 1, a number 200 wide in a room of 170 goes from size 40 to 40 * 170 /
    // 200 = 34.
    for (int pass = 0; pass < 3; ++pass) {
        const double natural = currencyLabel_->textBounds().width();
        if (natural <= numberRoom_) break;
        size *= numberRoom_ / natural;
        currencyLabel_->setFontSize(size);
    }
}
