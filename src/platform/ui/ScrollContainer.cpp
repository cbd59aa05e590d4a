/*
 * Shows a clipped content sprite through a view and moves it by finger, mouse wheel or calls that
 * name a position. Positions from these sources meet in applyPosition(), which shifts the content
 * and its clip, places the bars and dispatches SCROLL. A touch passes through beginGesture(),
 * moveGesture() and endGesture(); releaseDrag() then sets up a ScrollMotion, which the main
 * juggler advances until it reports to motionEnded(). An old motion goes through stopMotion()
 * before a new one starts. Listeners run in the middle of this and may stop, replace or delete
 * things, hence the checks after dispatches.
 */
#include "platform/ui/ScrollContainer.h"

#include "platform/display/Stage.h"

#include "platform/anim/Advanceable.h"
#include "platform/anim/Easing.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/Clock.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace ui {

namespace {
// As a time it means "not at all": a throw that meets no edge, an idle axis without a next mark.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Only the last moments of a drag say how fast the finger was going when it let go.
constexpr qint64 kVelocityWindowMs = 100;
// Faster than any real flick; guards against two samples a hair apart.
constexpr double kMaxVelocity = 10;
// Margin for the juggler's millisecond steps summed in floating point.
constexpr double kEpsilonMs = 1e-3;
// Kept free at both ends of the track and between the bar and the view's side.
constexpr double kBarInset = 2;
constexpr double kBarDefaultThickness = 6;
constexpr double kBarMinLength = 24;
constexpr double kBarHideDelay = 0.6;
constexpr double kBarFadeSeconds = 0.3;

// Which container has turned a touch (by id) into its scroll, so that nested containers do not
// both follow one finger.
std::map<int, QPointer<ScrollContainer>>& claims() {
    // Shared by all containers. An entry whose container was deleted reads as null and blocks
    // nobody.
    static std::map<int, QPointer<ScrollContainer>> map;
    return map;
}
} // namespace

// One axis of a motion: a throw that slows down, or an eased slide (to a page, back to an edge,
// to a requested position), possibly followed by a slide back. Times in milliseconds.
class AxisMotion {
public:
    bool idle() const { return kind_ == Kind::Idle; }
    double position() const { return pos_; }

    // An idle axis still has a valid position, so one axis can rest while the other moves.
    void hold(double pos) {
        kind_ = Kind::Idle;
        pos_ = pos;
    }

    // Starts a slide. Without time or distance it lands on `to` at once and goes straight to the
    // slide back, if there is one: ease(0, 100, 0) leaves the axis idle at 100.
    void ease(double from, double to, double ms, std::optional<double> backTo = std::nullopt,
              double backMs = 0) {
        pos_ = from;
        if (ms <= kEpsilonMs || from == to) {
            pos_ = to;
            if (backTo && *backTo != to) return ease(to, *backTo, backMs);
            kind_ = Kind::Idle;
            return;
        }
        kind_ = Kind::Ease;
        from_ = from;
        to_ = to;
        t_ = 0;
        duration_ = ms;
        // Overwritten even when empty, or the return of an earlier slide would run after this one.
        backTo_ = backTo;
        backMs_ = backMs;
    }

    // A throw from p0 at v0 px/ms that keeps `rate` of its speed each millisecond. Where it
    // would pass the range [lo, hi] it stops at the edge, or with elastic edges runs on by a
    // share of what was left and slides back.
    void fling(double p0, double v0, double rate, double lo, double hi, bool elastic, double throwElasticity,
               double snapMs) {
        pos_ = p0;
        // lnRate_ is a divisor below and log(1) is 0, so the rate must lie strictly between 0 and
        // 1. A speed under the minimum would put the end before the start.
        if (std::abs(v0) < ScrollContainer::MINIMUM_VELOCITY || rate <= 0 || rate >= 1) {
            kind_ = Kind::Idle;
            return;
        }
        kind_ = Kind::Throw;
        p0_ = p0;
        v0_ = v0;
        lnRate_ = std::log(rate);
        rate_ = rate;
        t_ = 0;
        // The time at which |v0| * rate^t has sunk to MINIMUM_VELOCITY. A throw at 100 times that
        // speed with rate 0.998 lasts ln(0.01) / ln(0.998), about 2300 ms.
        end_ = std::log(ScrollContainer::MINIMUM_VELOCITY / std::abs(v0)) / lnRate_;
        const double stop = at(end_);
        cross_ = kInfinity;
        if (stop > hi || stop < lo) {
            edge_ = stop > hi ? hi : lo;
            // Solve p0 + v0 (rate^t - 1) / ln(rate) = edge for t.
            const double arg = 1 + (edge_ - p0) * lnRate_ / v0;
            // arg is rate^t at the edge, the share of the speed left there. From 900 at 1 px/ms
            // towards an edge at 1000 with rate 0.998 it is about 0.8, reached after some 112 ms.
            // Starting on the edge gives 1, so the crossing is at 0; an arg of 0 or less has no
            // logarithm, and the edge is then taken at end_.
            cross_ = arg >= 1 ? 0 : (arg > 0 ? std::log(arg) / lnRate_ : end_);
            // Signed: positive past hi, negative past lo. A throw that would stop at 1400 with hi
            // at 1000 and a share of 0.1 runs on by 40.
            overshoot_ = elastic ? (stop - edge_) * throwElasticity : 0;
            snapMs_ = snapMs;
        }
    }

