#pragma once
// A display object with children, painted in order (the last child on top). It owns them:
// a disposed or deleted container deletes its children. Children may be added, removed or
// disposed from inside any event handler, also while the container is being walked.
#include "platform/display/DisplayObject.h"

#include <functional>
#include <optional>
#include <vector>

namespace display {

class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    // Takes ownership; a child that has a parent leaves it first. Returns the child.
    template <class T> T* addChild(T* child) {
        insertChild(child, numChildren());
        return child;
    }
    template <class T> T* addChildAt(T* child, int index) {
        insertChild(child, index);
        return child;
    }
    // Without dispose the caller owns the removed child again (re-add or delete it).
    DisplayObject* removeChild(DisplayObject* child, bool dispose = false);
    DisplayObject* removeChildAt(int index, bool dispose = false);
    // Removes children beginIndex..endIndex inclusive (endIndex -1: up to the last).
    void removeChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);

    int numChildren() const { return static_cast<int>(children_.size()); }
    DisplayObject* getChildAt(int index) const; // negative counts from the end; null when out of range
    // The first child of that name; recursive: searches the whole subtree, depth first.
    DisplayObject* getChildByName(const QString& name, bool recursive = false) const;
    int getChildIndex(const DisplayObject* child) const; // -1 when not a child
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    void sortChildren(const std::function<bool(const DisplayObject*, const DisplayObject*)>& less);
    // True for the container itself and everything below it.
    bool contains(const DisplayObject* obj) const;
    const std::vector<DisplayObject*>& children() const { return children_; }

    // A clip rectangle in the container's space: children outside it are neither painted nor hit.
    std::optional<QRectF> clipRect() const { return clipRect_; }
    void setClipRect(std::optional<QRectF> rect);

    QRectF localBounds() const override;
    QRectF boundsWith(const QTransform& toTarget) const override;
    DisplayObject* hitTest(QPointF localPoint) override;
    void render(QPainter& painter) override;
    // Asks the first child that render() paints.
    bool coversOpaquely(const QTransform& toDevice, const QRectF& area) const override;
    void dispose() override;

    // Sends an event to this object and every descendant (not bubbling), collected first so
    // handlers may change the tree.
    void broadcastEventWith(const QString& type, const QVariant& data = QVariant());

protected:
    // Paints the children with their transforms and alpha; the painter holds this object's.
    void renderChildren(QPainter& painter);
    // Deletes the children without events or dispose, as the destructor does; a subclass whose
    // children may reach back into it calls it while its own members still stand.
    void deleteChildren();

private:
    friend class DisplayObject;
    void insertChild(DisplayObject* child, int index);
    void detachChild(DisplayObject* child); // forgets the child without events (its destructor)
    QRectF unitedBounds(const QTransform& toTarget) const;
    std::vector<DisplayObject*> children_;
    std::optional<QRectF> clipRect_;
    // The last bounds asked for and the transform they were asked with, kept while nothing in
    // the subtree changes: a list asks its entries' heights over and over between changes.
    mutable QTransform keptTarget_;
    mutable QRectF keptBounds_;
};

} // namespace display
