#include "story/NodesModel.h"

#include <QPointer>
#include <algorithm>

namespace {

// The id breaks ties, so the pages never overlap or leave a row out. One row more than a page
// tells whether another page follows, so a full last page costs no extra query.
const QString PAGE_SQL =
    QStringLiteral("SELECT id, chapter_id, type, payload, status, sort, date_start, chat_type_id, clicks "
                   "FROM nodes ORDER BY sort, chapter_id, id LIMIT ? OFFSET ?");

} // namespace

const QString& NodesModel::pageSql() {
    return PAGE_SQL;
}

NodesModel::NodesModel() {
    loadPage(1);
}

void NodesModel::loadPage(int page) {
    QPointer<NodesModel> self(this);
    DBConnection::getInstance()->query(pageSql(), {PAGE_SIZE + 1, qint64(PAGE_SIZE) * (page - 1)},
                                       [self, page](std::optional<DBRows> rows) {
                                           if (!self) return;
                                           if (!rows) {
                                               self->init({}, true);
                                               return;
                                           }
                                           const bool more = rows->size() > PAGE_SIZE;
                                           if (more) rows->removeLast();
                                           self->init(*rows, !more);
                                           if (more) self->loadPage(page + 1);
                                       });
}

Node NodesModel::nodeFromRow(const DBRow& row) {
    // One walk over the row's columns instead of a lookup per field: this runs for every node
    // at every start.
    Node n;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        const QString& column = it.key();
        const QVariant& value = it.value();
        if (column == u"id")
            n.id = value.toInt();
        else if (column == u"chapter_id")
            n.chapter_id = value.toInt();
        else if (column == u"type")
            n.type = value.toString();
        else if (column == u"status")
            n.status = value.toString();
        else if (column == u"sort")
            n.sort = value.toInt();
        else if (column == u"date_start")
            n.date_start = value.toString();
        else if (column == u"chat_type_id")
            n.chat_type_id = value.toInt();
        else if (column == u"clicks")
            n.clicks = value.toInt();
        else if (column == u"payload")
            // A payload that is no JSON object (the column default "-1") gives an empty record.
            n.nodePayload = QJsonDocument::fromJson(value.toString().toUtf8()).object();
    }
    return n;
}

void NodesModel::init(const DBRows& rows, bool last) {
    nodes.reserve(nodes.size() + rows.size());
    for (const DBRow& row : rows) {
        Node n = nodeFromRow(row);
        byId_.insert(n.id, nodes.size());
        nodes.append(std::move(n));
    }
    if (last) dispatchEventWith(INIT);
}

Node* NodesModel::getNodeById(int id) {
    auto it = byId_.constFind(id);
    return it == byId_.constEnd() ? nullptr : &nodes[*it];
}

Node* NodesModel::getLatestNodeBySort() {
    Node* latest = nullptr;
    for (Node& n : nodes)
        if (!latest || n.sort > latest->sort) latest = &n;
    return latest;
}

void NodesModel::setNextNodesTimeout(qint64 delayMs, std::function<void()> fn) {
    cancelNextNodesTimeout();
    timekeeping::Clock& clock = timekeeping::Clock::instance();
    nextNodesFn_ = std::move(fn);
    nextNodesDue_ = clock.elapsed() + delayMs;
    nextNodesTimeout = clock.singleShot(
        delayMs,
        [this] {
            nextNodesTimeout = 0;
            auto fn = std::move(nextNodesFn_);
            nextNodesFn_ = nullptr;
            if (fn) fn();
        },
        this);
}

void NodesModel::cancelNextNodesTimeout() {
    if (nextNodesTimeout) timekeeping::Clock::instance().cancel(nextNodesTimeout);
    nextNodesTimeout = 0;
    nextNodesFn_ = nullptr;
    heldRemaining_ = -1;
}

void NodesModel::holdNextNodesTimeout() {
    if (!nextNodesTimeout) return;
    timekeeping::Clock& clock = timekeeping::Clock::instance();
    clock.cancel(nextNodesTimeout);
    nextNodesTimeout = 0;
    heldRemaining_ = std::max<qint64>(0, nextNodesDue_ - clock.elapsed());
}

void NodesModel::resumeNextNodesTimeout() {
    if (heldRemaining_ < 0 || !nextNodesFn_) return;
    const qint64 remaining = heldRemaining_;
    heldRemaining_ = -1;
    auto fn = std::move(nextNodesFn_);
    setNextNodesTimeout(remaining, std::move(fn));
}
