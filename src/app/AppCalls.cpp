// The contacts area's services of the hub: the one call overlay, and the dial and add-contact
// pages, each made on first use and kept for the start (a reload drops them with the layers).
#include "app/App.h"

#include "contacts/ContactAdd.h"
#include "contacts/ContactCall.h"
#include "contacts/PhoneCall.h"
#include "story/Node.h"

#include <QPointer>

namespace {
// The pages of the current start; a reload deletes them and these forget them.
QPointer<ContactCall>& dialPage() {
    static QPointer<ContactCall> page;
    return page;
}
QPointer<ContactAdd>& addContactPage() {
    static QPointer<ContactAdd> page;
    return page;
}
} // namespace

void App::startPhoneCall(const Node& node, std::function<void(const Node&)> cb) {
    auto* call = static_cast<PhoneCall*>(phoneCall);
    // An overlay of a start that a reload has just dropped is not used again.
    if (call && (call->isDisposed() || call->parent() != middleLayer())) call = nullptr;
    if (!call) {
        call = new PhoneCall();
        phoneCall = call;
        addOverlay(call);
    }
    call->setNode(node, std::move(cb));
    call->show();
}

Page* App::contactsAreaPage(const QString& name, const QVariantMap& chatType, const QVariantMap& options) {
    Q_UNUSED(chatType);
    Q_UNUSED(options);
    if (name == QLatin1String("ContactCall")) {
        if (!dialPage()) dialPage() = new ContactCall();
        return dialPage().data();
    }
    if (name == QLatin1String("ContactAdd")) {
        if (!addContactPage()) addContactPage() = new ContactAdd();
        return addContactPage().data();
    }
    return nullptr;
}

const QStringList& App::contactsAreaPageNames() {
    static const QStringList names{QStringLiteral("ContactAdd"), QStringLiteral("ContactCall")};
    return names;
}
