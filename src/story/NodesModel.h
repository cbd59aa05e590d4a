#pragma once
// The story's nodes in memory, loaded from `nodes` in pages, with their parsed payloads, and the
// engine's one pending next-nodes step.
#include "core/MainModel.h"
#include "data/DBConnection.h"
#include "platform/time/Clock.h"
#include "story/Node.h"

#include <QHash>
#include <QList>
#include <functional>

class NodesModel : public MainModel {
public:
    static constexpr int PAGE_SIZE = 13000;

    NodesModel();

    // Every node, in load order (`sort`, then `chapter_id`); records are changed in place.
    QList<Node> nodes;

    Node* getNodeById(int id);
    // The node with the highest `sort`, the first of equal ones in load order; null when none.
    Node* getLatestNodeBySort();

    // The engine's pending one-shot next-nodes timer; 0 when none is pending.
    timekeeping::TimerId nextNodesTimeout = 0;
    void setNextNodesTimeout(qint64 delayMs, std::function<void()> fn);
    void cancelNextNodesTimeout();
    // The restart stops the pending step while its transaction runs and gives it back, with the
    // time it had left, when the transaction rolls back.
    void holdNextNodesTimeout();
    void resumeNextNodesTimeout();

    static Node nodeFromRow(const DBRow& row);
    // One page: bound with (PAGE_SIZE + 1, offset).
    static const QString& pageSql();

private:
    void loadPage(int page);
    void init(const DBRows& rows, bool last);

    QHash<int, qsizetype> byId_;
    std::function<void()> nextNodesFn_;
    qint64 nextNodesDue_ = 0; // in Clock::elapsed() time
    qint64 heldRemaining_ = -1;
};
