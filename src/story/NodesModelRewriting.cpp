// Rewrites of the story already told: a message gets a new text or font, becomes a removed line
// or vanishes with its chapter or contact; the past is closed when a new part begins. Also the
// list of currency nodes already paid out, and the check for children that name no node.
#include "core/Hub.h"
#include "core/Start.h"
#include "data/AppServices.h"
#include "platform/display/Sprite.h"
#include "story/Chapter.h"
#include "story/ChaptersModel.h"
#include "story/NodesModel.h"
#include "story/PayloadValues.h"
#include "story/VariablesModel.h"

#include <QPointer>

namespace {

// The gap between two entries leaving their list: three entries go at 0, 10 and 20 ms.
constexpr qint64 ENTRY_REMOVAL_SPACING_MS = 10;
// Chapter sorts per statement, far below SQLite's limit of bound values.
constexpr int SORTS_PER_STATEMENT = 500;

// The value of this variable is a comma-separated list of node ids, such as "7,12", read and
// extended by the two methods for currency nodes below.
const QString USED_CURRENCY_VARIABLE = QStringLiteral("duze_node_used");

} // namespace

// The payload names its target through node_id and carries the new values. Returns the store's own
// record, or nullptr if there is none, so a caller can refresh what it shows.
Node* NodesModel::setNewNodeText(const QJsonObject& payload) {
    const int id = int(story::integerValue(story::textOf(payload, QLatin1StringView("node_id"))));
    Node* target = getNodeById(id);
    if (!target) {
        logFault(QStringLiteral("rewrite/%1").arg(id), id,
                 QStringLiteral("text change for a node the store lacks"));
        return nullptr;
    }
    for (const char* key : {"text_id", "text_smiley", "text_smileycount"}) {
        const QLatin1StringView name(key);
        // A copy, so it still holds the old value after the payload has been changed below.
        const QJsonValue current = target->nodePayload.value(name);
        const QJsonValue next = payload.value(name);
        // Each key is replaced only if both sides have it: a message without a smiley gets none,
        // and a key the payload omits keeps its present value.
        if (!story::isSet(current) || !story::isSet(next)) continue;
        // The previous value is kept, so the restart and the partial reset can put it back.
        target->nodePayload.insert(QString(name) + QStringLiteral("_old"), current);
        target->nodePayload.insert(name, next);
    }
    // One save covers all three keys, since the payload is written to its column as a whole.
    saveNode(*target, Node::PAYLOAD);
    return target;
}

// Finds its target as setNewNodeText does, but keeps no previous value beside the new one.
Node* NodesModel::setNewFont(const QJsonObject& payload) {
    const int id = int(story::integerValue(story::textOf(payload, QLatin1StringView("node_id"))));
    Node* target = getNodeById(id);
    if (!target) {
        logFault(QStringLiteral("rewrite/%1").arg(id), id,
                 QStringLiteral("font change for a node the store lacks"));
        return nullptr;
    }
    const QJsonValue font = payload.value(QLatin1StringView("font"));
    // Undefined means that the key is missing, and then the target loses its font. A JSON null
    // counts as present and is stored.
    if (font.isUndefined())
        target->nodePayload.remove(QLatin1StringView("font"));
    else
        target->nodePayload.insert(QLatin1StringView("font"), font);
    saveNode(*target, Node::PAYLOAD);
    return target;
}

// Changes the type alone; the status stays. NodeStatus::Removed, which finishNode looks at, is a
// separate mark.
Node* NodesModel::setNodeAsRemoved(int node_id) {
    Node* target = getNodeById(node_id);
    if (!target) {
        logFault(QStringLiteral("rewrite/%1").arg(node_id), node_id,
                 QStringLiteral("removal of a node the store lacks"));
        return nullptr;
    }
    target->type = NodeType::Removed;
    saveNode(*target, Node::TYPE);
    return target;
}

