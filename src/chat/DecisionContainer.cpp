/*
 * Runs the answer bar, where the player picks an option or types a text. For options,
 * setupDecision fills a list and starts a timer, finishSetup lays the list out and starts the
 * countdown, and a tap opens it. A chosen row, the countdown's end or the flow test leads to
 * resolve, which settles the price and dispatches DECISION_RESOLVED; cleanupDecisionList resets
 * the bar. For typed text, showUsernameInput stores node and callback, submitTextInput checks the
 * text and calls back, and the input is removed after a delay. The flags resolved_, listOpen_ and
 * submitting_ keep steps from running twice.
 */
#include "chat/DecisionContainer.h"
#include "core/Start.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/Overlays.h"

#include "chat/AnswerStyle.h"
#include "chat/DecisionActive.h"
#include "chat/DecisionCountdown.h"
#include "chat/DecisionList.h"
#include "chat/DecisionSendbutton.h"
#include "core/Config.h"
#include "data/LanguageModel.h"
#include "data/Network.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/TextInput.h"
#include "story/ChatTypesModel.h"
#include "story/Node.h"
#include "story/PayloadValues.h"
#include "story/UsernamesoundsModel.h"
#include "story/VariablesModel.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace viewsupport;

namespace {
// These sizes are in design units and are multiplied by the vertical stage scale; SEND_OPEN_SCALE
// is a plain factor for the send icon.
constexpr double BAR_HEIGHT = 126;
constexpr double FIELD_HEIGHT = 67;
constexpr double FIELD_TOP = 15;
constexpr double SEND_WIDTH = 50;
constexpr double SEND_HEIGHT = 46;
constexpr double SEND_OPEN_SCALE = 2.6;
} // namespace

// There are two layers: contentSprite_ holds the bar and its field and can be squeezed on its own,
// while wrapper_ also carries the list, send icon and countdown and moves them together.
DecisionContainer::DecisionContainer() {
    con_ = Network::getInstance();
    wrapper_ = new display::Sprite();
    contentSprite_ = new display::Sprite();
    wrapper_->addChild(contentSprite_);
    addChild(wrapper_);

    buildOnFirstStage([this] { ensureBuilt(); });
    answerstyle::follow(this, [this](const QString& style) { applyAnswerstyle(style); });
    // A finished touch on the panel opens the waiting decision's list; once it is open the rows
    // take the taps.
    tapListener_ = listen(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const display::TouchEvent* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(this, display::TouchPhase::Ended)) openList();
    });
}

// Worked out from the constant, not measured, so the result stays the same while contentSprite_ is
// squeezed. At scale 1 it is 126.
double DecisionContainer::getRealHeight() const {
    Config* config = Config::getInstance();
    return BAR_HEIGHT * (config ? config->stageScaleY() : 1.0);
}

// The field comes early because the prompt and the send icon are placed from its measured position
// and size.
void DecisionContainer::build() {
    const double s = viewsupport::scaleY();
    const double w = stageWidth();

    bg_ = contentSprite_->addChild(image(QStringLiteral("trans_white")));
    bg_->setWidth(w);
    bg_->setHeight(BAR_HEIGHT * s);
    bg_->setColor(themeColor(QStringLiteral("DecisionContainer.BackgroundDark")));

    writeBg_ = contentSprite_->addChild(image(QStringLiteral("decision_writebg")));
    writeBg_->setWidth(0.85 * w);
    writeBg_->setHeight(FIELD_HEIGHT * s);
    writeBg_->setPosition((w - writeBg_->width()) / 2, FIELD_TOP * s);
    writeBg_->setColor(themeColor(QStringLiteral("DecisionContainer.LabelInactive")));

    active_ = contentSprite_->addChild(new DecisionActive());
    // Left visible with its parts clear: a live chapter's notice shows until the prompt is first
    // hidden.
    active_->setPosition(writeBg_->x() + 40 * s, writeBg_->y() + writeBg_->height() / 2);

    // Only marks where the send icon goes while the list is open.
    sendCircle_ = wrapper_->addChild(image(QStringLiteral("decision_sendcircle")));
    sendCircle_->setWidth(165 * s);
    sendCircle_->setHeight(79 * s);
    sendCircle_->setColor(themeColor(QStringLiteral("DecisionContainer.ExpandedBackground")));
    sendCircle_->setPosition(w - 15 * s - sendCircle_->width(), -59.5 * s);
    sendCircle_->setVisible(false);

    sendbutton_ = wrapper_->addChild(new DecisionSendbutton());
    sendbutton_->setDisplayMode(displayMode_);
    // This is the icon's idle place, used again by restoreSendbutton and the confirm button. On a
    // 640 wide stage at scale 1 the field starts at 48 and is 544 wide, so x is 48 + 544 - 20 - 50
    // = 522 and y is 15 + 8 = 23.
    sendX_ = writeBg_->x() + writeBg_->width() - 20 * s - SEND_WIDTH * s;
    sendY_ = writeBg_->y() + 8 * s;
    sendbutton_->setPosition(sendX_, sendY_);

    countdown_ = wrapper_->addChild(new DecisionCountdown());
    countdown_->setPosition(30 * s, -27 * s);
}

