#pragma once
// The frame the currency, lives and boost overlays share: a tinted backdrop over the stage, the
// close button at the top right, and below it a panel down to the stage's foot (less the safe
// space) with a vertical scroll list holding a tile group. The overlay builds itself invisible
// when it joins the stage, lets the subclass fill the tile group, and shows itself when the
// subclass says so. A tap on the backdrop above the panel or on the close button closes it
// (close()).
//
// A sheet (the boost offers) has a header strip of its own instead, tinted dark, with the
// smaller close button at its right end; the subclass adds its counter and title to it. Header
// and panel are one sheet that slides up from below the stage and back down.
#include "core/MainView.h"
#include "platform/display/ListenerHandle.h"

#include <QColor>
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
    // How the overlay comes in on show(): the currency overlay fades its list's items in, the
    // lives overlay grows them like its tiles; a sheet with a header strip (Slide) slides up whole.
    enum class ItemEntrance { Fade, Grow, Slide };

    explicit PurchaseOverlay(ItemEntrance entrance);

    // Visible; the backdrop dims in, then the list's items, then its tiles, then the close button,
    // each 0.05 s after the one before. A sheet slides up instead, in 0.2 s, until its foot meets
    // the stage's.
    void show();
    // The backdrop and the close button fade, the panel slides below the stage, and the overlay
    // ends invisible (it stays on the overlay layer until the next opening replaces it). A sheet
    // slides down whole, its header with it.
    void hide();

    // A sheet's header strip: the strip picture and the close button, in the sliding sheet; null
    // for the other overlays.
    display::Sprite* header() const { return header_; }
    display::Image* headerStrip() const { return headerStrip_; }

    static constexpr QRgb HEADER_TINT = 0x424242;
    static constexpr double HEADER_STRIP_HEIGHT = 90; // design pixels, scaled
    static constexpr double HEADER_HEIGHT = 142;      // the header's area: its counter's
    static constexpr double HEADER_OVERLAP = 15;      // the panel starts this far under it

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
    void buildHeader();
    void stopAnimations();
    // Where the sliding part stands while hidden: far enough below the stage to show nothing.
    double belowStage() const;
    void onRemovedFromStage();

    ItemEntrance entrance_;
    bool built_ = false;
    display::Image* backdrop_ = nullptr;
    PaymentOverlayCloseButton* closeButton_ = nullptr;
    display::Sprite* panel_ = nullptr;
    display::Image* panelGround_ = nullptr;
    ui::ScrollContainer* list_ = nullptr;
    display::Sprite* tileGroup_ = nullptr;
    display::Sprite* header_ = nullptr;
    display::Image* headerStrip_ = nullptr;
    QList<display::DisplayObject*> tiles_;
    double panelTop_ = 0;
    display::ListenerHandle backdropListener_;
};
