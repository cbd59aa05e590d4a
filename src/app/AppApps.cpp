// What the chat and the other subsystems ask of the phone's apps: diary notes from the story,
// and the developers' tools.
#include "app/App.h"

#include "apps/DiarynotesModel.h"
#include "apps/LogsModel.h"
#include "apps/VariablesOverlay.h"
#include "core/Config.h"
#include "story/Node.h"

void App::addDiaryNote(const Node& node) {
    if (!diarynotesModel) return;
    diarynotesModel->insertEntry(node.nodePayload.value(QStringLiteral("headline")).toString(),
                                 node.nodePayload.value(QStringLiteral("text")).toString(), 1);
}

void App::showVariablesOverlay(bool force) {
    if (!_topLayer) return;
    if (!variablesOverlay) {
        if (!force && !Config::VARIABLES_VIEW) return;
        variablesOverlay = new VariablesOverlay();
    }
    if (variablesOverlay->parent() != _topLayer) _topLayer->addChild(variablesOverlay);
}

void App::keepVariablesOverlay() {
    // A run object like the flow test panel: it must not go down with the old top layer.
    if (variablesOverlay && variablesOverlay->parent()) variablesOverlay->removeFromParent(false);
}

void App::dispatchLogMessage(const QString& message, const QString& kind, QVariantMap data) {
    data.insert(QStringLiteral("message"), message);
    data.insert(QStringLiteral("kind"), kind);
    dispatchEventWith(LOG_MESSAGE_RECEIVED, false, data);
}

void App::sendLogs(std::function<void(bool)> done) {
    if (!logsModel) {
        log(QStringLiteral("sendLogs: no logs model in this start"));
        if (done) done(false);
        return;
    }
    logsModel->sendLogs(std::move(done));
}