// Works in three stages: the types change in memory, the entries leave the display, and the rows
// are updated in one transaction. The callback comes after the transaction, or at once if nothing
// was to be deleted.
void NodesModel::setChapterNodesAsDeleted(int chapterSort, Node* node, std::function<void(Node*)> cb) {
    // Ids are collected before any relay runs, so the loop over nodes_ is finished when outside
    // code is called.
    QList<int> deleted;
    for (Node& n : nodes_) {
        // chapter_id holds the chapter's sort, not its id. Closed nodes belong to the past and
        // keep their type.
        if (n.chapter_id != chapterSort || n.status == NodeStatus::Closed) continue;
        n.type = NodeType::Deleted;
        deleted.append(n.id);
    }
    // Here the callback gets the caller's own pointer, within this call; on the longer path below
    // the node is looked up again by its id.
    if (deleted.isEmpty()) {
        if (cb) cb(node);
        return;
    }
    // The entries leave their lists one after another, the first at once.
    for (int i = 0; i < deleted.size(); ++i) {
        const int id = deleted.at(i);
        // Holds the id rather than a pointer and looks the record up when it runs, as that may be
        // many milliseconds later. The relay is optional.
        auto removeEntry = [this, id] {
            const Node* n = getNodeById(id);
            if (n && relays().removeNodeEntry) relays().removeNodeEntry(*n);
        };
        if (i == 0)
            removeEntry();
        else
            timekeeping::Clock::instance().singleShot(ENTRY_REMOVAL_SPACING_MS * i, removeEntry, this);
    }
    // One statement per node, sent as a single transaction, so the table takes all of them or
    // none.
    QList<DBStatement> statements;
    statements.reserve(deleted.size());
    for (int id : std::as_const(deleted))
        statements.append({QStringLiteral("UPDATE nodes SET type = ? WHERE id = ?"),
                           {nodeTypeName(NodeType::Deleted), id}});
    // Earlier writes of these rows must not land after this one.
    flushWrites();
    // 0 stands for "no node"; the callback then receives nullptr.
    const int nodeId = node ? node->id : 0;
    // The callback runs even if the model is gone by then, so that the caller's sequence goes on;
    // it receives nullptr in that case.
    QPointer<NodesModel> self(this);
    DBConnection::getInstance()->transaction(statements, [self, nodeId, cb](bool ok) {
        if (self && !ok)
            self->logFault(QStringLiteral("writes/deleted"), nodeId,
                           QStringLiteral("deleting a chapter's nodes failed"));
        // Rolled back or not, the records in memory keep their type and the caller goes on.
        if (cb) cb(self && nodeId ? self->getNodeById(nodeId) : nullptr);
    });
}

// The counterpart for a whole contact. It clears the display with one relay call instead of entry
// by entry, and it does not wait for the database before calling back.
void NodesModel::setChattypeNodesAsDeleted(int chattype_id, Node* node, std::function<void(Node*)> cb) {
    // Nodes refer to their chapter by its sort, so the contact's chapters are reduced to these
    // numbers.
    QList<int> sorts;
    for (const Chapter* chapter : Start::current().chaptersModel().getChaptersByChattypeId(chattype_id))
        sorts.append(chapter->sort);
    // The set serves the lookup for every node; the list is kept for cutting into parts below.
    const QSet<int> sortSet(sorts.begin(), sorts.end());
    // Must match the WHERE clause of the update below, or memory and table would disagree about
    // closed nodes.
    for (Node& n : nodes_)
        if (sortSet.contains(n.chapter_id) && n.status != NodeStatus::Closed) n.type = NodeType::Deleted;
    if (relays().removeAllNodes) relays().removeAllNodes(chattype_id);
    // A contact without chapters needs no update, and an empty list would leave nothing to put
    // into IN.
    if (!sorts.isEmpty()) {
        flushWrites();
        // 1200 chapters make three statements, with 500, 500 and 200 sorts.
        for (qsizetype from = 0; from < sorts.size(); from += SORTS_PER_STATEMENT) {
            const QList<int> part = sorts.mid(from, SORTS_PER_STATEMENT);
            // The values are bound by position: the new type, the excluded status, then the sorts
            // in the order of their marks.
            QVariantList values{nodeTypeName(NodeType::Deleted), nodeStatusName(NodeStatus::Closed)};
            QStringList marks;
            for (int sort : part) {
                values << sort;
                marks << QStringLiteral("?");
            }
            DBConnection::getInstance()->exec(
                QStringLiteral("UPDATE nodes SET type = ? WHERE status <> ? AND chapter_id IN (%1)")
                    .arg(marks.join(QLatin1Char(','))),
                values, [](std::optional<qint64>) {});
        }
    }
    // The caller goes on at once; the update follows in the queue.
    if (cb) cb(node);
}