// The former decision is cleared first, which also stops its timer and countdown and sets the
// count back to 0. Null nodes are skipped.
void DecisionContainer::setupDecision(const QList<Node*>& nodes) {
    ensureBuilt();
    cleanupDecisionList(false);
    resolved_ = false;
    const double s = viewsupport::scaleY();

    decisionList_ = wrapper_->addChildAt(new DecisionList(), 0); // behind the bar
    // The list overlaps the bar's lower edge by 2 units: at scale 1 it starts at 124 under a bar
    // of 126.
    decisionList_->setY(getRealHeight() - 2 * s);
    for (const Node* node : nodes) {
        if (!node) continue;
        // A countdown that is empty, "null" or not a number leaves the value as it was; a fraction
        // is cut off, so 12.7 becomes 12.
        const QString countdown = story::textOf(node->nodePayload, QLatin1StringView("countdown")).trimmed();
        if (!countdown.isEmpty() && countdown != QLatin1String("null")) {
            // The last node that carries a countdown sets it, also when that is 0.
            if (const std::optional<double> value = story::numberOf(QJsonValue(countdown)))
                decisionCountdown_ = int(*value);
        }
        decisionList_->addDecision(*node);
    }

    active_->show();
    writeBg_->setColor(themeColor(QStringLiteral("DecisionContainer.LabelActive")));

    // The chat page sets up once per option node in a row: only the last set-up finishes.
    const bool quick = Start::current().settingsModel().isSkipDelayActive();
    finishTimer_.start(quick ? 100 : 1000, [this] { finishSetup(); });
}

void DecisionContainer::finishSetup() {
    if (!decisionList_) return;
    decisionList_->setupDecisions();
    if (FlowTestHooks::current().ablauftestActive()) {
        // The flow test answers at once with any option the player can pay for (a run that
        // spent its currency would otherwise stop at the missing-currency question); no
        // countdown runs.
        const double held =
            Start::current().settingsModel().getSetting(QStringLiteral("currency")).toDouble();
        // A negative price is a cost. With 50 held, -50 passes and -80 does not; options without a
        // price, with a positive one or of another type always pass.
        const auto affordable = [held](const Node& option) {
            if (option.type != NodeType::Decision) return true;
            const std::optional<double> price =
                story::numberOf(option.nodePayload.value(QLatin1StringView("bitcoins")));
            return !price || *price >= 0 || held >= -*price;
        };
        if (const Node* option = decisionList_->getRandomSelected(affordable)) resolve(option);
        // No countdown starts here, even if no option was affordable and nothing was resolved.
        return;
    }
    // When the time runs out, the decision resolves without an option. A value of 0 or less starts
    // no countdown.
    if (decisionCountdown_ > 0) countdown_->startCountdown(decisionCountdown_, [this] { resolve(nullptr); });
}

