/*
 * Builds the bar's ground when it first joins the stage and tints it with the colour held until
 * then.
 */
#include "frame/Header.h"

#include "core/Config.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"

Header::Header(quint32 color, bool showBg) : bgColor_(color), showBg_(showBg) {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void Header::onAddedToStage() {
    safeSpace_ = Config::getInstance()->getSafeSpace();
    headerHeight_ = HEADER_HEIGHT * viewsupport::scaleY();
    ground_ = addChild(viewsupport::image(QStringLiteral("trans_white")));
    // The ground counts for the bar's height whether it is shown or not.
    ground_->readjustSize(viewsupport::stageWidth(), headerHeight_ + safeSpace_);
    // QColor takes no alpha from a QRgb, so a plain 0xRRGGBB value such as 0x0A0A0A gives an
    // opaque tint.
    ground_->setColor(QColor(QRgb(bgColor_)));
    ground_->setVisible(showBg_);
}

void Header::setBgColor(quint32 newColor) {
    bgColor_ = newColor;
    if (ground_) ground_->setColor(QColor(QRgb(bgColor_)));
}
