// Lists: only the rows in view have renderers, renderers are reused as rows scroll by, taps
// report the item under the finger, and heights may be fixed, computed or measured.
#include "platform/anim/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "platform/ui/DefaultListItemRenderer.h"
#include "platform/ui/List.h"

#include <QVariantMap>
#include <gtest/gtest.h>

using namespace display;
using ui::List;
using ui::ListItemRenderer;

namespace {
timekeeping::Clock& manualClock() {
    return timekeeping::Clock::instance();
}

QVariantList numbered(int n) {
    QVariantList items;
    for (int i = 0; i < n; ++i)
        items << QVariantMap{{"label", QString("item %1").arg(i)}, {"h", 40 + (i * 37) % 90}};
    return items;
}

QString labelOf(ListItemRenderer* r) {
    return static_cast<ui::DefaultListItemRenderer*>(r)->label()->text();
}

// A row as tall as its item says, known only once it shows the item.
class TallRow : public ListItemRenderer {
public:
    TallRow() { quad_ = addChild(new Quad(1, 1, Qt::white)); }

protected:
    void commitData() override { quad_->setSize(itemWidth(), data().toMap().value("h").toDouble()); }

private:
    Quad* quad_;
};

class UiListTest : public ::testing::Test {
protected:
    void SetUp() override {
        manualClock().useManual();
        list = stage.addChild(new List(300, 400));
        list->setPosition(0, 100); // stage y 100..500
        list->setItemHeight(100);
        list->setDataProvider(numbered(1000));
        list->addEventListener(List::TRIGGERED, [this](const Event& e) { triggered << e.data.toMap(); });
        list->addEventListener(List::CHANGE, [this](const Event& e) { changes << e.data.toMap(); });
    }
    void TearDown() override {
        anim::Juggler::main().purge();
        manualClock().cancelAll();
    }
    void drag(QPointF from, QPointF to, int steps = 5, bool lift = true) {
        stage.injectTouch(TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            manualClock().advance(16);
            stage.injectTouch(TouchPhase::Moved, from + (to - from) * i / steps);
        }
        if (lift) stage.injectTouch(TouchPhase::Ended, to);
    }
    // Every renderer in the content shows the row it stands at.
    void expectRowsInPlace() {
        const auto renderers = list->activeRenderers();
        EXPECT_EQ(static_cast<int>(renderers.size()), list->content()->numChildren());
        for (ListItemRenderer* r : renderers) {
            EXPECT_EQ(labelOf(r), QString("item %1").arg(r->index()));
            EXPECT_DOUBLE_EQ(r->y(), r->index() * 100.0);
            EXPECT_EQ(list->rendererAt(r->index()), r);
        }
    }

    Stage stage{QSize(300, 600)};
    List* list = nullptr;
    QList<QVariantMap> triggered, changes;
};
} // namespace

TEST_F(UiListTest, OnlyTheRowsInViewHaveRenderersAndTheyAreReused) {
    EXPECT_DOUBLE_EQ(list->contentHeight(), 100000);
    EXPECT_EQ(list->activeRenderers().size(), 4u);
    expectRowsInPlace();
    for (double y = 0; y <= list->maxVerticalScrollPosition(); y += 37) {
        list->setVerticalScrollPosition(y);
        ASSERT_LE(list->activeRenderers().size(), 5u) << y;
    }
    list->setVerticalScrollPosition(99600);
    expectRowsInPlace();
    EXPECT_EQ(list->rendererAt(999)->index(), 999);
    EXPECT_EQ(list->rendererAt(0), nullptr);
    EXPECT_LE(list->createdRendererCount(), 6);
    // Also when the finger does the scrolling.
    list->scrollToIndex(10);
    drag(QPointF(150, 450), QPointF(150, 150));
    manualClock().advance(5000);
    EXPECT_GT(list->verticalScrollPosition(), 1300);
    expectRowsInPlace();
    EXPECT_LE(list->createdRendererCount(), 6);
}

TEST_F(UiListTest, ATapReportsTheItemUnderTheFingerAndSelectsIt) {
    list->scrollToIndex(50);
    stage.tap(QPointF(150, 260)); // the second row in view
    ASSERT_EQ(triggered.size(), 1);
    EXPECT_EQ(triggered[0].value("index").toInt(), 51);
    EXPECT_EQ(triggered[0].value("item").toMap().value("label").toString(), "item 51");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].value("index").toInt(), 51);
    EXPECT_EQ(list->selectedIndex(), 51);
    EXPECT_TRUE(list->rendererAt(51)->isSelected());
    EXPECT_FALSE(list->rendererAt(50)->isSelected());

    // The same row again triggers, but the selection does not change.
    stage.tap(QPointF(150, 260));
    EXPECT_EQ(triggered.size(), 2);
    EXPECT_EQ(changes.size(), 1);

    // A drag that starts on a row taps nothing, and the row is not left pressed.
    drag(QPointF(150, 360), QPointF(150, 300));
    EXPECT_EQ(triggered.size(), 2);
    for (ListItemRenderer* r : list->activeRenderers())
        EXPECT_FALSE(r->isPressed());

    // Scrolled away and back, the selection stays with its item, not with a renderer.
    list->scrollToIndex(500);
    for (ListItemRenderer* r : list->activeRenderers())
        EXPECT_FALSE(r->isSelected());
    list->scrollToIndex(50);
    EXPECT_TRUE(list->rendererAt(51)->isSelected());

    // Not selectable: taps still trigger.
    list->setSelectable(false);
    EXPECT_EQ(list->selectedIndex(), -1);
    stage.tap(QPointF(150, 160));
    EXPECT_EQ(triggered.size(), 3);
    EXPECT_EQ(list->selectedIndex(), -1);
}

