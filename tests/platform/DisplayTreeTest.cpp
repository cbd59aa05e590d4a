// The tree itself: ownership, the stage events, bounds and transforms, and changes made to the
// tree from inside its own event handlers.
#include "platform/display/Canvas.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include <QPointer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace display;

namespace {
constexpr double pi = 3.14159265358979323846;

Quad* namedQuad(const QString& name, double w, double h) {
    auto* q = new Quad(w, h, Qt::red);
    q->setName(name);
    return q;
}

// Records every stage event of a subtree, as "name:event".
struct EventLog {
    QStringList lines;
    void watch(DisplayObject* obj) {
        for (const QString& type : {DisplayObject::ADDED_TO_STAGE, DisplayObject::REMOVED_FROM_STAGE})
            obj->addEventListener(type,
                                  [this, obj, type](const Event&) { lines << obj->name() + ":" + type; });
    }
};

void expectRectNear(const QRectF& actual, const QRectF& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}
} // namespace

TEST(DisplayTree, StageEventsReachTheWholeSubtreeOnceWhenItJoinsAndLeaves) {
    Stage stage(QSize(100, 100));
    auto* view = new Sprite;
    view->setName("view");
    auto* inner = view->addChild(new Sprite);
    inner->setName("inner");
    auto* leaf = inner->addChild(namedQuad("leaf", 1, 1));
    EventLog log;
    for (DisplayObject* obj : {static_cast<DisplayObject*>(view), static_cast<DisplayObject*>(inner),
                               static_cast<DisplayObject*>(leaf)})
        log.watch(obj);

    int addedSeenByView = 0;
    view->addEventListener(DisplayObject::ADDED, [&](const Event&) { ++addedSeenByView; });
    inner->addChild(namedQuad("late", 1, 1)); // off stage: "added" bubbles, no stage event
    EXPECT_EQ(addedSeenByView, 1);
    EXPECT_TRUE(log.lines.isEmpty());

    stage.addChild(view);
    EXPECT_EQ(log.lines, QStringList({"view:addedToStage", "inner:addedToStage", "leaf:addedToStage"}));
    EXPECT_EQ(leaf->stage(), &stage);

    log.lines.clear();
    view->removeFromParent();
    EXPECT_EQ(log.lines,
              QStringList({"view:removedFromStage", "inner:removedFromStage", "leaf:removedFromStage"}));
    EXPECT_EQ(leaf->stage(), nullptr);
    EXPECT_EQ(view->parent(), nullptr);
    delete view; // removed without dispose: ours again
}

TEST(DisplayTree, ObjectTakenOffStageByAnEarlierHandlerIsNotToldItJoined) {
    Stage stage(QSize(100, 100));
    auto* view = new Sprite;
    auto* first = view->addChild(namedQuad("first", 1, 1));
    auto* second = view->addChild(namedQuad("second", 1, 1));
    int secondJoined = 0;
    first->addEventListener(DisplayObject::ADDED_TO_STAGE,
                            [&](const Event&) { second->removeFromParent(true); });
    QPointer<DisplayObject> watch(second);
    second->addEventListener(DisplayObject::ADDED_TO_STAGE, [&](const Event&) { ++secondJoined; });
    stage.addChild(view);
    EXPECT_EQ(secondJoined, 0);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(view->numChildren(), 1);
}

TEST(DisplayTree, ChildOrderAndLookups) {
    Sprite root;
    auto* a = root.addChild(namedQuad("a", 1, 1));
    auto* b = root.addChild(namedQuad("b", 1, 1));
    auto* inner = root.addChildAt(new Sprite, 0);
    auto* deep = inner->addChild(namedQuad("deep", 1, 1));
    EXPECT_EQ(root.numChildren(), 3);
    EXPECT_EQ(root.getChildAt(0), inner);
    EXPECT_EQ(root.getChildAt(-1), b);
    EXPECT_EQ(root.getChildAt(7), nullptr);
    EXPECT_EQ(root.getChildByName("deep"), nullptr);
    EXPECT_EQ(root.getChildByName("deep", true), deep);
    EXPECT_TRUE(root.contains(deep));
    EXPECT_FALSE(inner->contains(a));

    root.setChildIndex(b, 0);
    EXPECT_EQ(root.getChildIndex(b), 0);
    root.addChild(a); // already a child: moves to the top
    EXPECT_EQ(root.getChildAt(-1), a);

    inner->addChild(a); // re-parenting leaves the old parent
    EXPECT_EQ(a->parent(), inner);
    EXPECT_EQ(root.numChildren(), 2);

    inner->addChild(&root); // an ancestor cannot become a child
    EXPECT_EQ(root.parent(), nullptr);

    QPointer<DisplayObject> gone(deep);
    inner->removeChild(deep, true);
    EXPECT_TRUE(gone.isNull());
    root.removeChildren(0, -1, true);
    EXPECT_EQ(root.numChildren(), 0);
}