// Every finished touch on the panel ends up here, so the call returns if the list is already open,
// the decision is resolved or there are no rows.
void DecisionContainer::openList() {
    if (listOpen_ || resolved_ || !decisionList_ || decisionList_->rows().isEmpty()) return;
    const double s = viewsupport::scaleY();
    const double barHeight = getRealHeight(); // before the squeeze
    // The squeezed bar keeps 0.2 of its height and the list starts right below it, so the rise is
    // the list's height less the other 0.8. With a list of 300 and a bar of 126, the list ends at
    // 25.2 + 300 = 325.2, and moving up by 199.2 brings that edge to 126, where the bar ended
    // before.
    const double moveUp = decisionList_->bg()->height() - 0.8 * barHeight;

    active_->hide(false);
    writeBg_->setVisible(false);
    writeBg_->setColor(themeColor(QStringLiteral("DecisionContainer.LabelInactive")));
    applyAnswerstyle(answerstyle::current());
    contentSprite_->setScaleY(0.2);
    decisionList_->setY(barHeight * 0.2);

    // Set before DECISION_SHOW goes out, so a handler that leads back here is turned away.
    listOpen_ = true;
    listListener_ = decisionList_->listen(DecisionList::DECISION_RESOLVED, [this](const display::Event& e) {
        onEntryResolved(e.data.toMap().value("selected").toInt());
    });
    dispatchEventWith(DECISION_SHOW, false, QVariantMap{{"height", moveUp}});

    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(sendbutton_);
    // The handle is kept so that restoreSendbutton can drop the tween. The icon grows to 2.6 times
    // its size and ends 15 units from the right: on a 640 wide stage at scale 1, x is 640 - 15 -
    // 130 = 495.
    sendTween_ = {juggler, juggler.tween(sendbutton_, DECISION_ANIMATE_SPEED,
                                         {{"x", stageWidth() - 15 * s - SEND_WIDTH * s * SEND_OPEN_SCALE},
                                          {"y", -59.5 * s},
                                          {"scaleX", SEND_OPEN_SCALE},
                                          {"scaleY", SEND_OPEN_SCALE},
                                          {"easing", DECISION_ANIMATE_EASE}})};
    juggler.removeTweens(wrapper_);
    juggler.tween(wrapper_, DECISION_ANIMATE_SPEED, {{"y", -moveUp}, {"easing", DECISION_ANIMATE_EASE}});
    countdown_->show();
}

// An id that is not in the list is ignored and the countdown goes on. For a known one the
// countdown stops before resolve, so it cannot end the decision while the choice is being settled.
void DecisionContainer::onEntryResolved(int nodeId) {
    if (!decisionList_ || resolved_) return;
    const Node* option = decisionList_->findDecision(nodeId);
    if (!option) return;
    countdown_->stopCountdown();
    resolve(option);
}

// A null option means that the time ran out: nothing is reported or charged, but the decision
// still closes. The first call that gets through sets resolved_, and later ones return at once.
void DecisionContainer::resolve(const Node* option) {
    if (resolved_ || !decisionList_) return;
    const bool flowTest = FlowTestHooks::current().ablauftestActive();

    // The choice is noted and reported before its price is settled, so a choice the player
    // cannot afford is counted as well.
    const int chosenId = option ? option->id : 0;
    if (Variable* latest =
            Start::current().variablesModel().getVariableByName(QStringLiteral("decision_latest")))
        latest->value = option ? QString::number(chosenId) : QString(); // memory only
    if (option && !flowTest) sendChosenAnswer(*option);

    // A refused payment leaves the decision open: the list can still be tapped and the
    // countdown stays stopped.
    if (option && option->type == NodeType::Decision) {
        // Only options of type Decision are charged. A missing price or a price of 0 skips the
        // currency call, so such a choice cannot be refused.
        const std::optional<double> price =
            story::numberOf(option->nodePayload.value(QLatin1StringView("bitcoins")));
        if (price && *price != 0 && !EconomyCalls::current().changeCurrency(*price)) return;
    }

    // In a flow test each option not taken is reported by its id. This has to come before
    // DECISION_RESOLVED, while the list still exists.
    if (option && flowTest) {
        for (const Node& other : decisionList_->getDecisions())
            if (other.id != chosenId)
                FlowTestHooks::current().dispatchAblauftestUpdate(
                    QVariantMap{{"kind", QStringLiteral("abzweigung")}, {"node_id", other.id}});
    }

    // Set before the event goes out, so a tap or a countdown end during its handling cannot
    // resolve the decision again.
    resolved_ = true;
    listListener_.reset();
    active_->hide(false);
    // The opening rise may still be running and would move the wrapper again after y is set back
    // to 0.
    anim::Juggler::main().removeTweens(wrapper_);
    wrapper_->setY(0);
    // The chat page clears the list on this event; option points into it, so only the id goes.
    dispatchEventWith(DECISION_RESOLVED, false, option ? QVariant(chosenId) : QVariant());
}

