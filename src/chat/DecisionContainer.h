#pragma once
// The decision panel at the bottom of a chat page. First form: the interface the chat page
// relies on; the decisions build the panel itself.
#include "core/MainView.h"
#include "platform/display/Sprite.h"

#include <QList>
#include <functional>

struct Node;

class DecisionContainer : public MainView {
public:
    static constexpr double DECISION_ANIMATE_SPEED = 0.15;
    static inline const QString DECISION_ANIMATE_EASE = QStringLiteral("easeOutQuart");
    static inline const QString DECISION_RESOLVED =
        QStringLiteral("onDecisionResolved"); // data: the chosen option's node id (int), or a null QVariant when the countdown ran out
    static inline const QString DECISION_SHOW = QStringLiteral("onDecisionShowing"); // data: {height}
    static inline const QString DECISION_HIDE = QStringLiteral("onDecisionHiding"); // data: {height, animate}
    static inline const QString CHOSEANSWER = QStringLiteral("/admin/stats/chosenAnswersAdd");

    DecisionContainer() {
        wrapper = new display::Sprite();
        contentSprite = new display::Sprite();
        wrapper->addChild(contentSprite);
        addChild(wrapper);
    }
    // The bar's height, 126 design px times the vertical scale.
    double getRealHeight() const;
    // Offers nodes (the chat type's current nodes) as the options of a new decision.
    void setupDecision(const QList<Node*>& nodes) { Q_UNUSED(nodes); }
    // Asks for free text for a "codeinput" node; callback(node, value) gets the trimmed value.
    void showUsernameInput(Node* node, std::function<void(Node*, const QString&)> callback = {}) {
        Q_UNUSED(node);
        Q_UNUSED(callback);
    }
    void cleanupDecisionList(bool animate = false) { Q_UNUSED(animate); }
    void setDisplayMode(const QString& mode = QStringLiteral("default")) { Q_UNUSED(mode); }
    void hide() {}
    void show() {}

    display::Sprite* wrapper = nullptr;
    display::Sprite* contentSprite = nullptr;
};

#include "core/Config.h"
inline double DecisionContainer::getRealHeight() const {
    Config* config = Config::getInstance();
    return 126 * (config ? config->stageScaleY : 1.0);
}
