/*
 * Fills an offer tile from the advert settings when it is constructed; later changes to the
 * settings do not reach its texts.
 */
#include "economyview/PaymentOverlayEntryAd.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"

namespace {

int setting(const char* key) {
    return int(Start::current().settingsModel().getSettingInt(QLatin1String(key)));
}

} // namespace

PaymentOverlayEntryAd::PaymentOverlayEntryAd()
    : OfferTile(QStringLiteral("pay0"), rewardText(setting("ad_duze")),
                countText(setting("ad_duze"), setting("ad_duze_limit"), setting("ad_duze_count"))),
      adCount_(setting("ad_duze_count")) {
    setName(QStringLiteral("PaymentOverlayEntryAd"));
}

QString PaymentOverlayEntryAd::rewardText(int reward) {
    QString text =
        viewsupport::lang(reward == 1 ? QStringLiteral("ad_duze") : QStringLiteral("ad_duze_plural"));
    // The first "%s1" becomes the number and the first "%s2" is cut out; a text without them stays
    // as it is.
    const qsizetype at = text.indexOf(QStringLiteral("%s1"));
    if (at >= 0) text.replace(at, 3, QString::number(reward));
    const qsizetype second = text.indexOf(QStringLiteral("%s2"));
    if (second >= 0) text.remove(second, 3);
    return text;
}

QString PaymentOverlayEntryAd::countText(int reward, int limit, int count) {
    // The missing limit is tested first, since a limit of 0 would otherwise count as reached at
    // once. With a limit of 5, count 2 gives "2/5" and count 5 the limit text.
    if (limit <= 0) return rewardText(reward);
    if (limit <= count) return viewsupport::lang(QStringLiteral("ad_duze_limitreached"));
    return QString::number(count) + QLatin1Char('/') + QString::number(limit);
}
