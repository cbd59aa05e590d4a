#include "frame/TutCircle.h"

#include "frame/ViewSupport.h"
#include "platform/display/Image.h"

TutCircle::TutCircle() {
    const double side = SIZE * viewsupport::scaleY();
    icon_ = addChild(viewsupport::image(QStringLiteral("tut_icon")));
    icon_->setWidth(side);
    icon_->setHeight(side);
    // Centred origin, so a position or a scale applies to the circle's centre. Done at once rather
    // than on joining the stage, so a circle the hub starts right after adding it stays started.
    icon_->setPosition(-side / 2, -side / 2);
    icon_->setTouchable(false);
    setTouchable(false);
    setVisible(false);
}