void DecisionContainer::sendChosenAnswer(const Node& option) {
    QJsonArray ids;
    for (const Node& shown : decisionList_->getDecisions())
        ids.append(shown.id);
    // The shown ids travel as a text holding a JSON array: with options 4, 7 and 9 and a tap on 7,
    // node_id is 7 and list_of_nodes is "[4,7,9]".
    const QJsonObject data{
        {"node_id", option.id},
        {"list_of_nodes", QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))},
        {"chapter_id", option.chapter_id},
    };
    // Statistics only: no answer is awaited, no loading view and no error popup.
    if (con_) con_->sendRequest(CHOSEANSWER, data, nullptr, false, false);
}

// Returns the bar to idle and can be called without a list, in which case no DECISION_HIDE goes
// out. Stopping the timer first keeps a waiting finishSetup from running for a list that is about
// to go.
void DecisionContainer::cleanupDecisionList(bool animate) {
    ensureBuilt();
    finishTimer_.stop();

    bg_->setColor(themeColor(QStringLiteral("DecisionContainer.BackgroundDark")));
    writeBg_->setVisible(true);
    writeBg_->setColor(themeColor(QStringLiteral("DecisionContainer.LabelInactive")));
    contentSprite_->setScaleY(1);
    if (decisionList_) {
        // Sent while the list still exists, because the height is read from it.
        dispatchEventWith(
            DECISION_HIDE, false,
            QVariantMap{{"height", decisionList_->height() - decisionList_->y()}, {"animate", animate}});
    }
    decisionCountdown_ = 0;
    countdown_->stopCountdown();
    restoreSendbutton(animate);
    if (decisionList_) {
        // The listener is released before the list it belongs to is destroyed, and the pointer is
        // cleared because other methods test it.
        listListener_.reset();
        wrapper_->removeChild(decisionList_, true);
        decisionList_ = nullptr;
    }
    listOpen_ = false;
}

// The opening tween must go first, or it would keep pulling the icon to its open place. Both
// branches end at the idle position and scale 1; animate only decides whether the icon glides
// there.
void DecisionContainer::restoreSendbutton(bool animate) {
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(sendbutton_);
    sendTween_.reset();
    if (animate) {
        sendTween_ = {juggler,
                      juggler.tween(sendbutton_, DECISION_ANIMATE_SPEED,
                                    {{"x", sendX_}, {"y", sendY_}, {"scaleX", 1.0}, {"scaleY", 1.0}})};
    } else {
        sendbutton_->setPosition(sendX_, sendY_);
        sendbutton_->setScale(1);
    }
}

// Any mode other than "chat_kind" is stored as "default". The stored mode is what removeTextInput
// puts back later.
void DecisionContainer::setDisplayMode(const QString& mode) {
    ensureBuilt();
    displayMode_ = mode == QLatin1String("chat_kind") ? mode : QStringLiteral("default");
    sendbutton_->setDisplayMode(displayMode_);
    // While a name or an answer is typed the prompt stays empty; the mode follows
    // when the input goes.
    if (!textInput_) active_->setDisplayMode(displayMode_);
}

void DecisionContainer::hide() {
    cleanupDecisionList(false);
}

void DecisionContainer::show() {}

void DecisionContainer::applyAnswerstyle(const QString& style) {
    // Idle the bar keeps the dark ground; only the open list's bar follows the style.
    if (!listOpen_ || !bg_) return;
    bg_->setColor(answerstyle::background(style));
}

// --- typed names and answers ---