    // Spends the time in pieces, so what one phase leaves over goes into the next within the same
    // call. With 10 ms of a throw left, an advance of 30 puts 20 into the run past the edge.
    void advance(double ms) {
        while (ms > 0 && kind_ != Kind::Idle) {
            if (kind_ == Kind::Throw) {
                const double until = std::min(end_, cross_);
                const double step = std::min(ms, until - t_);
                t_ += step;
                ms -= step;
                pos_ = at(t_);
                // Short of the mark, step took all of ms, so this ends the loop. The margin counts
                // a time that rounding left a hair short as reached.
                if (t_ < until - kEpsilonMs) continue;
                if (cross_ <= end_) {
                    pos_ = edge_;
                    // With 0.8 px/ms left and an overshoot of 40 px, outMs becomes 2 * 40 / 0.8 =
                    // 100. Its upper bound keeps a throw that creeps over the edge from dragging
                    // on.
                    const double speed = std::abs(v0_ * std::pow(rate_, cross_));
                    // An ease-out starts at twice its mean speed: match the throw's speed at the edge.
                    const double outMs =
                        std::clamp(2 * std::abs(overshoot_) / std::max(speed, 1e-6), 16.0, 300.0);
                    if (overshoot_ != 0)
                        ease(edge_, edge_ + overshoot_, outMs, edge_, snapMs_);
                    else
                        kind_ = Kind::Idle;
                } else {
                    pos_ = at(end_);
                    kind_ = Kind::Idle;
                }
            } else {
                const double step = std::min(ms, duration_ - t_);
                t_ += step;
                ms -= step;
                pos_ = from_ + (to_ - from_) * curve().valueForProgress(std::min(1.0, t_ / duration_));
                if (t_ < duration_ - kEpsilonMs) continue;
                // Set exactly: the margin can end the slide slightly early, and the position would
                // rest just beside its target.
                pos_ = to_;
                if (backTo_)
                    ease(to_, *backTo_, backMs_);
                else
                    kind_ = Kind::Idle;
            }
        }
    }

    // Time until the axis stops or changes to another phase. Infinity for an idle axis lets the
    // other one decide in a min().
    double msToNextMark() const {
        switch (kind_) {
        case Kind::Throw:
            return std::max(0.0, std::min(end_, cross_) - t_);
        case Kind::Ease:
            return std::max(0.0, duration_ - t_);
        case Kind::Idle:
            break;
        }
        return kInfinity;
    }

private:
    enum class Kind { Idle, Throw, Ease };
    // Position t ms into a throw: the integral of v0 * rate^t, added to the start.
    double at(double t) const { return p0_ + v0_ * (std::pow(rate_, t) - 1) / lnRate_; }
    static const QEasingCurve& curve() {
        static const QEasingCurve c = anim::easingCurve(QStringLiteral("easeOut"));
        return c;
    }

    Kind kind_ = Kind::Idle;
    double pos_ = 0;
    // State of a throw. end_ and cross_ count from its start, like t_, which the slides use as
    // well.
    double p0_ = 0, v0_ = 0, rate_ = 0, lnRate_ = 0, end_ = 0, cross_ = kInfinity, edge_ = 0, overshoot_ = 0;
    double snapMs_ = 0;
    double from_ = 0, to_ = 0, t_ = 0, duration_ = 0, backMs_ = 0;
    std::optional<double> backTo_;
};

// Both axes of a container's motion, moved on by the main juggler.
class ScrollMotion : public anim::Advanceable {
public:
    // Both axes begin at the container's present position, so an axis that the caller does not set
    // going stays where it is.
    explicit ScrollMotion(ScrollContainer* owner) : container_(owner) {
        setOwner(owner);
        h_.hold(owner->hPos_);
        v_.hold(owner->vPos_);
    }
    // Dropped from outside (a purged juggler): the container must not keep a dangling pointer
    // nor stay "scrolling" for ever.
    ~ScrollMotion() override {
        // stopMotion() and motionEnded() clear motion_ beforehand, so a match here means that
        // something else deleted the motion.
        if (container_ && container_->motion_ == this) container_->motionLost();
    }

    // The container sets each axis going before it hands the motion to the juggler.
    AxisMotion& horizontal() { return h_; }
    AxisMotion& vertical() { return v_; }

