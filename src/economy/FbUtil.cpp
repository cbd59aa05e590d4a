#include "economy/FbUtil.h"

#include "app/App.h"
#include "data/SettingsModel.h"
#include "platform/Trace.h"

void FbUtil::logAppEvent(const QJsonObject& payload) {
    QJsonObject params = payload;
    const QString name = params.take(QStringLiteral("kind")).toVariant().toString();
    QJsonObject line{{"event", name}, {"params", params}};
    if (params.contains(QStringLiteral("revenue"))) line.insert("value", params.value("revenue"));
    if (App::hasInstance()) {
        if (SettingsModel* settings = App::getInstance()->settingsModel) {
            const QString appId = settings->getSettingString(QStringLiteral("app_id"));
            if (!appId.isEmpty() && appId != QLatin1String("null")) line.insert("user_id", appId);
        }
    }
    platform::trace(QStringLiteral("log"), QStringLiteral("appEvent"), line);
}
