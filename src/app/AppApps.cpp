// What the chat and the other subsystems ask of the phone's apps: diary notes from the story,
// and the developers' tools.
#include "app/App.h"

#include "apps/DiarynotesModel.h"
#include "apps/LogsModel.h"
#include "apps/VariablesOverlay.h"
#include "core/Config.h"
#include "story/Node.h"

void App::addDiaryNote(const Node& node) {
    if (!diarynotesModel_) return;
    diarynotesModel_->insertEntry(node.nodePayload.value(QStringLiteral("headline")).toString(),
                                  node.nodePayload.value(QStringLiteral("text")).toString(), 1);
}

void App::showVariablesOverlay(bool force) {
    if (!_topLayer) return;
    if (!variablesOverlay_) {
        if (!force && !Config::VARIABLES_VIEW) return;
        variablesOverlay_ = new VariablesOverlay();
    }
    if (variablesOverlay_->parent() != _topLayer) _topLayer->addChild(variablesOverlay_);
}

void App::keepVariablesOverlay() {
    // A run object like the flow test panel: it must not go down with the old top layer.
    if (variablesOverlay_ && variablesOverlay_->parent()) variablesOverlay_->removeFromParent(false);
}

void App::dispatchLogMessage(const QString& message, const QString& kind, QVariantMap data) {
    data.insert(QStringLiteral("message"), message);
    data.insert(QStringLiteral("kind"), kind);
    dispatchEventWith(LOG_MESSAGE_RECEIVED, false, data);
}

void App::sendLogs(std::function<void(bool)> done) {
    if (!logsModel_) {
        log(QStringLiteral("sendLogs: no logs model in this start"));
        if (done) done(false);
        return;
    }
    logsModel_->sendLogs(std::move(done));
}
