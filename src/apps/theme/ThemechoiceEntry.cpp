/*
 * Builds a page around one theme row and handles taps on its button. The parts are created once,
 * when the page first reaches the stage; setPreviewHeight() then fits preview and button row under
 * the title, and showPrice() switches the button between its priced and plain look. A tap on the
 * hit area goes to checkIsAvailable(), which either dispatches ONTRIGGERED or asks for a
 * confirmation that leads to buyTheme().
 */
#include "apps/theme/ThemechoiceEntry.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/Overlays.h"

#include "apps/AppsText.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/HitArea.h"
#include "frame/Theme.h"
#include "frame/ThemesModel.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

#include <QJsonObject>
#include <QPointer>
#include <algorithm>

using namespace viewsupport;

namespace {
constexpr double BUTTON_W = 370, BUTTON_H = 70;
}

// A null theme is allowed: the page then shows the faint panel without tick or price, and a tap
// does nothing.
ThemechoiceEntry::ThemechoiceEntry(Theme* theme, double height) : theme_(theme), previewHeight_(height) {
    buildOnFirstStage([this] { onAddedToStage(); });
}

// German uses the bare file name, other languages append theirs: `sea` becomes `sea_en` for `en`.
// If neither texture is known the versioned name is returned, so the caller must cope with getting
// no image for it.
QString ThemechoiceEntry::previewTexture() const {
    const QString language = Start::current().settingsModel().getLangugeString();
    const QString base = theme_ ? theme_->filename : QString();
    if (base.isEmpty()) return QString();
    const QString versioned = language == QLatin1String("de") ? base : base + QLatin1Char('_') + language;
    // A preview without a version for the language shows the common one.
    MyAssetManager* assets = MyAssetManager::getInstance();
    if (!assets->getTextureNames(versioned).contains(versioned) &&
        assets->getTextureNames(base).contains(base))
        return base;
    return versioned;
}

void ThemechoiceEntry::onAddedToStage() {
    const double sY = scaleY(), W = stageWidth();
    const QColor color = themeColor(QStringLiteral("Color"));
    title_ = addChild(appstext::wrapped(lang(theme_ ? theme_->name : QString()), Config::DEFAULT_FONT_REG,
                                        36 * sY, color, W - 80 * sY));
    title_->setPosition(40 * sY, 10 * sY);

    const QString texture = previewTexture();
    display::Image* picture =
        texture.isEmpty() ? nullptr : MyAssetManager::getInstance()->getTextureAsImage(texture);
    if (!picture) {
        // A theme whose preview is nowhere shows a faint panel of the preview's size, not a
        // glaring white block.
        picture = image(QStringLiteral("trans"));
        picture->setColor(color);
        picture->setAlpha(MISSING_PREVIEW_ALPHA);
    }
    preview_ = addChild(picture);
    preview_->setTouchable(false);

    buttonRow_ = addChild(new display::Sprite());
    skin_ = buttonRow_->addChild(image(QStringLiteral("btnborder_themechoice")));
    skin_->readjustSize(BUTTON_W * sY, BUTTON_H * sY);
    skin_->setColor(color);
    label_ = buttonRow_->addChild(appstext::line(lang(QStringLiteral("Auswählen")), Config::DEFAULT_FONT_REG,
                                                 36 * sY, color, BUTTON_W * sY - 160 * sY));
    coin_ = buttonRow_->addChild(image(QStringLiteral("duze_icon")));
    coin_->readjustSize(42 * sY, 39 * sY);
    coin_->setPosition(20 * sY, (BUTTON_H * sY - coin_->height()) / 2);
    coin_->setTouchable(false);
    price_ = buttonRow_->addChild(
        appstext::line(QString::number(THEME_PRICE), Config::DEFAULT_FONT_BOLD, 32 * sY, color));
    price_->setPosition(coin_->x() + coin_->width() + 8 * sY, (BUTTON_H * sY - price_->height()) / 2);
    tick_ = buttonRow_->addChild(image(QStringLiteral("flag_choice_btn_ok")));
    tick_->readjustSize(54 * sY, 54 * sY);
    tick_->setPosition(BUTTON_W * sY - 54 * sY - 10 * sY, (BUTTON_H * sY - 54 * sY) / 2);
    tick_->setTouchable(false);
    tick_->setVisible(theme_ && theme_->is_active == 1);
    // Added last, the hit area lies over skin, label and price and takes the touches for the whole
    // button.
    hit_ = buttonRow_->addChild(new HitArea(BUTTON_W * sY, BUTTON_H * sY));
    hit_->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(hit_, display::TouchPhase::Ended)) checkIsAvailable();
    });
    showPrice(theme_ && theme_->available == 0);
    setPreviewHeight(previewHeight_);
}

