// The minigame's services of the hub: what the level categories ask of the story engine when
// the story's minigame gate opens or closes.
#include "app/App.h"

#include "core/Start.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"

bool App::continueStoryFrom(int nodeId) {
    // Asked by the start's level categories, so always during a start.
    NodesModel& story = Start::current().nodesModel();
    Node* node = nodeId > 0 ? story.getNodeById(nodeId) : nullptr;
    if (!node) node = story.getLatestNode();
    if (!node) return false;
    if (node->status == NodeStatus::Finished || node->status == NodeStatus::Chosen)
        story.prepareNextChapter(*node);
    else
        story.getNextNodes(*node, NodeList{node});
    return true;
}

void App::startTutorialOnce(const QString& kind) {
    if (tutorialsModel_ && tutorialsModel_->markShown(kind)) showTutCircle(kind);
}