TEST(DisplayTree, BoundsOfNestedScaledAndRotatedObjects) {
    Sprite root;
    auto* outer = root.addChild(new Sprite);
    outer->setPosition(100, 50);
    outer->setScale(2);
    auto* inner = outer->addChild(new Sprite);
    inner->setRotation(pi / 2); // quarter turn clockwise on screen
    auto* quad = inner->addChild(new Quad(10, 20));
    quad->setPosition(5, 0);

    // In inner's space the quad is (5,0)-(15,20); turned, x' = -y and y' = x: (-20,5)-(0,15).
    expectRectNear(quad->getBounds(inner), QRectF(5, 0, 10, 20));
    expectRectNear(inner->getBounds(outer), QRectF(-20, 5, 20, 10));
    expectRectNear(quad->getBounds(&root), QRectF(60, 60, 40, 20));
    expectRectNear(outer->getBounds(&root), QRectF(60, 60, 40, 20));
    // Bounds in a space that is not an ancestor.
    expectRectNear(outer->getBounds(quad), QRectF(0, 0, 10, 20));

    const QPointF global = quad->localToGlobal(QPointF(10, 20));
    EXPECT_NEAR(global.x(), 60, 1e-9);
    EXPECT_NEAR(global.y(), 80, 1e-9);
    const QPointF back = quad->globalToLocal(global);
    EXPECT_NEAR(back.x(), 10, 1e-9);
    EXPECT_NEAR(back.y(), 20, 1e-9);

    // A pivot turns and scales the object around that point.
    auto* spun = root.addChild(new Quad(10, 10));
    spun->setPivotX(5);
    spun->setPivotY(5);
    spun->setPosition(50, 50);
    spun->setRotation(pi);
    expectRectNear(spun->getBounds(&root), QRectF(45, 45, 10, 10));
}