// Places the label from scratch, so repeated calls do not add up: at scale 1 a label 200 wide
// stands at x 85 without the price and at 155 with it.
void ThemechoiceEntry::showPrice(bool on) {
    const double sY = scaleY();
    coin_->setVisible(on);
    price_->setVisible(on);
    // With the price at the left the label moves 70 px to the right.
    label_->setPosition((BUTTON_W * sY - label_->width()) / 2 + (on ? 70 * sY : 0),
                        (BUTTON_H * sY - label_->height()) / 2);
}

// Before the build only the height is kept, and onAddedToStage() applies it. At scale 1, a height
// of 600 with the title ending at 60 gives a preview 430 high and 215 wide; the 40 px are 20 above
// it, 10 below it and 10 left under the button.
void ThemechoiceEntry::setPreviewHeight(double height) {
    previewHeight_ = height;
    if (!preview_) return;
    const double sY = scaleY(), W = stageWidth();
    const double titleBottom = title_->y() + title_->height();
    double h = height - BUTTON_H * sY - titleBottom - 40 * sY;
    // The lower bound keeps a small height from giving a negative size; the upper one keeps the
    // preview, half as wide as high, within the stage width.
    h = std::clamp(h, 1.0, 2 * W);
    preview_->readjustSize(h / 2, h);
    preview_->setPosition((W - h / 2) / 2, titleBottom + 20 * sY);
    buttonRow_->setPosition((W - BUTTON_W * sY) / 2, preview_->y() + h + 10 * sY);
}

// Shifts from the present place, so calls add up until setPreviewHeight() places the row anew.
void ThemechoiceEntry::rePosDuze(double gap) {
    if (buttonRow_) buttonRow_->setY(buttonRow_->y() + gap);
}

void ThemechoiceEntry::checkIsAvailable() {
    if (!theme_) return;
    if (theme_->available != 0) {
        dispatchEventWith(ONTRIGGERED, false, QVariantMap{{QStringLiteral("name"), theme_->id}});
        return;
    }
    // The answer may come after the page is gone; the guarded pointer is null then and nothing is
    // bought.
    QPointer<ThemechoiceEntry> self(this);
    Overlays::current().showPopupKey(QStringLiteral("Möchtest du dieses Theme für 25 DuzE kaufen?"),
                                     QStringLiteral("confirm"), [self](bool yes) {
                                         if (self && yes) self->buyTheme();
                                     });
}

void ThemechoiceEntry::buyTheme() {
    // Too little currency: changeCurrency asks itself and nothing is bought.
    if (!EconomyCalls::current().changeCurrency(-THEME_PRICE)) return;
    // Reached only after payment: the next tap takes the dispatching branch of checkIsAvailable().
    theme_->available = 1;
    showPrice(false);
    Start::current().settingsModel().saveEvent(QJsonObject{
        {QStringLiteral("kind"), QStringLiteral("theme_bought")}, {QStringLiteral("price"), THEME_PRICE}});
    Start::current().themesModel().setAvailable(theme_, 1);
}
