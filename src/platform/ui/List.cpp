/*
 * Shows a column of items using renderers for just the rows in view, plus a row held by a finger.
 * Changes to the data update items_, measured_ and selected_ in step, mark offsets_ stale, remap
 * the live renderers with reindex and end in invalidateLayout. That runs layoutRows, which
 * recycles rows that left the view, fills new ones from pool_ or the factory and measures them,
 * and then refreshes the scroll content. Touches on a row go through onRowTouch, which tracks
 * pressed_ and calls tapRow when the press ends on the row.
 */
#include "platform/ui/List.h"

#include "platform/Guard.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/DefaultListItemRenderer.h"
#include "platform/ui/ListItemRenderer.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace {
// Marks a row whose height is not known yet; heightOf then uses the typical height. NaN cannot be
// confused with a real height of 0.
constexpr double kUnmeasured = std::numeric_limits<double>::quiet_NaN();
// Enough passes for measured rows to settle the offsets of the rows after them.
constexpr int kMaxLayoutPasses = 4;
} // namespace

List::List(double width, double height, RendererFactory factory)
    : ScrollContainer(width, height), factory_(std::move(factory)) {
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    if (!factory_) factory_ = [] { return new DefaultListItemRenderer(); };
}

List::~List() {
    // Pooled renderers were taken out of the content and have no parent to delete them.
    for (ListItemRenderer* r : pool_)
        delete r;
    pool_.clear();
}

void List::dispose() {
    dropAllRenderers();
    ScrollContainer::dispose();
}

void List::setItemRendererFactory(RendererFactory factory) {
    factory_ = factory ? std::move(factory) : [] { return new DefaultListItemRenderer(); };
    // Pooled and active renderers came from the old factory and must not be reused, and the
    // heights they measured no longer count.
    dropAllRenderers();
    std::fill(measured_.begin(), measured_.end(), kUnmeasured);
    invalidateLayout();
}

// --- data ----------------------------------------------------------------------------------

void List::reindex(const std::function<int(int)>& newIndexOf) {
    // newIndexOf maps an old row index to its new one, or to -1 when the row is gone. items_ must
    // already be changed, because numItems() and assignRow read it. Removing item 2 while rows 1
    // to 4 are live recycles renderer 2 and turns 3 and 4 into 2 and 3. A separate map is filled
    // because renaming keys in place would collide.
    std::map<int, ListItemRenderer*> moved;
    for (auto [index, r] : active_) {
        const int to = newIndexOf(index);
        if (to < 0 || to >= numItems() || moved.count(to))
            recycle(r);
        else
            moved[to] = r;
    }
    active_.swap(moved);
    // Every row keeps its renderer (and a finger on it) but shows its item afresh.
    for (auto [index, r] : active_)
        assignRow(r, index);
}

void List::setDataProvider(const QVariantList& items) {
    items_ = items;
    measured_.assign(items_.size(), kUnmeasured);
    offsetsValid_ = false;
    const bool hadSelection = selected_ >= 0;
    // Cleared before reindex, which passes the selected state on to each row.
    selected_ = -1;
    reindex([](int i) { return i; });
    invalidateLayout();
    // Sent last, so a listener finds the items, rows and layout already up to date.
    if (hadSelection) dispatchEventWith(CHANGE, false, QVariantMap{{"index", -1}, {"item", QVariant()}});
}

void List::addItemAt(int index, const QVariant& item) {
    // A negative index inserts at the front, and one past the end appends.
    index = std::clamp(index, 0, numItems());
    items_.insert(index, item);
    measured_.insert(measured_.begin() + index, kUnmeasured);
    offsetsValid_ = false;
    // The selection follows its item, not its index, so no CHANGE is sent: with 3 selected,
    // inserting at 3 makes it 4.
    if (selected_ >= index) ++selected_;
    reindex([index](int i) { return i >= index ? i + 1 : i; });
    invalidateLayout();
}

void List::removeItemAt(int index) {
    if (index < 0 || index >= numItems()) return;
    items_.removeAt(index);
    measured_.erase(measured_.begin() + index);
    offsetsValid_ = false;
    const bool lostSelection = selected_ == index;
    if (lostSelection)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    // Rows behind the removed one move up by one and keep their renderers.
    reindex([index](int i) { return i == index ? -1 : (i > index ? i - 1 : i); });
    invalidateLayout();
    if (lostSelection) dispatchEventWith(CHANGE, false, QVariantMap{{"index", -1}, {"item", QVariant()}});
}

