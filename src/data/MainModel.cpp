#include "data/MainModel.h"

#include "core/Config.h"
#include "core/Hub.h"

#include <QPointer>

MainModel::MainModel() {
    con = Network::getInstance();
    app = Hub::active();
}

void MainModel::onExecFinish(qint64) {
    dispatchEventWith(UPDATE);
}

int MainModel::randomRange(int minNum, int maxNum) {
    return Config::getInstance()->randomRange(minNum, maxNum);
}

void MainModel::startUpdate(NetworkCallback callback, const QJsonObject& data, const QString& url,
                            bool showLoader, bool showError) {
    const QString path = url.isEmpty() ? mainPath() : url;
    if (path.isEmpty()) return;
    // The answer is handed over only while this model is alive: a reload drops models, and an
    // answer that arrives afterwards must not reach the dropped one.
    QPointer<MainModel> self(this);
    con->sendRequest(
        path, data,
        [self, callback](const QJsonObject& answer) {
            if (self && callback) callback(answer);
        },
        showLoader, showError, this);
}