    bool isComplete() const override { return done_; }
    // The juggler counts in seconds, the axes in milliseconds.
    double timeToNextMark() const override { return std::min(h_.msToNextMark(), v_.msToNextMark()) / 1000.0; }

    void advanceTime(double seconds) override {
        if (done_) return;
        const double ms = seconds * 1000.0;
        h_.advance(ms);
        v_.advance(ms);
        QPointer<ScrollContainer> c = container_;
        if (!c) {
            done_ = true;
            return;
        }
        c->applyPosition(h_.position(), v_.position());
        if (wasRemoved() || !c) return; // a "scroll" listener stopped or dropped us
        if (h_.idle() && v_.idle()) {
            // Marked complete before the container is told, since its "scrollComplete" listeners
            // may already start the next scroll.
            done_ = true;
            c->motionEnded(this);
        }
    }

private:
    AxisMotion h_, v_;
    QPointer<ScrollContainer> container_;
    bool done_ = false;
};

// The content is added before the thumbs, which therefore lie above it.
ScrollContainer::ScrollContainer(double width, double height) : viewW_(width), viewH_(height) {
    content_ = addChild(new display::Sprite);
    content_->setClipRect(QRectF(0, 0, viewW_, viewH_));
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) { onTouch(e); });
    // A desktop mouse wheel scrolls the innermost container that can move that way.
    addEventListener(display::Stage::WHEEL, [this](const display::Event& e) {
        const QVariantMap d = e.data.toMap();
        const double dy = d.value("deltaY").toDouble();
        const double dx = d.value("deltaX").toDouble();
        if (isDragging()) return;
        const double h = horizontalScrollPosition(), v = verticalScrollPosition();
        // Vertical movement wins when an event has both. A deltaY of 30 takes the position from
        // 100 to 70. The glide is stopped first so that the step starts from a settled position. A
        // container that can scroll keeps the event even at its edge; otherwise it goes on to an
        // outer one.
        if (dy != 0 && canScrollVertically()) {
            stopScrolling();
            setVerticalScrollPosition(verticalScrollPosition() - dy);
            e.stopPropagation();
        } else if (dx != 0 && canScrollHorizontally()) {
            stopScrolling();
            setHorizontalScrollPosition(horizontalScrollPosition() - dx);
            e.stopPropagation();
        } else {
            return;
        }
        // A notch that moved the view is a whole scroll, started and ended: lists that show only
        // their visible rows look again when a scroll ends.
        if (h == horizontalScrollPosition() && v == verticalScrollPosition()) return;
        QPointer<ScrollContainer> self(this);
        setScrolling(true);
        if (self) setScrolling(false);
    });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event& e) {
        // A descendant leaving the stage must not end the container's own scroll.
        if (e.target != this) return;
        stopMotion();
        abandonGesture();
    });
    // Children coming and going change the range; settle it once per frame, not per child.
    auto contentChanged = [this](const display::Event& e) {
        // With the container itself as the target, it was the container that changed parents, and
        // its content is as before.
        if (e.target != this) contentDirty_ = true;
    };
    addEventListener(ADDED, contentChanged);
    addEventListener(REMOVED, contentChanged);
    addEventListener(ENTER_FRAME, [this](const display::Event&) {
        if (contentDirty_) refreshContent();
    });
    // Placing the thumbs measures the content, and during construction the virtual
    // measureContent() is this class's own, not a subclass's override.
    rebuildThumb(true);
    rebuildThumb(false);
}

// Uses clearGesture() rather than abandonGesture(), so no "scrollComplete" is dispatched from a
// half-destroyed object.
ScrollContainer::~ScrollContainer() {
    stopMotion();
    clearGesture();
}

// The child pointers are cleared before the base class takes over; applyPosition(),
// measureContent() and updateScrollBars() take null as nothing to do.
void ScrollContainer::dispose() {
    stopMotion();
    clearGesture();
    content_ = nullptr;
    vThumb_ = hThumb_ = nullptr;
    DisplayObjectContainer::dispose();
}

void ScrollContainer::setSize(double width, double height) {
    if (width == viewW_ && height == viewH_) return;
    viewW_ = width;
    viewH_ = height;
    setRequiresRedraw();
    refreshContent();
    // Needed even when the position stays the same, because the clip has the size of the view and
    // refreshContent() reapplies it just for a position out of range.
    applyPosition(hPos_, vPos_);
}

double ScrollContainer::contentWidth() const {
    return fixedContentW_ >= 0 ? fixedContentW_ : measureContent().width();
}

double ScrollContainer::contentHeight() const {
    return fixedContentH_ >= 0 ? fixedContentH_ : measureContent().height();
}

// A negative value has that axis measured, while 0 is a real size: (-1, 500) measures the width
// and fixes the height.
void ScrollContainer::setContentSize(double width, double height) {
    fixedContentW_ = width;
    fixedContentH_ = height;
    refreshContent();
}