void List::setItemAt(int index, const QVariant& item) {
    if (index < 0 || index >= numItems()) return;
    items_[index] = item;
    measured_[index] = kUnmeasured;
    offsetsValid_ = false;
    if (ListItemRenderer* r = rendererAt(index)) assignRow(r, index);
    invalidateLayout();
}

void List::refresh() {
    // Only live rows forget their height. A row out of view keeps its last one until it is shown
    // and measured again.
    for (auto [index, r] : active_)
        measured_[index] = kUnmeasured;
    offsetsValid_ = false;
    reindex([](int i) { return i; });
    invalidateLayout();
}

// --- heights -------------------------------------------------------------------------------

void List::setItemHeight(double height) {
    fixedHeight_ = std::max(0.0, height);
    offsetsValid_ = false;
    // Rows are assigned again because the slot height is handed to the renderer in assign.
    reindex([](int i) { return i; });
    invalidateLayout();
}

void List::setItemHeightFunction(HeightFunction fn) {
    heightFn_ = std::move(fn);
    offsetsValid_ = false;
    reindex([](int i) { return i; });
    invalidateLayout();
}

void List::setTypicalItemHeight(double height) {
    // At least 1, since with no height and no gap every unmeasured row would fit in the view and
    // get a renderer.
    typicalHeight_ = std::max(1.0, height);
    offsetsValid_ = false;
    invalidateLayout();
}

void List::setGap(double gap) {
    gap_ = std::max(0.0, gap);
    offsetsValid_ = false;
    invalidateLayout();
}

bool List::measuresRows() const {
    return fixedHeight_ <= 0 && !heightFn_;
}

double List::slotHeight(int index) const {
    // A fixed height wins over the height function; with neither, rows measure themselves.
    if (fixedHeight_ > 0) return fixedHeight_;
    if (heightFn_) {
        double h = 0;
        platform::guarded("list item height", [&] { h = heightFn_(items_.at(index), index); });
        // A height that is infinite or NaN would spoil the offset of every row after it, so it
        // counts as 0.
        return std::isfinite(h) ? std::max(0.0, h) : 0.0;
    }
    // 0 tells the renderer that no height is imposed.
    return 0;
}

double List::heightOf(int index) const {
    if (!measuresRows()) return slotHeight(index);
    const double m = measured_[index];
    return std::isnan(m) ? typicalHeight_ : m;
}

void List::ensureOffsets() const {
    if (offsetsValid_) return;
    const int n = numItems();
    // One entry more than there are rows: the last holds the total height, so offsets_.back()
    // exists even for an empty list. Two rows of 80 with a gap of 10 give 0, 90, 170; no gap
    // follows the last row.
    offsets_.resize(n + 1);
    double y = 0;
    for (int i = 0; i < n; ++i) {
        offsets_[i] = y;
        y += heightOf(i) + (i + 1 < n ? gap_ : 0);
    }
    offsets_[n] = y;
    offsetsValid_ = true;
}

QSizeF List::measureContent() const {
    ensureOffsets();
    return QSizeF(viewWidth(), offsets_.back());
}

double List::itemPosition(int index) const {
    if (numItems() == 0) return 0;
    ensureOffsets();
    return offsets_[std::clamp(index, 0, numItems() - 1)];
}

int List::indexAt(double contentY) const {
    ensureOffsets();
    const auto end = offsets_.begin() + numItems();
    // Finds the first row that starts below contentY and steps back one. With offsets 0 and 90 and
    // rows of 80, 100 gives row 1, while 85 lies in the gap after row 0 and gives -1.
    const int i = static_cast<int>(std::upper_bound(offsets_.begin(), end, contentY) - offsets_.begin()) - 1;
    if (i < 0 || i >= numItems()) return -1;
    return contentY < offsets_[i] + heightOf(i) ? i : -1;
}

void List::scrollToIndex(int index, double seconds) {
    if (numItems() == 0) return;
    // Rows not measured yet count with the typical height, so the target may be an estimate.
    scrollToPosition(std::numeric_limits<double>::quiet_NaN(), itemPosition(index), seconds);
}