TEST(DisplayTree, KeptBoundsFollowEveryChangeBelowAContainer) {
    // Two like trees: one is asked for its bounds before and after each change (so it keeps
    // them in between), the other only after; both must answer alike.
    struct Tree {
        Sprite root;
        Sprite* list = nullptr;
        Sprite* entry = nullptr;
        Quad* bubble = nullptr;
        TextField* label = nullptr;
        Quad* spare = nullptr;
        Tree() {
            list = root.addChild(new Sprite);
            list->setPosition(3, 4);
            entry = list->addChild(new Sprite);
            entry->setY(10);
            bubble = entry->addChild(new Quad(40, 20));
            label = entry->addChild(new TextField(30, 10, "hi"));
            label->setAutoSize(TextAutoSize::Both);
            spare = list->addChild(new Quad(5, 5));
            spare->setY(100);
        }
        QList<QRectF> ask() const {
            return {entry->getBounds(list), list->getBounds(&root), root.getBounds(&root),
                    entry->getBounds(nullptr), list->getBounds(entry)};
        }
    };
    const struct {
        const char* change;
        std::function<void(Tree&)> apply;
    } cases[] = {
        {"a grandchild moves", [](Tree& t) { t.bubble->setX(-7); }},
        {"a grandchild grows", [](Tree& t) { t.bubble->setSize(90, 35); }},
        {"a text gets longer", [](Tree& t) { t.label->setText("a much longer line of text"); }},
        {"a text gets more lines", [](Tree& t) { t.label->setText("one\ntwo\nthree"); }},
        {"an entry is scaled", [](Tree& t) { t.entry->setScale(0.5); }},
        {"an entry turns", [](Tree& t) { t.entry->setRotation(pi / 3); }},
        {"a child joins deep down", [](Tree& t) { t.entry->addChild(new Quad(10, 200))->setY(50); }},
        {"a child leaves", [](Tree& t) { t.spare->removeFromParent(true); }},
        {"a child is deleted", [](Tree& t) { delete t.spare; }},
        {"a child goes during a walk",
         [](Tree& t) {
             DisplayObject::WalkGuard walk;
             DisplayObject::destroy(t.spare);
         }},
        {"a clip cuts the list", [](Tree& t) { t.list->setClipRect(QRectF(0, 0, 20, 20)); }},
        {"the list moves", [](Tree& t) { t.list->setPosition(-50, 8); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Tree asked, fresh;
        asked.ask();
        asked.ask(); // kept now
        c.apply(asked);
        c.apply(fresh);
        const QList<QRectF> now = asked.ask(), expected = fresh.ask();
        for (qsizetype i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i], expected[i]) << "question " << i;
        EXPECT_EQ(asked.ask(), now) << "the same when asked again";
    }
}

TEST(DisplayTree, SettingWidthOrHeightScales) {
    Sprite root;
    auto* q = root.addChild(new Quad(40, 10));
    q->setWidth(80);
    EXPECT_DOUBLE_EQ(q->scaleX(), 2.0);
    EXPECT_DOUBLE_EQ(q->width(), 80.0);
    q->setScaleY(0);
    q->setHeight(30); // from a zero scale it starts again at 1
    EXPECT_DOUBLE_EQ(q->scaleY(), 3.0);

    // Empty containers sit at their position with no size.
    auto* empty = root.addChild(new Sprite);
    empty->setPosition(7, 8);
    expectRectNear(empty->getBounds(&root), QRectF(7, 8, 0, 0));
}

TEST(DisplayTree, AnimatablePropertiesReachTheSetters) {
    Quad q(10, 10);
    const struct {
        const char* name;
        double value;
    } cases[] = {{"x", 3},        {"y", 4},        {"alpha", 0.25}, {"scaleX", 2},
                 {"scaleY", 0.5}, {"rotation", 1}, {"pivotX", 2},   {"pivotY", 3}};
    for (const auto& c : cases) {
        q.setAnimProperty(c.name, c.value);
        EXPECT_NEAR(q.animProperty(c.name), c.value, 1e-9) << c.name;
    }
    Quad plain(10, 10);
    plain.setAnimProperty("width", 40);
    EXPECT_DOUBLE_EQ(plain.scaleX(), 4.0);
    q.setAnimProperty("alpha", 3);
    EXPECT_EQ(q.alpha(), 1.0); // clamped
}

TEST(DisplayTree, DisposeReleasesChildrenAndListeners) {
    auto* view = new Sprite;
    QPointer<DisplayObject> child(view->addChild(new Quad(1, 1)));
    int calls = 0;
    view->addEventListener("ping", [&](const Event&) { ++calls; });
    view->dispose();
    view->dispatchEventWith("ping");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(view->isDisposed());
    delete view;
}

TEST(DisplayTree, DeletingAChildLeavesItsParent) {
    Sprite root;
    auto* q = root.addChild(new Quad(1, 1));
    delete q;
    EXPECT_EQ(root.numChildren(), 0);
}

TEST(DisplayTree, EnterFrameHandlerMayDisposeItselfAndOthers) {
    timekeeping::Clock::instance().useManual();
    Stage stage(QSize(50, 50));
    auto* a = stage.addChild(new Quad(1, 1));
    auto* b = stage.addChild(new Quad(1, 1));
    QPointer<DisplayObject> pa(a), pb(b);
    int aFrames = 0, bFrames = 0;
    bool aliveDuringWalk = false;
    a->addEventListener(DisplayObject::ENTER_FRAME, [&](const Event&) {
        ++aFrames;
        a->removeFromParent(true);
        b->removeFromParent(true);
        aliveDuringWalk = !pa.isNull() && !pb.isNull(); // deletion waits for the walk's end
    });
    b->addEventListener(DisplayObject::ENTER_FRAME, [&](const Event&) { ++bFrames; });
    stage.advanceFrame();
    EXPECT_EQ(aFrames, 1);
    EXPECT_EQ(bFrames, 0); // left the stage before its turn
    EXPECT_TRUE(aliveDuringWalk);
    EXPECT_TRUE(pa.isNull());
    EXPECT_TRUE(pb.isNull());
    EXPECT_EQ(stage.numChildren(), 0);
}

TEST(DisplayTree, MaskCutsPaintAndTouch) {
    Stage stage(QSize(40, 40));
    auto* holder = stage.addChild(new Sprite);
    auto* q = holder->addChild(new Quad(40, 40, Qt::white));
    q->setName("q");
    auto* mask = new Quad(20, 20);
    mask->setPosition(10, 10);
    holder->setMask(mask);
    EXPECT_EQ(stage.hitTestStage(QPointF(15, 15)), q);
    EXPECT_EQ(stage.hitTestStage(QPointF(5, 5)), nullptr);
    QImage frame = stage.renderToImage();
    EXPECT_EQ(frame.pixelColor(15, 15), QColor(Qt::white));
    EXPECT_EQ(frame.pixelColor(5, 5), QColor(Qt::black));

    QPainterPath circle;
    circle.addEllipse(QPointF(20, 20), 5, 5);
    holder->setMask(nullptr);
    holder->setMaskPath(circle);
    EXPECT_EQ(stage.hitTestStage(QPointF(20, 20)), q);
    EXPECT_EQ(stage.hitTestStage(QPointF(12, 12)), nullptr);
    frame = stage.renderToImage();
    EXPECT_EQ(frame.pixelColor(20, 20), QColor(Qt::white));
    EXPECT_EQ(frame.pixelColor(12, 12), QColor(Qt::black));
}

TEST(DisplayTree, CanvasIsHitOnlyInsideItsShapes) {
    Stage stage(QSize(100, 100));
    auto* dot = stage.addChild(new Canvas);
    dot->beginFill(Qt::red);
    dot->drawCircle(50, 50, 20);
    dot->endFill();
    EXPECT_EQ(dot->getBounds(&stage), QRectF(30, 30, 40, 40));
    EXPECT_EQ(stage.hitTestStage(QPointF(50, 50)), dot);
    EXPECT_EQ(stage.hitTestStage(QPointF(33, 33)), nullptr); // inside the box, outside the circle
    EXPECT_EQ(stage.renderToImage().pixelColor(50, 50), QColor(Qt::red));
}
