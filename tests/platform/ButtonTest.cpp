// Buttons: a tap that ends on the button triggers it; one dragged away or on a disabled button
// does not; pressing shrinks the face around its centre.
#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include <gtest/gtest.h>

using namespace display;

namespace {
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        QImage up(100, 40, QImage::Format_ARGB32_Premultiplied);
        up.fill(Qt::gray);
        button = stage.addChild(new Button(Texture::fromImage(up), "OK"));
        button->setPosition(50, 50);
        button->addEventListener(Button::TRIGGERED, [this](const Event&) { ++triggered; });
    }
    void TearDown() override { timekeeping::Clock::instance().cancelAll(); }
    void gesture(QPointF from, QPointF to) {
        stage.injectTouch(TouchPhase::Began, from);
        stage.injectTouch(TouchPhase::Moved, to);
        stage.injectTouch(TouchPhase::Ended, to);
    }
    Stage stage{QSize(300, 300)};
    Button* button = nullptr;
    int triggered = 0;
};
} // namespace

TEST_F(ButtonTest, TriggersOnlyWhenTheTapEndsOnIt) {
    const struct {
        QPointF from, to;
        int expected;
    } cases[] = {
        {{60, 60}, {60, 60}, 1},   // a plain tap
        {{60, 60}, {140, 80}, 1},  // moved, still on it
        {{60, 60}, {160, 60}, 0},  // ended just beside it
        {{60, 60}, {290, 290}, 0}, // dragged away
        {{10, 10}, {60, 60}, 0},   // began elsewhere
    };
    for (const auto& c : cases) {
        triggered = 0;
        gesture(c.from, c.to);
        EXPECT_EQ(triggered, c.expected) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(button->state(), Button::State::Up);
    }
}

TEST_F(ButtonTest, PressedShrinksAroundItsCentreAndDisabledIgnoresTouches) {
    stage.injectTouch(TouchPhase::Began, QPointF(60, 60));
    EXPECT_EQ(button->state(), Button::State::Down);
    const QRectF pressed = button->getBounds(&stage);
    EXPECT_NEAR(pressed.width(), 90, 1e-6);
    EXPECT_NEAR(pressed.center().x(), 100, 1e-6);
    EXPECT_NEAR(pressed.center().y(), 70, 1e-6);
    stage.injectTouch(TouchPhase::Ended, QPointF(60, 60));
    EXPECT_EQ(triggered, 1);

    button->setEnabled(false);
    stage.tap(QPointF(60, 60));
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(button->state(), Button::State::Disabled);
    button->setEnabled(true);
    stage.tap(QPointF(60, 60));
    EXPECT_EQ(triggered, 2);
}

TEST_F(ButtonTest, LabelAndTriggeredBubbles) {
    EXPECT_EQ(button->text(), "OK");
    EXPECT_EQ(button->textField()->width(), 100.0);
    int seenByStage = 0;
    stage.addEventListener(Button::TRIGGERED, [&](const Event& e) {
        ++seenByStage;
        EXPECT_EQ(e.target, button);
    });
    stage.tap(QPointF(100, 70));
    EXPECT_EQ(seenByStage, 1);
}

TEST_F(ButtonTest, TriggeredHandlerMayDropTheButton) {
    auto* faced = stage.addChild(new Button(new Quad(50, 50, Qt::blue)));
    faced->setPosition(200, 200);
    QPointer<Button> watch(faced);
    faced->addEventListener(Button::TRIGGERED, [faced](const Event&) { faced->removeFromParent(true); });
    stage.tap(QPointF(220, 220));
    EXPECT_TRUE(watch.isNull());
}
