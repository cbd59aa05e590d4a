#pragma once
// The top of the display tree: owns the root object and, when shown, the window. One stage
// unit is one pixel; the stage keeps the size it was built with, and a window of another size
// shows the frame scaled to fit (see StageWindow). Each frame (16 ms, from the clock) sends
// "enterFrame" to every object on stage that listens for it, then repaints only when something
// changed since the last paint.
// Without a window the stage paints into an image, which is how tests and screenshots see it.
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/InputMethodClient.h"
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
    // Changes the stage size and dispatches "resize". A window never changes it: the views read
    // the metrics only when they build themselves.
    void setSize(QSize size);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    // Opens a desktop window showing the stage; an empty size takes a phone-like one that fits
    // the screen. However the window is sized, the frame is scaled to fit it.
    void showWindow(QSize windowSize = QSize());
    QWindow* window() const;
    StageWindow* stageWindow() const { return window_.get(); }
    static QSize phoneWindowSize();

    // The frame loop: start() paces frames with the clock; advanceFrame() runs one at once.
    void start();
    void stop();
    bool isRunning() const { return frameTimer_.active(); }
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
    // The focused text control that takes the input method's text (accents, compose sequences,
    // other scripts); none while no text control has the focus. The client is a QObject, and the
    // stage forgets it when it goes.
    InputMethodClient* inputMethodClient() const { return imOwner_ ? imClient_ : nullptr; }
    void setInputMethodClient(InputMethodClient* client);
    // The window passes the input method's events and queries on (tests inject them the same).
    void injectInputMethod(const QInputMethodEvent& event);
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const;
    // The client's answers changed (the caret moved, the text changed): the input method asks again.
    void updateInputMethod(Qt::InputMethodQueries queries);

private:
    void dispatchEnterFrame(double passedMs);
    void dispatchTouch(DisplayObject* target, int changedId);
    QPointer<DisplayObject> root_;
    QSize size_;
    QColor color_ = Qt::black;
    mutable bool dirty_ = true;
    InputMethodClient* imClient_ = nullptr;
    QPointer<QObject> imOwner_; // the client as a QObject: null once it is gone
    QImage frame_;
    std::unique_ptr<StageWindow> window_;
    timekeeping::Timer frameTimer_;
    qint64 lastFrameAt_ = -1;
    int frameCount_ = 0, paintCount_ = 0;
    double lastPaintMs_ = 0;
    std::map<int, Touch> touches_;
    QPointF lastTapPos_;
    qint64 lastTapAt_ = -1000000;
    int lastTapCount_ = 0;
};

} // namespace display
