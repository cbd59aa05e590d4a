/*
 * Builds a category's title once, when the view first reaches the stage whose width sets the
 * wrapping, and lays an invisible plate as high as the wrapped text under it.
 */
#include "minigameview/GamecategoryDescription.h"

#include "data/DBRow.h"
#include "frame/ViewSupport.h"
#include "minigameview/CategoryText.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

GamecategoryDescription::GamecategoryDescription(DBRow* titleCategory) : category_(titleCategory) {
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) {
        // label_ marks the title as built, so coming back to the stage adds no second one.
        if (label_ || !category_) return;
        const double s = viewsupport::scaleY();
        const double width = viewsupport::stageWidth() - 80 * s;
        label_ = categorytext::label(categorytext::raw(category_->value(QStringLiteral("name")).toString()),
                                     34, width / s, QStringLiteral("GamecategoryDescription.LabelColor"),
                                     display::HAlign::Center, true);
        display::Image* bg = addChild(viewsupport::image(QStringLiteral("trans_white")));
        bg->readjustSize(width, label_->height());
        bg->setAlpha(0);
        bg->setTouchable(false);
        addChild(label_);
    });
}
