#pragma once
// A scrolling list of items (QVariants) shown by recycled item renderers: only the rows in view
// have a renderer, and a row that scrolls out hands its renderer to the one scrolling in. Rows
// are as high as a fixed height, a height function, or (with neither) the renderer measures
// once it has shown the item.
//
// A tap on a row dispatches "triggered" and, for a selectable list, "change" when the selection
// moved; both carry {"index", "item"}. A touch that turned into a scroll taps nothing.
// A button inside a row bubbles its own "triggered" through the list: such an event's target
// is the button, not the list.
#include "platform/ui/ScrollContainer.h"

#include <QVariantList>
#include <functional>
#include <map>
#include <vector>

namespace ui {

class ListItemRenderer;

class List : public ScrollContainer {
public:
    static inline const QString CHANGE = QStringLiteral("change");       // data: {"index", "item"}
    static inline const QString TRIGGERED = QStringLiteral("triggered"); // data: {"index", "item"}

    using RendererFactory = std::function<ListItemRenderer*()>;
    using HeightFunction = std::function<double(const QVariant& item, int index)>;

    // Without a factory the rows are DefaultListItemRenderer.
    List(double width, double height, RendererFactory factory = {});
    ~List() override;

    void setItemRendererFactory(RendererFactory factory); // drops the renderers made so far

    const QVariantList& dataProvider() const { return items_; }
    void setDataProvider(const QVariantList& items); // keeps the scroll position, clears the selection
    int numItems() const { return static_cast<int>(items_.size()); }
    QVariant itemAt(int index) const { return items_.value(index); }
    void addItem(const QVariant& item) { addItemAt(numItems(), item); }
    void addItemAt(int index, const QVariant& item);
    void removeItemAt(int index);
    void setItemAt(int index, const QVariant& item);
    // Shows every visible item again (after something they depend on changed).
    void refresh();

    double itemHeight() const { return fixedHeight_; }
    void setItemHeight(double height); // > 0: every row this high
    void setItemHeightFunction(HeightFunction fn);
    // What an unmeasured row counts as until its renderer has measured it.
    double typicalItemHeight() const { return typicalHeight_; }
    void setTypicalItemHeight(double height);
    double gap() const { return gap_; }
    void setGap(double gap);

    bool isSelectable() const { return selectable_; }
    void setSelectable(bool on);
    int selectedIndex() const { return selected_; }
    QVariant selectedItem() const { return items_.value(selected_); }
    void setSelectedIndex(int index); // -1: none; "change" when it moves

    // The row's top (in content pixels) and the row at a content y (-1 outside every row).
    double itemPosition(int index) const;
    int indexAt(double contentY) const;
    // Brings the row's top to the top of the view (as far as the range allows).
    void scrollToIndex(int index, double seconds = 0);

    // The renderers in the view, top to bottom; the one of a row, or null when it has none.
    std::vector<ListItemRenderer*> activeRenderers() const;
    ListItemRenderer* rendererAt(int index) const;
    // Every renderer made so far, in the view or waiting to be reused.
    int createdRendererCount() const { return created_; }

    void dispose() override;

protected:
    QSizeF measureContent() const override;
    void scrollPositionChanged() override;

private:
    bool measuresRows() const;
    double slotHeight(int index) const; // what the renderer is told (0 when measured)
    double heightOf(int index) const;   // what the row takes
    void ensureOffsets() const;
    void invalidateLayout();
    void layoutRows();
    void layoutPass(bool& heightsChanged);
    // Moves the renderers to their rows' new indexes (-1: recycle) and shows the items again.
    void reindex(const std::function<int(int)>& newIndexOf);
    void assignRow(ListItemRenderer* renderer, int index);
    ListItemRenderer* takeRenderer();
    void recycle(ListItemRenderer* renderer);
    void dropAllRenderers();
    void attach(ListItemRenderer* renderer);
    void onRowTouch(ListItemRenderer* renderer, const display::Event& event);
    void pressRow(ListItemRenderer* renderer, bool pressed);
    void tapRow(int index);

    RendererFactory factory_;
    QVariantList items_;
    double fixedHeight_ = 0;
    HeightFunction heightFn_;
    double typicalHeight_ = 80;
    double gap_ = 0;
    // Measured heights (measured mode), NaN where not yet measured.
    std::vector<double> measured_;
    mutable std::vector<double> offsets_; // top of each row, then the total
    mutable bool offsetsValid_ = false;

    std::map<int, ListItemRenderer*> active_; // by row, in the content
    std::vector<ListItemRenderer*> pool_;     // out of the tree, owned here
    int created_ = 0;
    QPointer<ListItemRenderer> pressed_;
    int selected_ = -1;
    bool selectable_ = true;
    double assignedWidth_ = -1;
    bool layingOut_ = false, layoutAgain_ = false;
};

} // namespace ui
