// The view base's one build on the first time a view joins the stage.
#include "core/MainView.h"
#include "platform/display/Stage.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using display::DisplayObject;
using display::Event;

// Registers one listener on each side of buildOnFirstStage, so the log shows where the build falls
// among the ADDED_TO_STAGE listeners. The log is held by reference and must be alive whenever the
// view joins a stage.
class OnceBuiltView : public MainView {
public:
    explicit OnceBuiltView(QStringList& log) {
        addEventListener(ADDED_TO_STAGE, [&log](const Event&) { log << "before"; });
        // The child is made in the callback, so numChildren tells how often the build ran.
        buildOnFirstStage([this, &log] {
            log << "build";
            addChild(new display::Sprite());
        });
        addEventListener(ADDED_TO_STAGE, [&log](const Event&) { log << "after"; });
    }
};

TEST(MainView, BuildsOnceOnTheFirstStageInTheOrderOfItsListeners) {
    display::Stage stage(QSize(100, 100));
    QStringList log;
    auto* view = new OnceBuiltView(log);
    EXPECT_TRUE(log.isEmpty()) << "nothing is built off the stage";
    EXPECT_EQ(view->numChildren(), 0);

    stage.addChild(view);
    EXPECT_EQ(log, (QStringList{"before", "build", "after"}));
    EXPECT_EQ(view->numChildren(), 1);

    // Detaching does not delete the view, so the same object can join the stage a second time.
    view->removeFromParent();
    stage.addChild(view);
    EXPECT_EQ(log, (QStringList{"before", "build", "after", "before", "after"}))
        << "added again, the view keeps what it built and its other listeners still run";
    EXPECT_EQ(view->numChildren(), 1);
}

} // namespace