void DecisionContainer::showUsernameInput(Node* node, std::function<void(Node*, const QString&)> callback) {
    ensureBuilt();
    // Node and callback wait here until submitTextInput takes them. A newer request overwrites
    // both, and the earlier callback is then not called.
    txtInputNode_ = node;
    textInputCallback_ = std::move(callback);
    // An earlier input still waiting for its removal is taken over by this request.
    removeInputTimer_.stop();
    if (!textInput_) buildTextInput();

    textInput_->setEditable(true);
    textInput_->setText(QString());
    // The prompt is the node's translated "text_id"; without a node it stays empty.
    textInputPrompt_->setText(
        node ? langOrEmpty(story::textOf(node->nodePayload, QLatin1StringView("text_id")).trimmed())
             : QString());
    // An earlier submission hid the button, and a reused input needs it back.
    confirmButton_->setVisible(true);
    active_->setDisplayMode(QStringLiteral("notext"));
    active_->show();
    updateTextInputState();
    if (isOnStage()) textInput_->setFocus();

    // The flow test fills in a fixed text and submits it at once, along the same path as a
    // player's input.
    if (FlowTestHooks::current().ablauftestActive()) {
        textInput_->setText(QStringLiteral("Ablauftest"));
        submitTextInput();
    }
}

// Needs a finished build, since the field's geometry and the send icon's idle place are read here.
void DecisionContainer::buildTextInput() {
    const double s = viewsupport::scaleY();
    display::TextFormat format = ui::TextInput::defaultFormat();
    format.font = QStringLiteral("Arial");
    format.size = 28 * s;
    format.color = themeColor(QStringLiteral("DecisionActive.Label"));
    format.hAlign = display::HAlign::Left;
    format.vAlign = display::VAlign::Center;
    textInput_ = contentSprite_->addChild(new ui::TextInput(0.7 * stageWidth(), writeBg_->height(), format));
    textInput_->setName(QStringLiteral("decisionInput"));
    textInput_->setMaxChars(INPUT_MAX_CHARS);
    textInput_->setPadding(10 * s, 0, 10 * s, 0);
    textInput_->setPrompt(QString());
    textInput_->setPosition(writeBg_->x() + 40 * s, writeBg_->y());
    textInput_->addEventListener(ui::TextInput::CHANGE,
                                 [this](const display::Event&) { updateTextInputState(); });
    textInput_->addEventListener(ui::TextInput::ENTER, [this](const display::Event&) { submitTextInput(); });

    display::TextFormat promptFormat;
    promptFormat.font = QStringLiteral("Lato-Light");
    promptFormat.size = 29 * s;
    promptFormat.color = format.color;
    promptFormat.hAlign = display::HAlign::Left;
    promptFormat.vAlign = display::VAlign::Center;
    // The input's own prompt is left empty and this separate label takes its place. It takes no
    // touches, so taps reach the input below.
    textInputPrompt_ = contentSprite_->addChild(
        new display::TextField(textInput_->width() - 20 * s, writeBg_->height(), QString(), promptFormat));
    textInputPrompt_->setWordWrap(false);
    textInputPrompt_->setTouchable(false);
    textInputPrompt_->setPosition(textInput_->x() + 10 * s, textInput_->y());

    confirmButton_ =
        wrapper_->addChild(new display::Button(new display::Quad(100 * s, 60 * s, QColor(0, 0, 0, 0))));
    confirmButton_->setName(QStringLiteral("decisionConfirm"));
    confirmButton_->setScaleWhenDown(1);
    confirmButton_->setAlphaWhenDisabled(1); // it has no face; the send icon shows the state
    // The clear 100 by 60 button is centred on the 50 by 46 icon and gives a larger touch area.
    // With the icon at 522, 23 and scale 1 it stands at 522 + 25 - 50 = 497 and 23 + 23 - 30 = 16.
    confirmButton_->setPosition(sendX_ + SEND_WIDTH * s / 2 - 50 * s, sendY_ + SEND_HEIGHT * s / 2 - 30 * s);
    confirmButton_->addEventListener(display::Button::TRIGGERED,
                                     [this](const display::Event&) { submitTextInput(); });
}

// Spaces alone hide the prompt, because the text is not empty, yet they still count as blank for
// sending.
void DecisionContainer::updateTextInputState() {
    if (!textInput_) return;
    const QString text = textInput_->text();
    textInputPrompt_->setVisible(text.isEmpty());
    // Blank input cannot be sent: the send icon dims and its button stays off.
    const bool blank = text.trimmed().isEmpty();
    confirmButton_->setEnabled(!blank && !submitting_);
    sendbutton_->setAlpha(blank ? 0.4 : 1.0);
}