QSizeF ScrollContainer::measureContent() const {
    if (!content_) return QSizeF(0, 0);
    // The children themselves, not the content's bounds, which its clip would cut to the view.
    // Hidden children count: a list hides what lies out of view, and it still takes room.
    double right = 0, bottom = 0;
    for (const display::DisplayObject* child : content_->children()) {
        // Bounds in the content's coordinates. Since the maxima start at 0, a child from -50 to
        // 200 adds 200: nothing left of or above the origin extends the range.
        const QRectF b = child->boundsWith(child->transformationMatrix());
        right = std::max(right, b.right());
        bottom = std::max(bottom, b.bottom());
    }
    return QSizeF(right, bottom);
}

void ScrollContainer::refreshContent() {
    // Cleared first, so that a change made by a listener during the clamping is noted for the next
    // frame.
    contentDirty_ = false;
    clampIntoRange();
    updateScrollBars();
}

void ScrollContainer::setHorizontalScrollPolicy(ScrollPolicy policy) {
    // Off makes the axis's range 0, so the refresh takes the position back to the start unless a
    // drag or motion is under way.
    hPolicy_ = policy;
    refreshContent();
}

void ScrollContainer::setVerticalScrollPolicy(ScrollPolicy policy) {
    vPolicy_ = policy;
    refreshContent();
}

// On counts as scrollable even when the content fits; with elastic edges it can then be pulled and
// springs back.
bool ScrollContainer::canScrollHorizontally() const {
    return hPolicy_ == ScrollPolicy::On ||
           (hPolicy_ == ScrollPolicy::Auto && maxHorizontalScrollPosition() > 0);
}

bool ScrollContainer::canScrollVertically() const {
    return vPolicy_ == ScrollPolicy::On ||
           (vPolicy_ == ScrollPolicy::Auto && maxVerticalScrollPosition() > 0);
}

void ScrollContainer::setDecelerationRate(double rate) {
    // Both limits lie inside the open range 0 to 1 that fling() requires.
    decelerationRate_ = std::clamp(rate, 0.5, 0.99999);
}

double ScrollContainer::maxHorizontalScrollPosition() const {
    return hPolicy_ == ScrollPolicy::Off ? 0 : std::max(0.0, contentWidth() - viewW_);
}

double ScrollContainer::maxVerticalScrollPosition() const {
    return vPolicy_ == ScrollPolicy::Off ? 0 : std::max(0.0, contentHeight() - viewH_);
}

namespace {
// Rounds to the nearest page: position 460 with pages of 300 is 1.53 pages, so index 2.
int pageIndex(double pos, double page, int count) {
    if (page <= 0) return 0;
    return std::clamp(static_cast<int>(std::lround(pos / page)), 0, std::max(0, count - 1));
}
// Counts the stops, not the pages that fit: content 1000 in a view of 300 with pages of 300 has
// 700 to scroll, which makes ceil(2.33) + 1 = 4. The tiny subtraction keeps a quotient such as
// 2.0000000001 from adding a stop.
int pageCount(double content, double view, double page) {
    if (page <= 0 || content <= view) return 1;
    return std::max(1, static_cast<int>(std::ceil((content - view) / page - 1e-9)) + 1);
}
} // namespace

int ScrollContainer::horizontalPageIndex() const {
    return pageIndex(hPos_, pageWidth(), horizontalPageCount());
}

int ScrollContainer::verticalPageIndex() const {
    return pageIndex(vPos_, pageHeight(), verticalPageCount());
}

int ScrollContainer::horizontalPageCount() const {
    return pageCount(contentWidth(), viewW_, pageWidth());
}

int ScrollContainer::verticalPageCount() const {
    return pageCount(contentHeight(), viewH_, pageHeight());
}

// NaN stands for "leave this axis where it is".
void ScrollContainer::setHorizontalScrollPosition(double x) {
    scrollToPosition(x, std::numeric_limits<double>::quiet_NaN(), 0);
}

void ScrollContainer::setVerticalScrollPosition(double y) {
    scrollToPosition(std::numeric_limits<double>::quiet_NaN(), y, 0);
}

void ScrollContainer::scrollToPosition(double x, double y, double seconds) {
    // The finger has priority: a requested position is dropped during a drag, not kept for later.
    if (dragging_) return;
    const double h = std::isnan(x) ? hPos_ : std::clamp(x, 0.0, maxHorizontalScrollPosition());
    const double v = std::isnan(y) ? vPos_ : std::clamp(y, 0.0, maxVerticalScrollPosition());
    stopMotion();
    if (seconds <= 0) {
        applyPosition(h, v);
        // stopMotion() dispatches nothing, so a slide that this jump cut short still needs its
        // "scrollComplete".
        setScrolling(false);
        return;
    }
    auto* motion = new ScrollMotion(this);
    motion->horizontal().ease(hPos_, h, seconds * 1000);
    motion->vertical().ease(vPos_, v, seconds * 1000);
    startMotion(motion);
}

