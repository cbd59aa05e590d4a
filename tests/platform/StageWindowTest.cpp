// The desktop window (on the offscreen platform here): it keeps the stage at the size it was
// built with and shows the frame scaled to fit, centred, with bars; mouse positions and the
// input method's cursor rectangle go through that one transform; keys and composed text reach
// the stage.
#include "platform/display/StageWindow.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/TextInput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <gtest/gtest.h>

using namespace display;

namespace {
void send(QWindow* window, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &event);
}

class StageWindowTest : public ::testing::Test {
protected:
    void SetUp() override { timekeeping::Clock::instance().useManual(); }
    void TearDown() override { timekeeping::Clock::instance().cancelAll(); }

    void resize(QSize size) {
        stage.stageWindow()->resize(size);
        QCoreApplication::processEvents();
        ASSERT_EQ(stage.stageWindow()->size(), size);
    }

    Stage stage{QSize(100, 200)};
};
} // namespace

TEST_F(StageWindowTest, TheStageKeepsItsSizeAndTheFrameIsScaledToFitCentredWithBars) {
    QVariantMap resized;
    stage.addEventListener(Stage::RESIZE, [&](const Event& e) { resized = e.data.toMap(); });
    // A red quad in the stage's top left quarter, a blue one in its bottom right corner.
    auto* topLeft = stage.addChild(new Quad(50, 100, Qt::red));
    auto* bottomRight = stage.addChild(new Quad(50, 100, Qt::blue));
    bottomRight->setPosition(50, 100);
    QList<DisplayObject*> touched;
    for (DisplayObject* q : {static_cast<DisplayObject*>(topLeft), static_cast<DisplayObject*>(bottomRight)})
        q->addEventListener(TouchEvent::TOUCH, [&touched, q](const Event& e) {
            if (TouchEvent::from(e)->getTouch(q, TouchPhase::Ended)) touched << q;
        });
    stage.showWindow(QSize(100, 200));
    QWindow* window = stage.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), "Vesperine");

    struct Case {
        QSize window;
        QRectF frame; // where the stage shows, in window pixels
    };
    const Case cases[] = {
        {QSize(600, 300), QRectF(225, 0, 150, 300)}, // landscape: bars left and right
        {QSize(200, 800), QRectF(0, 200, 200, 400)}, // tall: bars above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height());
        resize(c.window);
        EXPECT_EQ(stage.size(), QSize(100, 200)) << "the views keep the metrics they were built with";
        EXPECT_TRUE(resized.isEmpty());
        EXPECT_EQ(stage.stageWindow()->stageToWindow().mapRect(QRectF(0, 0, 100, 200)), c.frame);

        // A click in each quad's middle, in window pixels, reaches that quad; one in a bar, none.
        touched.clear();
        const QPointF inTopLeft = c.frame.topLeft() + QPointF(c.frame.width() / 4, c.frame.height() / 4);
        const QPointF inBottomRight =
            c.frame.topLeft() + QPointF(c.frame.width() * 3 / 4, c.frame.height() * 3 / 4);
        const QPointF inBar =
            c.frame.left() > 0 ? QPointF(c.frame.left() / 2, 10) : QPointF(10, c.frame.top() / 2);
        for (QPointF at : {inTopLeft, inBottomRight, inBar}) {
            send(window, QEvent::MouseButtonPress, at, Qt::LeftButton);
            send(window, QEvent::MouseButtonRelease, at, Qt::NoButton);
        }
        EXPECT_EQ(touched, (QList<DisplayObject*>{topLeft, bottomRight}));

        const QImage frame = stage.stageWindow()->renderFrame();
        ASSERT_EQ(frame.size(), c.window);
        EXPECT_EQ(frame.pixelColor(inTopLeft.toPoint()), QColor(Qt::red));
        EXPECT_EQ(frame.pixelColor(inBottomRight.toPoint()), QColor(Qt::blue));
        EXPECT_EQ(frame.pixelColor(inBar.toPoint()), QColor(Qt::black));
    }
}

