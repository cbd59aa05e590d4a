// The model's write-behind. A story step changes a handful of rows, and the flow test or a
// skip of delays runs thousands of steps in a row; each write on its own would cost a commit.
// So writes are marked, not sent: at the end of the turn every marked row goes to the database
// in one transaction with the values its record holds by then. Reading the values at that
// moment, not at the call, keeps the table equal to memory even when another writer saved the
// same row in between. Column names come from fixed lists here, values are always bound.
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "story/NodesModel.h"
#include "story/VariablesModel.h"

#include <QPointer>

namespace {

// The settings the engine changes, in the order of their writes (NodesModel::settingMarked_).
const QString ENGINE_SETTINGS[] = {QStringLiteral("node_sort"), QStringLiteral("node_time")};

constexpr NodeFields ALL_FIELDS =
    Node::STATUS | Node::SORT | Node::DATE_START | Node::TYPE | Node::PAYLOAD | Node::CLICKS;

// One UPDATE text per combination of columns, so the connection's statement cache sees few.
const QString& nodeUpdateSql(NodeFields fields) {
    static QHash<NodeFields, QString> cache;
    auto it = cache.constFind(fields);
    if (it != cache.constEnd()) return *it;
    QStringList sets;
    if (fields & Node::STATUS) sets << QStringLiteral("status = ?");
    if (fields & Node::SORT) sets << QStringLiteral("sort = ?");
    if (fields & Node::DATE_START) sets << QStringLiteral("date_start = ?");
    if (fields & Node::TYPE) sets << QStringLiteral("type = ?");
    if (fields & Node::PAYLOAD) sets << QStringLiteral("payload = ?");
    if (fields & Node::CLICKS) sets << QStringLiteral("clicks = ?");
    return *cache.insert(
        fields, QStringLiteral("UPDATE nodes SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", "))));
}

QVariantList nodeValues(const Node& n, NodeFields fields) {
    QVariantList values;
    values.reserve(7);
    if (fields & Node::STATUS) values << n.statusName();
    if (fields & Node::SORT) values << n.sort;
    if (fields & Node::DATE_START) values << n.date_start;
    if (fields & Node::TYPE) values << n.typeName();
    if (fields & Node::PAYLOAD) values << n.payloadJson();
    if (fields & Node::CLICKS) values << n.clicks;
    values << n.id;
    return values;
}

} // namespace

void NodesModel::saveNode(Node& node, NodeFields fields) {
    fields &= ALL_FIELDS;
    if (!fields) return;
    Node* stored = getNodeById(node.id);
    if (!stored) {
        logFault(QStringLiteral("save/%1").arg(node.id), node.id,
                 QStringLiteral("saved, but the store has no such node"));
        return;
    }
    if (stored != &node) {
        // A copy was changed: the store's record takes the saved fields, so memory and table agree.
        if (fields & Node::STATUS) stored->status = node.status;
        if (fields & Node::SORT) stored->sort = node.sort;
        if (fields & Node::DATE_START) stored->date_start = node.date_start;
        if (fields & Node::TYPE) stored->type = node.type;
        if (fields & Node::PAYLOAD) stored->nodePayload = node.nodePayload;
        if (fields & Node::CLICKS) stored->clicks = node.clicks;
    }
    const int slot = stored->pendingWrite;
    if (slot >= 0 && slot < int(dirtyNodes_.size()) && dirtyNodes_[size_t(slot)].id == stored->id) {
        dirtyNodes_[size_t(slot)].fields |= fields;
    } else {
        stored->pendingWrite = int(dirtyNodes_.size());
        dirtyNodes_.push_back({stored->id, fields});
    }
    scheduleFlush();
}

void NodesModel::markVariable(const Variable& variable) {
    if (!dirtyVariables_.contains(variable.id)) dirtyVariableOrder_.append(variable.id);
    dirtyVariables_.insert(variable.id, {variable.value, variable.value_default});
    scheduleFlush();
}

void NodesModel::markRelationship(int chatTypeId) {
    const DBRow* chatType = chatTypeRecord(chatTypeId);
    if (!chatType) return;
    dirtyChatTypes_.insert(chatTypeId, chatType->value(QStringLiteral("relationship")).toInt());
    scheduleFlush();
}

void NodesModel::markNodeSort(int sort) {
    settingMarked_[0] = true;
    markedNodeSort_ = sort;
    scheduleFlush();
}

void NodesModel::markNodeTime(const QString& time) {
    settingMarked_[1] = true;
    markedNodeTime_ = time;
    scheduleFlush();
}

bool NodesModel::hasPendingWrites() const {
    return !dirtyNodes_.empty() || !dirtyVariableOrder_.isEmpty() || !dirtyChatTypes_.isEmpty() ||
           settingMarked_[0] || settingMarked_[1];
}

void NodesModel::scheduleFlush() {
    if (flushTimer_.active() || writesHeld_) return;
    flushTimer_.start(0, [this] {
        // While a batch is on its way the next one gathers; its end sends it.
        if (writesInFlight_ == 0) submitWrites();
    });
}

void NodesModel::flushWrites() {
    flushTimer_.stop();
    submitWrites();
}

void NodesModel::holdWrites() {
    flushWrites();
    writesHeld_ = true;
}

void NodesModel::releaseWrites() {
    writesHeld_ = false;
    if (hasPendingWrites()) scheduleFlush();
}

void NodesModel::dropWrites() {
    flushTimer_.stop();
    dirtyNodes_.clear();
    dirtyVariables_.clear();
    dirtyVariableOrder_.clear();
    dirtyChatTypes_.clear();
    settingMarked_[0] = settingMarked_[1] = false;
}

QList<DBStatement> NodesModel::takeStatements(bool live) {
    QList<DBStatement> statements;
    statements.reserve(qsizetype(dirtyNodes_.size()) + dirtyVariableOrder_.size() + dirtyChatTypes_.size() +
                       2);
    for (const DirtyNode& dirty : dirtyNodes_) {
        Node* n = getNodeById(dirty.id);
        if (!n) continue;
        n->pendingWrite = -1;
        statements.append({nodeUpdateSql(dirty.fields), nodeValues(*n, dirty.fields)});
    }
    VariablesModel* variables = live ? &Start::current().variablesModel() : nullptr;
    for (int id : std::as_const(dirtyVariableOrder_)) {
        QPair<QString, QString> values = dirtyVariables_.value(id);
        if (const Variable* v = variables ? variables->getVariableById(id) : nullptr)
            values = {v->value, v->value_default};
        // The same statement as VariablesModel::saveVariable.
        statements.append({QStringLiteral("UPDATE variables SET value = ?, value_default = ? WHERE id = ?"),
                           {values.first, values.second, id}});
    }
    for (auto it = dirtyChatTypes_.constBegin(); it != dirtyChatTypes_.constEnd(); ++it) {
        int relationship = it.value();
        if (const DBRow* chatType = live ? chatTypeRecord(it.key()) : nullptr)
            relationship = chatType->value(QStringLiteral("relationship")).toInt();
        statements.append({QStringLiteral("UPDATE chat_types SET relationship = ? WHERE id = ?"),
                           {relationship, it.key()}});
    }
    SettingsModel* settings = live ? &Start::current().settingsModel() : nullptr;
    // Fixed column names; the value in the settings model's text form.
    for (int i = 0; i < 2; ++i) {
        if (!settingMarked_[i]) continue;
        const QString& key = ENGINE_SETTINGS[i];
        statements.append({QStringLiteral("UPDATE settings SET %1 = ?").arg(key),
                           {settings ? settings->getSettingString(key)
                            : i == 0 ? QString::number(markedNodeSort_)
                                     : markedNodeTime_}});
    }
    dirtyNodes_.clear();
    dirtyVariables_.clear();
    dirtyVariableOrder_.clear();
    dirtyChatTypes_.clear();
    settingMarked_[0] = settingMarked_[1] = false;
    return statements;
}

void NodesModel::submitWrites(bool live) {
    if (writesHeld_ || !hasPendingWrites()) return;
    QList<DBStatement> statements = takeStatements(live);
    if (statements.isEmpty()) return;
    ++writesInFlight_;
    QPointer<NodesModel> self(this);
    auto done = [self](bool ok) {
        if (!self) return;
        --self->writesInFlight_;
        // Memory keeps the change, as with any failed write; the next batch goes on.
        if (!ok)
            self->logFault(QStringLiteral("writes"), 0,
                           QStringLiteral("a write of the story's state failed"));
        if (self->writesInFlight_ == 0 && !self->flushTimer_.active()) self->submitWrites();
    };
    DBConnection* db = DBConnection::getInstance();
    if (statements.size() == 1) {
        // One row needs no transaction (and does not hold the queue for the transaction's wait).
        db->exec(statements.first().sql, statements.first().values,
                 [done](std::optional<qint64> id) { done(id.has_value()); });
        return;
    }
    db->transaction(statements, done, false, DBConnection::BULK_POOL_SIZE);
}
