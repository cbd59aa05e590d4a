// What the chat shows a new player: the whole game from fresh storage, played by touch in this
// process, and the flow test in game processes in each language, read back from the trace's
// node lines.
#include "InProcessGame.h"

#include "chat/Chat.h"
#include "chat/ChatEntry.h"
#include "chat/ChatList.h"
#include "chat/DecisionContainer.h"
#include "contacts/ContactList.h"
#include "contacts/ContactListEntry.h"
#include "contacts/PhoneCall.h"
#include "frame/ContainerPage.h"
#include "frame/LanguageChoice.h"
#include "frame/LanguageChoiceOption.h"
#include "frame/Popup.h"
#include "platform/display/Button.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TextInput.h"
#include "story/Episodeinfo.h"
#include "story/NodesModel.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int MARA = 1;            // the first contact of our story
constexpr int FIRST_MESSAGE = 26644; // the game's start node, shown before anything is played
constexpr int FIRST_PICTURE = 1006;
constexpr int AFTER_PICTURE = 1007; // the message that follows the picture

// From fresh storage to the contact list: the language page (the tile of that language), the
// intro, the episode's page.
void startNewGame(InProcessGame& game, const QString& language) {
    ASSERT_TRUE(game.pump([&] { return game.app->languageChoice && game.app->languageChoice->isOnStage(); }));
    game.run(600);
    LanguageChoiceOption* tile = nullptr;
    for (LanguageChoiceOption* option : game.app->languageChoice->options())
        if (option->language == language) tile = option;
    ASSERT_NE(tile, nullptr) << language.toStdString();
    game.tap(tile);
    game.tap(game.app->languageChoice->confirmButton());
    ASSERT_TRUE(game.pump(
        [&] {
            auto* intro = dynamic_cast<Episodeinfo*>(game.app->currentPage.data());
            return intro && intro->startButton() && intro->startButton()->visible();
        },
        60000, 30000))
        << game.traced("page").join(' ').toStdString();
    game.run(1000);
    game.tap(dynamic_cast<Episodeinfo*>(game.app->currentPage.data())->startButton());
    ASSERT_TRUE(game.pump([&] { return game.app->currentPageName == QLatin1String("ContainerPage"); }));
    // The first start's unknown caller, declined, and the popup that follows.
    auto call = [&] { return dynamic_cast<PhoneCall*>(game.app->phoneCall); };
    ASSERT_TRUE(game.pump([&] { return call() && call()->visible() && call()->declineButton()->visible(); }));
    game.run(1000);
    game.tap(call()->declineButton());
    ASSERT_TRUE(game.pump([&] { return game.app->popup() && game.app->popup()->visible(); }));
    game.run(800);
    game.tap(game.app->popup()->infoButton());
    game.run(1000);
}

Chat* openChat(InProcessGame& game, int chatTypeId) {
    ContactListEntry* row = nullptr;
    for (ContactListEntry* entry : game.app->containerPage->contactList->entries())
        if (entry->chatTypeId() == chatTypeId) row = entry;
    EXPECT_NE(row, nullptr);
    if (!row) return nullptr;
    game.tap(row);
    Chat* chat = nullptr;
    game.pump([&] {
        chat = game.app->chats.value(chatTypeId);
        return chat && chat->visible() && chat->chatContainer && chat->chatContainer->isReady;
    });
    return chat;
}

ChatEntry* entryOf(Chat* chat, int nodeId) {
    for (ChatEntry* entry : chat->chatContainer->items())
        if (entry->node && entry->node->id == nodeId) return entry;
    return nullptr;
}

// Whether the entry is shown within the list's visible window.
bool onScreen(Chat* chat, const ChatEntry* entry) {
    const ui::ScrollContainer* scroll = chat->chatContainer->scrollContent;
    const double top = entry->y() - scroll->verticalScrollPosition();
    return entry->visible() && entry->height() > 0 && top + entry->height() > 0 && top < scroll->viewHeight();
}

// "id:status" of each node, for a failure's message.
std::string statuses(InProcessGame& game, const QList<int>& ids) {
    std::string out;
    for (int id : ids)
        if (const Node* n = game.app->nodesModel->getNodeById(id))
            out += " " + std::to_string(id) + ":" + n->status.toStdString();
    return out;
}

QString screenshotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    return QStringLiteral(TEST_OUTPUT_DIR "/") + name;
}

} // namespace

// The first story message, its new-message marker above it, stays in the chat after the player
// has typed a name and the first picture has arrived.
TEST(ChatShownE2E, TheFirstMessageStaysAfterTheNameAndThePicture) {
    QTemporaryDir storage;
    InProcessGame game(storage.path());
    ASSERT_NO_FATAL_FAILURE(startNewGame(game, QStringLiteral("de")));
    Chat* chat = openChat(game, MARA);
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(entryOf(chat, FIRST_MESSAGE), nullptr) << "the first message is not in the history";

    ASSERT_TRUE(game.pump([&] { return chat->decisionContainer->textInput() != nullptr; }, 120000))
        << "no name prompt";
    game.run(500);
    game.tap(chat->decisionContainer->textInput());
    chat->decisionContainer->textInput()->insertText(QStringLiteral("Max"));
    game.tap(chat->decisionContainer->confirmButton());

    // The picture, and the message after it.
    ASSERT_TRUE(game.pump(
        [&] {
            const Node* next = game.app->nodesModel->getNodeById(AFTER_PICTURE);
            return entryOf(chat, FIRST_PICTURE) && next && next->status == QLatin1String("finished");
        },
        180000))
        << "the picture did not arrive:" << statuses(game, {1002, 1003, 1004, 1005, FIRST_PICTURE});
    game.run(2000);

    // The player looks back to the top, with the mouse wheel and with a finger.
    for (const char* how : {"wheel", "drag"}) {
        SCOPED_TRACE(how);
        chat->chatContainer->scrollToEnd(true, 0);
        game.run(1000);
        ASSERT_FALSE(onScreen(chat, entryOf(chat, FIRST_MESSAGE))) << "the list is too short to scroll";
        for (int i = 0; i < 12; ++i) {
            if (QLatin1String(how) == QLatin1String("wheel")) {
                game.stage()->injectWheel(QPointF(320, 500), 0, 120);
                game.run(32);
                continue;
            }
            game.stage()->injectTouch(display::TouchPhase::Began, QPointF(320, 300));
            for (int y = 300; y <= 900; y += 50) {
                game.run(16);
                game.stage()->injectTouch(display::TouchPhase::Moved, QPointF(320, y));
            }
            game.stage()->injectTouch(display::TouchPhase::Ended, QPointF(320, 900));
            game.run(100);
        }
        game.run(2000);
        ASSERT_TRUE(game.stage()->saveScreenshot(
            screenshotPath(QStringLiteral("chat_first_message_after_picture_%1.png").arg(QLatin1String(how)))));

        ChatEntry* first = entryOf(chat, FIRST_MESSAGE);
        ASSERT_NE(first, nullptr) << "the first message left the list";
        EXPECT_TRUE(onScreen(chat, first))
            << "at " << first->y() << ", height " << first->height() << ", visible " << first->visible();
        ChatEntry* marker = nullptr;
        for (ChatEntry* entry : chat->chatContainer->items())
            if (entry->type() == QLatin1String("newmessage")) marker = entry;
        ASSERT_NE(marker, nullptr) << "the new-message marker left the list";
        EXPECT_TRUE(onScreen(chat, marker));
        EXPECT_LT(marker->y(), first->y());
    }
}
