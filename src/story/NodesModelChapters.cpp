// The hand-over from a chapter that has run out to the chapter progression. The engine reports
// the end on App (so a driver or a test can follow the story without the progression) and
// hands the node to the progression's relay, which chooses and opens the next chapter.
#include "core/Hub.h"
#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"
#include "story/NodesModel.h"

void NodesModel::prepareNextChapter(Node& node, int next_chapter_id, bool force) {
    // A change asked for directly (a resolved minigame category, the episode page) supersedes an
    // end of the same chapter still in its pause, which would ask for the same change again.
    if (chapterEndTimer_.active() && chapterEndChapter_ == node.chapter_id) chapterEndTimer_.stop();
    if (app)
        app->sprite().dispatchEventWith(CHAPTER_ENDED, false,
                                        QVariantMap{{QStringLiteral("node_id"), node.id},
                                                    {QStringLiteral("chapter_id"), node.chapter_id},
                                                    {QStringLiteral("next_chapter_id"), next_chapter_id},
                                                    {QStringLiteral("force"), force}});
    if (relays().prepareNextChapter) relays().prepareNextChapter(node, next_chapter_id, force);
}

void NodesModel::closeOpenNodesExcept(int nodeId) {
    for (Node& n : nodes_)
        if (n.id != nodeId && (n.status == NodeStatus::Open || n.status == NodeStatus::Start)) {
            n.status = NodeStatus::Closed;
            saveNode(n, Node::STATUS);
        }
}
