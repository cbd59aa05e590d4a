#include "minigameview/Boost.h"

#include "core/Start.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "minigame/GameboostsModel.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "story/TutorialsModel.h"

Boost::Boost(const QString& type, const QString& picture, const QString& infoText)
    : type(type), picture_(picture), infoText_(infoText) {
    setName(type);
    buildOnFirstStage([this] { build(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        anim::Juggler::main().removeTweens(this);
        if (badgeLabel_) anim::Juggler::main().removeTweens(badgeLabel_);
        changeListener_.reset();
    });
}

QString Boost::stockType(const QString& boostType) {
    // The offers sell keys, bombs and blocks; each button draws on the stock its offer fills.
    if (boostType == QLatin1String("eraser") || boostType == QLatin1String("shot"))
        return QStringLiteral("key");
    if (boostType == QLatin1String("chargebonus")) return QStringLiteral("bomb");
    if (boostType == QLatin1String("colorburst")) return QStringLiteral("block");
    return boostType;
}

int Boost::stockOf(const QString& boostType) {
    const GameboostsModel::Boost* row =
        Start::current().gameboostsModel().getBoostByType(stockType(boostType));
    return row ? row->amount : 0;
}

QString Boost::badgeText(double amount) {
    if (amount > 99) return QStringLiteral("99");
    if (amount >= 1) return QString::number(qint64(amount));
    return QStringLiteral("+");
}

void Boost::build() {
    const double s = viewsupport::scaleY();
    face_ = addChild(new display::Sprite());
    Tutorial* tutorial = Start::current().tutorialsModel().getTutorialByKind(tutorialKind());
    const bool unlocked = tutorial && tutorial->status == 1;
    setActivated(unlocked);

    badge_ = face_->addChild(viewsupport::image(QStringLiteral("minigame_boost-anzahl-bg")));
    badge_->setWidth(BADGE * s);
    badge_->setHeight(BADGE * s);
    badge_->setTouchable(false);
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 12 * s;
    format.color = Qt::white;
    format.hAlign = display::HAlign::Center;
    format.vAlign = display::VAlign::Center;
    badgeLabel_ = face_->addChild(new display::TextField(BADGE * s, BADGE * s, QStringLiteral("00"), format));
    badgeLabel_->setWordWrap(false);
    badgeLabel_->setTouchable(false);
    badgeLabel_->setPivotX(BADGE * s / 2);
    badgeLabel_->setPivotY(BADGE * s / 2);

    changeListener_ = Start::current().gameboostsModel().listen(
        GameboostsModel::BOOST_CHANGED, [this](const display::Event&) { onBoostChanged(); });

    auto* hit = addChild(new HitArea(SIZE * s, SIZE * s));
    hit->addEventListener(display::TouchEvent::TOUCH, [this, hit](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(hit, display::TouchPhase::Ended)) onBoostClicked();
    });
    setActivated(unlocked);
    setAmount(stockOf(type));
}

void Boost::setActivated(bool on) {
    isActivated_ = on;
    if (!face_) return;
    const double s = viewsupport::scaleY();
    if (image_) image_->removeFromParent(true);
    image_ =
        face_->addChildAt(viewsupport::image(on ? picture_ : QStringLiteral("minigame_boost-gesperrt")), 0);
    image_->setWidth(SIZE * s);
    image_->setHeight(SIZE * s);
    image_->setTouchable(false);
    if (!badge_) return;
    badge_->setVisible(on);
    badgeLabel_->setVisible(on);
    // Its top-right corner 5 left of the picture's right edge and 20 below the top.
    badge_->setPosition(SIZE * s - 5 * s - badge_->width(), 20 * s);
    badgeLabel_->setPosition(badge_->x() + badge_->width() / 2, badge_->y() + badge_->height() / 2 + 2 * s);
}

void Boost::setAmount(double amount) {
    currentAmount_ = amount;
    if (!badgeLabel_) return;
    badgeLabel_->setText(badgeText(amount));
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(badgeLabel_);
    badgeLabel_->setScale(1);
    juggler.tween(badgeLabel_, 0.2, {{"scaleX", 1.6}, {"scaleY", 1.6}}, [this] {
        anim::Juggler::main().tween(badgeLabel_, 0.2, {{"scaleX", 1.0}, {"scaleY", 1.0}, {"delay", 0.2}});
    });
}

void Boost::onBoostChanged() {
    const int amount = stockOf(type);
    if (amount != currentAmount_) setAmount(amount);
}

void Boost::onBoostClicked() {
    dispatchEventWith(BOOST_TOUCHED, false, QVariantMap{{QStringLiteral("boost"), type}});
}

void Boost::showHighlight() {
    anim::Juggler::main().removeTweens(this);
    anim::Juggler::main().tween(this, 0.3, {{"scaleX", 1.4}, {"scaleY", 1.4}});
}

void Boost::removeHighlight() {
    anim::Juggler::main().removeTweens(this);
    anim::Juggler::main().tween(this, 0.3, {{"scaleX", 1.0}, {"scaleY", 1.0}});
}
