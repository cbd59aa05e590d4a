#pragma once
// Every object of type T below root (root included), in tree order: how tests find what a screen
// shows.
#include "platform/display/DisplayObjectContainer.h"

#include <QList>

namespace testsupport {

template <class T> QList<T*> findAll(display::DisplayObject* root) {
    QList<T*> found;
    if (!root) return found;
    if (auto* t = dynamic_cast<T*>(root)) found.append(t);
    if (auto* c = dynamic_cast<display::DisplayObjectContainer*>(root))
        for (display::DisplayObject* child : c->children())
            found += findAll<T>(child);
    return found;
}

} // namespace testsupport
