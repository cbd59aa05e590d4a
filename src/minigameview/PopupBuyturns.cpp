/*
 * Fills the dialog with a single text that carries the size and the price of a package of turns.
 */
#include "minigameview/PopupBuyturns.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"

using namespace viewsupport;

void PopupBuyturns::build() {
    const SettingsModel& settings = Start::current().settingsModel();
    const qint64 amount = settings.getSettingInt(QStringLiteral("turns_buy_amount"));
    const qint64 price = settings.getSettingInt(QStringLiteral("turns_buy_price"));
    // Both numbers come from the settings at build time and go in as amount, then price.
    addText(replaceFirstPair(lang(QStringLiteral("nomoreturns")), QString::number(amount),
                             QString::number(price)),
            28, QStringLiteral("PopupBuyturns.TextLabel"), 30);
    finish(20);
}
