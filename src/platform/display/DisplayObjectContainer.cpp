/*
 * Keeps a container's ordered child list and carries insertion, removal, bounds, painting and hit
 * testing down through it. Adding and removing dispatch events synchronously, so a handler can
 * move or delete the very child being handled; the code therefore holds it in a QPointer and
 * checks it and its parent again after dispatching. List order is paint order: painting runs
 * forward through the list and hit testing backward. Changes go through setRequiresRedraw() or
 * invalidateBounds(), which the kept bounds rely on to be recomputed.
 */
#include "platform/display/DisplayObjectContainer.h"

#include "platform/Guard.h"

#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace display {

namespace {
// Lists obj first, then each child's subtree in order, so parents hear an event before their
// descendants. The QPointers turn null for objects that a handler deletes before their turn.
void collectSubtree(DisplayObject* obj, std::vector<QPointer<DisplayObject>>& out) {
    out.emplace_back(obj);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(obj))
        for (DisplayObject* child : c->children())
            collectSubtree(child, out);
}

// Tells a subtree that it joined or left the stage; an object that a handler has meanwhile
// taken off (or put on) the stage is not told something no longer true.
void broadcastStageChange(DisplayObject* top, const QString& type, bool onStage) {
    auto tell = [&](DisplayObject* obj) {
        // Both callers pass onStage as true: REMOVED_FROM_STAGE goes out while the subtree is
        // still attached, so its objects can still reach the stage.
        if (obj->isOnStage() != onStage) return;
        if (type == DisplayObject::REMOVED_FROM_STAGE) obj->dropDrawingCaches();
        obj->dispatchEventWith(type);
    };
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(top);
    if (!container || container->numChildren() == 0) {
        tell(top); // most objects that join a tree are leaves: nothing else to follow
        return;
    }
    std::vector<QPointer<DisplayObject>> objects;
    collectSubtree(top, objects);
    for (auto& obj : objects)
        if (obj) tell(obj);
}
} // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    deleteChildren();
}

// The list is emptied and each parent_ cleared before the delete, so a child's destructor finds no
// parent to detach from and cannot alter the list being walked. The delete is immediate and does
// not wait for a walk to end as destroy() may.
void DisplayObjectContainer::deleteChildren() {
    std::vector<DisplayObject*> children;
    children.swap(children_);
    for (DisplayObject* child : children) {
        child->parent_ = nullptr;
        delete child;
    }
}

void DisplayObjectContainer::insertChild(DisplayObject* child, int index) {
    if (!child || child == this) return;
    // Such a link would close a loop, and every walk up parent_, such as contains(), would never
    // end.
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(child); c && c->contains(this)) {
        platform::reportError("display", "addChild: a container cannot hold its own ancestor");
        return;
    }
    // Adding a child again only reorders it, without events. With three children addChild passes
    // 3, which setChildIndex clamps to 2, so the child moves to the top.
    if (child->parent_ == this) {
        setChildIndex(child, index);
        return;
    }
    QPointer<DisplayObject> guard(child);
    if (child->parent_) child->removeFromParent();
    if (!guard || child->parent_) return; // a handler of the removal kept it elsewhere
    // Clamped only now, as the removal's handlers may have changed the number of children. With 3
    // children, index 9 becomes 3 and appends.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    setRequiresRedraw();
    child->dispatchEventWith(ADDED, true);
    // An ADDED handler may have deleted the child or taken it off again, hence the second check.
    if (guard && guard->isOnStage()) broadcastStageChange(child, ADDED_TO_STAGE, true);
}

DisplayObject* DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    const int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

