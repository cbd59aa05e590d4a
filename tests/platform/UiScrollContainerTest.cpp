// Scroll containers: dragging past the threshold, throws that slow down and stop, edges that
// hold, pages, scroll bars, and taps inside that must not fire once the touch became a scroll.
#include "platform/anim/Juggler.h"
#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/Clock.h"
#include "platform/ui/ScrollContainer.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace display;
using ui::ScrollContainer;

namespace {
timekeeping::Clock& manualClock() {
    return timekeeping::Clock::instance();
}

class UiScrollContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manualClock().useManual();
        scroller = stage.addChild(new ScrollContainer(300, 400));
        scroller->setPosition(50, 100); // the view covers stage (50,100)-(350,500)
        for (int i = 0; i < 20; ++i) {
            auto* row = scroller->content()->addChild(new Quad(300, 100, i % 2 ? Qt::gray : Qt::white));
            row->setY(i * 100);
            row->setName(QString::number(i));
        }
        for (const QString& type : {ScrollContainer::SCROLL_START, ScrollContainer::SCROLL_COMPLETE})
            scroller->addEventListener(type, [this](const Event& e) { events << e.type; });
    }
    void TearDown() override {
        anim::Juggler::main().purge();
        manualClock().cancelAll();
    }

    // A finger from `from` to `to` in `steps` moves of `stepMs` each, then lifted there.
    void drag(QPointF from, QPointF to, int steps = 5, int stepMs = 16, bool lift = true) {
        stage.injectTouch(TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            manualClock().advance(stepMs);
            stage.injectTouch(TouchPhase::Moved, from + (to - from) * i / steps);
        }
        if (lift) stage.injectTouch(TouchPhase::Ended, to);
    }
    void settle(int ms = 10000) { manualClock().advance(ms); }

    Stage stage{QSize(400, 600)};
    ScrollContainer* scroller = nullptr;
    QStringList events;
};

// A tap handler as a row or button would write it: it asks the container before firing.
struct TapCounter {
    int taps = 0, cancels = 0;
    void attach(DisplayObject* obj) {
        obj->addEventListener(TouchEvent::TOUCH, [this, obj](const Event& e) {
            const TouchEvent* te = TouchEvent::from(e);
            const Touch* t = te ? te->getTouch(obj, TouchPhase::Ended) : nullptr;
            if (t && !ScrollContainer::isTouchScrolling(obj)) ++taps;
        });
        obj->addEventListener(ScrollContainer::TOUCH_CANCEL, [this](const Event&) { ++cancels; });
    }
};
} // namespace

TEST_F(UiScrollContainerTest, MeasuresItsContentAndTakesTouchesOnEmptySpace) {
    EXPECT_DOUBLE_EQ(scroller->contentHeight(), 2000);
    EXPECT_DOUBLE_EQ(scroller->maxVerticalScrollPosition(), 1600);
    EXPECT_DOUBLE_EQ(scroller->maxHorizontalScrollPosition(), 0);
    EXPECT_TRUE(scroller->canScrollVertically());
    EXPECT_FALSE(scroller->canScrollHorizontally());
    // The view's own size, not the content's.
    EXPECT_EQ(scroller->getBounds(&stage), QRectF(50, 100, 300, 400));
    // Outside the view nothing of the content is hit, inside it the row or the view itself.
    EXPECT_EQ(stage.hitTestStage(QPointF(100, 550)), nullptr);
    EXPECT_EQ(stage.hitTestStage(QPointF(100, 150))->name(), "0");
    scroller->content()->removeChildren(0, -1, true);
    EXPECT_EQ(stage.hitTestStage(QPointF(100, 150)), scroller);
}

