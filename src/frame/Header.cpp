#include "frame/Header.h"

#include "core/Config.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"

Header::Header(quint32 color, bool showBg) : bgColor(color), showBg_(showBg) {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void Header::onAddedToStage() {
    safeSpace = Config::getInstance()->getSafeSpace();
    headerHeight = HEADER_HEIGHT * viewsupport::scaleY();
    ground_ = addChild(viewsupport::image(QStringLiteral("trans_white")));
    // The ground counts for the bar's height whether it is shown or not.
    ground_->readjustSize(viewsupport::stageWidth(), headerHeight + safeSpace);
    ground_->setColor(QColor(QRgb(bgColor)));
    ground_->setVisible(showBg_);
}

void Header::setBgColor(quint32 newColor) {
    bgColor = newColor;
    if (ground_) ground_->setColor(QColor(QRgb(bgColor)));
}
