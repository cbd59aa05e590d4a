#pragma once
// The options of an open decision, below the panel's squeezed bar: it orders them, stacks one
// row per option and reports the row the player taps as "decisionEntryResolved" {selected: the
// option's node id}.
#include "core/MainView.h"
#include "story/Node.h"

#include <QList>
#include <functional>

class Decision;
namespace display {
class Image;
class Sprite;
} // namespace display

class DecisionList : public MainView {
public:
    static inline const QString DECISION_RESOLVED = QStringLiteral("decisionEntryResolved");

    DecisionList();

    void addDecision(const Node& node);
    // The options in their current order; after setupDecisions the order shown.
    QList<Node>& getDecisions() { return decisions_; }
    // One option, each equally likely (the flow test's choice); with allowed, one of those it
    // lets through (any when it lets none through). Null when there is none.
    const Node* getRandomSelected(const std::function<bool(const Node&)>& allowed = {});
    // Builds the rows anew from the options.
    void setupDecisions();
    // The option of that id, null when the list has none.
    const Node* findDecision(int nodeId) const;
    // The position of an option in the order ("decision_order"): its whole number, 0 for an
    // empty value, -1 for a missing or non-numeric one.
    static qint64 orderOf(const Node& node);

    // The list's background and its rows in order.
    display::Image* bg() const { return bg_; }
    const QList<Decision*>& rows() const { return rows_; }

private:
    QList<Node> decisions_;
    display::Image* bg_ = nullptr;
    display::Sprite* decisionList_ = nullptr;
    QList<Decision*> rows_;

    void build();
    void applyBackground(const QString& style);
};
