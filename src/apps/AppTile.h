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
    // The round badge in the button's top right corner, with text, or hidden.
    void setBadge(const QString& text, bool shown);
    display::TextField* descriptionLabel() const { return desc_; }
    display::Image* badge() const { return badge_; }
    display::TextField* badgeLabel() const { return badgeLabel_; }

    QString kind;
    display::TextField* titleLabel() const { return title_; }
    display::Image* buttonFrame() const { return frame_; }
    display::TextField* buttonLabel() const { return buttonLabel_; }

private:
    void onAddedToStage();
    QString logo_, titleKey_, descKey_, buttonKey_;
    display::Image* logoImage_ = nullptr;
    display::TextField* title_ = nullptr;
    display::TextField* desc_ = nullptr;
    display::Image* frame_ = nullptr;
    display::TextField* buttonLabel_ = nullptr;
    HitArea* hitArea_ = nullptr;
    bool attention_ = false;
    void fitButtonLabel();
    void applyBadge();
    QString descText_, buttonText_;
    bool textsSet_ = false;
    display::Image* badge_ = nullptr;
    display::TextField* badgeLabel_ = nullptr;
    QString badgeText_;
    bool badgeShown_ = false;
};
