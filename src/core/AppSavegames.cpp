// The savegames' and end pages' services of the hub. First form: nothing opens.
#include "core/App.h"

Page* App::endAreaPage(const QString& name, const QVariantMap& chatType, const QVariantMap& options) {
    Q_UNUSED(name);
    Q_UNUSED(chatType);
    Q_UNUSED(options);
    return nullptr;
}

const QStringList& App::endAreaPageNames() {
    static const QStringList names;
    return names;
}

void App::showPopupSavegame() {}
void App::enterSavegameCode() {}
void App::enterSavegameCodeStart(const QString& code) {
    Q_UNUSED(code);
}
void App::startGenerateSavegame() {}
void App::gotoStore(const QString& force) {
    Q_UNUSED(force);
}