// Dispatches while the child is still attached, so REMOVED bubbles through this container and its
// ancestors; only then is the child unlinked. Returns null for a bad index, for a child that a
// handler deleted, and whenever dispose is set.
DisplayObject* DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) return nullptr;
    QPointer<DisplayObject> child(children_[index]);
    child->dispatchEventWith(REMOVED, true);
    if (child && child->parent_ == this && isOnStage()) broadcastStageChange(child, REMOVED_FROM_STAGE, true);
    if (!child) return nullptr;
    if (child->parent_ == this) { // handlers may have moved it already
        setRequiresRedraw();
        detachChild(child);
    }
    if (dispose) {
        child->dispose();
        destroy(child);
        return nullptr;
    }
    return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex, bool dispose) {
    if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
    for (int i = beginIndex; i <= endIndex; ++i) {
        // Handlers may shrink the list under us; stop rather than remove the wrong ones.
        if (beginIndex >= numChildren()) break;
        // The same index each time, because the later children move down: removing 1..2 from A, B,
        // C, D takes B, then C, which has moved to 1.
        removeChildAt(beginIndex, dispose);
    }
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0) index += numChildren();
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

// Direct children are checked before any grandchild, so a direct child wins even over a deeper
// match under an earlier sibling.
DisplayObject* DisplayObjectContainer::getChildByName(const QString& name, bool recursive) const {
    for (DisplayObject* child : children_)
        if (child->name() == name) return child;
    if (recursive)
        for (DisplayObject* child : children_)
            if (auto* c = dynamic_cast<DisplayObjectContainer*>(child))
                if (DisplayObject* found = c->getChildByName(name, true)) return found;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    const int old = getChildIndex(child);
    if (old < 0) return;
    // The index is the child's place in the finished list. Moving A to 2 in A, B, C erases it
    // first, leaving B, C, and inserting at 2 gives B, C, A.
    index = std::clamp(index, 0, numChildren() - 1);
    if (old == index) return;
    children_.erase(children_.begin() + old);
    children_.insert(children_.begin() + index, child);
    setRequiresRedraw();
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
    const int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0 || ia == ib) return;
    std::swap(children_[ia], children_[ib]);
    setRequiresRedraw();
}

void DisplayObjectContainer::sortChildren(
    const std::function<bool(const DisplayObject*, const DisplayObject*)>& less) {
    // A stable sort, so children that compare equal keep their painting order.
    std::stable_sort(children_.begin(), children_.end(), less);
    setRequiresRedraw();
}

// Climbs from obj to the root, so the cost depends on depth and not on the number of children.
// Null gives false.
bool DisplayObjectContainer::contains(const DisplayObject* obj) const {
    for (; obj; obj = obj->parent_)
        if (obj == this) return true;
    return false;
}

void DisplayObjectContainer::setClipRect(std::optional<QRectF> rect) {
    if (clipRect_ == rect) return;
    clipRect_ = rect;
    setRequiresRedraw();
}

QRectF DisplayObjectContainer::localBounds() const {
    return boundsWith(QTransform());
}

namespace {
bool sameMatrix(const QTransform& a, const QTransform& b) {
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21() &&
           a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32() &&
           a.m33() == b.m33();
}
} // namespace

// Only one result is kept, so asking by turns with two different transforms recomputes each time.
// The epoch is read before the computation; if it has moved by the end, the result is returned but
// not kept.
QRectF DisplayObjectContainer::boundsWith(const QTransform& toTarget) const {
    if (boundsKept_ && sameMatrix(keptTarget_, toTarget)) return keptBounds_;
    const quint64 epoch = boundsEpoch_;
    const QRectF bounds = unitedBounds(toTarget);
    if (epoch == boundsEpoch_) {
        keptTarget_ = toTarget;
        keptBounds_ = bounds;
        boundsKept_ = true;
    }
    return bounds;
}

QRectF DisplayObjectContainer::unitedBounds(const QTransform& toTarget) const {
    if (clipRect_) {
        // What shows is the content cut by the clip.
        QRectF content;
        for (const DisplayObject* child : children_)
            content = content.united(child->boundsWith(child->transformationMatrix()));
        const QRectF shown = content.intersected(*clipRect_);
        // Nothing visible still yields a position: a zero-size box at the clip's top left corner.
        return shown.isEmpty() ? QRectF(toTarget.map(clipRect_->topLeft()), QSizeF(0, 0))
                               : toTarget.mapRect(shown);
    }
    if (children_.empty()) return QRectF(toTarget.map(QPointF(0, 0)), QSizeF(0, 0));
    QRectF result;
    bool first = true;
    for (const DisplayObject* child : children_) {
        // Each child gets the combined transform, its own applied first. Mapping an already united
        // box through a rotation would give a looser one.
        const QRectF b = child->boundsWith(child->transformationMatrix() * toTarget);
        result = first ? b : result.united(b);
        first = false;
    }
    return result;
}

