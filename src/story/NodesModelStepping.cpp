// The story's step: the played nodes are finished, the story waits the node's delay after, and
// the children are chosen (through conditions) and opened. Also the typing time of a message
// and the delay rows by writing speed.
//
// What a step returns and hands to its callback (exactly once):
//   fetch only                      the children, unchanged         the same, at once
//   a wait after the node           none                            later, one of the cases below
//   no children (a chapter end)     none                            none, at once
//   no child in the store           none                            none
//   the children are conditions     the step from the one taken     as that step gives it
//   children opened                 the opened children             the same, before the return
#include "core/Config.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "platform/display/Sprite.h"
#include "story/NodesModel.h"
#include "story/PayloadValues.h"

#include <QPointer>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype MAX_CONDITIONS_IN_A_ROW = 256;

bool isTyped(NodeType type) {
    return type == NodeType::Text || type == NodeType::Image || type == NodeType::Textuser ||
           type == NodeType::Cancelwrite;
}

// Milliseconds of a payload delay in seconds.
qint64 millisOf(double seconds) {
    return qint64(std::llround(seconds * 1000));
}

} // namespace

NodeList NodesModel::childrenOf(const Node& node) {
    return childrenOf(node, story::childIds(node.nodePayload));
}

NodeList NodesModel::childrenOf(const Node& node, const QList<int>& ids) {
    // Every step asks; a node has few children, so their indexes need no allocation of their own.
    QVarLengthArray<qsizetype, 8> indexes;
    indexes.reserve(ids.size());
    for (int id : ids) {
        const qsizetype place = byId_.find(id);
        if (place < 0) {
            logFault(QStringLiteral("child/%1/%2").arg(node.id).arg(id), node.id,
                     QStringLiteral("child %1 names no node").arg(id));
            continue;
        }
        indexes.append(place);
    }
    // Store order, not the order of the list; a child named twice opens once.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    NodeList children;
    children.reserve(indexes.size());
    for (qsizetype i : indexes)
        children.append(&nodes_[i]);
    return children;
}

std::optional<NodeList> NodesModel::storeNodes(const std::optional<NodeList>& list) {
    // Callers may hold copies: the step works on the store's own records. Mostly the list holds
    // them already and is taken as it is.
    if (!list) return std::nullopt;
    if (std::all_of(list->begin(), list->end(), [this](Node* n) { return n && getNodeById(n->id) == n; }))
        return list;
    NodeList out;
    out.reserve(list->size());
    for (Node* n : *list)
        if (Node* stored = n ? getNodeById(n->id) : nullptr) out.append(stored);
    return out;
}

std::optional<NodeList> NodesModel::getNextNodes(Node& nodeIn, std::optional<NodeList> currentNodes,
                                                 bool fetchOnly, NodesCallback cb) {
    Node* node = getNodeById(nodeIn.id);
    if (!node) {
        logFault(QStringLiteral("step/%1").arg(nodeIn.id), nodeIn.id,
                 QStringLiteral("step from a node the store lacks"));
        if (cb) cb(std::nullopt);
        return std::nullopt;
    }
    if (fetchOnly) {
        NodeList children = childrenOf(*node);
        if (cb) cb(children);
        return children;
    }
    // The mode is read once for the whole step (it is asked at every turn of it); a step nested
    // in a callback reads it anew.
    struct HoldSkipMode {
        NodesModel* model;
        int before;
        explicit HoldSkipMode(NodesModel* m) : model(m), before(m->skipDelayHeld_) {
            m->skipDelayHeld_ = -1;
            m->skipDelayHeld_ = m->isSkipDelayActive() ? 1 : 0;
        }
        ~HoldSkipMode() { model->skipDelayHeld_ = before; }
    } hold(this);
    return step(*node, storeNodes(currentNodes), cb, {});
}