// The last page may start beyond the range, and scrollToPosition() pulls it back: page 3 of 300
// each, with 700 to scroll, ends at 700 instead of 900.
void ScrollContainer::scrollToPageIndex(int horizontalPage, int verticalPage, double seconds) {
    scrollToPosition(std::clamp(horizontalPage, 0, horizontalPageCount() - 1) * pageWidth(),
                     std::clamp(verticalPage, 0, verticalPageCount() - 1) * pageHeight(), seconds);
}

// Goes down unless sideways is the one direction that can scroll.
void ScrollContainer::scrollToEnd(double seconds) {
    const bool sideways = !canScrollVertically() && canScrollHorizontally();
    if (sideways)
        scrollToPosition(maxHorizontalScrollPosition(), std::numeric_limits<double>::quiet_NaN(), seconds);
    else
        scrollToPosition(std::numeric_limits<double>::quiet_NaN(), maxVerticalScrollPosition(), seconds);
}

void ScrollContainer::stopScrolling() {
    if (!motion_) return;
    stopMotion();
    // A motion caught while past an edge would otherwise leave the content hanging there.
    applyPosition(std::clamp(hPos_, 0.0, maxHorizontalScrollPosition()),
                  std::clamp(vPos_, 0.0, maxVerticalScrollPosition()));
    if (!dragging_) setScrolling(false);
}

// Checks the object and its ancestors. A motion counts too, so an object in gliding content is
// reported even with no finger down.
bool ScrollContainer::isTouchScrolling(const display::DisplayObject* obj) {
    for (const display::DisplayObject* node = obj; node; node = node->parent())
        if (auto* sc = dynamic_cast<const ScrollContainer*>(node))
            if (sc->touchClaimed_ || sc->dragging_ || sc->motion_) return true;
    return false;
}

display::DisplayObject* ScrollContainer::hitTest(QPointF localPoint) {
    if (!touchable() || !hasVisibleArea()) return nullptr;
    if (hasMask() && !maskContains(localPoint)) return nullptr;
    if (!localBounds().contains(localPoint)) return nullptr;
    display::DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint);
    // Empty space in the view hits the container itself, so a drag can start between or below the
    // children.
    return hit ? hit : this;
}

// --- touches -------------------------------------------------------------------------------

void ScrollContainer::onTouch(const display::Event& event) {
    const display::TouchEvent* te = display::TouchEvent::from(event);
    if (!te) return;
    // A negative id means that no finger is followed. Once there is one, other fingers are ignored
    // until it ends.
    if (gesture_.id < 0) {
        if (const display::Touch* touch = te->getTouch(this, display::TouchPhase::Began))
            beginGesture(*touch);
        return;
    }
    for (const display::Touch& touch : te->touches()) {
        if (touch.id != gesture_.id) continue;
        if (touch.phase == display::TouchPhase::Began) {
            // Its end never reached us (the touched object went away): start afresh.
            abandonGesture();
            if (touch.isTouching(this)) beginGesture(touch);
        } else if (touch.phase == display::TouchPhase::Moved) {
            moveGesture(touch);
        } else if (touch.phase == display::TouchPhase::Ended) {
            gesture_.samples.push_back({touch.timestamp, touch.getLocation(this)});
            endGesture(touch.getLocation(this), touch.timestamp);
        }
        // Handling the touch may have reset gesture_ or run listeners that deleted the container,
        // so the loop must not go on.
        return;
    }
}

void ScrollContainer::beginGesture(const display::Touch& touch) {
    if (!canScrollHorizontally() && !canScrollVertically()) return;
    gesture_ = Gesture();
    gesture_.id = touch.id;
    // In the container's own coordinates, not the content's, so it stays put while the content
    // scrolls under the finger.
    gesture_.start = touch.getLocation(this);
    gesture_.samples.push_back({touch.timestamp, gesture_.start});
    gesture_.target = touch.target;
    // If the touched object leaves the stage, the stage sends this touch nowhere any more: let
    // go of it as if the finger had lifted there.
    if (touch.target && touch.target != this) {
        gesture_.targetListener = touch.target->listen(REMOVED_FROM_STAGE, [this](const display::Event&) {
            if (gesture_.samples.empty()) return;
            // A copy, because endGesture() empties the samples.
            const Sample last = gesture_.samples.back();
            endGesture(last.pos, last.t);
        });
    }
    if (motion_) {
        // A touch on moving content catches it; it is a scroll from the start.
        stopMotion();
        startDrag(gesture_.start, &touch);
    }
}

