// What the chat and the other subsystems ask of the phone's apps: diary notes from the story.
#include "app/App.h"

#include "apps/DiarynotesModel.h"
#include "story/Node.h"

void App::addDiaryNote(const Node& node) {
    if (!diarynotesModel) return;
    diarynotesModel->insertEntry(node.nodePayload.value(QStringLiteral("headline")).toString(),
                                 node.nodePayload.value(QStringLiteral("text")).toString(), 1);
}
