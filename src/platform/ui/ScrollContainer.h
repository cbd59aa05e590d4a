#pragma once
// A viewport onto a content container that the player drags to scroll. After a release the
// content glides on and slows down (a throw), bounces back when it was pulled past an edge, or
// snaps to whole pages. All motion runs on the main juggler, so on the manual clock of the
// tests a throw lands at the same place at the same millisecond every time.
//
// Put what scrolls into content(); its size is measured from its children (from its origin)
// unless setContentSize() fixes it. Positions are in content pixels: 0 shows the content's
// top-left corner, maxVerticalScrollPosition() its bottom.
//
// Taps inside: a touch becomes a scroll once it has moved minimumDragDistance along an axis that
// scrolls. From then on isTouchScrolling(child) is true for everything inside, and the
// container sends "touchCancel" (bubbling) to the touched object, so a row or button can drop
// its pressed look and must not fire when the touch ends. A touch that lands while the content
// is still moving only stops it: it is a scroll from the start.
//
// The mouse wheel does not scroll: the stage reports no wheel events.
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/ListenerHandle.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

#include <QColor>
#include <QPointer>
#include <deque>

namespace display {
class Touch;
}

namespace ui {

class ScrollMotion;

enum class ScrollPolicy {
    Auto, // scrolls when the content is larger than the view
    On,   // always scrolls (content that fits still bounces with elastic edges)
    Off,
};

enum class ScrollBarMode {
    Float, // shown while scrolling, fades when idle
    Fixed, // always shown while there is something to scroll
    None,
};

class ScrollContainer : public display::DisplayObjectContainer {
public:
    static inline const QString SCROLL = QStringLiteral("scroll");                  // any position change
    static inline const QString SCROLL_START = QStringLiteral("scrollStart");       // drag or motion began
    static inline const QString SCROLL_COMPLETE = QStringLiteral("scrollComplete"); // all motion ended
    static inline const QString TOUCH_CANCEL = QStringLiteral("touchCancel");       // data: touch id

    // Below this speed (content pixels per millisecond) a throw has ended.
    static constexpr double MINIMUM_VELOCITY = 0.02;

    ScrollContainer(double width, double height);
    ~ScrollContainer() override;

    // What scrolls. Owned by the container; add children to it.
    display::Sprite* content() const { return content_; }

    double viewWidth() const { return viewW_; }
    double viewHeight() const { return viewH_; }
    void setSize(double width, double height);
    // Unlike plain objects, setting the size resizes the view, not the scale.
    void setWidth(double w) override { setSize(w, viewH_); }
    void setHeight(double h) override { setSize(viewW_, h); }

    double contentWidth() const;
    double contentHeight() const;
    // Fixes the scrollable size; a negative value measures that side from the children again.
    void setContentSize(double width, double height);
    // Settles the position into the range and redraws the scroll bars now. Children that come
    // or go do this by themselves at the next frame; call it after resizing one in place.
    void refreshContent();

    ScrollPolicy horizontalScrollPolicy() const { return hPolicy_; }
    void setHorizontalScrollPolicy(ScrollPolicy policy);
    ScrollPolicy verticalScrollPolicy() const { return vPolicy_; }
    void setVerticalScrollPolicy(ScrollPolicy policy);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    // Dragging and throwing. The deceleration rate is the share of speed kept per millisecond
    // (0.998 a long glide, 0.99 a short one).
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate);
    bool hasElasticEdges() const { return elasticEdges_; }
    void setHasElasticEdges(bool on) { elasticEdges_ = on; }
    // Share of the finger's movement that moves the content past an edge while dragging.
    double elasticity() const { return elasticity_; }
    void setElasticity(double v) { elasticity_ = v; }
    // Share of a throw's remaining distance that carries it past an edge before it bounces.
    double throwElasticity() const { return throwElasticity_; }
    void setThrowElasticity(double v) { throwElasticity_ = v; }
    // Seconds to slide back to an edge.
    double elasticSnapDuration() const { return elasticSnapDuration_; }
    void setElasticSnapDuration(double seconds) { elasticSnapDuration_ = seconds; }
    // Stage pixels a touch must move before it becomes a scroll.
    double minimumDragDistance() const { return minimumDragDistance_; }
    void setMinimumDragDistance(double pixels) { minimumDragDistance_ = pixels; }

    // Paging: a release settles on a whole page, the next one when thrown fast enough.
    bool snapToPages() const { return snapToPages_; }
    void setSnapToPages(bool on) { snapToPages_ = on; }
    double pageWidth() const { return pageW_ > 0 ? pageW_ : viewW_; } // 0: the view's size
    void setPageWidth(double w) { pageW_ = w; }
    double pageHeight() const { return pageH_ > 0 ? pageH_ : viewH_; }
    void setPageHeight(double h) { pageH_ = h; }
    // Content pixels per second.
    double minimumPageThrowVelocity() const { return minPageThrowVelocity_; }
    void setMinimumPageThrowVelocity(double v) { minPageThrowVelocity_ = v; }
    double pageThrowDuration() const { return pageThrowDuration_; }
    void setPageThrowDuration(double seconds) { pageThrowDuration_ = seconds; }
    int horizontalPageIndex() const;
    int verticalPageIndex() const;
    int horizontalPageCount() const;
    int verticalPageCount() const;

