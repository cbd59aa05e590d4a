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
};
