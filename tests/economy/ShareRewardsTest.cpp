// The share-for-lives rewards: a share on the social network pays its lives once it completed, a
// share through the messenger 2500 ms after its send screen opened; each pays once per
// installation, and a share that could not happen pays nothing.
#include "AdvertStage.h"

#include "economy/FbUtil.h"
#include "support/FakeMessengerShare.h"
#include "support/FakeSocialService.h"

namespace {

using Share = device::SocialService::ShareResult;
using testsupport::FakeMessengerShare;
using testsupport::FakeSocial;
using testsupport::SocialLog;

class ShareRewardsTest : public AdvertStage {
protected:
    void start() {
        AdvertStage::start();
        if (HasFatalFailure()) return;
        setSetting("share_heart_reward", 2);
        setSetting("share_heart_whatsapp_reward", 3);
    }
    void setSetting(const char* key, const QVariant& value) {
        app->settingsModel()->setSetting(QString::fromLatin1(key), value);
    }
    int setting(const char* key) const {
        return int(app->settingsModel()->getSettingInt(QString::fromLatin1(key)));
    }
    // The social network of a phone, answering shares as the test says.
    FakeSocial* socialNetwork(bool supported = true) {
        auto service = std::make_unique<FakeSocial>(social, supported);
        FakeSocial* fake = service.get();
        app->setSocialUtility(std::make_unique<FbUtil>(std::move(service)));
        return fake;
    }
    FakeMessengerShare* messenger(bool installed = true) {
        auto share = std::make_unique<FakeMessengerShare>();
        share->installed = installed;
        FakeMessengerShare* fake = share.get();
        app->setMessengerShare(std::move(share));
        return fake;
    }
    QList<QJsonObject> shareEvents() const {
        QList<QJsonObject> out;
        for (const QJsonObject& e : events)
            if (e.value("kind") == "share") out << e;
        return out;
    }

    SocialLog social;
};

TEST_F(ShareRewardsTest, ACompletedShareOnTheSocialNetworkPaysItsLivesOnce) {
    struct Case {
        const char* name;
        Share answer;
        int finishedBefore;
        int lifes; // after the answer, from 3
        bool paid; // the event and the flag
        bool failedPopup;
    };
    const Case cases[] = {
        {"completed", Share::Completed, 0, 5, true, false},
        {"completed, already paid", Share::Completed, 1, 3, false, false},
        {"cancelled", Share::Cancelled, 0, 3, false, true},
        {"failed", Share::Failed, 0, 3, false, true},
    };
    start();
    FakeSocial* fake = socialNetwork();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSetting("lifes", 3);
        setSetting("share_heart_finished", c.finishedBefore);
        events.clear();
        app->hidePopup();
        advance(1000);
        app->shareForLifes();
        EXPECT_EQ(social.sharedLinks.last(), "fb_share_link");
        ASSERT_TRUE(fake->shareAnswer);
        std::exchange(fake->shareAnswer, {})(c.answer);
        EXPECT_EQ(setting("lifes"), c.lifes);
        EXPECT_EQ(setting("share_heart_finished"), c.paid || c.finishedBefore ? 1 : 0);
        const QList<QJsonObject> paid = shareEvents();
        if (c.paid) {
            ASSERT_EQ(paid.size(), 1);
            EXPECT_EQ(paid[0], (QJsonObject{{"kind", "share"}, {"type", "facebook"}, {"amount", 2}}));
        } else {
            EXPECT_TRUE(paid.isEmpty());
        }
        advance(500);
        EXPECT_EQ(popupText(), c.failedPopup ? "share_failed" : "");

        // The share's answer is heard once: a later report of another share pays nothing here.
        setSetting("share_heart_finished", 0);
        app->fbShareFinished(true);
        EXPECT_EQ(setting("lifes"), c.lifes);
    }
}

TEST_F(ShareRewardsTest, ASocialNetworkThatCannotShareSaysSoAndADesktopHasNone) {
    start();
    app->shareForLifes(); // no social network on a desktop: nothing happens
    advance(500);
    EXPECT_EQ(popupText(), "");
    EXPECT_TRUE(shareEvents().isEmpty());

    // A service that could not start answers at once, before any dialog.
    socialNetwork(false);
    app->shareForLifes();
    advance(500);
    EXPECT_EQ(popupText(), "share_failed");
    EXPECT_EQ(setting("lifes"), 3);
    EXPECT_TRUE(social.sharedLinks.isEmpty());
}

TEST_F(ShareRewardsTest, AMessengerSharePaysItsLives2500msAfterItsSendScreenOnce) {
    start();
    FakeMessengerShare* fake = messenger();
    app->shareWhatsappForLifes();
    EXPECT_EQ(fake->sent, QStringList{"whatsapp_share_text"});
    app->shareWhatsappForLifes(); // a second tap before the first pays
    advance(2499);
    EXPECT_EQ(setting("lifes"), 3);
    advance(1);
    EXPECT_EQ(setting("lifes"), 6);
    EXPECT_EQ(setting("share_heart_whatsapp_finished"), 1);
    ASSERT_EQ(shareEvents().size(), 1);
    EXPECT_EQ(shareEvents()[0], (QJsonObject{{"kind", "share"}, {"type", "whatsapp"}, {"amount", 3}}));
    advance(100);
    EXPECT_EQ(setting("lifes"), 6) << "the second share pays nothing";

    app->shareWhatsappForLifes();
    advance(3000);
    EXPECT_EQ(fake->sent.size(), 3) << "sharing again is allowed";
    EXPECT_EQ(setting("lifes"), 6);
    EXPECT_EQ(shareEvents().size(), 1);
}

TEST_F(ShareRewardsTest, WithoutAMessengerNothingIsSharedOrPaid) {
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "the desktop's own" : "a phone without the messenger");
        start();
        if (desktop)
            app->setMessengerShare(nullptr);
        else
            messenger(false);
        app->shareWhatsappForLifes();
        advance(3000);
        EXPECT_EQ(setting("lifes"), 3);
        EXPECT_EQ(setting("share_heart_whatsapp_finished"), 0);
        EXPECT_TRUE(shareEvents().isEmpty());
        quit();
    }
}

} // namespace
