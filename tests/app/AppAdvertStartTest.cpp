// The advert layer as the game's own start brings it up: the home screen starts it 600 ms after
// it shows (after the first start's message on a new game), once per run, never on a desktop.
#include "AppStartupTestSupport.h"

#include "contacts/PhoneCall.h"
#include "economy/AdvertsAds.h"
#include "economyview/PaymentOverlay.h"
#include "frame/ContainerPage.h"
#include "frame/Popup.h"
#include "platform/display/Button.h"
#include "support/FakeAdvertLayer.h"

namespace {

class AdvertStartTest : public StartStage {
protected:
    // Adverts on, the daily currency video on; the first start's message already seen unless asked.
    void advertsOn(bool firstStartSeen = true) {
        returningPlayer();
        sql("UPDATE settings SET ads_ironsource_active = 1, ad_duze = 5, ad_duze_noad = 0, "
            "interstitial_timeout = 0, ask_idfa = 0;");
        sql(firstStartSeen ? "UPDATE tutorials SET status = 2 WHERE kind = 'popup_firststart';"
                           : "UPDATE tutorials SET status = 0 WHERE kind = 'popup_firststart';");
    }
    // The currency overlay opened as the header's counter opens it; null when it did not open.
    PaymentOverlay* openPayment() {
        app->showPaymentOverlay();
        run(1000);
        return dynamic_cast<PaymentOverlay*>(app->paymentOverlay());
    }
    void tapCentre(const display::DisplayObject* obj) { stage()->tap(obj->getBounds(nullptr).center()); }
};

TEST_F(AdvertStartTest, TheHomeScreenStartsTheAdvertsOnceAndTheCurrencyOverlayOffersAVideo) {
    advertsOn();
    startGame();
    const auto phone = testsupport::useFakeAdvertDevice(app);
    ASSERT_TRUE(pump(
        [&] { return started() && app->activeContainerPage() && app->activeContainerPage()->visible(); }));
    EXPECT_TRUE(app->advertsService() == nullptr) << "not before 600 ms";
    run(600);
    ASSERT_FALSE(app->advertsService() == nullptr);
    EXPECT_EQ(phone->builds, 1);
    ASSERT_NE(phone->service, nullptr);
    EXPECT_EQ(phone->service->initialiseCalls, 1);
    EXPECT_NE(app->attributionSDK(), nullptr);
    run(500); // the slot's video loads
    EXPECT_TRUE(app->isAdReady(QStringLiteral("duze")));
    PaymentOverlay* overlay = openPayment();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->visible());
    EXPECT_NE(overlay->videoTile(), nullptr) << "a rewarded video is offered";

    // Every later show of the home screen asks again; the layer stays the one of the run.
    QPointer<AdvertsAds> layer = app->advertsService();
    app->addPage(QStringLiteral("Settings"));
    run(500);
    app->addPage(QStringLiteral("ContainerPage"));
    run(1200);
    EXPECT_EQ(app->advertsService(), layer.data());
    EXPECT_EQ(phone->builds, 1);
}

TEST_F(AdvertStartTest, OnANewGameTheAdvertsWaitForTheFirstStartsMessageToClose) {
    advertsOn(false);
    startGame();
    const auto phone = testsupport::useFakeAdvertDevice(app);
    ASSERT_TRUE(pump(
        [&] { return started() && app->activeContainerPage() && app->activeContainerPage()->visible(); }));
    // The unknown caller rings a second after the first show; the player declines.
    ASSERT_TRUE(pump([&] { return app->activePhoneCall() != nullptr; }, 5000));
    auto* call = dynamic_cast<PhoneCall*>(app->activePhoneCall());
    ASSERT_NE(call, nullptr);
    call->hide();
    ASSERT_TRUE(pump([&] { return app->popup() && app->popup()->visible(); }, 5000));
    run(2000); // the message stays up as long as the player leaves it
    EXPECT_TRUE(app->advertsService() == nullptr);
    EXPECT_EQ(phone->builds, 0);

    tapCentre(app->popup()->infoButton());
    run(599);
    EXPECT_TRUE(app->advertsService() == nullptr);
    run(1);
    EXPECT_FALSE(app->advertsService() == nullptr) << "600 ms after the message closed";
    EXPECT_EQ(phone->builds, 1);
}

TEST_F(AdvertStartTest, OnTheDesktopTheHomeScreenStartsNoAdverts) {
    advertsOn();
    startGame();
    ASSERT_EQ(Config::getInstance()->os(), "win");
    ASSERT_TRUE(pump(
        [&] { return started() && app->activeContainerPage() && app->activeContainerPage()->visible(); }));
    run(5000);
    EXPECT_TRUE(app->advertsService() == nullptr);
    EXPECT_EQ(app->attributionSDK(), nullptr);
    EXPECT_FALSE(app->isAdReady(QStringLiteral("duze")));
    PaymentOverlay* overlay = openPayment();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->videoTile(), nullptr);
}

} // namespace
