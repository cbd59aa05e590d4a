#pragma once
// The base of everything on screen: a transform (x, y, scale, rotation around a pivot), alpha,
// visibility, touchability and a parent. Objects paint themselves with QPainter in their own
// coordinates; the stage walks the tree and repaints only when some object said it changed.
//
// Ownership: a container owns its children. removeFromParent(true) / removeChild(child, true)
// disposes and deletes the child; inside a touch or frame dispatch the delete waits until the
// dispatch is over, so a handler may drop the very object it is running for.
#include "platform/anim/Animatable.h"
#include "platform/display/EventDispatcher.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <memory>

class QPainter;

namespace display {

class DisplayObjectContainer;
class Stage;

class DisplayObject : public EventDispatcher, public anim::Animatable {
public:
    // Event names dispatched by the tree.
    static inline const QString ADDED = QStringLiteral("added");                         // bubbles
    static inline const QString ADDED_TO_STAGE = QStringLiteral("addedToStage");         // whole subtree
    static inline const QString REMOVED = QStringLiteral("removed");                     // bubbles
    static inline const QString REMOVED_FROM_STAGE = QStringLiteral("removedFromStage"); // whole subtree
    static inline const QString ENTER_FRAME = QStringLiteral("enterFrame"); // data: ms since last frame

    DisplayObject();
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }
    void setPivotX(double v);
    void setPivotY(double v);
    void alignPivot(); // pivot to the centre of the object's own bounds
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v);                      // both
    double rotation() const { return rotation_; } // radians, clockwise on screen
    void setRotation(double radians);
    double alpha() const { return alpha_; }
    void setAlpha(double v); // clamped to 0..1
    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool touchable() const { return touchable_; }
    void setTouchable(bool v);
    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // Size of the bounds in the parent's space; setting one changes the scale on that axis.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    DisplayObjectContainer* parent() const { return parent_; }
    DisplayObject* root() const; // the topmost ancestor (the stage when on stage)
    Stage* stage() const;        // null when not on a stage
    bool isOnStage() const { return stage() != nullptr; }
    void removeFromParent(bool dispose = false);

    // Transforms from this object's space to its parent's.
    QTransform transformationMatrix() const;
    // From this object's space to targetSpace's (null: to the root, i.e. stage pixels).
    QTransform getTransformationMatrix(const DisplayObject* targetSpace) const;
    // The object's bounds in targetSpace (null: the root's space). Each class defines its
    // bounds in its own space through localBounds().
    QRectF getBounds(const DisplayObject* targetSpace) const;
    virtual QRectF localBounds() const = 0;
    // The bounds after toTarget; containers union their children's for a tight box.
    virtual QRectF boundsWith(const QTransform& toTarget) const { return toTarget.mapRect(localBounds()); }
    QPointF localToGlobal(QPointF local) const;
    QPointF globalToLocal(QPointF global) const;

    // The topmost touchable object under localPoint (this object's space), or null. Objects
    // that are invisible, untouchable, fully transparent or scaled to zero are never hit.
    virtual DisplayObject* hitTest(QPointF localPoint);
    bool hasVisibleArea() const;

    // A mask in this object's space: only what lies inside it is painted or touched.
    // The object mask is owned by this object and sits outside the tree; its bounds clip.
    void setMask(DisplayObject* mask);
    DisplayObject* mask() const { return mask_.get(); }
    void setMaskPath(const QPainterPath& path);
    QPainterPath maskPath() const { return maskPath_; }

    // Releases what the object holds: children, listeners, textures. Does not delete it;
    // use removeFromParent(true) to drop an object in the tree. Calling it twice is harmless.
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    // Marks the stage for a repaint; every setter that changes what is seen calls it. It also
    // tells this object and its ancestors that their bounds may have changed.
    void setRequiresRedraw();

    // Paints the object in its own space; the painter already holds its transform and alpha.
    virtual void render(QPainter& painter) = 0;
    // Whether the first thing render() paints hides all of area (device pixels) under opaque
    // pixels at full opacity, toDevice being this object's transform to the device. The stage
    // then need not clear under it. Only what knows how it paints says yes.
    virtual bool coversOpaquely(const QTransform& toDevice, const QRectF& area) const {
        Q_UNUSED(toDevice);
        Q_UNUSED(area);
        return false;
    }
    // Called on every object of a subtree that leaves the stage, before its REMOVED_FROM_STAGE:
    // what only speeds up drawing goes, as a page kept for later is not drawn meanwhile.
    virtual void dropDrawingCaches() {}

    // anim::Animatable: "x", "y", "pivotX", "pivotY", "scaleX", "scaleY", "scale", "rotation",
    // "alpha", "width", "height"; subclasses add their own.
    double animProperty(const QString& name) const override;
    void setAnimProperty(const QString& name, double value) override;

    // Deletes obj now, or after the walk under way (touch, frame) when one is.
    static void destroy(DisplayObject* obj);
    // Holds deletions while alive; the outermost one deletes what was queued.
    class WalkGuard {
    public:
        WalkGuard();
        ~WalkGuard();
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;
    };

protected:
    EventDispatcher* bubbleParent() const override;
    // True while the mask leaves localPoint visible.
    bool maskContains(QPointF localPoint) const;
    // Called by the painter walk; applies the mask's clip when there is one.
    bool hasMask() const { return mask_ || !maskPath_.isEmpty(); }
    QPainterPath maskClipPath() const;
    void setStageFlag(bool on) { isStage_ = on; }
    // Forgets the bounds that this object and its ancestors keep (see DisplayObjectContainer).
    void invalidateBounds() const;

private:
    friend class DisplayObjectContainer;
    // False once something in the subtree changed since the container kept its bounds; the
    // epoch counts every such change, so a computation that a change interrupts is not kept.
    mutable bool boundsKept_ = false;
    static inline quint64 boundsEpoch_ = 0;
    double x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0;
    double scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true, touchable_ = true, disposed_ = false, isStage_ = false;
    mutable bool matrixValid_ = false;
    mutable QTransform matrix_;
    QString name_;
    DisplayObjectContainer* parent_ = nullptr;
    std::unique_ptr<DisplayObject> mask_;
    QPainterPath maskPath_;
};

} // namespace display
