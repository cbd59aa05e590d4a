/*
 * Stacks a tappable banner, two descriptions and a centred row of channel icons, working downwards
 * from the bottom of what stands above. The player's language decides the website address, read
 * anew at a tap on the banner, and the set of icons, which is fixed when the section is built.
 */
#include "apps/settings/UserProfileSocial.h"
#include "core/hub/Navigation.h"

#include "core/Config.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"

#include <algorithm>

using namespace viewsupport;

UserProfileSocial::UserProfileSocial()
    : UserProfileSection(QStringLiteral("userprofile_socialtitle"),
                         QStringLiteral("userprofile_socialbadge")) {}

QString UserProfileSocial::websiteUrl() {
    const bool german = Start::current().settingsModel().getLangugeString() == QLatin1String("de");
    return german ? Config::WEBSITE_ZEMBROOK : Config::WEBSITE_ZEMBROOK_EN;
}

void UserProfileSocial::buildContent() {
    const double sY = scaleY(), W = stageWidth();
    const bool german = Start::current().settingsModel().getLangugeString() == QLatin1String("de");
    banner_ = addPicture(QStringLiteral("userprofile_zk-logo"), 500 * sY, 132 * sY, 40 * sY, true);
    banner_->addEventListener(display::Button::TRIGGERED,
                              [](const display::Event&) { Navigation::current().openLink(websiteUrl()); });
    auto* first =
        addDescription(lang(QStringLiteral("userprofile_socialdesc1")), bottomOf(banner_) + 25 * sY, true);
    // The lower of two limits: with the first text at 197, a height of 30 gives 237, while a
    // wrapped text 64 high gives 269.
    auto* second = addDescription(lang(QStringLiteral("userprofile_socialdesc2")),
                                  std::max(first->y() + 40 * sY, bottomOf(first) + 8 * sY));
    struct Channel {
        const char* texture;
        const char* urlKey;
    };
    QList<Channel> channels{{"icon-insta", "insta_url"}};
    if (german) channels << Channel{"icon-fb", "fb_url"} << Channel{"ticktock", "tiktok_url"};
    const double size = 115 * sY, gap = 25 * sY;
    // There is one gap fewer than icons: at scale 1 three icons take 3 * 115 + 2 * 25 = 395, a
    // single one 115.
    const double rowW = channels.size() * size + (channels.size() - 1) * gap;
    const double y = bottomOf(second) + 15 * sY;
    for (int i = 0; i < channels.size(); ++i) {
        display::DisplayObject* icon = addPicture(QLatin1String(channels[i].texture), size, size, y, true);
        // addPicture() has centred the icon on the page; its x is replaced by the place in the
        // row.
        icon->setX((W - rowW) / 2 + i * (size + gap));
        const QString key = QLatin1String(channels[i].urlKey);
        icon->addEventListener(display::Button::TRIGGERED, [key](const display::Event&) {
            // A channel key without a text hands the key itself over, which the opener refuses.
            Navigation::current().openLink(lang(key));
        });
        icons_ << icon;
    }
    fitBand(y + size);
}
