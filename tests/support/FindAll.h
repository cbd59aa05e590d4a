#pragma once
// How tests find what a screen shows: the objects of type T below root (root included), in tree
// order.
#include "platform/display/DisplayObjectContainer.h"

#include <QList>

namespace testsupport {

// Every one of them.
template <class T> QList<T*> findAll(display::DisplayObject* root) {
    QList<T*> found;
    if (!root) return found;
    if (auto* t = dynamic_cast<T*>(root)) found.append(t);
    if (auto* c = dynamic_cast<display::DisplayObjectContainer*>(root))
        for (display::DisplayObject* child : c->children())
            found += findAll<T>(child);
    return found;
}

// The first one, visible or not; null when there is none.
template <class T> T* findFirst(display::DisplayObject* root) {
    return findAll<T>(root).value(0, nullptr);
}

// The first one that is shown: an invisible object hides everything below it, root included.
template <class T> T* findFirstShown(display::DisplayObject* root) {
    if (!root || !root->visible()) return nullptr;
    if (auto* t = dynamic_cast<T*>(root)) return t;
    if (auto* c = dynamic_cast<display::DisplayObjectContainer*>(root))
        for (display::DisplayObject* child : c->children())
            if (T* t = findFirstShown<T>(child)) return t;
    return nullptr;
}

// How many there are.
template <class T> int countOf(display::DisplayObject* root) {
    return int(findAll<T>(root).size());
}

} // namespace testsupport
