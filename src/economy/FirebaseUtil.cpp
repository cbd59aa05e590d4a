#include "economy/FirebaseUtil.h"

#include "app/App.h"
#include "data/SettingsModel.h"
#include "platform/Trace.h"

FirebaseUtil::FirebaseUtil() {
    if (!App::hasInstance()) return;
    if (SettingsModel* settings = App::getInstance()->settingsModel)
        userId_ = settings->getSettingString(QStringLiteral("app_id"));
}

void FirebaseUtil::trackEvent(const QString&, const QJsonObject&) {
    platform::trace(QStringLiteral("log"), QStringLiteral("analytics"),
                    {{"event", "add_to_cart"}, {"user_id", userId_}});
}