TEST_F(UiListTest, ARowPressedAndDraggedOutOfViewKeepsTheDragGoing) {
    stage.injectTouch(TouchPhase::Began, QPointF(150, 150)); // row 0
    EXPECT_TRUE(list->rendererAt(0)->isPressed());
    for (int y = 140; y >= -600; y -= 20) { // far above the list: row 0 scrolls out of view
        manualClock().advance(16);
        stage.injectTouch(TouchPhase::Moved, QPointF(150, y));
    }
    ASSERT_NE(list->rendererAt(0), nullptr);
    EXPECT_FALSE(list->rendererAt(0)->isPressed());
    EXPECT_TRUE(list->isDragging());
    const double dragged = list->verticalScrollPosition();
    EXPECT_NEAR(dragged, 150 - 10 - (-600), 20);
    manualClock().advance(300);
    stage.injectTouch(TouchPhase::Ended, QPointF(150, -600));
    EXPECT_TRUE(triggered.isEmpty());
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), dragged);
    EXPECT_EQ(list->rendererAt(0), nullptr); // let go once the finger lifted
    expectRowsInPlace();
}

TEST_F(UiListTest, HeightsFromAFunctionOrMeasuredByTheRows) {
    list->setItemHeightFunction([](const QVariant&, int index) { return index % 2 ? 50.0 : 150.0; });
    list->setItemHeight(0);
    EXPECT_DOUBLE_EQ(list->contentHeight(), 500 * 200);
    EXPECT_DOUBLE_EQ(list->itemPosition(3), 150 + 50 + 150);
    EXPECT_EQ(list->indexAt(349), 2);
    EXPECT_EQ(list->indexAt(351), 3);
    list->scrollToIndex(3);
    EXPECT_EQ(list->activeRenderers().front()->index(), 3);
    stage.tap(QPointF(150, 120));
    ASSERT_FALSE(triggered.isEmpty());
    EXPECT_EQ(triggered.back().value("index").toInt(), 3);

    // Measured: the rows report their own height once they show an item.
    auto* measured = stage.addChild(new List(300, 400, [] { return new TallRow; }));
    const QVariantList items = numbered(60);
    measured->setDataProvider(items);
    measured->setGap(4);
    double total = 0;
    for (const QVariant& item : items)
        total += item.toMap().value("h").toDouble() + 4;
    total -= 4;
    for (double y = 0; y < 10000; y += 150)
        measured->setVerticalScrollPosition(y);
    measured->setVerticalScrollPosition(measured->maxVerticalScrollPosition());
    EXPECT_DOUBLE_EQ(measured->contentHeight(), total);
    double previousBottom = -1;
    for (ListItemRenderer* r : measured->activeRenderers()) {
        EXPECT_GE(r->y(), previousBottom); // no overlaps once measured
        EXPECT_DOUBLE_EQ(r->height(), items[r->index()].toMap().value("h").toDouble());
        previousBottom = r->y() + r->height();
    }
}

TEST_F(UiListTest, ChangesToTheDataKeepSelectionAndRowsInStep) {
    list->setSelectedIndex(2);
    changes.clear();
    list->addItemAt(0, QVariantMap{{"label", "new"}});
    EXPECT_EQ(list->selectedIndex(), 3);
    EXPECT_EQ(labelOf(list->rendererAt(0)), "new");
    EXPECT_EQ(labelOf(list->rendererAt(1)), "item 0");
    EXPECT_TRUE(list->rendererAt(3)->isSelected());
    list->removeItemAt(0);
    EXPECT_EQ(list->selectedIndex(), 2);
    expectRowsInPlace();
    EXPECT_TRUE(changes.isEmpty()); // the same item stays selected
    list->removeItemAt(2);
    EXPECT_EQ(list->selectedIndex(), -1);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].value("index").toInt(), -1);
    list->setItemAt(1, QVariantMap{{"label", "changed"}});
    EXPECT_EQ(labelOf(list->rendererAt(1)), "changed");

    // Rows appended while the player drags do not interrupt the drag.
    drag(QPointF(150, 450), QPointF(150, 300), 5, false);
    ASSERT_TRUE(list->isDragging());
    for (int i = 0; i < 5; ++i)
        list->addItem(QVariantMap{{"label", "late"}});
    EXPECT_TRUE(list->isDragging());
    stage.injectTouch(TouchPhase::Moved, QPointF(150, 200));
    EXPECT_TRUE(list->isDragging());
    stage.injectTouch(TouchPhase::Ended, QPointF(150, 200));

    // A shorter data provider pulls the position back into range.
    list->setVerticalScrollPosition(50000);
    list->setDataProvider(numbered(3));
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    EXPECT_EQ(list->activeRenderers().size(), 3u);
    expectRowsInPlace();
}
