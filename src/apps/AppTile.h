#pragma once
// The tile form that every app tile of the apps screen shares: a logo, a title with a
// description, and a button-like label on one line inside its frame (a longer translation is set
// smaller rather than cut). A touch that ends anywhere on the tile dispatches "appTileClicked";
// the apps screen opens the tile's app.
#include "core/MainView.h"

namespace display {
class Image;
class TextField;
} // namespace display
class AppsBadge;
class HitArea;

class AppTile : public MainView {
public:
    static inline const QString TILE_CLICKED = QStringLiteral("appTileClicked");

    AppTile(const QString& kind, const QString& logo, const QString& titleKey, const QString& descKey,
            const QString& buttonKey = QStringLiteral("jetzt ansehen"));

    // The frame and label in the attention colour ("ChatBadge.BadgeColor") or in "Color".
    void setAttention(bool on);
    // The description and the button's label, as texts (tiles whose state changes them).
    void setTexts(const QString& description, const QString& button);
    // The number badge with a text of the tile's own (a count, or a sign), or hidden.
    void setBadge(const QString& text, bool shown);
    display::TextField* badgeLabel() const;
    display::TextField* descriptionLabel() const { return desc_; }

    display::TextField* titleLabel() const { return title_; }
    display::Image* buttonFrame() const { return frame_; }
    display::TextField* buttonLabel() const { return buttonLabel_; }
    // The tile's number badge, in the button's top right corner; hidden until given a count.
    AppsBadge* badge() const { return badge_; }
    const QString& kind() const { return kind_; }

protected:
    // After the tile has built itself on joining the display tree.
    virtual void onBuilt() {}

private:
    void onAddedToStage();
    QString kind_;
    QString logo_, titleKey_, descKey_, buttonKey_;
    display::Image* logoImage_ = nullptr;
    display::TextField* title_ = nullptr;
    display::TextField* desc_ = nullptr;
    display::Image* frame_ = nullptr;
    display::TextField* buttonLabel_ = nullptr;
    HitArea* hitArea_ = nullptr;
    AppsBadge* badge_ = nullptr;
    bool attention_ = false;
    void fitButtonLabel();
    void applyBadge();
    QString descText_, buttonText_;
    bool textsSet_ = false;
    // What setBadge asked last, kept for a tile not built yet; a tile never asked keeps its badge
    // as the count left it.
    QString badgeText_;
    bool badgeShown_ = false;
    bool badgeAsked_ = false;
};
