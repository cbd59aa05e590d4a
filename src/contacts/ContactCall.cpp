/*
 * Takes a number from the keypad and turns it into a phone call. Keys pass through onNumpadClicked
 * into setTyped, and confirm starts a short delay that ends in onStartCall. That method compares
 * the typed number with the stored one and starts the call or shows a popup. When the call reports
 * its end, onPhoneCallFinished clears the stored number, moves the story on and leaves for the
 * chat. show() refreshes the callee line and the back listener on each opening, while the views
 * are built once.
 */
#include "contacts/ContactCall.h"
#include "core/Start.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"
#include "core/hub/StoryHandovers.h"

#include "contacts/CallSupport.h"
#include "contacts/PhoneCall.h"
#include "contacts/PhoneNumberpad.h"
#include "core/Config.h"
#include "core/Hub.h"
#include "data/SettingsModel.h"
#include "frame/BackButton.h"
#include "frame/Header.h"
#include "frame/HeaderLabels.h"
#include "frame/PageContent.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/PayloadValues.h"
#include "story/TutorialsModel.h"

#include <QPointer>

// The views wait for the first stage. show() also builds when it comes first, and built_ turns the
// later request into a no-op.
ContactCall::ContactCall() {
    setVisible(false);
    buildOnFirstStage([this] { build(); });
    addEventListener(HIDE_FINISHED, [this](const display::Event&) { setVisible(false); });
    // A reload takes the page away: the pending dial goes with it.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { dialDelay_.reset(); });
}

void ContactCall::build() {
    if (built_) return;
    built_ = true;
    Config* config = Config::getInstance();
    const double sY = config->stageScaleY();
    const double W = config->stageWidth();
    const double H = config->stageHeight();
    const double safe = config->getSafeSpace();

    addChild(callsupport::image(QStringLiteral("trans_white"), W, H,
                                viewsupport::themeColor(QStringLiteral("ContactCall.Background"), 0x000000)));
    addChild(new PageContent());
    // QColor::rgb() sets the top byte to 0xFF, so the mask drops it: 0xFF0A0A0A becomes 0x0A0A0A.
    const quint32 headerColor =
        viewsupport::themeColor(QStringLiteral("Header.BackgroundDefault"), 0x0A0A0A).rgb() & 0xFFFFFF;
    header_ = addChild(new Header(headerColor, false));
    back_ = header_->addChild(new BackButton());
    back_->setPosition(20, safe);

    const QColor fontColor = viewsupport::themeColor(QStringLiteral("ContactCall.Fontcolor"), 0xFFFFFF);
    display::TextField* title = header_->addChild(
        headerlabels::title(viewsupport::lang(QStringLiteral("contact_call")), 32, fontColor));
    title->setY(safe + 46 * sY);
    title->setTouchable(false);

    callee_ = addChild(
        callsupport::label(QString(), QStringLiteral("Lato-Bold"), 36, fontColor, W - 40 * sY, true));
    callee_->setPosition(20 * sY, Header::HEADER_HEIGHT * sY + safe - 18 * sY);

    const callsupport::InputBox box = callsupport::inputBox(
        viewsupport::lang(QStringLiteral("enternumber")), 48,
        viewsupport::themeColor(QStringLiteral("ContactCall.InputPromptColor"), 0xCACACA), 48,
        viewsupport::themeColor(QStringLiteral("ContactCall.InputTextColor"), 0xFFFFFF),
        viewsupport::themeColor(QStringLiteral("ContactCall.InputBackground"), 0x000000));
    box.ground->setVisible(false); // the field's ground is not shown on this page
    input_ = addChild(box.box);
    prompt_ = box.prompt;
    number_ = box.text;

    pad_ = addChild(new PhoneNumberpad(
        [this](const QString& type, const QString& value) { onNumpadClicked(type, value); }));
    layoutBelowCallee();
}

// Stacks the input box and the pad under the callee line, whose height counts as zero while it has
// no text. With sY = 1, a callee at y 100 and 60 high puts the box at 195 and the pad at 325; with
// an empty line they move up to 135 and 265.
void ContactCall::layoutBelowCallee() {
    const double sY = Config::getInstance()->stageScaleY();
    const double W = Config::getInstance()->stageWidth();
    const double calleeBottom = callee_->y() + (callee_->text().isEmpty() ? 0 : callee_->height());
    input_->setPosition((W - 500 * sY) / 2, calleeBottom + 35 * sY);
    const double padWidth = (3 * PhoneNumberpad::CELL + 2 * PhoneNumberpad::GAP) * sY;
    pad_->setPosition((W - padWidth) / 2, input_->y() + 80 * sY + 50 * sY);
}

// Changes to the number go through here, so that typed_, the visible digits and the prompt stay in
// step.
void ContactCall::setTyped(const QString& text) {
    typed_ = text;
    callsupport::showTyped(number_, prompt_, typed_);
}

// Keys other than confirm edit the number at once. onStartCall reads typed_ when the delay ends,
// not when confirm was pressed.
void ContactCall::onNumpadClicked(const QString& type, const QString& value) {
    if (type != QLatin1String("confirm")) return setTyped(callsupport::typedAfterKey(typed_, type, value));
    if (dialDelay_.active()) return; // one dial at a time
    pad_->startLoading();
    anim::Juggler& juggler = anim::Juggler::main();
    // The handle keeps the delayed call cancellable: resetting it on removal or in dispose() stops
    // a dial that has not fired yet.
    dialDelay_ = {juggler, juggler.delayCall([this] { onStartCall(); }, DIAL_DELAY_SECONDS)};
}

