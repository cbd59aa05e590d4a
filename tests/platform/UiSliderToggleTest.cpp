// Sliders and toggle switches: values from thumb drags and track touches, steps, the change
// events, and a switch that flips by tap or by drag with its thumb sliding into place.
#include "platform/anim/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ToggleSwitch.h"

#include <gtest/gtest.h>

using namespace display;
using ui::Slider;
using ui::ToggleSwitch;

namespace {
class UiSliderToggleTest : public ::testing::Test {
protected:
    void SetUp() override { timekeeping::Clock::instance().useManual(); }
    void TearDown() override {
        anim::Juggler::main().purge();
        timekeeping::Clock::instance().cancelAll();
    }
    void drag(QPointF from, QPointF to, int steps = 4) {
        stage.injectTouch(TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            timekeeping::Clock::instance().advance(16);
            stage.injectTouch(TouchPhase::Moved, from + (to - from) * i / steps);
        }
        stage.injectTouch(TouchPhase::Ended, to);
    }
    Stage stage{QSize(500, 500)};
};
} // namespace

TEST_F(UiSliderToggleTest, SliderFollowsTheThumbAndJumpsToTouchesOnTheTrack) {
    auto* slider = stage.addChild(new Slider(336)); // a 36 px thumb travels 300 px
    slider->setPosition(50, 100);
    QList<double> changes;
    QStringList interaction;
    slider->addEventListener(Slider::CHANGE, [&](const Event& e) { changes << e.data.toDouble(); });
    slider->addEventListener(Slider::BEGIN_INTERACTION, [&](const Event& e) { interaction << e.type; });
    slider->addEventListener(Slider::END_INTERACTION, [&](const Event& e) { interaction << e.type; });
    EXPECT_DOUBLE_EQ(slider->value(), 0);
    EXPECT_DOUBLE_EQ(slider->thumb()->x(), 0);

    // Grabbed off-centre, the thumb does not jump; it moves with the finger.
    drag(QPointF(60, 118), QPointF(210, 118));
    EXPECT_DOUBLE_EQ(slider->value(), 50);
    EXPECT_DOUBLE_EQ(slider->thumb()->x(), 150);
    EXPECT_EQ(interaction, QStringList({"beginInteraction", "endInteraction"}));
    EXPECT_EQ(changes.size(), 4);
    EXPECT_DOUBLE_EQ(changes.back(), 50);
    // Past the end: clamped.
    drag(QPointF(210, 118), QPointF(490, 118));
    EXPECT_DOUBLE_EQ(slider->value(), 100);

    // A touch on the track jumps there.
    changes.clear();
    stage.tap(QPointF(50 + 18 + 75, 118));
    EXPECT_DOUBLE_EQ(slider->value(), 25);
    EXPECT_EQ(changes, QList<double>({25}));
    slider->setTrackInteraction(Slider::TrackInteraction::None);
    stage.tap(QPointF(50 + 18 + 270, 118));
    EXPECT_DOUBLE_EQ(slider->value(), 25);

    // Steps, range and programmatic values.
    slider->setStep(10);
    EXPECT_DOUBLE_EQ(slider->value(), 30); // 25 rounds up
    slider->setValue(43);
    EXPECT_DOUBLE_EQ(slider->value(), 40);
    slider->setRange(0, 1);
    slider->setStep(0.1);
    slider->setValue(0.3);
    EXPECT_DOUBLE_EQ(slider->value(), 0.3);
    changes.clear();
    slider->setValue(0.31);
    EXPECT_TRUE(changes.isEmpty()); // the same step
    slider->setValue(-5);
    EXPECT_DOUBLE_EQ(slider->value(), 0);
}

TEST_F(UiSliderToggleTest, QuietSliderReportsOnceAndKeepsItsTouchFromAScroller) {
    auto* scroller = stage.addChild(new ui::ScrollContainer(500, 300));
    scroller->content()->addChild(new Quad(10, 2000));
    auto* slider = scroller->content()->addChild(new Slider(336));
    slider->setPosition(50, 100);
    slider->setLiveDragging(false);
    QList<double> changes;
    slider->addEventListener(Slider::CHANGE, [&](const Event& e) { changes << e.data.toDouble(); });
    // A diagonal drag of the thumb: the slider moves, the list does not.
    drag(QPointF(68, 118), QPointF(218, 40));
    EXPECT_DOUBLE_EQ(slider->value(), 50);
    EXPECT_EQ(changes, QList<double>({50}));
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 0);
    EXPECT_FALSE(scroller->isScrolling());

    auto* vertical = stage.addChild(new Slider(236, nullptr, nullptr, Slider::Direction::Vertical));
    vertical->setPosition(400, 200); // the minimum at the bottom
    stage.tap(QPointF(418, 200 + 18));
    EXPECT_DOUBLE_EQ(vertical->value(), 100);
    stage.tap(QPointF(418, 200 + 18 + 150));
    EXPECT_DOUBLE_EQ(vertical->value(), 25);
}

TEST_F(UiSliderToggleTest, ToggleFlipsByTapOrDragAndItsThumbSlides) {
    auto* toggle = stage.addChild(new ToggleSwitch(100, 50));
    toggle->setPosition(100, 100);
    QList<bool> changes;
    toggle->addEventListener(ToggleSwitch::CHANGE, [&](const Event& e) { changes << e.data.toBool(); });
    const double offX = toggle->thumb()->x(), onX = 100 - toggle->thumb()->width() - offX;

    stage.tap(QPointF(120, 125));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, QList<bool>({true}));
    // The thumb slides over, and is there exactly at the end of the animation.
    timekeeping::Clock::instance().advance(75);
    EXPECT_GT(toggle->thumb()->x(), offX);
    EXPECT_LT(toggle->thumb()->x(), onX);
    timekeeping::Clock::instance().advance(75);
    EXPECT_DOUBLE_EQ(toggle->thumb()->x(), onX);

    // Dragged only a little towards off: it stays on, and the thumb goes back.
    drag(QPointF(180, 125), QPointF(160, 125));
    EXPECT_TRUE(toggle->isOn());
    timekeeping::Clock::instance().advance(200);
    EXPECT_DOUBLE_EQ(toggle->thumb()->x(), onX);
    // Dragged across: off, with one change.
    drag(QPointF(180, 125), QPointF(110, 125));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, QList<bool>({true, false}));

    toggle->setOn(true);
    EXPECT_DOUBLE_EQ(toggle->thumb()->x(), onX); // not animated
    toggle->setOn(true);
    EXPECT_EQ(changes, QList<bool>({true, false, true}));
}

TEST_F(UiSliderToggleTest, ToggleInAScrollingListFlipsNotWhenTheListScrolls) {
    auto* scroller = stage.addChild(new ui::ScrollContainer(500, 300));
    scroller->content()->addChild(new Quad(10, 2000));
    auto* toggle = scroller->content()->addChild(new ToggleSwitch(100, 50));
    toggle->setPosition(100, 100);
    drag(QPointF(150, 125), QPointF(150, 40)); // straight up: a scroll
    EXPECT_FALSE(toggle->isOn());
    EXPECT_GT(scroller->verticalScrollPosition(), 0);
}
