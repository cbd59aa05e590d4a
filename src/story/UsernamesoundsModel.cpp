#include "story/UsernamesoundsModel.h"

#include "core/App.h"
#include "core/Config.h"
#include "data/SettingsModel.h"

QString UsernamesoundsModel::getFilenameByUsername(const QString& username) const {
    for (const DBRow& row : rows_) {
        const QVariant usernames = row.value(QStringLiteral("usernames"));
        if (usernames.isNull()) continue; // a row without names speaks none
        // An empty list is one empty entry, as is every empty place between commas.
        if (usernames.toString().split(QLatin1Char(',')).contains(username))
            return row.value(QStringLiteral("filename")).toString();
    }
    return QString();
}

QString UsernamesoundsModel::getFilenameForPlayer() const {
    if (!app || !app->settingsModel) return QString();
    const QString name = app->settingsModel->getSettingString(QStringLiteral("username"));
    if (name.isEmpty() || name == QLatin1String("null")) return QString();
    return getFilenameByUsername(Config::slugify(name));
}

QString UsernamesoundsModel::recordingPath(const QString& folder, const QString& filename) {
    return folder + QLatin1Char('/') + filename + QStringLiteral(".mp3");
}