void ContactCall::onStartCall() {
    const QString stored = callsupport::pendingCallNumber();
    Node* node = nullptr;
    // The node is looked up only if a number is pending, the typed one equals it and it consists
    // of digits. Any other input ends in the popup, and the typed digits stay for correction.
    if (!stored.isEmpty() && stored == typed_ && callsupport::isDigits(typed_))
        node = Start::current().nodesModel().getNodeByPhonenumber(typed_);
    if (node) {
        // A copy, because the call goes on after this method returns and the end handler still
        // needs the node's ids.
        const Node call = *node;
        setTyped(QString());
        SoundAndVideo::current().startPhoneCall(call);
        if (auto* overlay = static_cast<PhoneCall*>(SoundAndVideo::current().activePhoneCall())) {
            callListener_ =
                overlay->listen(PhoneCall::PHONECALL_FINISHED,
                                [this, call](const display::Event&) { onPhoneCallFinished(call); });
        }
    } else if (app) {
        Overlays::current().showPopupKey(QStringLiteral("phonenumber_notfound"));
    }
    // Reached on both paths, so the loading state begun by confirm ends whether or not a call
    // started.
    pad_->stopLoading();
}

void ContactCall::onPhoneCallFinished(const Node& call) {
    callListener_.reset();
    // Cleared before the event goes out, so a listener that reads the setting finds no pending
    // call.
    Start::current().settingsModel().setSetting(QStringLiteral("activationcode_call"), QString());
    app->sprite().dispatchEventWith(Hub::CONTACTCALL_UPDATE);

    ChatType* contact = Start::current().chatTypesModel().getTypeByChapterSort(call.chapter_id);
    const int chatTypeId = contact ? contact->value(QStringLiteral("id")).toInt() : call.chat_type_id;
    // Asked before addPage opens the chat, so that both uses below rest on the state at the end of
    // the call.
    const bool chatExists = StoryHandovers::current().cachedChat(chatTypeId) != nullptr;
    if (!chatExists) {
        // No chat page holds the call yet: the story engine moves past it here, so the chat
        // page that opens now plays what follows and never asks for the call again.
        if (Node* stored = Start::current().nodesModel().getNodeById(call.id); stored && stored->isCurrent())
            Start::current().nodesModel().getNextNodes(*stored);
    }
    if (contact) {
        const QVariantMap record = *contact;
        Navigation::current().addPage(QStringLiteral("Chat"), record, QStringLiteral("left"));
        if (chatExists) StoryHandovers::current().forceNextMessage(call);
    } else {
        // Without a contact there is no chat to open: a cached chat still gets its next message,
        // and the page leaves as it does on the back button.
        if (chatExists) StoryHandovers::current().forceNextMessage(call);
        onGoBack();
    }
}

// Shows the callee as name and number, for example "Mia (4711)". The layout runs again afterwards
// because the new text can change the height of the line.
void ContactCall::setCurrentInfo() {
    const QString stored = callsupport::pendingCallNumber();
    Node* node = stored.isEmpty() ? nullptr : Start::current().nodesModel().getNodeByPhonenumber(stored);
    if (node) {
        const QString name =
            viewsupport::lang(story::textOf(node->nodePayload, QLatin1StringView("name_anruf")));
        callee_->setText(name + QStringLiteral(" (") + stored + QStringLiteral(")"));
    } else {
        // Content that lost the node still shows the number to call.
        callee_->setText(stored);
    }
    layoutBelowCallee();
}

void ContactCall::show(const QString& animation) {
    if (!built_) build();
    setCurrentInfo();
    // Status 1 means the hint is due. It becomes 2 both in the object and in the saved record, so
    // later openings skip this block.
    if (Tutorial* tut = Start::current().tutorialsModel().getTutorialByKind(QStringLiteral("first_call"));
        tut && tut->status == 1) {
        Overlays::current().showPopupKey(QStringLiteral("first_call_tut"));
        tut->status = 2;
        Start::current().tutorialsModel().saveTutorial(*tut, {{QStringLiteral("status"), 2}});
        Overlays::current().hideTutCircle();
    }
    // A second show() without a hide() between them keeps the existing listener, so one click is
    // not handled twice.
    if (!backListener_.active())
        backListener_ =
            back_->listen(BackButton::BACK_CLICKED, [this](const display::Event&) { onGoBack(); });
    Page::show(animation);
    // The flow test fills in the pending number itself and calls onStartCall directly, without the
    // pad's confirm and its delay.
    if (FlowTestHooks::current().ablauftestActive()) {
        setTyped(callsupport::pendingCallNumber());
        if (!typed_.isEmpty())
            timekeeping::Clock::instance().singleShot(
                FLOWTEST_DIAL_MS, [this] { onStartCall(); }, this);
    }
}

// The listener goes first, so a further click does nothing until show() listens again.
void ContactCall::onGoBack() {
    backListener_.reset();
    if (app) {
        SoundAndVideo::current().playSound(QStringLiteral("click"));
        Navigation::current().addPage(QStringLiteral("ContainerPage"));
    }
}

void ContactCall::hide(const QString& direction) {
    backListener_.reset();
    Page::hide(direction);
}

void ContactCall::dispose() {
    dialDelay_.reset();
    Page::dispose();
}
