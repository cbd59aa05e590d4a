/*
 * Hands a row its item and state: each setter stores its fields first, then calls the hook that
 * subclasses override to redraw.
 */
#include "platform/ui/ListItemRenderer.h"

namespace ui {

double ListItemRenderer::measureHeight() const {
    return std::max(0.0, getBounds(this).bottom());
}

void ListItemRenderer::assign(List* list, int index, const QVariant& data, double width, double height) {
    list_ = list;
    index_ = index;
    data_ = data;
    itemW_ = width;
    itemH_ = height;
    commitData();
}

void ListItemRenderer::setStates(bool selected, bool pressed) {
    // Repeated states do not redraw the row.
    if (selected == selected_ && pressed == pressed_) return;
    selected_ = selected;
    pressed_ = pressed;
    stateChanged();
}

} // namespace ui