TEST_F(UiScrollContainerTest, FollowsTheFingerOnlyOnceItMovedPastTheThreshold) {
    stage.injectTouch(TouchPhase::Began, QPointF(200, 450));
    stage.injectTouch(TouchPhase::Moved, QPointF(200, 443)); // 7 px: still a tap
    EXPECT_FALSE(scroller->isDragging());
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 0);
    stage.injectTouch(TouchPhase::Moved, QPointF(200, 438)); // 12 px: a scroll
    EXPECT_TRUE(scroller->isDragging());
    EXPECT_TRUE(scroller->isScrolling());
    // The drag counts from where it was recognised, so the content does not jump.
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 0);
    stage.injectTouch(TouchPhase::Moved, QPointF(200, 338));
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 100);
    EXPECT_DOUBLE_EQ(scroller->content()->y(), -100);
    // Sideways movement does nothing to a vertical list.
    stage.injectTouch(TouchPhase::Moved, QPointF(260, 338));
    EXPECT_DOUBLE_EQ(scroller->horizontalScrollPosition(), 0);
    // Held still before lifting: no throw.
    manualClock().advance(300);
    stage.injectTouch(TouchPhase::Ended, QPointF(260, 338));
    EXPECT_FALSE(scroller->isScrolling());
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 100);
    EXPECT_EQ(events, QStringList({"scrollStart", "scrollComplete"}));
}

TEST_F(UiScrollContainerTest, AThrowGlidesOnSlowsDownAndStops) {
    double previousDistance = 0;
    for (double speed : {0.5, 1.0, 2.0}) { // stage pixels per millisecond
        scroller->setVerticalScrollPosition(0);
        events.clear();
        drag(QPointF(200, 480), QPointF(200, 480 - speed * 80), 5, 16);
        const double atRelease = scroller->verticalScrollPosition();
        EXPECT_TRUE(scroller->isScrolling()) << speed;
        manualClock().advance(100);
        const double soon = scroller->verticalScrollPosition();
        EXPECT_GT(soon, atRelease) << speed;
        manualClock().advance(100);
        // Slowing down: the second 100 ms cover less ground than the first.
        EXPECT_LT(scroller->verticalScrollPosition() - soon, soon - atRelease) << speed;
        settle();
        const double rest = scroller->verticalScrollPosition();
        EXPECT_FALSE(scroller->isScrolling()) << speed;
        EXPECT_EQ(events, QStringList({"scrollStart", "scrollComplete"})) << speed;
        settle();
        EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), rest) << speed;
        EXPECT_GT(rest - atRelease, previousDistance) << "a faster flick goes further";
        previousDistance = rest - atRelease;
    }
    EXPECT_EQ(anim::Juggler::main().count(), 0);
}

TEST_F(UiScrollContainerTest, ThrowsAreExactOnTheManualClock) {
    auto run = [&] {
        scroller->setVerticalScrollPosition(1000);
        drag(QPointF(200, 300), QPointF(200, 460), 4, 16);
        std::vector<double> track;
        for (int i = 0; i < 20; ++i) {
            manualClock().advance(37);
            track.push_back(scroller->verticalScrollPosition());
        }
        settle();
        return track;
    };
    const auto first = run();
    EXPECT_EQ(run(), first);
    EXPECT_LT(first.back(), first.front()); // dragged down: scrolls back towards the top
}

TEST_F(UiScrollContainerTest, EdgesHoldAfterPullsAndThrows) {
    // Pulled down at the top: the content gives a third of the way, then slides back to 0.
    drag(QPointF(200, 200), QPointF(200, 350), 5, 16, false);
    EXPECT_LT(scroller->verticalScrollPosition(), -30);
    EXPECT_GT(scroller->verticalScrollPosition(), -150 * 0.34);
    stage.injectTouch(TouchPhase::Ended, QPointF(200, 350));
    manualClock().advance(250);
    EXPECT_LT(scroller->verticalScrollPosition(), 0);
    manualClock().advance(260);
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 0);
    EXPECT_FALSE(scroller->isScrolling());

    // Thrown hard towards the end: it may run a little past it, and rests exactly on it.
    scroller->setVerticalScrollPosition(1400);
    drag(QPointF(200, 480), QPointF(200, 160), 4, 16);
    double furthest = 0;
    for (int i = 0; i < 200; ++i) {
        manualClock().advance(16);
        furthest = std::max(furthest, scroller->verticalScrollPosition());
    }
    EXPECT_GT(furthest, 1600);
    EXPECT_LT(furthest, 1600 + 200);
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 1600);

    // Without elastic edges nothing ever passes the range.
    scroller->setHasElasticEdges(false);
    scroller->setVerticalScrollPosition(1400);
    drag(QPointF(200, 480), QPointF(200, 160), 4, 16, false);
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 1600);
    stage.injectTouch(TouchPhase::Ended, QPointF(200, 160));
    for (int i = 0; i < 100; ++i) {
        manualClock().advance(16);
        EXPECT_LE(scroller->verticalScrollPosition(), 1600);
    }
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 1600);

    // Requests beyond the range are clamped.
    scroller->scrollToPosition(-50, 99999);
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 1600);
    EXPECT_DOUBLE_EQ(scroller->horizontalScrollPosition(), 0);
}

