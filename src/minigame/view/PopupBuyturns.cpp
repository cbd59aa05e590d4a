#include "minigame/view/PopupBuyturns.h"

#include "app/App.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"

using namespace viewsupport;

void PopupBuyturns::build() {
    SettingsModel* settings = app ? app->settingsModel : nullptr;
    const qint64 amount = settings ? settings->getSettingInt(QStringLiteral("turns_buy_amount")) : 0;
    const qint64 price = settings ? settings->getSettingInt(QStringLiteral("turns_buy_price")) : 0;
    addText(replaceFirstPair(lang(QStringLiteral("nomoreturns")), QString::number(amount),
                             QString::number(price)),
            28, QStringLiteral("PopupBuyturns.TextLabel"), 30);
    finish(20);
}
