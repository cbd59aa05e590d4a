// The downloads' services of the hub. First form: nothing is missing, so no gate opens.
#include "core/App.h"

bool App::checkBackgroundload() { return false; }

void App::prepareDownloads() {}

Page* App::mediaAreaPage(const QString& name, const QVariantMap& chatType, const QVariantMap& options) {
    Q_UNUSED(name);
    Q_UNUSED(chatType);
    Q_UNUSED(options);
    return nullptr;
}

const QStringList& App::mediaAreaPageNames() {
    static const QStringList names;
    return names;
}