// The enter key, the confirm button and the flow test all arrive here, so the text is checked
// again whatever the button's state.
void DecisionContainer::submitTextInput() {
    if (!textInput_ || submitting_) return;
    // Without a node there is nobody to answer: the input just goes after the delay.
    if (!txtInputNode_) {
        removeInputTimer_.start(1000, [this] { removeTextInput(); });
        return;
    }
    const bool isUsername = story::textOf(txtInputNode_->nodePayload, QLatin1StringView("inputtype")) ==
                            QLatin1String("username");
    const QString typed = textInput_->text().trimmed();
    // Nothing blank is ever stored: the prompt stays open for another try.
    if (typed.isEmpty()) {
        if (isUsername) Overlays::current().showPopupKey(QStringLiteral("Benutzername eingeben"));
        return;
    }
    if (isUsername && !Start::current().chatTypesModel().checkUsernameBlacklist(typed)) {
        Overlays::current().showPopupKey(QStringLiteral("Benutzername nicht verfügbar"));
        return;
    }

    // Set until finish runs, which for a username can be later, when the language model calls
    // back. Until then another submit is ignored and the input is not removed.
    submitting_ = true;
    confirmButton_->setVisible(false);
    textInput_->setEditable(false);
    textInput_->clearFocus();
    Node* node = txtInputNode_;
    // Node and callback leave the members before the callback runs. It may ask for the next input,
    // and that request must not be wiped; finishTextInput then sees the new node and keeps the
    // input.
    auto callback = std::move(textInputCallback_);
    txtInputNode_ = nullptr;
    textInputCallback_ = nullptr;
    QPointer<DecisionContainer> self(this);
    auto finish = [self, node, callback](const QString& value) {
        if (!self) return;
        // Cleared before the callback: in a flow test a new request made inside it submits at once
        // and would be turned away otherwise.
        self->submitting_ = false;
        if (callback && node) callback(node, value);
        self->finishTextInput();
    };

    // Answers that are not usernames are handed on right away, trimmed but otherwise as typed.
    if (!isUsername) {
        finish(typed);
        return;
    }
    // Lower case with a capital first letter: "aBC" becomes "Abc". The first character exists
    // because blank input was turned away above.
    QString name = typed.toLower();
    name[0] = name[0].toUpper();
    Start::current().settingsModel().setSetting(QStringLiteral("username"), name);
    // Notes as "1" or "0" whether a recording is found for the slug of the name, and saves it. If
    // the variable does not exist, the step is skipped.
    if (Variable* sound =
            Start::current().variablesModel().getVariableByName(QStringLiteral("usernamesound"))) {
        const bool hasRecording =
            !Start::current().usernamesoundsModel().getFilenameByUsername(Config::slugify(name)).isEmpty();
        sound->value = hasRecording ? QStringLiteral("1") : QStringLiteral("0");
        Start::current().variablesModel().saveVariable(*sound);
    }
    // The story goes on only after this callback, and it receives the name as the settings hold it
    // by then, not the local copy.
    Start::current().langModel().setUsername(name, [self, finish] {
        if (!self) return;
        const QString stored = Start::current().settingsModel().getSettingString(QStringLiteral("username"));
        finish(stored);
    });
}

void DecisionContainer::finishTextInput() {
    // A new request that came meanwhile keeps the input; only an idle one goes.
    if (txtInputNode_) return;
    removeInputTimer_.start(1000, [this] { removeTextInput(); });
}

// The state is checked again because the delay lies between the request and the removal: a new
// node or a running submission keeps the input.
void DecisionContainer::removeTextInput() {
    if (txtInputNode_ || submitting_ || !textInput_) return;
    textInput_->clearFocus();
    contentSprite_->removeChild(textInput_, true);
    contentSprite_->removeChild(textInputPrompt_, true);
    wrapper_->removeChild(confirmButton_, true);
    // All three pointers are cleared together. textInput_ being null is what makes setDisplayMode
    // reach the prompt again and the next request build new parts.
    textInput_ = nullptr;
    textInputPrompt_ = nullptr;
    confirmButton_ = nullptr;
    sendbutton_->setAlpha(1);
    // Puts back the mode stored last, which may have changed while the input was open, and then
    // fades the prompt out.
    active_->setDisplayMode(displayMode_);
    active_->hide(true);
}
