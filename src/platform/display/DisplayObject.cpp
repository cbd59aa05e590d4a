/*
 * Implements a node of the display tree: its transform, bounds, masks, hit test and deletion.
 * Setters drop the cached matrix where it is affected and call setRequiresRedraw, which clears the
 * kept bounds up to the root and marks the stage dirty; transformationMatrix rebuilds the matrix
 * when next read. Bounds and coordinate conversions chain these matrices through the parents.
 * Deletion through destroy waits while a WalkGuard is alive, so code walking the tree does not
 * lose an object under its feet.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <vector>

namespace display {

namespace {
// Number of WalkGuards alive; above zero, destroy queues instead of deleting.
int walkDepth = 0;
// Guarded pointers, because a queued object may be deleted some other way before its turn; its
// entry then reads null and deleting it does nothing.
std::vector<QPointer<DisplayObject>>& pendingDeletes() {
    static std::vector<QPointer<DisplayObject>> queue;
    return queue;
}
bool nearZero(double v) {
    return v < 1e-8 && v > -1e-8;
}
} // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    if (parent_) {
        parent_->setRequiresRedraw(); // it leaves a hole on screen
        parent_->detachChild(this);
    }
}

void DisplayObject::setX(double v) {
    // An unchanged value costs neither a new matrix nor a redraw; the other transform setters keep
    // the same rule.
    if (x_ == v) return;
    x_ = v;
    matrixValid_ = false;
    setRequiresRedraw();
}

void DisplayObject::setY(double v) {
    if (y_ == v) return;
    y_ = v;
    matrixValid_ = false;
    setRequiresRedraw();
}

void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}

void DisplayObject::setPivotX(double v) {
    if (pivotX_ == v) return;
    pivotX_ = v;
    matrixValid_ = false;
    setRequiresRedraw();
}

void DisplayObject::setPivotY(double v) {
    if (pivotY_ == v) return;
    pivotY_ = v;
    matrixValid_ = false;
    setRequiresRedraw();
}

void DisplayObject::alignPivot() {
    // x and y place the pivot, so the object shifts on screen: with local bounds of 100 by 40 from
    // the origin the pivot becomes (50, 20), and its centre now sits at x, y.
    const QRectF b = localBounds();
    setPivotX(b.center().x());
    setPivotY(b.center().y());
}

void DisplayObject::setScaleX(double v) {
    if (scaleX_ == v) return;
    scaleX_ = v;
    matrixValid_ = false;
    setRequiresRedraw();
}

void DisplayObject::setScaleY(double v) {
    if (scaleY_ == v) return;
    scaleY_ = v;
    matrixValid_ = false;
    setRequiresRedraw();
}

void DisplayObject::setScale(double v) {
    setScaleX(v);
    setScaleY(v);
}

void DisplayObject::setRotation(double radians) {
    // Kept in -pi..pi so that tweening from the read value takes the short way, as players expect.
    constexpr double pi = 3.14159265358979323846;
    // 4.0 becomes 4.0 - 6.283 = -2.283. The comparison below comes after this, so the same angle
    // given a full turn further causes no redraw.
    while (radians < -pi)
        radians += 2 * pi;
    while (radians > pi)
        radians -= 2 * pi;
    if (rotation_ == radians) return;
    rotation_ = radians;
    matrixValid_ = false;
    setRequiresRedraw();
}

void DisplayObject::setAlpha(double v) {
    // Clamped before comparing, so 1.5 on an opaque object changes nothing.
    v = std::clamp(v, 0.0, 1.0);
    if (alpha_ == v) return;
    alpha_ = v;
    setRequiresRedraw();
}

void DisplayObject::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    setRequiresRedraw();
}

void DisplayObject::setTouchable(bool v) {
    touchable_ = v;
}

double DisplayObject::width() const {
    return getBounds(parent_).width();
}
double DisplayObject::height() const {
    return getBounds(parent_).height();
}

void DisplayObject::setWidth(double w) {
    double actual;
    // At zero scale the measured width says nothing about the unscaled one, so the scale goes to 1
    // before measuring. NaN needs its own test because nearZero answers false for it.
    if (nearZero(scaleX_) || std::isnan(scaleX_)) {
        setScaleX(1.0);
        actual = width();
    } else {
        actual = std::abs(width() / scaleX_);
    }
    // Under a plain parent, an unrotated object 200 wide at scaleX 2 has an actual width of 100,
    // so setWidth(50) gives scaleX 0.5. The result is positive for a positive w, so a mirrored
    // object loses its mirroring. An object without width keeps its scale, since there is nothing
    // to divide by.
    if (actual > 0) setScaleX(w / actual);
}

void DisplayObject::setHeight(double h) {
    double actual;
    if (nearZero(scaleY_) || std::isnan(scaleY_)) {
        setScaleY(1.0);
        actual = height();
    } else {
        actual = std::abs(height() / scaleY_);
    }
    if (actual > 0) setScaleY(h / actual);
}

DisplayObject* DisplayObject::root() const {
    const DisplayObject* node = this;
    while (node->parent_)
        node = node->parent_;
    return const_cast<DisplayObject*>(node);
}

Stage* DisplayObject::stage() const {
    DisplayObject* top = root();
    // The flag makes the cast valid; a tree whose root is no stage answers null.
    return top->isStage_ ? static_cast<Stage*>(top) : nullptr;
}

void DisplayObject::removeFromParent(bool dispose) {
    if (parent_) {
        parent_->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

QTransform DisplayObject::transformationMatrix() const {
    if (!matrixValid_) {
        double m11 = scaleX_, m12 = 0, m21 = 0, m22 = scaleY_;
        if (rotation_ != 0) {
            const double c = std::cos(rotation_), s = std::sin(rotation_);
            m11 = scaleX_ * c;
            m12 = scaleX_ * s;
            m21 = -scaleY_ * s;
            m22 = scaleY_ * c;
        }
        // Shifts the origin so that the pivot lands exactly on x, y. With scale 2, pivotX 10 and x
        // 100, dx is 100 - 20 = 80, and local 10 maps to 2 * 10 + 80 = 100.
        const double dx = x_ - (pivotX_ * m11 + pivotY_ * m21);
        const double dy = y_ - (pivotX_ * m12 + pivotY_ * m22);
        matrix_.setMatrix(m11, m12, 0, m21, m22, 0, dx, dy, 1);
        matrixValid_ = true;
    }
    return matrix_;
}

// Null means the root's space, so the root's own transform is not applied. Any other target must
// share this object's root, since both chains meet there.
QTransform DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return QTransform();
    if (targetSpace == parent_ && parent_) return transformationMatrix();
    // Up to the root, then back down into targetSpace when it is not an ancestor.
    QTransform toRoot;
    for (const DisplayObject* node = this; node; node = node->parent_) {
        if (node == targetSpace) return toRoot;
        // The parent's step goes on the right because QTransform applies the left factor first. An
        // object at x 10 in a sprite at x 100 with scale 2 has its origin at 10 * 2 + 100 = 120 in
        // the space around the sprite.
        if (node->parent_) toRoot = toRoot * node->transformationMatrix();
    }
    if (!targetSpace) return toRoot;
    QTransform targetToRoot;
    for (const DisplayObject* node = targetSpace; node->parent_; node = node->parent_)
        targetToRoot = targetToRoot * node->transformationMatrix();
    return toRoot * targetToRoot.inverted();
}

QRectF DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return localBounds();
    return boundsWith(getTransformationMatrix(targetSpace));
}

QPointF DisplayObject::localToGlobal(QPointF local) const {
    return getTransformationMatrix(nullptr).map(local);
}

QPointF DisplayObject::globalToLocal(QPointF global) const {
    return getTransformationMatrix(nullptr).inverted().map(global);
}

bool DisplayObject::hasVisibleArea() const {
    // Looks at this object alone; a hidden ancestor does not count here.
    return visible_ && alpha_ > 0 && !nearZero(scaleX_) && !nearZero(scaleY_);
}

DisplayObject* DisplayObject::hitTest(QPointF localPoint) {
    if (!touchable_ || !hasVisibleArea()) return nullptr;
    if (hasMask() && !maskContains(localPoint)) return nullptr;
    return localBounds().contains(localPoint) ? this : nullptr;
}

void DisplayObject::setMask(DisplayObject* mask) {
    if (mask == mask_.get()) return;
    // The mask belongs to this object from here on, so it must leave its old parent first. Its
    // transform is read in this object's space.
    if (mask) mask->removeFromParent();
    mask_.reset(mask);
    setRequiresRedraw();
}

void DisplayObject::setMaskPath(const QPainterPath& path) {
    maskPath_ = path;
    setRequiresRedraw();
}

bool DisplayObject::maskContains(QPointF localPoint) const {
    // The mask object counts by its bounding rectangle, not by what it draws. With a mask path as
    // well, the point must lie in both.
    if (mask_ && !mask_->transformationMatrix().mapRect(mask_->localBounds()).contains(localPoint))
        return false;
    if (!maskPath_.isEmpty() && !maskPath_.contains(localPoint)) return false;
    return true;
}

QPainterPath DisplayObject::maskClipPath() const {
    QPainterPath clip;
    if (mask_) clip.addPolygon(mask_->transformationMatrix().map(QPolygonF(mask_->localBounds())));
    // Two masks leave only their overlap: a mask over 0..100 and a path over 50..150 clip to
    // 50..100.
    if (!maskPath_.isEmpty()) clip = clip.isEmpty() ? maskPath_ : clip.intersected(maskPath_);
    return clip;
}

void DisplayObject::dispose() {
    // The object is not deleted and stays with its parent; only its listeners and its mask go.
    disposed_ = true;
    removeEventListeners();
    mask_.reset();
}

void DisplayObject::setRequiresRedraw() {
    const DisplayObject* node = this;
    // The bounds of each ancestor may include this object, so they are all dropped, on a stage or
    // not. The loop ends at the root, the one node that can be a stage.
    node->boundsKept_ = false;
    while (node->parent_) {
        node = node->parent_;
        node->boundsKept_ = false;
    }
    ++boundsEpoch_;
    if (node->isStage_) static_cast<const Stage*>(node)->markDirty();
}

void DisplayObject::invalidateBounds() const {
    // The same climb as setRequiresRedraw, without marking the stage dirty.
    for (const DisplayObject* node = this; node; node = node->parent_)
        node->boundsKept_ = false;
    ++boundsEpoch_;
}

EventDispatcher* DisplayObject::bubbleParent() const {
    return parent_;
}

double DisplayObject::animProperty(const QString& name) const {
    if (name == QLatin1String("x")) return x_;
    if (name == QLatin1String("y")) return y_;
    if (name == QLatin1String("alpha")) return alpha_;
    if (name == QLatin1String("scaleX")) return scaleX_;
    if (name == QLatin1String("scaleY")) return scaleY_;
    // Reads scaleX alone, while setting "scale" writes both axes.
    if (name == QLatin1String("scale")) return scaleX_;
    if (name == QLatin1String("rotation")) return rotation_;
    if (name == QLatin1String("width")) return width();
    if (name == QLatin1String("height")) return height();
    if (name == QLatin1String("pivotX")) return pivotX_;
    if (name == QLatin1String("pivotY")) return pivotY_;
    // Unknown names read as 0, and setAnimProperty ignores them.
    return 0;
}

void DisplayObject::setAnimProperty(const QString& name, double value) {
    // Goes through the setters, so animated values are clamped, wrapped and redrawn like any
    // others.
    if (name == QLatin1String("x"))
        setX(value);
    else if (name == QLatin1String("y"))
        setY(value);
    else if (name == QLatin1String("alpha"))
        setAlpha(value);
    else if (name == QLatin1String("scaleX"))
        setScaleX(value);
    else if (name == QLatin1String("scaleY"))
        setScaleY(value);
    else if (name == QLatin1String("scale"))
        setScale(value);
    else if (name == QLatin1String("rotation"))
        setRotation(value);
    else if (name == QLatin1String("width"))
        setWidth(value);
    else if (name == QLatin1String("height"))
        setHeight(value);
    else if (name == QLatin1String("pivotX"))
        setPivotX(value);
    else if (name == QLatin1String("pivotY"))
        setPivotY(value);
}

void DisplayObject::destroy(DisplayObject* obj) {
    if (!obj) return;
    if (walkDepth > 0) {
        // It leaves the tree at once, so the rest of the walk no longer meets it as a child; only
        // the deletion waits.
        if (obj->parent_) obj->parent_->detachChild(obj);
        pendingDeletes().emplace_back(obj);
    } else {
        delete obj;
    }
}

DisplayObject::WalkGuard::WalkGuard() {
    ++walkDepth;
}

DisplayObject::WalkGuard::~WalkGuard() {
    // Guards nest, and only the outermost one empties the queue.
    if (--walkDepth > 0) return;
    // Deleting may queue more (a destructor that drops a sibling); hold further walks meanwhile.
    ++walkDepth;
    auto& queue = pendingDeletes();
    while (!queue.empty()) {
        // Swapped out first, because a destructor that calls destroy appends to the queue, which
        // would upset a loop over it. The outer loop picks up such late entries.
        std::vector<QPointer<DisplayObject>> batch;
        batch.swap(queue);
        for (auto& obj : batch)
            delete obj.data();
    }
    --walkDepth;
}

} // namespace display
