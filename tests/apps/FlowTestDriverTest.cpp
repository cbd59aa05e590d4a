// The command line's flow test ends the run: with success only when the story's end brings the
// end page on screen, with a failure (and its reason) when the end page never comes.
#include "apps/FlowTestDriver.h"

#include "app/AppHubTestSupport.h"
#include "core/Hub.h"

#include <optional>

namespace {

class FlowTestDriverTest : public HubStage {
protected:
    void SetUp() override {
        HubStage::SetUp();
        start();
        driver = std::make_unique<FlowTestDriver>([this](int code) { exitCode = code; });
        advance(200); // the driver's first polls: its listener and the tester's panel
    }
    void TearDown() override {
        driver.reset();
        HubStage::TearDown();
    }
    void storyEnds() { app->dispatchAblauftestUpdate({{"kind", "gameover"}}); }

    std::unique_ptr<FlowTestDriver> driver;
    std::optional<int> exitCode;
};

TEST_F(FlowTestDriverTest, TheEndPageOnScreenEndsTheRunWithSuccess) {
    storyEnds();
    ASSERT_TRUE(driver->gameOver());
    app->addPage("Reflinks");
    advance(1000);
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0);
}

TEST_F(FlowTestDriverTest, AnEndPageThatNeverComesFailsTheRun) {
    storyEnds();
    advance(Hub::END_PAGE_WAIT_MS);
    EXPECT_FALSE(exitCode.has_value()) << "the end page may still come";
    advance(4000);
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 1);
}

} // namespace
