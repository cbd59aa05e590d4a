#pragma once
// The top of the display tree: owns the root object and, when shown, the window. One stage
// unit is one pixel. Each frame (16 ms, from the clock) sends "enterFrame" to every object on
// stage that listens for it, then repaints only when something changed since the last paint.
// Without a window the stage paints into an image, which is how tests and screenshots see it.
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Touch.h"
#include "platform/time/Clock.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <map>
#include <memory>

class QWindow;

namespace display {

class StageWindow;

class Stage : public DisplayObjectContainer {
public:
    static inline const QString RESIZE = QStringLiteral("resize");    // data: {"width", "height"}
    static inline const QString KEY_DOWN = QStringLiteral("keyDown"); // data: {"key", "text", "modifiers"}
    static inline const QString KEY_UP = QStringLiteral("keyUp");     // data: as keyDown
    static constexpr int FRAME_MS = 16;

    explicit Stage(QSize size = QSize(640, 1136));
    ~Stage() override;

    // The game's root object (App); takes ownership and disposes the one it replaces.
    void setRootObject(DisplayObject* root);
    DisplayObject* rootObject() const { return root_; }

    QSize size() const { return size_; }
    int stageWidth() const { return size_.width(); }
    int stageHeight() const { return size_.height(); }
    // Changes the stage size and dispatches "resize"; the window calls it when resized.
    void setSize(QSize size);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    // Opens a desktop window showing the stage; an empty size takes a phone-like one that fits
    // the screen. The stage then follows the window's size.
    void showWindow(QSize windowSize = QSize());
    QWindow* window() const;
    static QSize phoneWindowSize();

    // The frame loop: start() paces frames with the clock; advanceFrame() runs one at once.
    void start();
    void stop();
    bool isRunning() const { return frameTimer_ != 0; }
    void advanceFrame();
    int frameCount() const { return frameCount_; }
    int paintCount() const { return paintCount_; }
    double lastPaintMs() const { return lastPaintMs_; }
    bool isDirty() const { return dirty_; }
    void markDirty() const { dirty_ = true; }

    // The current frame at stage size (painted now if anything changed).
    QImage renderToImage();
    bool saveScreenshot(const QString& path);
    // Paints the whole stage (background and tree) with painter, which covers the stage.
    void paint(QPainter& painter);

    // Input, in stage pixels. The window turns mouse and key events into these calls.
    DisplayObject* hitTestStage(QPointF stagePos);
    void injectTouch(TouchPhase phase, QPointF stagePos, int touchId = 0);
    void tap(QPointF stagePos); // began and ended at one place
    void injectKey(int key, const QString& text, bool down = true, int modifiers = 0);
    // A mouse wheel turn at stagePos: "wheel" bubbles from the object there, with
    // {"deltaX", "deltaY"} in pixels (positive deltaY: the content should move down).
    static inline const QString WHEEL = QStringLiteral("wheel");
    void injectWheel(QPointF stagePos, double deltaX, double deltaY);
    // While on, the window takes composed text from the input method (accents, other scripts);
    // it arrives as "keyDown" with key 0 and the text. A text input control turns it on.
    bool textInputEnabled() const { return textInput_; }
    void setTextInputEnabled(bool on);

private:
    void dispatchEnterFrame(double passedMs);
    void dispatchTouch(DisplayObject* target, int changedId);
    QPointer<DisplayObject> root_;
    QSize size_;
    QColor color_ = Qt::black;
    mutable bool dirty_ = true;
    bool textInput_ = false;
    QImage frame_;
    std::unique_ptr<StageWindow> window_;
    timekeeping::TimerId frameTimer_ = 0;
    qint64 lastFrameAt_ = -1;
    int frameCount_ = 0, paintCount_ = 0;
    double lastPaintMs_ = 0;
    std::map<int, Touch> touches_;
    QPointF lastTapPos_;
    qint64 lastTapAt_ = -1000000;
    int lastTapCount_ = 0;
};

} // namespace display