// Closes every node except the given one, whose status stays as it is. Types are not touched.
void NodesModel::removeAllPastNodes(int node_id) {
    for (Node& n : nodes_)
        if (n.id != node_id) n.status = NodeStatus::Closed;
    // Writes already marked go out ahead of the update of the whole table.
    flushWrites();
    DBConnection::getInstance()->exec(QStringLiteral("UPDATE nodes SET status = ? WHERE id <> ?"),
                                      {nodeStatusName(NodeStatus::Closed), node_id},
                                      [](std::optional<qint64>) {});
}

// Puts a chapter back to its beginning: no sort, no date, and only the start node open. Types,
// payloads and clicks stay. If the start node is not in this chapter, all of its nodes end up
// closed.
void NodesModel::resetNodesByChapterId(int chapterSort, int nodeStartId) {
    for (Node& n : nodes_) {
        if (n.chapter_id != chapterSort) continue;
        n.sort = 0;
        n.date_start = QStringLiteral("-1");
        n.status = n.id == nodeStartId ? NodeStatus::Open : NodeStatus::Closed;
    }
    flushWrites();
    DBConnection* db = DBConnection::getInstance();
    // %1 takes only the comparison operator, one of two literals; everything else is bound.
    const QString sql = QStringLiteral(
        "UPDATE nodes SET sort = 0, date_start = ?, status = ? WHERE chapter_id = ? AND id %1 ?");
    // Two updates, because the status differs: for start node 120 the first closes all others of
    // the chapter and the second opens 120. No row matches both, so neither undoes the other.
    db->exec(sql.arg(QStringLiteral("<>")),
             {QStringLiteral("-1"), nodeStatusName(NodeStatus::Closed), chapterSort, nodeStartId},
             [](std::optional<qint64>) {});
    db->exec(sql.arg(QStringLiteral("=")),
             {QStringLiteral("-1"), nodeStatusName(NodeStatus::Open), chapterSort, nodeStartId},
             [](std::optional<qint64>) {});
}

// Without the variable no node counts as used.
bool NodesModel::wasBitcoinNodeAlreadyUsed(int node_id) {
    Variable* used = Start::current().variablesModel().getVariableByName(USED_CURRENCY_VARIABLE);
    if (!used) return false;
    const QString id = QString::number(node_id);
    const QStringList entries = used->value.split(QLatin1Char(','));
    // Compares whole entries: in "112,7" the id 12 is not found, though a plain text search would
    // find it.
    return entries.contains(id);
}

// Appends without looking for the id first; a repeated id lengthens the list but does not change
// the answer of wasBitcoinNodeAlreadyUsed.
void NodesModel::saveUsedBitcoinNode(int node_id) {
    Variable* used = Start::current().variablesModel().getVariableByName(USED_CURRENCY_VARIABLE);
    if (!used) return;
    // The comma goes only between entries: an empty value becomes "7", then "7,12".
    if (!used->value.isEmpty()) used->value += QLatin1Char(',');
    used->value += QString::number(node_id);
    markVariable(*used);
}

// Reports one line per reference, so an id missing under two parents appears twice, each time with
// its parent. With nothing missing, only the start and end lines remain.
QStringList NodesModel::searchMissingNodes() {
    AppServices::startLoading();
    QStringList lines{QStringLiteral("- START searchMissingNodes -")};
    for (const Node& n : nodes_)
        for (int id : story::childIds(n.nodePayload))
            if (!byId_.contains(id))
                lines << QStringLiteral("searchMissingNodes :: Missing: %1; Child in: %2").arg(id).arg(n.id);
    lines << QStringLiteral("- END searchMissingNodes -");
    // The lines are sent after the scan is complete. Without a hub they are still returned to the
    // caller.
    if (app)
        for (const QString& line : std::as_const(lines))
            app->sprite().dispatchEventWith(Hub::ABLAUFTEST_UPDATE, false,
                                            QVariantMap{{QStringLiteral("kind"), QStringLiteral("log")},
                                                        {QStringLiteral("message"), line}});
    // Pairs with startLoading at the top; a return added in between would have to call it as well.
    AppServices::stopLoading();
    return lines;
}
