/*
 * Runs the buy-turns dialog from opening to answer. Each opening stores a callback, opens the
 * panel and then decides whether the advert tile is hung below it. The bar's buttons and the tile
 * both end in an answer by name, which is translated into the word the caller expects. The
 * callback is given up with the first answer or on removal, so one opening answers at most once.
 */
#include "minigameview/PopupBuyturnsWrapper.h"
#include "core/hub/EconomyCalls.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "minigameview/PopupBuyturns.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

using namespace viewsupport;

PopupBuyturnsWrapper::PopupBuyturnsWrapper() {
    setName(QStringLiteral("PopupBuyturnsWrapper"));
    bar_ = addBar(QStringLiteral("popup_bottom"), 60,
                  {{QStringLiteral("cancel"), QStringLiteral("Nein"), QStringLiteral("Popup.BtnCloseLabel")},
                   {QStringLiteral("confirm"), QStringLiteral("Ja"), QStringLiteral("Popup.BtnOkLabel")}});
}

QString PopupBuyturnsWrapper::adText(int turns) {
    // The singular text takes no number. The plural one may mark its place with "%s1", which is
    // brought to "%s" before the number goes in, so that the 1 is not left standing beside it.
    const QString text = turns == 1 ? lang(QStringLiteral("Unlock turn through ads"))
                                    : replaceFirst(lang(QStringLiteral("Unlock turns through ads"))
                                                       .replace(QStringLiteral("%s1"), QStringLiteral("%s")),
                                                   QString::number(turns));
    return text.toUpper();
}

void PopupBuyturnsWrapper::show(PopupBuyturns* sprite, int turnsByAds, std::function<void(const QString&)> cb,
                                const QString& sound) {
    cb_ = std::move(cb);
    button(QStringLiteral("cancel"))->setText(lang(QStringLiteral("Nein")));
    open(sprite, bar_, 30, sound);
    // The tile of an earlier opening goes first, since the test below may turn out differently
    // this time.
    if (adTile_) {
        adTile_->removeFromParent(true);
        adTile_ = nullptr;
    }
    // Decided once, at the opening.
    const SettingsModel& settings = Start::current().settingsModel();
    const int turns = int(settings.getSettingInt(QStringLiteral("turns_adview")));
    const int limit = int(settings.getSettingInt(QStringLiteral("turns_adview_limit")));
    // A setting of 0 turns the offer off, and the limit itself is already too many: with a limit
    // of 10, a play that got 5 turns by adverts is offered more, one that got 10 is not. The
    // advert is asked for last, only when the numbers allow it.
    if (turns > 0 && limit > turnsByAds && EconomyCalls::current().isAdReady(QStringLiteral("bonusturns")))
        addAdTile(turns);
}

// Called after open, because the tile's place is taken from the panel's height.
void PopupBuyturnsWrapper::addAdTile(int turns) {
    adTile_ = panel()->addChild(new display::Sprite());
    adTile_->setName(QStringLiteral("adTile"));
    display::Image* bg = adTile_->addChild(image(QStringLiteral("starunlock_info_bg")));
    bg->setWidth(PANEL_WIDTH);
    bg->setHeight(77);
    display::Image* icon = adTile_->addChild(image(QStringLiteral("videoicon")));
    icon->setWidth(72);
    icon->setHeight(48);
    // Centres the 48 high icon in the 77 high tile, at 14.5 from its top.
    icon->setPosition(14, (77 - 48) / 2.0);
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 24;
    format.color = Qt::white;
    format.vAlign = display::VAlign::Center;
    auto* text = adTile_->addChild(new display::TextField(PANEL_WIDTH - 110, 77, adText(turns), format));
    text->setWordWrap(true);
    // The icon ends at 14 + 72 = 86, so the text starts 12 after it; its width of PANEL_WIDTH -
    // 110 leaves another 12 at the right edge.
    text->setPosition(98, 0);
    text->setTouchable(false);
    icon->setTouchable(false);
    // Added last and as large as the tile, so one area takes the touch wherever the tile is hit;
    // text and icon are untouchable for the same reason.
    auto* hit = adTile_->addChild(new HitArea(PANEL_WIDTH, 77));
    hit->addEventListener(display::TouchEvent::TOUCH, [this, hit](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(hit, display::TouchPhase::Ended)) tapped(QStringLiteral("ad"));
    });
    adTile_->setY(panelHeight() + 20);
}

void PopupBuyturnsWrapper::answered(const QString& name) {
    // Taken out before the call: the callback may open the next buy-turns dialog, which replaces
    // this frame, so no member is touched after it.
    const auto cb = std::exchange(cb_, nullptr);
    if (!cb) return;
    // Any name other than "confirm" and "ad" counts as a refusal.
    cb(name == QLatin1String("confirm") ? QStringLiteral("purchase")
       : name == QLatin1String("ad")    ? QStringLiteral("ad")
                                        : QStringLiteral("cancelled"));
}
