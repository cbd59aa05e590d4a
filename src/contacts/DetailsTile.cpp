/*
 * Shows one preview picture in a square and turns a finished touch into an event.
 */
#include "contacts/DetailsTile.h"

#include "contacts/CallSupport.h"
#include "contacts/DetailsSupport.h"
#include "platform/display/Image.h"

DetailsTile::DetailsTile(const QVariantMap& row) : media_(row) {
    // previewTextureName is pure virtual here, so build has to wait until the subclass is
    // constructed.
    buildOnFirstStage([this] { build(); });
}

void DetailsTile::build() {
    if (preview_) return;
    const double size = SIZE * detailsui::sX();
    preview_ = addChild(detailsui::imageOr(previewTextureName(), PLACEHOLDER));
    preview_->readjustSize(size, size);
    detailsui::fadeIn(this);
    callsupport::onTouchEnd(this, [this] { dispatchEventWith(ENTRY_CLICKED); });
}
