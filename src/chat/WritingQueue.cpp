/*
 * Takes each typed node through a chain of timers: the typing time, then an erasing and a retyping
 * phase if the payload asks for them, then the final report. startWriting() makes the entry;
 * advance() runs whenever its timer fires, reads the node afresh and picks the next phase by the
 * entry's two flags. Timers carry only the node's id and look the entry up again, since it may be
 * gone by then.
 */
#include "chat/WritingQueue.h"
#include "core/Start.h"
#include "core/hub/StoryHandovers.h"

#include "data/SettingsModel.h"
#include "story/Node.h"
#include "story/NodesModel.h"
#include "story/PayloadValues.h"

#include <algorithm>
#include <cmath>

namespace {
bool skipDelays() {
    return Start::current().settingsModel().isSkipDelayActive();
}
} // namespace

WritingQueue::WritingQueue(QObject* parent) : QObject(parent) {}

WritingQueue::~WritingQueue() {
    dispose();
}

double WritingQueue::phaseSeconds(const Node& node, const QString& key) {
    return std::max(0.0, story::numberOf(node.nodePayload.value(key)).value_or(0));
}

std::list<WritingQueue::Entry>::iterator WritingQueue::find(int nodeId) {
    return std::find_if(queue_.begin(), queue_.end(),
                        [nodeId](const Entry& e) { return e.nodeId == nodeId; });
}

void WritingQueue::startWriting(const QVariantMap& chatType, Node* node) {
    if (disposed_ || !node) return;
    NodesModel& nodes = Start::current().nodesModel();
    const int seconds = nodes.getWritingDelay(*node);
    node->status = NodeStatus::Open;
    nodes.saveNode(*node, Node::STATUS);
    // The delay is a whole number, so this means 0 or less: the node is reported at once, inside
    // this call, and gets no entry.
    if (seconds <= 0.1) {
        report(node->id, chatType, FINISHED);
        return;
    }
    // A node typed again (the page played it anew) keeps one timer.
    if (const auto it = find(node->id); it != queue_.end()) queue_.erase(it);
    Entry& entry = queue_.emplace_back();
    entry.nodeId = node->id;
    entry.chatType = chatType;
    entry.delay_writing = seconds;
    const int id = node->id;
    entry.timeout.start(qint64(seconds) * 1000, [this, id] { advance(id); });
}

void WritingQueue::advance(int nodeId) {
    const auto it = find(nodeId);
    if (disposed_ || it == queue_.end()) return;
    Node* node = Start::current().nodesModel().getNodeById(nodeId);
    if (!node) {
        queue_.erase(it);
        return;
    }
    Entry& entry = *it;
    const double cancel = phaseSeconds(*node, QStringLiteral("delay_writecancel"));
    const double repeat = phaseSeconds(*node, QStringLiteral("delay_writerepeat"));
    // Looks the entry up again because the report just before it runs foreign handlers, which may
    // have disposed the queue.
    auto nextTimer = [this, nodeId](double seconds) {
        const qint64 ms = skipDelays() ? SKIP_PHASE_MS : qint64(std::llround(seconds * 1000));
        const auto at = find(nodeId);
        if (at == queue_.end()) return;
        at->timeout.start(ms, [this, nodeId] { advance(nodeId); });
    };
    // A copy, because the entry is erased before the last report uses it.
    const QVariantMap chatType = entry.chatType;
    if (!entry.writecancel_done && cancel > 0) {
        entry.writecancel_done = true;
        report(nodeId, chatType, WRITECANCEL);
        nextTimer(cancel);
        return;
    }
    if (!entry.writerepeat_done && repeat > 0) {
        entry.writerepeat_done = true;
        report(nodeId, chatType, WRITEREPEAT);
        nextTimer(repeat);
        return;
    }
    // With cancel 2 and repeat 3 the reports are writecancel, writerepeat 2 s later and finished 3
    // s after that. With cancel alone the second and last report is removed.
    const bool removed = entry.writecancel_done && !entry.writerepeat_done;
    // Erased before the report, so a handler that starts the same node again gets a new entry
    // which this call leaves alone.
    queue_.erase(it);
    report(nodeId, chatType, removed ? REMOVED : FINISHED);
}

void WritingQueue::report(int nodeId, const QVariantMap& chatType, const QString& status) {
    if (disposed_) return;
    StoryHandovers::current().dispatchWritingFinished(QVariantMap{{QStringLiteral("id"), nodeId}},
                                                      chatType.value(QStringLiteral("id")).toInt(), status);
}

void WritingQueue::dispose() {
    if (disposed_) return;
    // Set first and never taken back: from here on startWriting() does nothing.
    disposed_ = true;
    queue_.clear();
}
