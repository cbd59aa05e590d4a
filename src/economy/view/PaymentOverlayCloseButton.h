#pragma once
// The close button of the currency and lives overlays: a cross at the right of a transparent
// area 121 by 76 (scaled). A touch that ends on it dispatches "purchaseOverlayCloseClicked".
#include "core/MainView.h"

class HitArea;

class PaymentOverlayCloseButton : public MainView {
public:
    static inline const QString BUTTON_CLICKED = QStringLiteral("purchaseOverlayCloseClicked");

    PaymentOverlayCloseButton();

    HitArea* hitArea() const { return area_; }

private:
    HitArea* area_ = nullptr;
};