// --- selection -----------------------------------------------------------------------------

void List::setSelectable(bool on) {
    selectable_ = on;
    // Drops any current selection, which sends CHANGE if there was one.
    if (!on) setSelectedIndex(-1);
}

void List::setSelectedIndex(int index) {
    // Any index out of range means no selection; items_.value(-1) below then gives an empty
    // QVariant.
    if (index < 0 || index >= numItems()) index = -1;
    if (index == selected_) return;
    selected_ = index;
    for (auto [i, r] : active_)
        r->setStates(i == selected_, r == pressed_);
    dispatchEventWith(CHANGE, false, QVariantMap{{"index", index}, {"item", items_.value(index)}});
}

// --- renderers -----------------------------------------------------------------------------

std::vector<ListItemRenderer*> List::activeRenderers() const {
    std::vector<ListItemRenderer*> out;
    for (auto [index, r] : active_)
        out.push_back(r);
    return out;
}

ListItemRenderer* List::rendererAt(int index) const {
    auto it = active_.find(index);
    return it == active_.end() ? nullptr : it->second;
}

void List::invalidateLayout() {
    // Rows are laid out first so that refreshContent can work with the heights just measured.
    layoutRows();
    refreshContent();
}

void List::scrollPositionChanged() {
    layoutRows();
}

void List::layoutRows() {
    if (layingOut_) {
        layoutAgain_ = true; // asked from inside a pass (a renderer changed the range)
        return;
    }
    layingOut_ = true;
    // Measuring can bring in more rows: if rows assumed to be 80 turn out to be 40, twice as many
    // fit, and the next pass creates and measures them. The limit stops renderers whose height
    // never settles.
    for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
        layoutAgain_ = false;
        bool heightsChanged = false;
        layoutPass(heightsChanged);
        if (heightsChanged) offsetsValid_ = false;
        if (!heightsChanged && !layoutAgain_) break;
    }
    layingOut_ = false;
}

