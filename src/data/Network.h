#pragma once
// The one client through which every request to the game server goes. Answers come back on the
// main thread as records; failures as {"con_error": code}.
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>

using NetworkCallback = std::function<void(const QJsonObject& answer)>;

class Network : public QObject {
public:
    static Network* getInstance();

    // One request to url + API_PATH + path. A request to a path whose earlier request is still
    // pending is not sent and its callback never runs.
    void sendRequest(const QString& path, const QJsonObject& data, NetworkCallback cb, bool showLoader = false,
                     bool showError = false);

private:
    Network() = default;
};