// Goes from the last child, painted on top, to the first. The container itself is never the hit: a
// point that misses every child gives null.
DisplayObject* DisplayObjectContainer::hitTest(QPointF localPoint) {
    if (!touchable() || !hasVisibleArea()) return nullptr;
    if (hasMask() && !maskContains(localPoint)) return nullptr;
    if (clipRect_ && !clipRect_->contains(localPoint)) return nullptr;
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* child = children_[i];
        bool invertible = false;
        const QTransform inverse = child->transformationMatrix().inverted(&invertible);
        if (!invertible) continue;
        // The point is taken into the child's space: for an unscaled, unrotated child at x 100
        // without a pivot, 130 becomes 30.
        if (DisplayObject* hit = child->hitTest(inverse.map(localPoint))) return hit;
    }
    return nullptr;
}

// Transform and opacity are set afresh from the saved values for each child, so nothing
// accumulates between siblings and only a mask's clip needs save and restore. Opacity multiplies
// down the tree: 0.5 inside 0.5 paints at 0.25. The loop walks children_ itself, so a child's
// render() must not add or remove children here.
void DisplayObjectContainer::renderChildren(QPainter& painter) {
    const QTransform world = painter.worldTransform();
    const double opacity = painter.opacity();
    for (DisplayObject* child : children_) {
        if (!child->hasVisibleArea()) continue;
        const QTransform childWorld = child->transformationMatrix() * world;
        // A clipped list (a chat, a scroller) skips what lies wholly outside its clip.
        if (clipRect_ && !child->boundsWith(child->transformationMatrix()).intersects(*clipRect_)) continue;
        painter.setWorldTransform(childWorld);
        painter.setOpacity(opacity * child->alpha());
        if (child->hasMask()) {
            painter.save();
            painter.setClipPath(child->maskClipPath(), Qt::IntersectClip);
            child->render(painter);
            painter.restore();
        } else {
            child->render(painter);
        }
    }
    painter.setWorldTransform(world);
    painter.setOpacity(opacity);
}

void DisplayObjectContainer::render(QPainter& painter) {
    if (clipRect_) {
        painter.save();
        painter.setClipRect(*clipRect_, Qt::IntersectClip);
        renderChildren(painter);
        painter.restore();
    } else {
        renderChildren(painter);
    }
}

bool DisplayObjectContainer::coversOpaquely(const QTransform& toDevice, const QRectF& area) const {
    if (clipRect_) return false;
    for (const DisplayObject* child : children_) {
        if (!child->hasVisibleArea()) continue;
        // The first child with a visible area decides alone. If its alpha is 0.9 the answer is no,
        // even when a later sibling would cover the area.
        return child->alpha() >= 1 && !child->hasMask() &&
               child->coversOpaquely(child->transformationMatrix() * toDevice, area);
    }
    return false;
}

// The list is taken away first, so code run by a child's dispose() sees an empty container. The
// children get no REMOVED events from here, and destroy() may delay their deletion until a walk
// ends.
void DisplayObjectContainer::dispose() {
    std::vector<DisplayObject*> children;
    children.swap(children_);
    for (DisplayObject* child : children) {
        child->parent_ = nullptr;
        child->dispose();
        destroy(child);
    }
    setRequiresRedraw();
    DisplayObject::dispose();
}

// Unlike a stage change, an object that a handler has removed from the tree meanwhile still hears
// the event; only deleted ones are skipped.
void DisplayObjectContainer::broadcastEventWith(const QString& type, const QVariant& data) {
    std::vector<QPointer<DisplayObject>> objects;
    collectSubtree(this, objects);
    for (auto& obj : objects)
        if (obj) obj->dispatchEventWith(type, false, data);
}

void DisplayObjectContainer::detachChild(DisplayObject* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    // Called on the container, since the child's parent_ is already null and no longer leads here.
    invalidateBounds();
}

} // namespace display