TEST_F(UiScrollContainerTest, ShrinkingContentPullsThePositionBackIntoRange) {
    scroller->setVerticalScrollPosition(1600);
    scroller->content()->removeChildren(10, -1, true); // 1000 high now
    stage.advanceFrame();
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 600);
    scroller->setContentSize(-1, 300); // fits: nothing to scroll
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 0);
    EXPECT_FALSE(scroller->canScrollVertically());
    drag(QPointF(200, 480), QPointF(200, 200));
    EXPECT_FALSE(scroller->isScrolling());
    // Policy "on" lets content that fits still bounce.
    scroller->setVerticalScrollPolicy(ui::ScrollPolicy::On);
    drag(QPointF(200, 480), QPointF(200, 300), 5, 16, false);
    EXPECT_GT(scroller->verticalScrollPosition(), 0);
    stage.injectTouch(TouchPhase::Ended, QPointF(200, 300));
    settle();
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 0);
}

TEST_F(UiScrollContainerTest, ATapOnARowFiresOnlyWhenTheTouchDidNotScroll) {
    DisplayObject* row = scroller->content()->getChildByName("1"); // stage y 200..300
    TapCounter counter;
    counter.attach(row);

    stage.tap(QPointF(100, 250));
    EXPECT_EQ(counter.taps, 1);

    // Dragged by the row: the row hears the cancel and no tap, even though the finger ends
    // over it (the row moved with the finger).
    drag(QPointF(100, 250), QPointF(100, 180), 5, 16);
    EXPECT_EQ(counter.taps, 1);
    EXPECT_EQ(counter.cancels, 1);

    // A tap while the content still glides only stops it.
    ASSERT_TRUE(scroller->isScrolling());
    const double moving = scroller->verticalScrollPosition();
    DisplayObject* under = stage.hitTestStage(QPointF(100, 250));
    TapCounter second;
    second.attach(under);
    stage.tap(QPointF(100, 250));
    EXPECT_EQ(second.taps, 0);
    EXPECT_FALSE(scroller->isScrolling());
    settle();
    EXPECT_NEAR(scroller->verticalScrollPosition(), moving, 1e-9);
    // And the next tap is a tap again.
    stage.tap(QPointF(100, 250));
    EXPECT_EQ(second.taps, 1);
    EXPECT_FALSE(ScrollContainer::isTouchScrolling(under));
}

TEST_F(UiScrollContainerTest, RemovingTheTouchedRowMidDragLetsGo) {
    DisplayObject* row = scroller->content()->getChildByName("1");
    drag(QPointF(100, 250), QPointF(100, 150), 5, 16, false);
    ASSERT_TRUE(scroller->isDragging());
    row->removeFromParent(true);
    EXPECT_FALSE(scroller->isDragging());
    settle();
    EXPECT_FALSE(scroller->isScrolling());
    // The next touch works as usual.
    DisplayObject* other = stage.hitTestStage(QPointF(100, 300));
    TapCounter counter;
    counter.attach(other);
    stage.tap(QPointF(100, 300));
    EXPECT_EQ(counter.taps, 1);
}

TEST_F(UiScrollContainerTest, NestedContainersShareOneFingerByAxis) {
    // A horizontal strip of three pages inside the vertical list.
    auto* strip = scroller->content()->addChild(new ScrollContainer(300, 100));
    strip->setY(100); // stage y 200..300
    strip->setVerticalScrollPolicy(ui::ScrollPolicy::Off);
    strip->setSnapToPages(true);
    for (int i = 0; i < 3; ++i)
        strip->content()->addChild(new Quad(300, 100, Qt::red))->setX(i * 300);

    drag(QPointF(200, 250), QPointF(200, 150), 5, 40); // vertical, slow
    settle();
    EXPECT_GT(scroller->verticalScrollPosition(), 50);
    EXPECT_DOUBLE_EQ(strip->horizontalScrollPosition(), 0);

    scroller->setVerticalScrollPosition(0);
    drag(QPointF(300, 250), QPointF(100, 250), 5, 16); // sideways flick: the next page
    settle();
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 0);
    EXPECT_DOUBLE_EQ(strip->horizontalScrollPosition(), 300);
    EXPECT_EQ(strip->horizontalPageIndex(), 1);
    EXPECT_EQ(strip->horizontalPageCount(), 3);
}

