#include "data/Network.h"

#include "platform/time/Clock.h"

Network* Network::getInstance() {
    static Network* instance = new Network();
    return instance;
}

void Network::sendRequest(const QString&, const QJsonObject&, NetworkCallback cb, bool, bool) {
    // Offline until the server link lands: callers get the transport failure on the next turn.
    if (!cb) return;
    timekeeping::Clock::instance().singleShot(0, [cb] { cb(QJsonObject{{"con_error", 1571}}); }, this);
}