std::optional<NodeList> NodesModel::step(Node& node, const std::optional<NodeList>& currentNodes,
                                         const NodesCallback& cb, QSet<int> conditionsTaken) {
    finishNode(node, currentNodes);
    // Skipping delays asks no payload.
    if (isSkipDelayActive()) return getNextNodesFinish(node, currentNodes, cb, conditionsTaken);
    const double delayAfter = story::numberOr(node.nodePayload, QLatin1StringView("delay_after"));
    if (delayAfter <= 0) return getNextNodesFinish(node, currentNodes, cb, conditionsTaken);

    const DelayRow& row = getDelayAfter(node);
    qint64 wait = millisOf(delayAfter);
    const QString textId = story::textOf(node.nodePayload, QLatin1StringView("text_id"));
    if (!textId.isEmpty()) {
        const QString text = textOfKey(textId);
        if (!text.isEmpty()) wait += std::min<qint64>(qint64(text.size()) * row.multi, row.max);
    }
    wait = std::max<qint64>(wait, row.min);

    // The wait keeps ids, not pointers: whatever happens meanwhile, the step then goes on with
    // the store's records as they are. A dropped model takes the wait with it.
    QList<int> currentIds;
    if (currentNodes)
        for (const Node* n : *currentNodes)
            currentIds.append(n->id);
    const bool hasList = currentNodes.has_value();
    const int nodeId = node.id;
    timekeeping::Clock::instance().singleShot(
        wait,
        [this, nodeId, currentIds, hasList, cb, conditionsTaken] {
            Node* n = getNodeById(nodeId);
            if (!n) {
                if (cb) cb(std::nullopt);
                return;
            }
            std::optional<NodeList> list;
            if (hasList) {
                list = NodeList{};
                for (int id : currentIds)
                    if (Node* c = getNodeById(id)) list->append(c);
            }
            getNextNodesFinish(*n, list, cb, conditionsTaken);
        },
        this);
    return std::nullopt;
}

std::optional<NodeList> NodesModel::getNextNodesFinish(Node& node,
                                                       const std::optional<NodeList>& currentNodes,
                                                       const NodesCallback& cb, QSet<int> conditionsTaken) {
    const QList<int> ids = story::childIds(node.nodePayload);
    if (ids.isEmpty()) {
        chapterEnd(node);
        if (cb) cb(std::nullopt);
        return std::nullopt;
    }
    const NodeList children = childrenOf(node, ids);
    if (children.isEmpty()) {
        // Logged by childrenOf; the story stops at this node.
        if (cb) cb(std::nullopt);
        return std::nullopt;
    }
    if (children.first()->type == NodeType::Condition) {
        Node* taken = resolveCondition(children);
        if (conditionsTaken.contains(taken->id) || conditionsTaken.size() >= MAX_CONDITIONS_IN_A_ROW) {
            // Conditions that lead back to themselves would step for ever (and a chain without
            // end would use up the stack).
            logFault(QStringLiteral("condition-loop/%1").arg(taken->id), taken->id,
                     QStringLiteral("conditions lead back to this condition; the branch stops"));
            if (cb) cb(std::nullopt);
            return std::nullopt;
        }
        conditionsTaken.insert(taken->id);
        return step(*taken, currentNodes, cb, conditionsTaken);
    }
    openNodes(children);
    if (cb) cb(children);
    return children;
}

void NodesModel::openNodes(const NodeList& toOpen, bool chapterStart) {
    if (toOpen.isEmpty()) return;
    SettingsModel& settings = Start::current().settingsModel();
    const int sort = int(settings.getSettingInt(QStringLiteral("node_sort"))) + 1;
    // The event's lists are made only for a listener (the trace names the event all the same).
    const bool listened = app && app->sprite().hasEventListener(NODES_OPENED);
    QVariantList nodeIds;
    QVariantList chatTypeIds;
    if (listened) nodeIds.reserve(toOpen.size());
    const bool english = clocksInEnglish();
    int lastClock = 0;
    for (Node* child : toOpen) {
        child->sort = sort;
        // getNextNodeDate for each child; the setting "node_time" keeps the last clock, so it is
        // stored once.
        lastClock =
            clockSeconds(story::textOf(child->nodePayload, QLatin1StringView("time")), SECONDS_PER_NODE);
        child->date_start = clockOf(lastClock, english);
        if (chapterStart)
            child->status = NodeStatus::Open; // a start node never shows typing
        else if (isTyped(child->type))
            child->status = NodeStatus::Writing;
        else if (story::numberOr(child->nodePayload, QLatin1StringView("delay_busy")) > 0)
            child->status = NodeStatus::Waiting;
        else
            child->status = NodeStatus::Open;
        saveNode(*child, Node::STATUS | Node::SORT | Node::DATE_START);
        if (!listened) continue;
        nodeIds.append(child->id);
        if (!chatTypeIds.contains(child->chat_type_id)) chatTypeIds.append(child->chat_type_id);
    }
    storeNodeTime(lastClock, english);
    settings.setSetting(QStringLiteral("node_sort"), sort, false);
    markNodeSort(sort);
    if (app)
        app->sprite().dispatchEventWith(
            NODES_OPENED, false,
            listened ? QVariant(QVariantMap{{QStringLiteral("node_ids"), nodeIds},
                                            {QStringLiteral("chat_type_ids"), chatTypeIds}})
                     : QVariant());
}

