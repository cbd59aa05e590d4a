// The chat screen's services of the hub. First form: no chat page exists yet, so nothing opens.
#include "core/App.h"

#include "story/Node.h"

void App::prepareChat(int chatTypeId, std::function<void(int)> cb) {
    Q_UNUSED(chatTypeId);
    if (cb) cb(0);
}
void App::forceNextMessage(const Node& node) {
    Q_UNUSED(node);
}
void App::forceTriggerNextMessage() {}
void App::showChatkind(int chatkind_id) {
    Q_UNUSED(chatkind_id);
}
void App::hideChatkind() {}
void App::prepareChatServices() {}
void App::checkStuckState() {}

Page* App::chatAreaPage(const QString& name, const QVariantMap& chatType, const QVariantMap& options) {
    Q_UNUSED(name);
    Q_UNUSED(chatType);
    Q_UNUSED(options);
    return nullptr;
}

const QStringList& App::chatAreaPageNames() {
    static const QStringList names;
    return names;
}
