// Touches: what is hit, where the event goes, and handlers that change the tree under it.
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace display;

namespace {
constexpr double pi = 3.14159265358979323846;

class TouchTest : public ::testing::Test {
protected:
    // The tests step time by hand, which the double tap test needs to place its taps exactly 100
    // and 1000 ms apart. The clock is one shared instance, so TearDown cancels whatever a test
    // left on it.
    void SetUp() override { timekeeping::Clock::instance().useManual(); }
    void TearDown() override { timekeeping::Clock::instance().cancelAll(); }

    // The rect is in the parent's coordinates: its size goes into the quad and its corner into the
    // position. Under a parent scaled by 2, a 10 by 10 rect therefore covers 20 by 20 on the
    // stage.
    Quad* add(DisplayObjectContainer* parent, const QString& name, QRectF rect) {
        auto* q = parent->addChild(new Quad(rect.width(), rect.height(), Qt::white));
        q->setPosition(rect.x(), rect.y());
        q->setName(name);
        return q;
    }
    // A miss comes back as "-", so the table of cases can list hits and misses in the same way.
    QString hitName(QPointF p) {
        DisplayObject* hit = stage.hitTestStage(p);
        return hit ? hit->name() : QStringLiteral("-");
    }
    Stage stage{QSize(400, 400)};
};
} // namespace