TEST_F(UiScrollContainerTest, PagesSnapByDistanceOrByThrow) {
    auto* pager = stage.addChild(new ScrollContainer(300, 100));
    pager->setSnapToPages(true);
    for (int i = 0; i < 3; ++i)
        pager->content()->addChild(new Quad(300, 100, Qt::red))->setX(i * 300);
    const struct {
        double from, to;
        int stepMs;
        int page;
    } cases[] = {
        {250, 150, 200, 0}, // slow and under half a page: back
        {290, 20, 200, 1},  // slow and past half a page: on
        {200, 150, 10, 2},  // short but fast: the next page
        {100, 250, 10, 1},  // thrown back
    };
    for (const auto& c : cases) {
        drag(QPointF(c.from, 50), QPointF(c.to, 50), 5, c.stepMs);
        settle();
        EXPECT_EQ(pager->horizontalPageIndex(), c.page) << c.from << "->" << c.to;
        EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), c.page * 300.0);
    }
    pager->scrollToPageIndex(9, 0);
    EXPECT_EQ(pager->horizontalPageIndex(), 2);
}

TEST_F(UiScrollContainerTest, AnimatedScrollLandsOnTimeAndReportsItsEnds) {
    int scrolls = 0;
    scroller->addEventListener(ScrollContainer::SCROLL, [&](const Event&) { ++scrolls; });
    scroller->scrollToPosition(std::nan(""), 500, 0.3);
    EXPECT_EQ(events, QStringList({"scrollStart"}));
    manualClock().advance(150);
    EXPECT_GT(scroller->verticalScrollPosition(), 250); // eased out: more than half at half time
    EXPECT_LT(scroller->verticalScrollPosition(), 500);
    manualClock().advance(150);
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 500);
    EXPECT_EQ(events, QStringList({"scrollStart", "scrollComplete"}));
    EXPECT_GT(scrolls, 2);

    // Dropped while the player drags; the end is the content's bottom.
    drag(QPointF(200, 400), QPointF(200, 300), 3, 16, false);
    scroller->scrollToEnd();
    EXPECT_LT(scroller->verticalScrollPosition(), 1000);
    stage.injectTouch(TouchPhase::Ended, QPointF(200, 300));
    settle();
    scroller->scrollToEnd(0.2);
    settle();
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 1600);
}

TEST_F(UiScrollContainerTest, TheThumbFollowsThePositionAndFadesWhenIdle) {
    stage.advanceFrame(); // the rows added since the last frame are counted now
    DisplayObject* thumb = scroller->verticalScrollBarThumb();
    ASSERT_NE(thumb, nullptr);
    EXPECT_TRUE(thumb->visible());
    EXPECT_DOUBLE_EQ(thumb->alpha(), 0);
    EXPECT_NEAR(thumb->height(), (400 - 4) * 400 / 2000.0, 1e-9); // the visible share
    EXPECT_GE(thumb->x(), 300 - 10);

    drag(QPointF(200, 450), QPointF(200, 250), 5, 16, false);
    EXPECT_DOUBLE_EQ(thumb->alpha(), 1);
    const double y = thumb->y();
    EXPECT_GT(y, 2);
    manualClock().advance(200);
    stage.injectTouch(TouchPhase::Ended, QPointF(200, 250));
    EXPECT_DOUBLE_EQ(thumb->alpha(), 1);
    settle(2000);
    EXPECT_DOUBLE_EQ(thumb->alpha(), 0);

    scroller->setVerticalScrollPosition(1600);
    EXPECT_NEAR(thumb->y() + thumb->height(), 400 - 2, 1e-9);

    // Always shown in fixed mode; a texture thumb keeps the asked size.
    QImage img(7, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::darkGray);
    scroller->setScrollBarMode(ui::ScrollBarMode::Fixed);
    scroller->setVerticalScrollBarThumb(Texture::fromImage(img), 7, 169);
    thumb = scroller->verticalScrollBarThumb();
    EXPECT_DOUBLE_EQ(thumb->alpha(), 1);
    EXPECT_DOUBLE_EQ(thumb->width(), 7);
    EXPECT_DOUBLE_EQ(thumb->height(), 169);
    settle(2000);
    EXPECT_DOUBLE_EQ(thumb->alpha(), 1);
    // Nothing to scroll, no thumb.
    scroller->setContentSize(-1, 100);
    EXPECT_FALSE(thumb->visible());
}