void ScrollContainer::moveGesture(const display::Touch& touch) {
    const QPointF local = touch.getLocation(this);
    gesture_.samples.push_back({touch.timestamp, local});
    // Drops samples outside the window but keeps two: with times 0, 40, 90 and 150, the first two
    // go.
    while (gesture_.samples.size() > 2 && gesture_.samples.front().t < touch.timestamp - kVelocityWindowMs)
        gesture_.samples.pop_front();
    if (!dragging_) {
        // Measured on the stage, so that movement of the container itself does not count as the
        // finger's.
        const QPointF moved = touch.globalPos - touch.startGlobalPos;
        const bool far = (canScrollHorizontally() && std::abs(moved.x()) >= minimumDragDistance_) ||
                         (canScrollVertically() && std::abs(moved.y()) >= minimumDragDistance_);
        if (!far) return;
        auto it = claims().find(touch.id);
        if (it != claims().end() && it->second && it->second != this && it->second->dragging_) {
            abandonGesture(); // a container inside (or around) us scrolls with this finger
            return;
        }
        if (!startDrag(local, &touch)) return;
    }
    // Read after startDrag(), whose listeners may have changed the content.
    const double maxH = maxHorizontalScrollPosition(), maxV = maxVerticalScrollPosition();
    auto follow = [this](double start, double delta, double max) {
        // The content follows the finger, so moving down lowers the position. From 20, a move of
        // 60 gives -40, which an elasticity of 0.5 softens to -20; without elastic edges it is 0.
        double p = start - delta;
        if (p < 0) p = elasticEdges_ ? p * elasticity_ : 0;
        if (p > max) p = elasticEdges_ ? max + (p - max) * elasticity_ : max;
        return p;
    };
    const QPointF delta = local - gesture_.start;
    const double h = canScrollHorizontally() ? follow(gesture_.startH, delta.x(), maxH) : hPos_;
    const double v = canScrollVertically() ? follow(gesture_.startV, delta.y(), maxV) : vPos_;
    applyPosition(h, v);
}

// Returns false when a listener ended the drag or deleted the container; the caller must then
// leave the members alone.
bool ScrollContainer::startDrag(QPointF localPos, const display::Touch* touch) {
    QPointer<ScrollContainer> self(this);
    QPointer<display::DisplayObject> target = touch ? touch->target : gesture_.target;
    dragging_ = true;
    touchClaimed_ = true;
    claims()[gesture_.id] = this;
    // Restart from here so the content does not jump by the distance the finger took to decide.
    gesture_.start = localPos;
    gesture_.startH = hPos_;
    gesture_.startV = vPos_;
    // Copied, as a "scrollStart" listener may clear the gesture before the cancel is sent.
    const int id = gesture_.id;
    setScrolling(true);
    if (!self || !dragging_) return false;
    // Tells the touched object and those around it that this finger is scrolling now, so a press
    // begun there can be dropped.
    if (target) target->dispatchEventWith(TOUCH_CANCEL, true, id);
    return self && dragging_;
}

void ScrollContainer::endGesture(QPointF localPos, qint64 t) {
    const bool wasDragging = dragging_;
    double vh = 0, vv = 0;
    if (wasDragging) {
        // The finger's speed over its last moments, in content pixels per millisecond.
        const Sample* first = nullptr;
        // Samples are in order of time, so the first one inside the window is the oldest usable
        // one.
        for (const Sample& s : gesture_.samples)
            if (s.t >= t - kVelocityWindowMs) {
                first = &s;
                break;
            }
        // A finger that rested before lifting has just its final sample in the window, so the
        // speed stays 0. Moving up from 300 to 220 within 80 ms gives +1 px/ms, towards higher
        // positions.
        if (first && t > first->t) {
            const double dt = double(t - first->t);
            vh = std::clamp(-(localPos.x() - first->pos.x()) / dt, -kMaxVelocity, kMaxVelocity);
            vv = std::clamp(-(localPos.y() - first->pos.y()) / dt, -kMaxVelocity, kMaxVelocity);
        }
    }
    // Comes after the last use of `first`, which points into the samples, and before the release,
    // whose listeners can scroll again only once dragging_ is off.
    clearGesture();
    if (wasDragging && isOnStage())
        releaseDrag(canScrollHorizontally() ? vh : 0, canScrollVertically() ? vv : 0);
    else
        abandonGesture();
}

// Dispatches nothing. A claim held by another live container on the same finger is left in place.
void ScrollContainer::clearGesture() {
    auto it = claims().find(gesture_.id);
    if (it != claims().end() && (it->second == this || !it->second)) claims().erase(it);
    gesture_ = Gesture();
    dragging_ = false;
    touchClaimed_ = false;
}

void ScrollContainer::abandonGesture() {
    clearGesture();
    // A running motion keeps the scroll open and ends it by itself.
    if (!motion_) setScrolling(false);
}

