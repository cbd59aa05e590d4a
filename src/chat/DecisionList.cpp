/*
 * Collects options by copy, then turns them into a sorted stack of rows over a background sized to
 * fit. Options are added first and setupDecisions called after them, since adding one builds no
 * row. A tap on a row leaves as an event carrying just the node id, which findDecision maps back
 * to the option.
 */
#include "chat/DecisionList.h"

#include "chat/AnswerStyle.h"
#include "chat/Decision.h"
#include "core/Config.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "story/PayloadValues.h"

#include <algorithm>

using namespace viewsupport;

DecisionList::DecisionList() {
    buildOnFirstStage([this] {
        if (!bg_) build();
    });
    answerstyle::follow(this, [this](const QString& style) { applyBackground(style); });
}

void DecisionList::build() {
    const double s = viewsupport::scaleY();
    bg_ = addChild(image(QStringLiteral("trans_white")));
    bg_->setWidth(stageWidth());
    bg_->setHeight(120 * s);
    applyBackground(answerstyle::current());
    decisionList_ = addChild(new display::Sprite());
    decisionList_->setY(30 * s);
}

void DecisionList::applyBackground(const QString& style) {
    // A style change can arrive before the background exists; build applies the current style
    // itself.
    if (!bg_) return;
    bg_->setColor(answerstyle::background(style));
}

void DecisionList::addDecision(const Node& node) {
    decisions_.append(node);
}

// The result points into decisions_, so it holds only until options are added or sorted again. If
// the filter rejects all of them, the draw is made from the full list.
const Node* DecisionList::getRandomSelected(const std::function<bool(const Node&)>& allowed) {
    QList<const Node*> candidates;
    for (const Node& node : decisions_)
        if (!allowed || allowed(node)) candidates.append(&node);
    if (candidates.isEmpty())
        for (const Node& node : decisions_)
            candidates.append(&node);
    if (candidates.isEmpty()) return nullptr;
    const int index = Config::getInstance()->randomRange(0, int(candidates.size()) - 1);
    return candidates[std::clamp(index, 0, int(candidates.size()) - 1)];
}

const Node* DecisionList::findDecision(int nodeId) const {
    for (const Node& node : decisions_)
        if (node.id == nodeId) return &node;
    return nullptr;
}

// Missing or non-numeric values sort ahead of empty ones: -1, then 0, then 1. A value of "2.7"
// counts as 2.
qint64 DecisionList::orderOf(const Node& node) {
    const QJsonValue value = node.nodePayload.value(QLatin1StringView("decision_order"));
    if (value.isUndefined() || value.isNull()) return -1;
    const QString text = story::textOf(value).trimmed();
    if (text.isEmpty()) return 0;
    const std::optional<double> number = story::numberOf(QJsonValue(text));
    return number ? qint64(*number) : -1;
}

void DecisionList::setupDecisions() {
    // Allows a set-up before the list has reached the stage.
    if (!bg_) build();
    const double s = viewsupport::scaleY();
    for (Decision* row : rows_)
        decisionList_->removeChild(row, true);
    rows_.clear();

    // Options of equal order keep the order in which they were added (the current nodes').
    std::stable_sort(decisions_.begin(), decisions_.end(),
                     [](const Node& a, const Node& b) { return orderOf(a) < orderOf(b); });

    const bool showLine = decisions_.size() > 1;
    double top = 0;
    for (const Node& option : decisions_) {
        auto* row = decisionList_->addChild(new Decision(option, showLine));
        // The id is captured by value, so the listener doesn't depend on where the option lies in
        // the list.
        const int id = option.id;
        row->addEventListener(Decision::DECISION_CLICKED, [this, id](const display::Event&) {
            dispatchEventWith(DECISION_RESOLVED, false, QVariantMap{{"selected", id}});
        });
        row->setY(top);
        top += std::max(row->rowHeight(), row->height());
        rows_.append(row);
    }
    // 30 above the rows, matching their container's offset, and 90 below: at scale 1, two rows of
    // 80 give 280.
    bg_->setHeight(30 * s + top + 90 * s);
}