TEST_F(UiScrollContainerTest, AListenerMayDropTheContainerMidThrow) {
    QPointer<ScrollContainer> guard(scroller);
    scroller->addEventListener(ScrollContainer::SCROLL, [this](const Event&) {
        if (!scroller->isDragging()) scroller->removeFromParent(true);
    });
    drag(QPointF(200, 480), QPointF(200, 200), 4, 16);
    settle();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(anim::Juggler::main().count(), 0);
}

TEST_F(UiScrollContainerTest, APurgedJugglerLeavesNoMotionBehind) {
    drag(QPointF(200, 480), QPointF(200, 200), 4, 16);
    ASSERT_TRUE(scroller->isScrolling());
    anim::Juggler::main().purge(); // as a reload does
    EXPECT_FALSE(scroller->isScrolling());
    DisplayObject* row = stage.hitTestStage(QPointF(100, 250));
    TapCounter counter;
    counter.attach(row);
    stage.tap(QPointF(100, 250));
    EXPECT_EQ(counter.taps, 1);
    scroller->scrollToPosition(0, 100, 0.2);
    scroller->removeFromParent(true); // with a motion running
    settle();
    EXPECT_EQ(anim::Juggler::main().count(), 0);
}

TEST_F(UiScrollContainerTest, AButtonInsideLetsGoWhenItsTouchBecomesAScroll) {
    auto texture = display::Texture::fromImage([] {
        QImage img(300, 100, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::red);
        return img;
    }());
    auto* button = scroller->content()->addChild(new Button(texture));
    button->setY(100); // stage (50,200)-(350,300)
    int triggered = 0;
    button->addEventListener(Button::TRIGGERED, [&](const Event&) { ++triggered; });
    // A drag that starts on the button and ends back over it is a scroll, not a press.
    drag(QPointF(200, 250), QPointF(200, 230), 5);
    stage.injectTouch(TouchPhase::Moved, QPointF(200, 250));
    stage.injectTouch(TouchPhase::Ended, QPointF(200, 250));
    settle();
    EXPECT_EQ(triggered, 0);
    EXPECT_EQ(button->state(), Button::State::Up);
    // The next plain tap, wherever the throw left the button, presses it again.
    stage.tap(button->getBounds(nullptr).center());
    EXPECT_EQ(triggered, 1);
}

TEST_F(UiScrollContainerTest, TheMouseWheelScrollsWithinTheRange) {
    stage.injectWheel(QPointF(200, 300), 0, -120); // three notches down
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 120);
    stage.injectWheel(QPointF(200, 300), 0, 100000);
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 0); // held at the top edge
    stage.injectWheel(QPointF(10, 10), 0, -120);             // outside the view: nothing moves
    EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 0);
}

// Lists that show only their visible rows look again when a scroll ends, so a notch that moves
// the view is a scroll that starts and ends; one held at an edge is none.
TEST_F(UiScrollContainerTest, AWheelNotchThatMovesTheViewIsAWholeScroll) {
    QStringList events;
    for (const QString& type : {ScrollContainer::SCROLL_START, ScrollContainer::SCROLL_COMPLETE})
        scroller->addEventListener(type, [&events, type](const display::Event&) { events << type; });
    stage.injectWheel(QPointF(200, 300), 0, -120);
    EXPECT_EQ(events, (QStringList{ScrollContainer::SCROLL_START, ScrollContainer::SCROLL_COMPLETE}));
    EXPECT_FALSE(scroller->isScrolling());
    events.clear();
    stage.injectWheel(QPointF(200, 300), 0, 100000); // back to the top
    EXPECT_EQ(events.size(), 2);
    events.clear();
    stage.injectWheel(QPointF(200, 300), 0, 120); // already there
    EXPECT_TRUE(events.isEmpty());
}