void ScrollContainer::releaseDrag(double vh, double vv) {
    const double maxH = maxHorizontalScrollPosition(), maxV = maxVerticalScrollPosition();
    const double snapMs = elasticSnapDuration_ * 1000;
    auto settle = [&](AxisMotion& axis, double pos, double velocity, double max, double view, double page) {
        if (snapToPages_ && page > 0) {
            // max + view gives back the content size that pageCount() expects, at least as far as
            // it can be scrolled.
            const int count = pageCount(max + view, view, page);
            // With pages of 300 at position 340, a quick throw forward goes to page 2, a quick one
            // back to page 1, and a slow release to the nearest, page 1. The factor 1000 turns
            // px/ms into px/s.
            int index = static_cast<int>(std::floor(pos / page));
            if (std::abs(velocity) * 1000 >= minPageThrowVelocity_)
                index = velocity > 0 ? index + 1 : index;
            else
                index = static_cast<int>(std::lround(pos / page));
            const double target = std::min(std::clamp(index, 0, count - 1) * page, max);
            axis.ease(pos, target, pageThrowDuration_ * 1000);
        } else if (pos < 0 || pos > max) {
            // Out of range the speed is ignored and the content just returns to the nearer edge.
            axis.ease(pos, std::clamp(pos, 0.0, max), snapMs);
        } else {
            axis.fling(pos, velocity, decelerationRate_, 0, max, elasticEdges_, throwElasticity_, snapMs);
        }
    };
    auto* motion = new ScrollMotion(this);
    settle(motion->horizontal(), hPos_, vh, maxH, viewW_, canScrollHorizontally() ? pageWidth() : 0);
    settle(motion->vertical(), vPos_, vv, maxV, viewH_, canScrollVertically() ? pageHeight() : 0);
    // Nothing to animate. A slide without duration has landed already, so its position still has
    // to be applied. The juggler did not get this motion, so it is deleted here.
    if (motion->horizontal().idle() && motion->vertical().idle()) {
        const double h = motion->horizontal().position(), v = motion->vertical().position();
        delete motion;
        applyPosition(h, v);
        setScrolling(false);
        return;
    }
    startMotion(motion);
}

// --- motion --------------------------------------------------------------------------------

void ScrollContainer::applyPosition(double h, double v) {
    if (!content_) return;
    const bool changed = h != hPos_ || v != vPos_;
    hPos_ = h;
    vPos_ = v;
    // The two calls cancel out on screen: at v = 120 the content sits at -120 and its clip starts
    // at 120, so the clip stays over the view.
    content_->setPosition(-h, -v);
    // The content paints (and takes touches) only inside the view.
    content_->setClipRect(QRectF(h, v, viewW_, viewH_));
    QPointer<ScrollContainer> self(this);
    // Called even for an unchanged position, as the view's size may have changed.
    scrollPositionChanged();
    if (!self) return;
    updateScrollBars();
    if (!changed) return;
    revealScrollBars();
    dispatchEventWith(SCROLL);
}

void ScrollContainer::startMotion(ScrollMotion* motion) {
    // Set before "scrollStart" goes out, so that a listener which scrolls elsewhere finds this
    // motion and stops it. It may be deleted by then, which is why the next check compares just
    // the pointer.
    motion_ = motion;
    setScrolling(true);
    if (motion_ != motion) return; // a "scrollStart" listener already replaced it
    anim::Juggler::main().add(motion, true);
}

void ScrollContainer::stopMotion() {
    if (!motion_) return;
    ScrollMotion* motion = motion_;
    // Cleared before the deletion, or the motion's destructor would report it as lost. scrolling_
    // is left to the caller, so one slide can replace another without ending the scroll.
    motion_ = nullptr;
    if (motion->juggler())
        motion->juggler()->remove(motion); // the juggler deletes it, after its frame if need be
    else
        delete motion;
}

void ScrollContainer::motionLost() {
    motion_ = nullptr;
    // Quietly: this runs inside the juggler's clean-up, no place for listeners.
    if (!dragging_) scrolling_ = false;
}

void ScrollContainer::motionEnded(ScrollMotion* motion) {
    if (motion != motion_) return;
    motion_ = nullptr; // the juggler drops and deletes it as it is complete
    if (!dragging_) setScrolling(false);
}

void ScrollContainer::setScrolling(bool on) {
    // Repeated calls do nothing, so starts and completions alternate. The dispatches come last
    // because a listener may delete the container.
    if (on == scrolling_) return;
    scrolling_ = on;
    if (on) {
        revealScrollBars();
        dispatchEventWith(SCROLL_START);
    } else {
        fadeScrollBarsLater();
        dispatchEventWith(SCROLL_COMPLETE);
    }
}

void ScrollContainer::clampIntoRange() {
    // Drags and motions may lie past an edge on purpose and settle by themselves.
    if (dragging_ || motion_) return;
    const double h = std::clamp(hPos_, 0.0, maxHorizontalScrollPosition());
    const double v = std::clamp(vPos_, 0.0, maxVerticalScrollPosition());
    if (h != hPos_ || v != vPos_) applyPosition(h, v);
}

// --- scroll bars ---------------------------------------------------------------------------

void ScrollContainer::setScrollBarMode(ScrollBarMode mode) {
    barMode_ = mode;
    rebuildThumb(true);
    rebuildThumb(false);
}

