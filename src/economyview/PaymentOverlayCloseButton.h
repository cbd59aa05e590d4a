#pragma once
// The close button of the currency and lives overlays: a cross at the right of a transparent
// area 121 by 76 (scaled). A touch that ends on it dispatches "purchaseOverlayCloseClicked".
// The boost offers' twin differs only in its cross.
#include "core/MainView.h"

namespace display {
class Image;
}
class HitArea;

class PaymentOverlayCloseButton : public MainView {
public:
    static inline const QString BUTTON_CLICKED = QStringLiteral("purchaseOverlayCloseClicked");

    PaymentOverlayCloseButton();

    HitArea* hitArea() const { return area_; }
    display::Image* cross() const { return cross_; }

protected:
    // The same area with another cross (design pixels, scaled): its twin of the boost offers.
    PaymentOverlayCloseButton(const QString& texture, double width, double height);

private:
    HitArea* area_ = nullptr;
    display::Image* cross_ = nullptr;
};

// The close button of the boost offers' header strip: the area of its twin with a smaller cross
// ("btn_close", 31 by 36).
class PurchaseOverlayCloseButton : public PaymentOverlayCloseButton {
public:
    PurchaseOverlayCloseButton() : PaymentOverlayCloseButton(QStringLiteral("btn_close"), 31, 36) {}
};
