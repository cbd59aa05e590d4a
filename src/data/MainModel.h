#pragma once
// Base of every model: an event dispatcher with the server client and the hub. A model loads its
// table in its constructor and dispatches INIT exactly once when that load has come back.
#include "data/Network.h"
#include "platform/display/EventDispatcher.h"

class Hub;

class MainModel : public display::EventDispatcher {
public:
    static inline const QString INIT = QStringLiteral("modelWasInitiated");
    static inline const QString UPDATE = QStringLiteral("modelWasUpdated");

    MainModel();

    // Completion callback of the model's writes.
    void onExecFinish(qint64 id = 0);

protected:
    int randomRange(int minNum, int maxNum);
    // Hands the request to the server client; url empty stands for the model's own main path.
    void startUpdate(NetworkCallback callback, const QJsonObject& data, const QString& url,
                     bool showLoader = false, bool showError = false);
    virtual QString mainPath() const { return QString(); }

    Network* con = nullptr;
    Hub* app = nullptr; // null for a model made where no hub exists (one tested alone)
};
