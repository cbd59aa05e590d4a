#include "apps/FlowTestDriver.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"

#include "apps/TestOverlay.h"
#include "chat/ChatRelay.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "frame/LanguageChoice.h"
#include "frame/LanguageChoiceOption.h"
#include "frame/Page.h"
#include "frame/Popup.h"
#include "platform/Trace.h"
#include "platform/display/Button.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "story/NodesModel.h"

#include <cstdio>

namespace {
constexpr qint64 POLL_MS = 100;
// A player reads the language page for a moment before the taps.
constexpr qint64 LANGUAGE_TAP_MS = 500;
// A popup the story does not close itself is answered after a reader's moment.
constexpr qint64 POPUP_ANSWER_MS = 1000;
// How often the chat of the waiting story is opened again when the player is elsewhere.
constexpr qint64 CHAT_OPEN_MS = 1500;
// The end page follows the story's end within the hub's wait for the card pictures.
constexpr qint64 END_PAGE_WAIT_MS = Hub::END_PAGE_WAIT_MS + 3000;

void tapCentre(display::DisplayObject* object) {
    if (!object || !object->stage()) return;
    const QRectF bounds = object->getBounds(object->stage());
    object->stage()->tap(bounds.center());
}
} // namespace

FlowTestDriver::FlowTestDriver(std::function<void(int)> finish) : finish_(std::move(finish)) {
    TestOverlay::registerFactory();
    timekeeping::Clock::instance().repeating(
        POLL_MS, [this] { poll(); }, this);
}

void FlowTestDriver::poll() {
    // A run object: it polls across starts and after quit, when there may be no hub or start.
    Hub* app = Hub::active();
    if (finished_ || !app || !Overlays::current().topLayer()) return;
    if (gameOver_) {
        // The story is over: the run ends once the end page is on screen, as the player sees it.
        const qint64 waited = timekeeping::Clock::instance().elapsed() - gameOverAt_;
        const bool shown = Navigation::current().activePageName() == QLatin1String("Reflinks") &&
                           Navigation::current().activePage() &&
                           Navigation::current().activePage()->visible() &&
                           !Navigation::current().activePage()->isHidden();
        if (!shown && waited < END_PAGE_WAIT_MS) return;
        finished_ = true;
        if (shown) {
            platform::trace(QStringLiteral("log"), QStringLiteral("flow test: the end page is shown"));
        } else {
            // A run that does not reach the end the player sees has not played the story through.
            platform::trace(QStringLiteral("error"), QStringLiteral("flow test: the end page did not open"));
            std::fputs("vesperine: flow test: the story ended but the end page did not open\n", stderr);
        }
        if (finish_) finish_(shown ? 0 : 1);
        return;
    }
    if (!listening_) {
        listening_ = true;
        app->sprite().addEventListener(
            Hub::ABLAUFTEST_UPDATE,
            [this](const display::Event& event) {
                if (event.data.toMap().value(QStringLiteral("kind")).toString() != QLatin1String("gameover"))
                    return;
                if (gameOver_) return;
                gameOver_ = true;
                gameOverAt_ = timekeeping::Clock::instance().elapsed();
                platform::trace(QStringLiteral("log"), QStringLiteral("flow test: the story has ended"));
            },
            this);
    }
    if (!FlowTestHooks::current().ablauftestPanel()) FlowTestHooks::current().showAblauftest(true);
    auto* panel = dynamic_cast<TestOverlay*>(FlowTestHooks::current().ablauftestPanel());
    if (!panel) return;
    if (panel->status() == TestOverlay::STOPPED) panel->start();

    const qint64 now = timekeeping::Clock::instance().elapsed();
    if (panel->status() != TestOverlay::RUNNING) return;

    // An info popup of the game's own (the first start's "new message") waits for its button.
    Popup* popup = Overlays::current().popup();
    if (popup && popup->isOnStage() && popup->visible() && popup->infoButton() &&
        popup->infoButton()->visible()) {
        if (popupSeenAt_ == 0) popupSeenAt_ = now;
        if (now - popupSeenAt_ >= POPUP_ANSWER_MS) {
            tapCentre(popup->infoButton());
            popupSeenAt_ = 0;
        }
        return;
    }
    popupSeenAt_ = 0;

    // The story waits in a chat the player is not looking at: open it, as a player would.
    Start* start = Start::ready();
    if (start && now - lastChatOpen_ >= CHAT_OPEN_MS) {
        const NodeList current = start->nodesModel().getCurrentNodes();
        if (!current.isEmpty()) {
            auto* chat = dynamic_cast<ChatRelay*>(Navigation::current().activePage());
            if (!chat || chat->relayChatTypeId() != current.first()->chat_type_id) {
                lastChatOpen_ = now;
                Navigation::current().gotoCurrentChat();
            }
        }
    }

    // The first start's language page waits for a player: the preselected tile, then confirm.
    LanguageChoice* choice = FlowTestHooks::current().activeLanguageChoice();
    if (choice && choice->isOnStage() && !choice->isConfirming()) {
        if (languageTapAt_ == 0) languageTapAt_ = now + LANGUAGE_TAP_MS;
        if (now >= languageTapAt_) {
            tapCentre(choice->selectedOption());
            tapCentre(choice->confirmButton());
            languageTapAt_ = 0;
        }
    }
}
