/*
 * Shows the share of a category's stars already won as a text such as "40 %" on a square tile,
 * built on the first stage and refreshed from the level model on request.
 */
#include "minigameview/GamecategoryEntry.h"

#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/CategoryText.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

GamecategoryEntry::GamecategoryEntry(DBRow* entryCategory) : category_(entryCategory) {
    setTouchable(false);
    buildOnFirstStage([this] {
        const double s = viewsupport::scaleY();
        display::Image* bg = addChild(viewsupport::image(QStringLiteral("gamecategory_bg")));
        bg->readjustSize(200 * s, 200 * s);
        label_ =
            addChild(categorytext::label(QString(), 40, 200, QStringLiteral("GamecategoryEntry.LabelColor")));
        label_->setY(80 * s);
        updateCategory();
    });
}

void GamecategoryEntry::updateCategory() {
    // A refresh that comes before the build finds no label and does nothing; the build ends with
    // its own refresh, so the text is current when the tile is first drawn.
    if (!label_ || !category_) return;
    label_->setText(QString::number(Start::current().gamelevelsModel().getEarnedStarPctByCatId(
                        GamecategoriesModel::intOf(*category_, "id"))) +
                    QStringLiteral(" %"));
}