void ScrollContainer::setVerticalScrollBarThumb(display::TexturePtr texture, double thickness,
                                                double length) {
    vBar_ = Bar{std::move(texture), thickness, length};
    rebuildThumb(true);
}

void ScrollContainer::setHorizontalScrollBarThumb(display::TexturePtr texture, double thickness,
                                                  double length) {
    hBar_ = Bar{std::move(texture), thickness, length};
    rebuildThumb(false);
}

void ScrollContainer::setScrollBarColor(const QColor& color) {
    barColor_ = color;
    rebuildThumb(true);
    rebuildThumb(false);
}

void ScrollContainer::rebuildThumb(bool vertical) {
    display::DisplayObject*& thumb = vertical ? vThumb_ : hThumb_;
    if (thumb) {
        // A fade still running would go on changing a thumb that is gone.
        anim::Juggler::main().removeTweens(thumb);
        thumb->removeFromParent(true);
        thumb = nullptr;
    }
    if (barMode_ == ScrollBarMode::None) return;
    const Bar& bar = vertical ? vBar_ : hBar_;
    if (bar.texture) {
        thumb = new display::Image(bar.texture);
    } else {
        auto* quad = new display::Quad(1, 1, barColor_);
        thumb = quad;
    }
    // Touches on the bar go through to what lies beneath it.
    thumb->setTouchable(false);
    thumb->setAlpha(barMode_ == ScrollBarMode::Float && !scrolling_ ? 0 : 1);
    addChild(thumb);
    updateScrollBars();
}

void ScrollContainer::updateScrollBars() {
    auto place = [this](display::DisplayObject* thumb, const Bar& bar, bool vertical) {
        if (!thumb) return;
        const double max = vertical ? maxVerticalScrollPosition() : maxHorizontalScrollPosition();
        const bool can = vertical ? canScrollVertically() : canScrollHorizontally();
        // Also keeps max above 0 for the division below, which matters when the policy is On and
        // the content fits.
        thumb->setVisible(can && max > 0);
        if (!thumb->visible()) return;
        const double pos = vertical ? vPos_ : hPos_;
        const double view = vertical ? viewH_ : viewW_;
        const double content = view + max;
        double thickness = bar.thickness;
        if (thickness <= 0)
            thickness = bar.texture ? (vertical ? bar.texture->width() : bar.texture->height())
                                    : kBarDefaultThickness;
        const double track = std::max(0.0, view - 2 * kBarInset);
        // A view of 400 on content of 1600 has a track of 396 and a thumb of 99. Halfway, at 600
        // of 1200, the thumb starts at 2 + 297 * 0.5 = 150.5.
        double length = bar.length > 0 ? bar.length : std::max(kBarMinLength, track * view / content);
        // Pulled past an edge, the thumb shrinks by as much as the content overshoots.
        const double overshoot = pos < 0 ? -pos : (pos > max ? pos - max : 0);
        // Pulled 30 past the edge, the thumb of 99 becomes 69. It does not get shorter than it is
        // thick.
        length = std::clamp(length - overshoot, thickness, track);
        const double ratio = std::clamp(pos / max, 0.0, 1.0);
        const double along = kBarInset + (track - length) * ratio;
        const double w = vertical ? thickness : length, h = vertical ? length : thickness;
        if (auto* image = dynamic_cast<display::Image*>(thumb)) {
            image->readjustSize(w, h);
        } else if (auto* quad = dynamic_cast<display::Quad*>(thumb)) {
            quad->setSize(w, h);
            quad->setCornerRadius(thickness / 2);
        }
        if (vertical)
            thumb->setPosition(viewW_ - thickness - kBarInset, along);
        else
            thumb->setPosition(along, viewH_ - thickness - kBarInset);
    };
    place(vThumb_, vBar_, true);
    place(hThumb_, hBar_, false);
}

void ScrollContainer::revealScrollBars() {
    if (barMode_ != ScrollBarMode::Float) return;
    for (display::DisplayObject* thumb : {vThumb_, hThumb_}) {
        if (!thumb) continue;
        anim::Juggler::main().removeTweens(thumb);
        thumb->setAlpha(1);
    }
    // A jump outside a running scroll gets no later "complete" to start the fade, so it is started
    // here.
    if (!scrolling_) fadeScrollBarsLater();
}

void ScrollContainer::fadeScrollBarsLater() {
    if (barMode_ != ScrollBarMode::Float) return;
    for (display::DisplayObject* thumb : {vThumb_, hThumb_}) {
        if (!thumb) continue;
        // Replaces a waiting fade, so the delay counts from the latest movement and the bar is
        // gone 0.9 seconds after it.
        anim::Juggler::main().removeTweens(thumb);
        if (thumb->alpha() > 0)
            anim::Juggler::main().tween(thumb, kBarFadeSeconds, {{"alpha", 0.0}, {"delay", kBarHideDelay}});
    }
}

} // namespace ui