TEST_F(TouchTest, HitTestFollowsTransformsClipsAndFlags) {
    auto* scaled = stage.addChild(new Sprite);
    scaled->setPosition(100, 100);
    scaled->setScale(2);
    add(scaled, "scaledQuad", QRectF(0, 0, 10, 10)); // stage (100,100)-(120,120)

    auto* turned = stage.addChild(new Sprite);
    turned->setPosition(300, 100);
    // A quarter turn takes a local point (x, y) to stage (300 - y, 100 + x), so the quad ends up
    // to the left of its sprite's position. Stage (295, 130) is local (30, 5) and hits, while
    // (295, 141) is local (41, 5), just past the width of 40.
    turned->setRotation(pi / 2);
    add(turned, "turnedQuad", QRectF(0, 0, 40, 10)); // stage x 290..300, y 100..140

    auto* clipped = stage.addChild(new Sprite);
    clipped->setPosition(0, 200);
    // The clip leaves only stage (0,200)-(50,250) of a quad twice that size. The points (60, 210)
    // and (10, 260) lie inside the quad but outside the clip, so they must miss.
    clipped->setClipRect(QRectF(0, 0, 50, 50));
    add(clipped, "clippedQuad", QRectF(0, 0, 100, 100));

    add(&stage, "hidden", QRectF(200, 300, 20, 20))->setVisible(false);
    add(&stage, "untouchable", QRectF(230, 300, 20, 20))->setTouchable(false);
    add(&stage, "transparent", QRectF(260, 300, 20, 20))->setAlpha(0);
    add(&stage, "under", QRectF(300, 300, 50, 50));
    // This overlaps "under" between (320,320) and (350,350). At (330, 330) the child added later
    // has to win.
    add(&stage, "over", QRectF(320, 320, 50, 50));
    auto* shut = stage.addChild(new Sprite);
    // The flag is set on the parent only. The quad inside keeps its own setting, and the point (5,
    // 355) checks that the parent's flag shuts out the whole subtree.
    shut->setTouchable(false);
    add(shut, "insideUntouchable", QRectF(0, 350, 20, 20));

    const struct {
        QPointF at;
        const char* expected;
    } cases[] = {
        {{105, 105}, "scaledQuad"},
        {{119, 119}, "scaledQuad"},
        {{121, 105}, "-"},
        {{295, 130}, "turnedQuad"},
        {{305, 130}, "-"},
        {{295, 141}, "-"},
        {{10, 210}, "clippedQuad"},
        {{60, 210}, "-"},
        {{10, 260}, "-"},
        {{205, 305}, "-"},
        {{235, 305}, "-"},
        {{265, 305}, "-"},
        {{310, 310}, "under"},
        {{330, 330}, "over"},
        {{5, 355}, "-"},
        {{-5, 5}, "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitName(c.at), c.expected) << c.at.x() << "," << c.at.y();
}

TEST_F(TouchTest, TouchBubblesUpAndStopPropagationEndsIt) {
    auto* outer = stage.addChild(new Sprite);
    outer->setName("outer");
    auto* inner = outer->addChild(new Sprite);
    inner->setName("inner");
    auto* leaf = add(inner, "leaf", QRectF(10, 10, 20, 20));
    QStringList seen;
    bool stopAtInner = false;
    // One listener body serves all four levels. The object is captured by value because the loop
    // variable changes on each pass, while the list and the flag are captured by reference so the
    // test can reset them between touches.
    for (DisplayObject* obj : std::initializer_list<DisplayObject*>{leaf, inner, outer, &stage})
        obj->addEventListener(TouchEvent::TOUCH, [&, obj](const Event& e) {
            const TouchEvent* te = TouchEvent::from(e);
            // A failed ASSERT returns from this lambda only, not from the test, which works
            // because the lambda returns nothing.
            ASSERT_NE(te, nullptr);
            EXPECT_EQ(e.target, leaf);
            // The touch is asked for from the listening object's side. The ancestors get it too,
            // although the target is the leaf, so a touch on a descendant counts as theirs.
            const Touch* t = te->getTouch(obj, TouchPhase::Began);
            seen << obj->name() + (t ? ":began" : ":other");
            if (obj == inner && stopAtInner) e.stopPropagation();
        });
    stage.setName("stage");
    stage.injectTouch(TouchPhase::Began, QPointF(15, 15));
    EXPECT_EQ(seen, QStringList({"leaf:began", "inner:began", "outer:began", "stage:began"}));

    seen.clear();
    stopAtInner = true;
    stage.injectTouch(TouchPhase::Moved, QPointF(300, 300)); // moves go to where the touch began
    EXPECT_EQ(seen, QStringList({"leaf:other", "inner:other"}));
}

TEST_F(TouchTest, LocationIsGivenInAnyObjectsSpace) {
    auto* holder = stage.addChild(new Sprite);
    holder->setPosition(100, 50);
    holder->setScale(2);
    auto* leaf = add(holder, "leaf", QRectF(0, 0, 50, 50));
    QPointF local, movement;
    // The handler runs for both touches, as getTouch is given no phase here, and each run
    // overwrites the two results that are checked after each inject.
    leaf->addEventListener(TouchEvent::TOUCH, [&](const Event& e) {
        const Touch* t = TouchEvent::from(e)->getTouch(leaf);
        local = t->getLocation(leaf);
        movement = t->getMovement(holder);
    });
    stage.injectTouch(TouchPhase::Began, QPointF(120, 70));
    // The holder's offset is taken off and its scale divided out: (120 - 100) / 2 = 10 and (70 -
    // 50) / 2 = 10.
    EXPECT_EQ(local, QPointF(10, 10));
    stage.injectTouch(TouchPhase::Moved, QPointF(130, 90));
    EXPECT_EQ(local, QPointF(15, 20));
    // The touch moved by (10, 20) on the stage, which is (5, 10) in the holder's space. A movement
    // is a difference of two points, so the scale affects it and the holder's position does not.
    EXPECT_EQ(movement, QPointF(5, 10));
}

TEST_F(TouchTest, HandlerMayDisposeTheTouchedObjectDuringDispatch) {
    auto* popup = stage.addChild(new Sprite);
    auto* close = add(popup, "close", QRectF(0, 0, 30, 30));
    // A QPointer turns null when its object is destroyed, so it can be checked after the removal,
    // when the raw pointers may no longer be used.
    QPointer<DisplayObject> watchPopup(popup), watchClose(close);
    bool parentStillAliveInHandler = false;
    int stageSaw = 0;
    close->addEventListener(TouchEvent::TOUCH, [&](const Event& e) {
        // A tap brings a began and an ended event. Leaving on the first keeps the popup in place
        // until the release.
        if (!TouchEvent::from(e)->getTouch(close, TouchPhase::Ended)) return;
        popup->removeFromParent(true); // the popup closes itself and the button in it
        // The handler belongs to the object being disposed and is still running, so destruction
        // has to wait until the dispatch is over. The checks after the tap show that both objects
        // are gone by then.
        parentStillAliveInHandler = !watchPopup.isNull() && !watchClose.isNull();
    });
    stage.addEventListener(TouchEvent::TOUCH, [&](const Event&) { ++stageSaw; });
    stage.tap(QPointF(10, 10));
    EXPECT_TRUE(parentStillAliveInHandler);
    EXPECT_TRUE(watchPopup.isNull());
    EXPECT_TRUE(watchClose.isNull());
    EXPECT_EQ(stageSaw, 2); // began and ended still bubbled past the dropped objects
    EXPECT_EQ(stage.numChildren(), 0);

    // A later touch at the same place finds nothing and harms nothing.
    stage.tap(QPointF(10, 10));
    EXPECT_EQ(stage.hitTestStage(QPointF(10, 10)), nullptr);
}

TEST_F(TouchTest, TouchWhoseTargetIsDroppedMidGestureEndsQuietly) {
    auto* q = add(&stage, "q", QRectF(0, 0, 30, 30));
    int calls = 0;
    q->addEventListener(TouchEvent::TOUCH, [&](const Event&) { ++calls; });
    stage.injectTouch(TouchPhase::Began, QPointF(5, 5));
    // The gesture is still open here and its target is gone. The move and the end that follow must
    // neither reach the old listener nor touch the deleted object, so the count stays at the one
    // call for the began phase.
    q->removeFromParent(true);
    stage.injectTouch(TouchPhase::Moved, QPointF(6, 6));
    stage.injectTouch(TouchPhase::Ended, QPointF(6, 6));
    EXPECT_EQ(calls, 1);
}

TEST_F(TouchTest, QuickSecondTapCountsAsDoubleTap) {
    auto* q = add(&stage, "q", QRectF(0, 0, 100, 100));
    std::vector<int> counts;
    q->addEventListener(TouchEvent::TOUCH, [&](const Event& e) {
        // Only the began phase is recorded, which gives one entry per tap.
        if (const Touch* t = TouchEvent::from(e)->getTouch(q, TouchPhase::Began))
            counts.push_back(t->tapCount);
    });
    stage.tap(QPointF(10, 10));
    timekeeping::Clock::instance().advance(100);
    stage.tap(QPointF(12, 10));
    timekeeping::Clock::instance().advance(1000);
    stage.tap(QPointF(12, 10));
    // The second tap comes 100 ms after the first and 2 units away, so it counts as 2. The third
    // comes 1000 ms later, and the count starts again at 1 although the place is the same.
    EXPECT_EQ(counts, std::vector<int>({1, 2, 1}));
}

TEST_F(TouchTest, HoverTellsTheObjectLeftBehind) {
    auto* a = add(&stage, "a", QRectF(0, 0, 50, 50));
    add(&stage, "b", QRectF(100, 0, 50, 50));
    QStringList seen;
    a->addEventListener(TouchEvent::TOUCH, [&](const Event& e) {
        // When the pointer moves on to "b", "a" gets one more event that holds no hover touch for
        // it. The null result is how a listener learns that the pointer has left.
        seen << (TouchEvent::from(e)->getTouch(a, TouchPhase::Hover) ? "over" : "left");
    });
    stage.injectTouch(TouchPhase::Hover, QPointF(10, 10));
    stage.injectTouch(TouchPhase::Hover, QPointF(110, 10));
    EXPECT_EQ(seen, QStringList({"over", "left"}));
}

TEST_F(TouchTest, PlainEventNamedTouchIsNotATouchEvent) {
    // The type string matches, but the object is a bare Event. The conversion must look at the
    // real class, or a caller would read touches that are not there.
    Event plain;
    plain.type = TouchEvent::TOUCH;
    EXPECT_EQ(TouchEvent::from(plain), nullptr);
}
