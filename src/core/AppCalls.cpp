// The contacts area's services of the hub. First form: a call ends at once.
#include "core/App.h"

#include "story/Node.h"

void App::startPhoneCall(const Node& node, std::function<void(const Node&)> cb) {
    if (cb) cb(node);
}

Page* App::contactsAreaPage(const QString& name, const QVariantMap& chatType, const QVariantMap& options) {
    Q_UNUSED(name);
    Q_UNUSED(chatType);
    Q_UNUSED(options);
    return nullptr;
}

const QStringList& App::contactsAreaPageNames() {
    static const QStringList names;
    return names;
}
