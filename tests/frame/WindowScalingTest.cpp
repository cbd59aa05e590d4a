// The home screen in a desktop window of another shape than the phone: the stage keeps its
// size, the window shows the frame scaled and centred with bars, and clicks in window pixels
// reach the tabs they are on.
#include "FrameStage.h"

#include "frame/ContainerPage.h"
#include "frame/Subheader.h"
#include "frame/SubheaderButton.h"
#include "platform/display/StageWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>

namespace {

class WindowScalingTest : public FrameStage {
protected:
    void click(QPointF at) {
        QWindow* window = stage()->window();
        for (auto [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                     std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
            QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QGuiApplication::sendEvent(window, &event);
        }
        advance(400); // the tab's slide
    }
    // Where a display object's middle shows in the window.
    QPointF inWindow(const display::DisplayObject* obj) const {
        return stage()->stageWindow()->stageToWindow().map(obj->getBounds(nullptr).center());
    }
};

TEST_F(WindowScalingTest, ClicksInAScaledWindowReachTheTabsTheyAreOn) {
    shippedTexts();
    start();
    app->addPage(QStringLiteral("ContainerPage"), {}, QStringLiteral("left"), {});
    settle();
    ContainerPage* home = app->activeContainerPage();
    ASSERT_NE(home, nullptr);
    advance(400);
    stage()->showWindow(QSize(640, 1136));
    display::StageWindow* window = stage()->stageWindow();

    struct Case {
        QSize window;
        const char* tab;
        QRectF frame;
    };
    // 1280 x 720: scale 720 / 1136, bars at the sides; 400 x 1200: scale 0.625, bars above and below.
    const Case cases[] = {
        {QSize(1280, 720), "apps", QRectF((1280 - 640 * 720.0 / 1136) / 2, 0, 640 * 720.0 / 1136, 720)},
        {QSize(400, 1200), "media", QRectF(0, (1200 - 1136 * 0.625) / 2, 400, 1136 * 0.625)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        window->resize(c.window);
        QCoreApplication::processEvents();
        ASSERT_EQ(window->size(), c.window);
        EXPECT_EQ(stage()->size(), QSize(640, 1136));
        const QRectF frame = window->stageToWindow().mapRect(QRectF(0, 0, 640, 1136));
        EXPECT_NEAR(frame.left(), c.frame.left(), 1e-6);
        EXPECT_NEAR(frame.top(), c.frame.top(), 1e-6);
        EXPECT_NEAR(frame.width(), c.frame.width(), 1e-6);

        SubheaderButton* button =
            QString(c.tab) == "apps" ? home->subheader()->btnApps() : home->subheader()->btnMedia();
        click(inWindow(button));
        EXPECT_EQ(home->currentSelection(), c.tab);
        // A click in the bar beside or below the tab, the same distance out, reaches nothing.
        const QPointF bar = frame.left() > 0 ? QPointF(frame.left() / 2, inWindow(button).y())
                                             : QPointF(inWindow(button).x(), frame.top() / 2);
        click(bar);
        EXPECT_EQ(home->currentSelection(), c.tab);
    }

    // What a player sees in a landscape window: the phone's frame in the middle, black at the sides.
    window->resize(1280, 720);
    QCoreApplication::processEvents();
    const QImage shot = window->renderFrame();
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(TEST_OUTPUT_DIR "/window_landscape.png")));
    const QRect frame = window->stageToWindow().mapRect(QRectF(0, 0, 640, 1136)).toAlignedRect();
    for (int y = 0; y < 720; y += 90) {
        EXPECT_EQ(shot.pixelColor(frame.left() / 2, y), QColor(Qt::black)) << y;
        EXPECT_EQ(shot.pixelColor((frame.right() + 1280) / 2, y), QColor(Qt::black)) << y;
    }
    QSet<QRgb> colours;
    for (int y = 0; y < 720; y += 6)
        for (int x = frame.left() + 2; x < frame.right() - 2; x += 6)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 100) << "the scaled home screen, not an empty frame";
}

} // namespace