void List::layoutPass(bool& heightsChanged) {
    display::Sprite* box = content();
    if (!box) return;
    if (assignedWidth_ != viewWidth()) {
        assignedWidth_ = viewWidth();
        // Renderers were given the old width and have to be assigned again before they are
        // measured.
        for (auto [index, r] : active_)
            assignRow(r, index);
    }
    ensureOffsets();
    const int n = numItems();
    const double top = verticalScrollPosition(), bottom = top + viewHeight();
    int first =
        static_cast<int>(std::upper_bound(offsets_.begin(), offsets_.begin() + n, top) - offsets_.begin()) -
        1;
    // Above the first row, as when the content is pulled down, the search gives -1.
    first = std::max(first, 0);
    // Starting one below first leaves the range empty when there are no items.
    int last = first - 1;
    while (last + 1 < n && offsets_[last + 1] < bottom)
        ++last;

    // The row under the finger stays, even out of view: the stage sends the touch to it alone.
    ListItemRenderer* held = nullptr;
    // Walks up from the touched object to the row that contains it. The list_ check passes over
    // rows belonging to a list nested inside this one.
    for (display::DisplayObject* node = gestureTarget(); node && node != this; node = node->parent())
        if (auto* r = dynamic_cast<ListItemRenderer*>(node); r && r->list_ == this) held = r;

    for (auto it = active_.begin(); it != active_.end();) {
        const bool wanted = it->first >= first && it->first <= last;
        if (!wanted && it->second != held) {
            recycle(it->second);
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        ListItemRenderer* r = rendererAt(i);
        if (!r) {
            r = takeRenderer();
            // Without a renderer the pass stops here; the rows placed so far stay.
            if (!r) return;
            active_[i] = r;
            assignRow(r, i);
        }
        r->setY(offsets_[i]);
        r->setX(0);
        if (measuresRows()) {
            const double h = r->measureHeight();
            // NaN equals nothing, so a first measurement always counts as a change.
            if (!(measured_[i] == h)) {
                measured_[i] = h;
                heightsChanged = true;
            }
        }
    }
    // A held row outside the visible range is skipped by the loop above, yet its offset may have
    // moved.
    if (held && active_.count(held->index()) && held->index() < n) held->setY(offsets_[held->index()]);
}

void List::assignRow(ListItemRenderer* r, int index) {
    platform::guarded("list item renderer", [&] {
        r->assign(this, index, items_.at(index), viewWidth(), slotHeight(index));
        r->setStates(index == selected_, r == pressed_);
    });
}

ListItemRenderer* List::takeRenderer() {
    ListItemRenderer* r = nullptr;
    if (!pool_.empty()) {
        r = pool_.back();
        pool_.pop_back();
    } else {
        platform::guarded("list item renderer factory", [&] { r = factory_(); });
        if (!r) {
            platform::reportError(QStringLiteral("List"),
                                  QStringLiteral("the renderer factory gave no renderer"));
            return nullptr;
        }
        // Listeners are attached once, on creation. A renderer keeps them while pooled, so reused
        // ones must not be attached again.
        ++created_;
        attach(r);
    }
    content()->addChild(r);
    return r;
}

// Leaves active_ alone: the caller has to remove or replace the entry. The renderer is taken out
// without being disposed, and index_ = -1 makes onRowTouch ignore it while it is pooled.
void List::recycle(ListItemRenderer* r) {
    if (pressed_ == r) pressed_ = nullptr;
    r->setStates(false, false);
    r->index_ = -1;
    if (content()) content()->removeChild(r, false);
    pool_.push_back(r);
}

void List::dropAllRenderers() {
    for (auto [index, r] : active_)
        r->removeFromParent(true);
    active_.clear();
    for (ListItemRenderer* r : pool_)
        delete r;
    pool_.clear();
    pressed_ = nullptr;
}

void List::attach(ListItemRenderer* r) {
    // On the renderer, so these run before the list's own scroll handling sees the touch end.
    r->addEventListener(
        display::TouchEvent::TOUCH, [this, r](const display::Event& e) { onRowTouch(r, e); }, this);
    // A cancelled touch ends the press without counting as a tap.
    r->addEventListener(
        TOUCH_CANCEL, [this, r](const display::Event&) { pressRow(r, false); }, this);
}

void List::pressRow(ListItemRenderer* r, bool pressed) {
    if (pressed)
        pressed_ = r;
    else if (pressed_ == r)
        pressed_ = nullptr;
    // The check for index() >= 0 keeps a pooled row (-1) from matching "no selection" (-1) and
    // looking selected.
    r->setStates(r->index() >= 0 && r->index() == selected_, pressed);
}

void List::onRowTouch(ListItemRenderer* r, const display::Event& event) {
    const display::TouchEvent* te = display::TouchEvent::from(event);
    const display::Touch* touch = te ? te->getTouch(r) : nullptr;
    if (!touch || r->index() < 0) return;
    const int index = r->index();
    // Tests the row's whole slot in content coordinates, across the full view width, rather than
    // the bounds of what the renderer draws.
    auto overRow = [&] {
        const QPointF p = content()->globalToLocal(touch->globalPos);
        return QRectF(0, itemPosition(index), viewWidth(), heightOf(index)).contains(p);
    };
    switch (touch->phase) {
    case display::TouchPhase::Began:
        if (!isTouchScrolling(r)) pressRow(r, true);
        break;
    case display::TouchPhase::Moved:
        // Scrolling or leaving the row ends the press for good: pressed_ is cleared, so sliding
        // back does not press it again.
        if (pressed_ == r && (isTouchScrolling(r) || !overRow())) pressRow(r, false);
        break;
    case display::TouchPhase::Ended: {
        // Read before pressRow clears pressed_.
        const bool wasPressed = pressed_ == r;
        pressRow(r, false);
        if (wasPressed && !isTouchScrolling(r) && overRow()) tapRow(index);
        break;
    }
    default:
        break;
    }
}

void List::tapRow(int index) {
    // A TRIGGERED listener may delete the list or remove items, so both are checked again before
    // selecting. Tapping the row already selected sends TRIGGERED but no CHANGE.
    QPointer<List> self(this);
    dispatchEventWith(TRIGGERED, false, QVariantMap{{"index", index}, {"item", items_.value(index)}});
    if (self && selectable_ && index < numItems()) setSelectedIndex(index);
}

} // namespace ui
