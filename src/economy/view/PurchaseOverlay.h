#pragma once
// The frame the currency and lives overlays share: a tinted backdrop over the stage, the close
// button at the top right, and below it a panel down to the stage's foot (less the safe space)
// with a vertical scroll list holding a tile group. The overlay builds itself invisible when it
// joins the stage, lets the subclass fill the tile group, and shows itself when the subclass
// says so. A tap on the backdrop above the panel or on the close button closes it (close()).
#include "core/MainView.h"
#include "platform/display/ListenerHandle.h"

#include <QList>

namespace display {
class Image;
class Sprite;
} // namespace display
namespace ui {
class ScrollContainer;
}
class PaymentOverlayCloseButton;

class PurchaseOverlay : public MainView {
public:
    // How the items of the list come in on show(): the currency overlay fades them in, the lives
    // overlay grows them like its tiles.
    enum class ItemEntrance { Fade, Grow };

    explicit PurchaseOverlay(ItemEntrance entrance);

    // Visible; the backdrop dims in, then the list's items, then its tiles, then the close button,
    // each 0.05 s after the one before.
    void show();
    // The backdrop and the close button fade, the panel slides below the stage, and the overlay
    // ends invisible (it stays on the overlay layer until the next opening replaces it).
    void hide();

    display::Image* backdrop() const { return backdrop_; }
    PaymentOverlayCloseButton* closeButton() const { return closeButton_; }
    display::Sprite* panel() const { return panel_; }
    ui::ScrollContainer* list() const { return list_; }
    display::Sprite* tileGroup() const { return tileGroup_; }
    // The tiles in the order show() brings them in.
    const QList<display::DisplayObject*>& tiles() const { return tiles_; }
    bool isBuilt() const { return built_; }

    static constexpr double STEP_SECONDS = 0.05;

protected:
    // Fills the tile group (addTile) and, when there is something to show, calls show(); runs
    // once the frame is built.
    virtual void buildContent() = 0;
    // The backdrop's or the close button's tap.
    virtual void close() { hide(); }
    void addTile(display::DisplayObject* tile) { tiles_.append(tile); }
    // True while the touch on obj is a scroll of the list: a tile then ignores its end.
    static bool isScrolling(const display::DisplayObject* obj);

private:
    void build();
    void stopAnimations();
    void onRemovedFromStage();

    ItemEntrance entrance_;
    bool built_ = false;
    display::Image* backdrop_ = nullptr;
    PaymentOverlayCloseButton* closeButton_ = nullptr;
    display::Sprite* panel_ = nullptr;
    display::Image* panelGround_ = nullptr;
    ui::ScrollContainer* list_ = nullptr;
    display::Sprite* tileGroup_ = nullptr;
    QList<display::DisplayObject*> tiles_;
    double panelTop_ = 0;
    display::ListenerHandle backdropListener_;
};
