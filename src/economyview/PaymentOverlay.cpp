#include "economyview/PaymentOverlay.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/Overlays.h"

#include "core/Hub.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "economyview/PaymentOverlayEntryAd.h"
#include "frame/ViewSupport.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"

#include <QPointer>
#include <memory>

PaymentOverlay::PaymentOverlay() : PurchaseOverlay(ItemEntrance::Fade) {
    setName(QStringLiteral("PaymentOverlay"));
}

bool PaymentOverlay::hasOffer() {
    SettingsModel& settings = Start::current().settingsModel();
    // Asked first: it starts the day's count afresh before the tile reads it.
    return settings.isBicAdsActive() && EconomyCalls::current().adsActive() &&
           (settings.getSettingInt(QStringLiteral("ad_duze_noad")) == 1 ||
            EconomyCalls::current().isAdReady(QStringLiteral("duze")));
}

void PaymentOverlay::buildContent() {
    Overlays::current().startLoading();
    if (hasOffer()) {
        videoTile_ = tileGroup()->addChild(new PaymentOverlayEntryAd());
        // Grows from its centre.
        videoTile_->setPivotX(videoTile_->width() / 2);
        videoTile_->setPivotY(videoTile_->height() / 2);
        videoTile_->setPosition(videoTile_->width() / 2, videoTile_->height() / 2);
        videoTile_->addEventListener(OfferTile::TAPPED,
                                     [this](const display::Event&) { onVideoTileTapped(); });
        addTile(videoTile_);
    } else {
        // An empty panel would leave the player looking for something to tap.
        const double sY = viewsupport::scaleY();
        display::TextFormat f;
        f.font = QStringLiteral("Lato-Regular");
        f.size = 30 * sY;
        // The theme's text colour on its own background, which the panel is tinted with.
        f.color = viewsupport::themeColor(QStringLiteral("Color"));
        f.hAlign = display::HAlign::Center;
        f.vAlign = display::VAlign::Top;
        emptyLine_ = new display::TextField(viewsupport::stageWidth() - 80 * sY, 10,
                                            viewsupport::lang(QStringLiteral("duze_nooffer")), f);
        emptyLine_->setWordWrap(true);
        emptyLine_->setAutoSize(display::TextAutoSize::Vertical);
        emptyLine_->setTouchable(false);
        emptyLine_->setY(40 * sY);
        tileGroup()->addChild(emptyLine_);
    }
    tileGroup()->setX((viewsupport::stageWidth() - tileGroup()->width()) / 2);
    Overlays::current().stopLoading();
    show();
}

void PaymentOverlay::close() {
    EconomyCalls::current().resolvePendingPurchases(false);
    hide();
}

void PaymentOverlay::onVideoTileTapped() {
    SettingsModel* settings = &Start::current().settingsModel();
    if (!EconomyCalls::current().adsActive() || !EconomyCalls::current().isAdReady(QStringLiteral("duze"))) {
        Overlays::current().showPopupKey(QStringLiteral("ads_error_novideo"));
        return;
    }
    if (!settings->isBicAdsActive()) return;
    const qint64 limit = settings->getSettingInt(QStringLiteral("ad_duze_limit"));
    if (limit > 0 && settings->getSettingInt(QStringLiteral("ad_duze_count")) >= limit) {
        Overlays::current().showPopupKey(QStringLiteral("ad_duze_limit"));
        return;
    }
    if (EconomyCalls::current().playAd(QStringLiteral("duze")))
        listenForReward(app);
    else
        Overlays::current().showPopupKey(QStringLiteral("ads_error_notloaded"));
    // The purchases that wait for currency wait for the reward as well.
    hide();
}

void PaymentOverlay::listenForReward(Hub* app) {
    auto id = std::make_shared<quint64>(0);
    HubPointer hub(app);
    *id = app->sprite().addEventListener(
        Hub::AD_FINISHED,
        [hub, id](const display::Event& e) {
            if (!hub) return;
            hub->sprite().removeEventListener(*id);
            if (e.data.toMap().value(QStringLiteral("result")).toString() != QLatin1String("success"))
                return; // closed early: nothing is granted and the queue stays
            // Owned by the start: a reload takes the listener and the reward's wait with it.
            SettingsModel* settings = &Start::current().settingsModel();
            const qint64 reward = settings->getSettingInt(QStringLiteral("ad_duze"));
            settings->setSetting(QStringLiteral("ad_duze_count"),
                                 settings->getSettingInt(QStringLiteral("ad_duze_count")) + 1);
            settings->saveEvent({{"kind", "duze_ad"}, {"amount", reward}});
            timekeeping::Clock::instance().singleShot(
                REWARD_DELAY_MS,
                [hub] {
                    // The amount as it stands then: a settings answer may have changed it.
                    if (hub)
                        EconomyCalls::current().changeCurrency(double(
                            Start::current().settingsModel().getSettingInt(QStringLiteral("ad_duze"))));
                },
                hub->startScope());
        },
        app->startScope());
}
