// The desktop's advert service: a test advert that loads in a moment, covers the host while it
// counts down, and reports reward and dismissal, or dismissal alone when closed early.
#include "platform/device/DesktopAdvertService.h"
#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"

#include <QDir>
#include <gtest/gtest.h>

using device::DesktopAdvertService;

namespace {

class DesktopAdvertServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock().cancelAll();
        clock().useManual();
        // Something to cover: a page-like ground with a strip of colour.
        stage.addChild(new display::Quad(640, 1136, QColor(0xf2, 0xf2, 0xf7)));
        stage.addChild(new display::Quad(640, 120, QColor(0x3a, 0x4a, 0x78)));
    }
    void TearDown() override {
        clock().cancelAll();
        clock().useReal();
    }
    static timekeeping::Clock& clock() { return timekeeping::Clock::instance(); }
    display::DisplayObject* advertOnStage() const {
        return stage.getChildByName(QStringLiteral("testAdvert"));
    }
    // An advert of the service with its reports written into `reports`.
    std::unique_ptr<device::AdvertObject> advert(bool rewarded) {
        std::unique_ptr<device::AdvertObject> a = rewarded
                                                      ? service.createRewardedVideo(QStringLiteral("unit"))
                                                      : service.createInterstitial(QStringLiteral("unit"));
        device::AdHandlers h;
        h.loaded = [this] { reports << "loaded"; };
        h.shown = [this] { reports << "shown"; };
        h.showFailed = [this] { reports << "showFailed"; };
        h.rewardEarned = [this] { reports << "reward"; };
        h.dismissed = [this] { reports << "dismissed"; };
        a->setHandlers(h);
        return a;
    }
    display::Stage stage{QSize(640, 1136)};
    DesktopAdvertService service{[this]() -> display::DisplayObjectContainer* { return &stage; }};
    QStringList reports;
};

TEST_F(DesktopAdvertServiceTest, ARewardedVideoEarnsItsRewardWhenItsTimeIsUp) {
    auto video = advert(true);
    video->show();
    clock().advance(0);
    EXPECT_EQ(reports, QStringList{"showFailed"}) << "nothing loaded yet";
    reports.clear();
    video->load({});
    clock().advance(DesktopAdvertService::LOAD_MS - 1);
    EXPECT_FALSE(video->isLoaded());
    clock().advance(1);
    EXPECT_TRUE(video->isLoaded());
    video->show();
    EXPECT_FALSE(video->isLoaded()) << "a shown video is spent";
    ASSERT_NE(advertOnStage(), nullptr);
    EXPECT_EQ(stage.getChildIndex(advertOnStage()), stage.numChildren() - 1) << "over everything";
    clock().advance(2000);
    EXPECT_EQ(reports, (QStringList{"loaded", "shown"}));
    auto* countdown = dynamic_cast<display::TextField*>(
        static_cast<display::DisplayObjectContainer*>(advertOnStage())->getChildAt(-2));
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->text(), "Reward in 3 s");
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    EXPECT_TRUE(stage.saveScreenshot(QStringLiteral(TEST_OUTPUT_DIR "/desktop_test_advert.png")));
    clock().advance(DesktopAdvertService::SHOW_MS - 2000);
    EXPECT_EQ(reports, (QStringList{"loaded", "shown", "reward", "dismissed"}));
    EXPECT_EQ(advertOnStage(), nullptr);
}

TEST_F(DesktopAdvertServiceTest, ClosingEarlyDismissesWithoutTheReward) {
    for (bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded);
        reports.clear();
        auto a = advert(rewarded);
        a->load({});
        clock().advance(DesktopAdvertService::LOAD_MS);
        a->show();
        clock().advance(1000);
        auto* close =
            dynamic_cast<display::Button*>(stage.getChildByName(QStringLiteral("testAdvertClose"), true));
        ASSERT_NE(close, nullptr);
        stage.tap(close->getBounds(nullptr).center());
        EXPECT_EQ(reports, (QStringList{"loaded", "shown", "dismissed"}));
        clock().advance(DesktopAdvertService::SHOW_MS);
        EXPECT_EQ(reports.size(), 3) << "nothing more once closed";
        EXPECT_EQ(advertOnStage(), nullptr);
    }
}

TEST_F(DesktopAdvertServiceTest, AnAdvertDroppedWhileShowingReportsToNobody) {
    auto video = advert(true);
    video->load({});
    clock().advance(DesktopAdvertService::LOAD_MS);
    video->show();
    video.reset();
    clock().advance(DesktopAdvertService::SHOW_MS);
    EXPECT_EQ(reports, QStringList{"loaded"});
    EXPECT_EQ(advertOnStage(), nullptr) << "it still ends and goes";
}

} // namespace
