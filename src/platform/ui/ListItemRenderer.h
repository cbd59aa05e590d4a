#pragma once
// One row of a List. The list makes only as many as fit in its view and hands them new items
// as it scrolls, so a renderer shows whatever data() it was given last and keeps no state of its
// own about the item. Subclasses build their look once and update it in commitData().
#include "platform/display/Sprite.h"

#include <QVariant>

namespace ui {

class List;

class ListItemRenderer : public display::Sprite {
public:
    ListItemRenderer() = default;

    List* list() const { return list_; }
    int index() const { return index_; }
    const QVariant& data() const { return data_; }
    // The row's width (the list's) and, with fixed or computed heights, its height; 0 when the
    // list measures the row instead (see measureHeight).
    double itemWidth() const { return itemW_; }
    double itemHeight() const { return itemH_; }
    bool isSelected() const { return selected_; }
    // A finger is on the row and has not (yet) turned into a scroll.
    bool isPressed() const { return pressed_; }

    // The height the row takes when the list measures rows: by default its bounds' bottom.
    virtual double measureHeight() const;

protected:
    // The item, index or size changed: show them.
    virtual void commitData() {}
    // isSelected() or isPressed() changed.
    virtual void stateChanged() {}

private:
    friend class List;
    void assign(List* list, int index, const QVariant& data, double width, double height);
    void setStates(bool selected, bool pressed);

    List* list_ = nullptr;
    int index_ = -1;
    QVariant data_;
    double itemW_ = 0, itemH_ = 0;
    bool selected_ = false, pressed_ = false;
};

} // namespace ui