TEST_F(StageWindowTest, KeysReachTheStageAndAFrameRepaintsTheWindow) {
    QVariantMap key;
    stage.addEventListener(Stage::KEY_DOWN, [&](const Event& e) { key = e.data.toMap(); });
    auto* q = stage.addChild(new Quad(50, 50, Qt::red));
    stage.showWindow(QSize(300, 300));
    QCoreApplication::processEvents();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QGuiApplication::sendEvent(stage.window(), &press);
    EXPECT_EQ(key.value("text").toString(), "b");

    const int paints = stage.paintCount();
    q->setX(5);
    stage.advanceFrame();
    // The window paints on its next update request, a few milliseconds later.
    QElapsedTimer waited;
    waited.start();
    while (stage.paintCount() == paints && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_GT(stage.paintCount(), paints);
}

TEST_F(StageWindowTest, ComposedTextShowsWhileComposingThenCommitsAndTheCaretIsReportedInWindowPixels) {
    auto* input = stage.addChild(new ui::TextInput(80, 40));
    input->setPosition(10, 20);
    stage.showWindow(QSize(400, 200)); // scale 1, frame at x 150
    resize(QSize(400, 200));
    QWindow* window = stage.window();
    auto query = [&](Qt::InputMethodQuery q) {
        QInputMethodQueryEvent event(q);
        QGuiApplication::sendEvent(window, &event);
        return event.value(q);
    };
    EXPECT_FALSE(query(Qt::ImEnabled).toBool()) << "nothing to type into yet";

    stage.tap(QPointF(30, 40));
    ASSERT_TRUE(input->hasFocus());
    EXPECT_TRUE(query(Qt::ImEnabled).toBool());
    QStringList changes;
    input->addEventListener(ui::TextInput::CHANGE, [&](const Event&) { changes << input->text(); });

    // A dead key: the accent waits at the caret, drawn but not yet part of the text.
    QInputMethodEvent preedit(QStringLiteral("´"), {{QInputMethodEvent::Cursor, 1, 1, QVariant()}});
    QGuiApplication::sendEvent(window, &preedit);
    EXPECT_EQ(input->text(), "");
    EXPECT_EQ(input->preeditText(), "´");
    EXPECT_EQ(input->displayText(), "´");
    EXPECT_TRUE(changes.isEmpty());
    const QRectF composing = query(Qt::ImCursorRectangle).toRectF();
    // The caret after the accent, in window pixels: the input's left padding, then the accent.
    const QRectF expected = stage.stageWindow()->stageToWindow().mapRect(
        input->getTransformationMatrix(nullptr).mapRect(QRectF(input->positionOfIndex(0), QSizeF(1, 1))));
    EXPECT_GT(composing.left(), expected.left());
    EXPECT_NEAR(composing.top(), expected.top(), 1e-6);
    EXPECT_GT(composing.height(), 20);

    // The letter completes it: the input method commits "é" and ends the composition.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("é"));
    QGuiApplication::sendEvent(window, &commit);
    EXPECT_EQ(input->text(), "é");
    EXPECT_EQ(input->preeditText(), "");
    EXPECT_EQ(changes, QStringList{"é"});
    EXPECT_EQ(query(Qt::ImSurroundingText).toString(), "é");
    EXPECT_EQ(query(Qt::ImCursorPosition).toInt(), 1);

    // Twice the window's scale: the same caret lies twice as far from the frame's corner.
    const QRectF atOne = query(Qt::ImCursorRectangle).toRectF();
    resize(QSize(800, 400)); // scale 2, frame at x 300
    const QRectF atTwo = query(Qt::ImCursorRectangle).toRectF();
    EXPECT_NEAR(atTwo.left() - 300, (atOne.left() - 150) * 2, 1e-6);
    EXPECT_NEAR(atTwo.top(), atOne.top() * 2, 1e-6);
    input->clearFocus();
    EXPECT_FALSE(query(Qt::ImEnabled).toBool());
}
