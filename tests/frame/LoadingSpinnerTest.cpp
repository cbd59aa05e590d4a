// The spinner and the start-up animation: which sequence plays for which colour, playing on the
// stage's frames, and staying empty and harmless when the loading atlas is missing.
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "frame/Loading.h"
#include "frame/PreLoading.h"
#include "frame/Preloader.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture with a bare stage and no App. The clock, Config and the asset manager are shared
// objects, so it sets them before a test and puts clock and assets back after it.
class LoadingSpinnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Callbacks left by an earlier test go first; the manual clock then moves only when a test
        // advances it.
        timekeeping::Clock::instance().cancelAll();
        timekeeping::Clock::instance().useManual();
        Config::getInstance()->updateMetrics(640, 1136);
        assets()->purge();
        assets()->setAssetsRoot(TEST_ASSETS_DIR);
        stage = std::make_unique<display::Stage>(QSize(640, 1136));
        root = new display::Sprite();
        stage->setRootObject(root);
    }
    void TearDown() override {
        // The stage goes before the purge, because its views hold frames in use until they are
        // gone.
        stage.reset();
        assets()->purge();
        assets()->setAssetsRoot(QString());
        timekeeping::Clock::instance().cancelAll();
        timekeeping::Clock::instance().useReal();
    }
    void loadAtlases() {
        assets()->enqueue("graphics/atlases");
        bool loaded = false;
        assets()->loadQueue([&] { loaded = true; });
        // The queue reports its end through the clock; advance(0) runs what is due without moving
        // the time.
        timekeeping::Clock::instance().advance(0);
        ASSERT_TRUE(loaded);
    }
    static MyAssetManager* assets() { return MyAssetManager::getInstance(); }

    std::unique_ptr<display::Stage> stage;
    display::Sprite* root = nullptr;
};

TEST_F(LoadingSpinnerTest, EachColourPlaysItsOwnSequenceCentredOnItsPlace) {
    loadAtlases();
    auto* spinner = root->addChild(new Loading(320, 600, 0.5));
    EXPECT_EQ(spinner->playing(), "") << "hidden until started";
    EXPECT_FALSE(spinner->holder()->visible());
    // An empty or unknown colour falls back to blue, while a call without an argument plays black,
    // so the two are not the same. The spinner is not stopped between the rows: a new start
    // replaces the running sequence.
    const struct {
        QString asked, plays;
    } cases[] = {{"white", "white"}, {"black", "black"}, {"", "blue"}, {"purple", "blue"}};
    for (const auto& c : cases) {
        spinner->startLoading(c.asked);
        EXPECT_EQ(spinner->playing(), c.plays) << c.asked.toStdString();
    }
    spinner->startLoading();
    EXPECT_EQ(spinner->playing(), "black") << "black by default";
    // The constructor's place is the centre: 80 pixels at 0.5 give 40, so the spinner spans about
    // 300 to 340 around 320.
    const QRectF bounds = spinner->holder()->getBounds(nullptr);
    EXPECT_NEAR(bounds.center().x(), 320, 1);
    EXPECT_NEAR(bounds.center().y(), 600, 1);
    EXPECT_NEAR(bounds.width(), 40, 1) << "80-pixel frames at scale 0.5";
    spinner->stopLoading();
    EXPECT_EQ(spinner->playing(), "");
    EXPECT_FALSE(spinner->holder()->visible());
}

TEST_F(LoadingSpinnerTest, SpinnerReleasesItsFramesWhenRemovedAndBuildsAgainWhenBack) {
    loadAtlases();
    auto* spinner = root->addChild(new Loading(100, 100, 1));
    spinner->startLoading("white");
    EXPECT_GT(assets()->useCount("spinner_white_00"), 0);
    root->removeChild(spinner);
    // A use count of 0 means that the removed spinner no longer keeps its frames loaded.
    EXPECT_EQ(assets()->useCount("spinner_white_00"), 0);
    EXPECT_EQ(spinner->holder(), nullptr);
    root->addChild(spinner);
    EXPECT_EQ(spinner->playing(), "white") << "the colour asked for is kept while away";
}

TEST_F(LoadingSpinnerTest, TheStartUpAnimationPlaysAtSixtyFramesASecond) {
    loadAtlases();
    auto* preloader = root->addChild(new Preloader());
    PreLoading* animation = preloader->animation();
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(animation->clip(), nullptr);
    EXPECT_TRUE(animation->isPlaying()) << "the preloader starts it at once";
    EXPECT_EQ(animation->clip()->numFrames(), 60);
    EXPECT_NEAR(animation->clip()->x(), 210 + 5, 0.01);
    stage->start();
    timekeeping::Clock::instance().advance(160);
    // 160 ms at 60 frames a second make 9.6 frames, so 8 to 10 is accepted, depending on how the
    // stage's frames fall.
    EXPECT_NEAR(animation->clip()->currentFrame(), 9, 1);
    EXPECT_GT(assets()->useCount("preloading_00"), 0);
    // Stopped, it lets go of its frames (the largest atlas stays unread while the game plays);
    // started again, it shows them from the start.
    animation->stopLoading();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->clip(), nullptr);
    EXPECT_EQ(assets()->useCount("preloading_00"), 0);
    animation->startLoading();
    // The earlier clip is gone after the stop, so it has to be fetched again; a count of exactly 1
    // below shows that the restart takes its frames once.
    ASSERT_NE(animation->clip(), nullptr);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(animation->clip()->numFrames(), 60);
    EXPECT_EQ(assets()->useCount("preloading_00"), 1);
}

TEST_F(LoadingSpinnerTest, WithoutTheAtlasBothStayEmptyAndStartAndStopDoNothing) {
    // loadAtlases() is left out and SetUp purged the assets, so neither view finds frames.
    auto* spinner = root->addChild(new Loading(100, 100, 1));
    auto* animation = root->addChild(new PreLoading(0, 0, 1));
    spinner->startLoading("white");
    animation->startLoading();
    EXPECT_EQ(spinner->playing(), "");
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->clip(), nullptr);
    spinner->stopLoading();
    animation->stopLoading();
}

} // namespace