    double horizontalScrollPosition() const { return hPos_; }
    double verticalScrollPosition() const { return vPos_; }
    double maxHorizontalScrollPosition() const;
    double maxVerticalScrollPosition() const;
    // Jump at once, clamped to the range; stops a running animation (not a drag).
    void setHorizontalScrollPosition(double x);
    void setVerticalScrollPosition(double y);
    // Moves to (x, y), clamped, over seconds (0: at once); NaN keeps that axis. Dropped while the
    // player drags: the finger wins.
    void scrollToPosition(double x, double y, double seconds = 0);
    void scrollToPageIndex(int horizontalPage, int verticalPage, double seconds = 0);
    // The bottom (and for horizontal-only content, the right end).
    void scrollToEnd(double seconds = 0);
    // Ends a throw or animation where it is (inside the range).
    void stopScrolling();

    // Dragged by a finger, or moving by a throw, a bounce or an animation.
    bool isScrolling() const { return scrolling_; }
    bool isDragging() const { return dragging_; }

    // True when the current touch on obj became a scroll of a container around obj (or landed
    // while it was moving): a child asks it before firing a tap.
    static bool isTouchScrolling(const display::DisplayObject* obj);

    // Scroll bars: a thumb along the right (vertical) and bottom (horizontal) edges. With a
    // texture the thumb is that image (nine-sliced when the texture is), else a rounded bar in
    // scrollBarColor. thickness 0 takes the texture's width (6 without one); length 0 makes
    // the thumb as long as the visible share of the content.
    ScrollBarMode scrollBarMode() const { return barMode_; }
    void setScrollBarMode(ScrollBarMode mode);
    void setVerticalScrollBarThumb(display::TexturePtr texture, double thickness = 0, double length = 0);
    void setHorizontalScrollBarThumb(display::TexturePtr texture, double thickness = 0, double length = 0);
    QColor scrollBarColor() const { return barColor_; }
    void setScrollBarColor(const QColor& color);
    display::DisplayObject* verticalScrollBarThumb() const { return vThumb_; }
    display::DisplayObject* horizontalScrollBarThumb() const { return hThumb_; }

    QRectF localBounds() const override { return QRectF(0, 0, viewW_, viewH_); }
    QRectF boundsWith(const QTransform& toTarget) const override { return toTarget.mapRect(localBounds()); }
    // The whole view takes touches, also where no content lies, so a drag can start anywhere.
    display::DisplayObject* hitTest(QPointF localPoint) override;
    void dispose() override;

protected:
    // The scrollable size when none is fixed: the children's extent from the origin.
    virtual QSizeF measureContent() const;
    // Runs after every position or view change, before "scroll" (a list lays out its rows).
    virtual void scrollPositionChanged() {}
    // The touch that the container follows (id, or -1 when none) and the object it began on.
    int gestureTouchId() const { return gesture_.id; }
    display::DisplayObject* gestureTarget() const { return gesture_.target; }

private:
    friend class ScrollMotion;
    struct Sample {
        qint64 t;
        QPointF pos;
    };
    struct Gesture {
        int id = -1;
        QPointF start; // local position where the drag (re)started
        double startH = 0, startV = 0;
        std::deque<Sample> samples;
        QPointer<display::DisplayObject> target;
        display::ListenerHandle targetListener; // the target leaving the stage ends the gesture
    };
    struct Bar {
        display::TexturePtr texture;
        double thickness = 0, length = 0;
    };

    void onTouch(const display::Event& event);
    void beginGesture(const display::Touch& touch);
    void moveGesture(const display::Touch& touch);
    void endGesture(QPointF localPos, qint64 t);
    void clearGesture();   // forgets the touch, no events
    void abandonGesture(); // and ends the scroll unless something still moves
    bool startDrag(QPointF localPos, const display::Touch* touch); // false: gone or given up
    void releaseDrag(double vh, double vv);

    void applyPosition(double h, double v); // unclamped; dispatches "scroll" on change
    void startMotion(ScrollMotion* motion);
    void stopMotion();
    void motionEnded(ScrollMotion* motion);
    void motionLost();
    void setScrolling(bool on);
    void clampIntoRange();

    void rebuildThumb(bool vertical);
    void updateScrollBars();
    void revealScrollBars();
    void fadeScrollBarsLater();

    display::Sprite* content_ = nullptr;
    display::DisplayObject* vThumb_ = nullptr;
    display::DisplayObject* hThumb_ = nullptr;
    Bar vBar_, hBar_;
    double viewW_, viewH_;
    double fixedContentW_ = -1, fixedContentH_ = -1;
    double hPos_ = 0, vPos_ = 0;
    ScrollPolicy hPolicy_ = ScrollPolicy::Auto, vPolicy_ = ScrollPolicy::Auto;
    ScrollBarMode barMode_ = ScrollBarMode::Float;
    QColor barColor_ = QColor(128, 128, 128, 200);

    double decelerationRate_ = 0.998;
    bool elasticEdges_ = true;
    double elasticity_ = 0.33;
    double throwElasticity_ = 0.05;
    double elasticSnapDuration_ = 0.5;
    double minimumDragDistance_ = 10;
    bool snapToPages_ = false;
    double pageW_ = 0, pageH_ = 0;
    double minPageThrowVelocity_ = 500;
    double pageThrowDuration_ = 0.5;

    Gesture gesture_;
    bool dragging_ = false;
    bool touchClaimed_ = false; // the current touch is a scroll (kept until its end is handled)
    bool scrolling_ = false;
    bool contentDirty_ = false;
    ScrollMotion* motion_ = nullptr; // owned by the main juggler
};

} // namespace ui
