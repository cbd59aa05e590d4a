#pragma once
// The card of an offer on the currency and lives overlays: a picture 200 by 243 (scaled) with an
// upper line 25 (scaled) below its top and a lower line centred 30 (scaled) above its foot. A
// touch that ends on it, unless it scrolled the list, dispatches "offerTileTapped".
#include "core/MainView.h"

namespace display {
class Image;
class TextField;
} // namespace display

class OfferTile : public MainView {
public:
    static inline const QString TAPPED = QStringLiteral("offerTileTapped");
    static constexpr double WIDTH = 200;
    static constexpr double HEIGHT = 243;
    static constexpr quint32 UPPER_COLOR = 0x3D5A7C;

    OfferTile(const QString& picture, const QString& upperText, const QString& lowerText,
              double lowerFontSize = 30);

    display::Image* picture() const { return picture_; }
    display::TextField* upperLine() const { return upper_; }
    display::TextField* lowerLine() const { return lower_; }

private:
    display::Image* picture_ = nullptr;
    display::TextField* upper_ = nullptr;
    display::TextField* lower_ = nullptr;
};