void NodesModel::chapterEnd(Node& node) {
    // One chapter end at a time: a later one replaces the pending one.
    chapterEndTimer_.stop();
    qint64 pause;
    if (node.type == NodeType::Filtereffect &&
        story::numberOr(node.nodePayload, QLatin1StringView("withouttimeout")) == 1)
        pause = 1000;
    else if (isSkipDelayActive())
        pause = 0;
    else if (node.chapter_id == 10)
        pause = 1000;
    else
        pause = 3500 + 1000 * qint64(Config::getInstance()->randomRange(0, 4)); // 3.5 to 7.5 s
    const int nodeId = node.id;
    chapterEndChapter_ = node.chapter_id;
    chapterEndTimer_.start(pause, [this, nodeId] {
        if (Node* n = getNodeById(nodeId)) prepareNextChapter(*n);
    });
}

void NodesModel::finishNode(Node& node, const std::optional<NodeList>& currentNodes) {
    constexpr NodeStatus finished = NodeStatus::Finished;
    constexpr NodeStatus chosen = NodeStatus::Chosen;
    if (node.type == NodeType::Decision) {
        if (!currentNodes) return;
        for (Node* n : *currentNodes) {
            n->status = n->id == node.id && n->status != finished ? chosen : finished;
            saveNode(*n, Node::STATUS);
        }
        return;
    }
    if (node.type == NodeType::Condition) {
        if (!currentNodes) return;
        for (Node* n : *currentNodes) {
            if (n->id == node.id)
                n->status = chosen;
            else if (!(n->type == NodeType::Decision && n->status == chosen))
                n->status = finished;
            else
                continue;
            saveNode(*n, Node::STATUS);
        }
        return;
    }
    if (!currentNodes) {
        node.status = finished;
        saveNode(node, Node::STATUS);
        return;
    }
    for (Node* n : *currentNodes) {
        if (n->status == NodeStatus::Removed) continue;
        n->status = finished;
        saveNode(*n, Node::STATUS);
    }
}

const DelayRow& NodesModel::getDelayAfter(const Node& node) {
    const QString speed = writingSpeed();
    const NodeList children = childrenOf(node);
    const bool newBlock =
        !children.isEmpty() && relays().isNextNodeNewType && relays().isNextNodeNewType(*children.first());
    return newBlock ? DELAY_AFTER_DIFFTYPE.forSpeed(speed) : DELAY_AFTER_SAMETYPE.forSpeed(speed);
}

int NodesModel::getWritingDelay(const Node& node) {
    if (isSkipDelayActive()) return 0;
    const DelayRow& row = WRITING_DELAY.forSpeed(writingSpeed());
    qint64 base = 0;
    const std::optional<double> delayWriting =
        story::numberOf(node.nodePayload.value(QLatin1StringView("delay_writing")));
    if (delayWriting) {
        base = millisOf(*delayWriting);
        if (node.type == NodeType::Text || node.type == NodeType::Textuser ||
            node.type == NodeType::Textstatus) {
            const QString textId = story::textOf(node.nodePayload, QLatin1StringView("text_id"));
            const QString text = textId.isEmpty() ? QString() : textOfKey(textId);
            if (!text.isEmpty()) base += qint64(text.size()) * row.multi;
        }
    }
    return int(std::max<qint64>(row.min, std::min<qint64>(row.max, base)) / 1700);
}
