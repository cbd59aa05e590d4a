#pragma once
// The decision panel at the bottom of a chat page: the player's side of the conversation. Idle
// it is a bar with a prompt field; for a decision it offers the current nodes as options, opens
// their list on a tap, runs the decision's countdown and reports the choice (or the countdown's
// end) to the chat page; for a node that asks for a name or an answer it takes typed text.
#include "core/MainView.h"
#include "platform/anim/AnimHandle.h"
#include "platform/display/ListenerHandle.h"
#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"

#include <QList>
#include <QPointer>
#include <functional>

struct Node;
class DecisionActive;
class DecisionCountdown;
class DecisionList;
class DecisionSendbutton;
class Network;
namespace display {
class Button;
class Image;
class TextField;
} // namespace display
namespace ui {
class TextInput;
}

class DecisionContainer : public MainView {
public:
    static constexpr double DECISION_ANIMATE_SPEED = 0.15;
    static inline const QString DECISION_ANIMATE_EASE = QStringLiteral("easeOutQuart");
    static inline const QString DECISION_RESOLVED =
        QStringLiteral("onDecisionResolved"); // data: the chosen option's node id (int), or a null QVariant
                                              // when the countdown ran out
    static inline const QString DECISION_SHOW = QStringLiteral("onDecisionShowing"); // data: {height}
    static inline const QString DECISION_HIDE = QStringLiteral("onDecisionHiding"); // data: {height, animate}
    static inline const QString CHOSEANSWER = QStringLiteral("/admin/stats/chosenAnswersAdd");
    // The most characters a typed name or answer may have.
    static constexpr int INPUT_MAX_CHARS = 32;

    DecisionContainer();
    // The bar's height, 126 design px times the vertical scale.
    double getRealHeight() const;
    // Offers nodes (the chat type's current nodes) as the options of a new decision.
    void setupDecision(const QList<Node*>& nodes);
    // Asks for free text for a "codeinput" node; callback(node, value) gets the trimmed value.
    void showUsernameInput(Node* node, std::function<void(Node*, const QString&)> callback = {});
    void cleanupDecisionList(bool animate = false);
    void setDisplayMode(const QString& mode = QStringLiteral("default"));
    // Removes the option list at once.
    void hide();
    // Nothing to show: the panel is always there.
    void show();

    // What moves up when the options show; the options (null once cleared); the seconds the
    // decision's countdown runs (0: none).
    display::Sprite* wrapper() const { return wrapper_; }
    DecisionList* decisionList() const { return decisionList_; }
    int decisionCountdown() const { return decisionCountdown_; }

    // The parts, for the chat page's layout and for tests.
    display::Image* bg() const { return bg_; }
    display::Image* writeBg() const { return writeBg_; }
    DecisionActive* activePrompt() const { return active_; }
    DecisionSendbutton* sendButton() const { return sendbutton_; }
    DecisionCountdown* countdownBadge() const { return countdown_; }
    ui::TextInput* textInput() const { return textInput_; }
    display::TextField* textInputPrompt() const { return textInputPrompt_; }
    display::Button* confirmButton() const { return confirmButton_; }
    bool isListOpen() const { return listOpen_; }

private:
    void build();
    void ensureBuilt() {
        if (!bg_) build();
    }
    void finishSetup();
    void openList();
    void onEntryResolved(int nodeId);
    void resolve(const Node* option);
    void sendChosenAnswer(const Node& option);
    void restoreSendbutton(bool animate);
    void applyAnswerstyle(const QString& style);
    void buildTextInput();
    void updateTextInputState();
    void submitTextInput();
    void finishTextInput();
    void removeTextInput();

    display::Sprite* wrapper_ = nullptr;
    display::Sprite* contentSprite_ = nullptr;
    DecisionList* decisionList_ = nullptr;
    int decisionCountdown_ = 0;
    Node* txtInputNode_ = nullptr;
    std::function<void(Node*, const QString&)> textInputCallback_;
    Network* con_ = nullptr;
    display::Image* bg_ = nullptr;
    display::Image* writeBg_ = nullptr;
    display::Image* sendCircle_ = nullptr;
    DecisionActive* active_ = nullptr;
    DecisionSendbutton* sendbutton_ = nullptr;
    DecisionCountdown* countdown_ = nullptr;
    ui::TextInput* textInput_ = nullptr;
    display::TextField* textInputPrompt_ = nullptr;
    display::Button* confirmButton_ = nullptr;

    double sendX_ = 0, sendY_ = 0; // the send icon's place at rest
    QString displayMode_ = QStringLiteral("default");
    bool listOpen_ = false;
    bool resolved_ = false;   // the decision has ended; taps wait for the next set-up
    bool submitting_ = false; // a name is being stored; further submits wait for it
    display::ListenerHandle tapListener_;
    display::ListenerHandle listListener_;
    anim::AnimHandle sendTween_;
    timekeeping::Timer finishTimer_;
    timekeeping::Timer removeInputTimer_;
};
