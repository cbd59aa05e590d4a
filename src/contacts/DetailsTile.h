#pragma once
// One square preview tile of the media or gallery section: the preview picture (or the locked
// placeholder), fading in; a touch that ends on it dispatches "mediaEntryClicked" and the
// section decides whether to open it.
#include "core/MainView.h"

#include <QVariantMap>

namespace display {
class Image;
}

class DetailsTile : public MainView {
public:
    static inline const QString ENTRY_CLICKED = QStringLiteral("mediaEntryClicked");
    static constexpr double SIZE = 130; // (h)
    static inline const QString PLACEHOLDER = QStringLiteral("gallery_locked_preview");

    virtual void showContent() = 0;
    // The texture the tile asks for; the placeholder is shown when it is not loaded.
    virtual QString previewTextureName() const = 0;
    display::Image* preview() const { return preview_; }
    // The row the tile shows.
    const QVariantMap& media() const { return media_; }

protected:
    explicit DetailsTile(const QVariantMap& row);

private:
    void build();
    display::Image* preview_ = nullptr;
    QVariantMap media_;
};
