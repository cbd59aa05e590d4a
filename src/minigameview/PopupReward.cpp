/*
 * Lays out a granted reward: a title, and below it a row of icon and amount centred as one. The
 * reward's kind picks the picture and its design size, and everything is scaled to the stage while
 * it is built. An untouchable area behind the rows gives the content its full width and height.
 */
#include "minigameview/PopupReward.h"

#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "minigameview/CategoryText.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

#include <cmath>

PopupReward::PopupReward(const QString& rewardType, double rewardAmount)
    : rewardType_(rewardType), rewardAmount_(rewardAmount) {
    setName(QStringLiteral("PopupReward"));
    // The build waits for the first stage, so title(), icon() and amount() return null until then.
    buildOnFirstStage([this] { build(); });
}

PopupReward::Icon PopupReward::iconFor(const QString& rewardType) {
    if (rewardType == QLatin1String("currency")) return {QStringLiteral("bic_icon"), 65, 62};
    if (rewardType == QLatin1String("lifes")) return {QStringLiteral("herzen_icon_1"), 65, 60};
    if (rewardType == QLatin1String("boost_key")) return {QStringLiteral("boost_key_icon"), 44, 43};
    if (rewardType == QLatin1String("boost_bomb")) return {QStringLiteral("boost_bomb_icon"), 44, 43};
    if (rewardType == QLatin1String("boost_block")) return {QStringLiteral("boost_block_icon"), 48, 46};
    // The width of 0 does more than hide the picture: build reads it as "no icon" and leaves out
    // the gap too.
    return {QStringLiteral("trans_white"), 0, 0};
}

void PopupReward::build() {
    const double s = viewsupport::scaleY();
    const double width = WIDTH * s;
    title_ = addChild(categorytext::label(viewsupport::lang(QStringLiteral("hack_success_popup")), 30, 400,
                                          QStringLiteral("PopupReward.TitleLabel"), display::HAlign::Center,
                                          true));
    title_->setPosition(std::round((width - title_->width()) / 2), 40 * s);

    const Icon icon = iconFor(rewardType_);
    icon_ = addChild(viewsupport::image(icon.name));
    // A picture the store lacks gives way to the transparent one, at the same size.
    if (!icon_->texture()) {
        removeChild(icon_, true);
        icon_ = addChild(viewsupport::image(QStringLiteral("trans_white")));
        icon_->setAlpha(0);
    }
    // Sizes are in design units: at a scale of 1.5 the 65 by 62 currency icon becomes 97.5 by 93.
    icon_->readjustSize(icon.width * s, icon.height * s);
    if (icon.width == 0) icon_->setAlpha(0);
    icon_->setTouchable(false);
    // Plain decimal, no unit and no sign: 3, 2.5.
    amount_ =
        addChild(categorytext::label(QString::number(rewardAmount_, 'g', 12), 40, 200,
                                     QStringLiteral("PopupReward.RewardLabel"), display::HAlign::Left, true));
    // Keeps the amount on one line, as the row is measured from its text's right edge.
    amount_->setWordWrap(false);
    const double gap = icon.width > 0 ? 20 * s : 0;
    // The text's own right edge is used and not the field's width, or a short number would push
    // the row to the left.
    const double amountWidth = amount_->textBounds().right();
    const double rowWidth = icon_->width() + gap + amountWidth;
    const double rowTop = title_->y() + title_->height() + 30 * s;
    const double rowHeight = std::max(icon_->height(), amount_->height());
    // At scale 1, an icon of 65, the gap of 20 and a text of 35 make a row of 120: the icon starts
    // at (440 - 120) / 2 = 160 and the amount at 245.
    icon_->setPosition(std::round((width - rowWidth) / 2), rowTop + (rowHeight - icon_->height()) / 2);
    // Icon and amount are each centred in the height of the taller one, so their middles line up.
    amount_->setPosition(icon_->x() + icon_->width() + gap, rowTop + (rowHeight - amount_->height()) / 2);
    // The popup reads the content's height: the built rows and 20 units below.
    addChildAt(new HitArea(width, rowTop + rowHeight + 20 * s), 0)->setTouchable(false);
}
