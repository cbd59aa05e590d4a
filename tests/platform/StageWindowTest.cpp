// The desktop window (on the offscreen platform here): it paints the stage when a frame asks
// for it, the stage follows its size, and its mouse and keys become touches and key events.
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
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
} // namespace

TEST(StageWindowTest, MouseKeysSizeAndPaintGoThroughTheStage) {
    timekeeping::Clock::instance().useManual();
    Stage stage(QSize(100, 100));
    auto* q = stage.addChild(new Quad(50, 50, Qt::red));
    QStringList phases;
    q->addEventListener(TouchEvent::TOUCH, [&](const Event& e) {
        const Touch* t = TouchEvent::from(e)->getTouch(q);
        phases << (t ? QString::number(int(t->phase)) : QString("-"));
    });
    QVariantMap key, resized;
    stage.addEventListener(Stage::KEY_DOWN, [&](const Event& e) { key = e.data.toMap(); });
    stage.addEventListener(Stage::RESIZE, [&](const Event& e) { resized = e.data.toMap(); });

    stage.showWindow(QSize(200, 300));
    EXPECT_EQ(stage.size(), QSize(200, 300));
    QCoreApplication::processEvents();

    QWindow* window = stage.window();
    ASSERT_NE(window, nullptr);
    send(window, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
    send(window, QEvent::MouseMove, QPointF(20, 20), Qt::LeftButton);
    send(window, QEvent::MouseButtonRelease, QPointF(20, 20), Qt::NoButton);
    EXPECT_EQ(phases,
              QStringList({QString::number(int(TouchPhase::Began)), QString::number(int(TouchPhase::Moved)),
                           QString::number(int(TouchPhase::Ended))}));

    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QGuiApplication::sendEvent(window, &press);
    EXPECT_EQ(key.value("text").toString(), "b");

    window->resize(240, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(stage.size(), QSize(240, 400));
    EXPECT_EQ(resized.value("height").toInt(), 400);

    const int paints = stage.paintCount();
    q->setX(5);
    stage.advanceFrame();
    // The window paints on its next update request, a few milliseconds later.
    QElapsedTimer waited;
    waited.start();
    while (stage.paintCount() == paints && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_GT(stage.paintCount(), paints);
    timekeeping::Clock::instance().cancelAll();
}
