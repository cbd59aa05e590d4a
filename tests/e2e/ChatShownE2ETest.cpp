// What the chat shows a new player: the whole game from fresh storage, played by touch in this
// process, and the flow test in game processes in each language, read back from the trace's
// node lines.
#include "GameProcess.h"
#include "InProcessGame.h"

#include "chat/Chat.h"
#include "chat/ChatList.h"
#include "chat/DecisionContainer.h"
#include "contacts/ContactList.h"
#include "contacts/ContactListEntry.h"
#include "entries/ChatEntry.h"
#include "frame/BackButton.h"
#include "frame/ContainerPage.h"
#include "frame/LanguageChoice.h"
#include "frame/LanguageChoiceOption.h"
#include "frame/Popup.h"
#include "platform/display/Button.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TextInput.h"
#include "story/NodesModel.h"
#include "storyview/Episodeinfo.h"
#include "support/QueueFixture.h"
#include "support/TraceFile.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int MARA = 1;              // the first contact of our story
constexpr int FIRST_MESSAGE = 26644; // the game's start node, shown before anything is played
constexpr int FIRST_PICTURE = 1006;
constexpr int AFTER_PICTURE = 1007; // the message that follows the picture

// From fresh storage to the contact list in that language, the first start's call declined and
// the popup after it answered.
void startNewGame(InProcessGame& game, const QString& language) {
    ASSERT_NO_FATAL_FAILURE(game.walkToContactList(language));
    ASSERT_NO_FATAL_FAILURE(game.declineFirstCall());
}

Chat* openChat(InProcessGame& game, int chatTypeId) {
    ContactListEntry* row = nullptr;
    for (ContactListEntry* entry : game.app->activeContainerPage()->contactList()->entries())
        if (entry->chatTypeId() == chatTypeId) row = entry;
    EXPECT_NE(row, nullptr);
    if (!row) return nullptr;
    game.tap(row);
    Chat* chat = nullptr;
    game.pump([&] {
        chat = game.app->chats().value(chatTypeId);
        return chat && chat->visible() && chat->chatContainer() && chat->chatContainer()->isReady();
    });
    return chat;
}

ChatEntry* entryOf(Chat* chat, int nodeId) {
    for (ChatEntry* entry : chat->chatContainer()->items())
        if (entry->node() && entry->node()->id == nodeId) return entry;
    return nullptr;
}

// Whether the entry is shown within the list's visible window.
bool onScreen(Chat* chat, const ChatEntry* entry) {
    const ui::ScrollContainer* scroll = chat->chatContainer()->scrollContent();
    const double top = entry->y() - scroll->verticalScrollPosition();
    return entry->visible() && entry->height() > 0 && top + entry->height() > 0 && top < scroll->viewHeight();
}

// "id:status" of each node, for a failure's message.
std::string statuses(InProcessGame& game, const QList<int>& ids) {
    std::string out;
    for (int id : ids)
        if (const Node* n = game.app->nodesModel()->getNodeById(id))
            out += " " + std::to_string(id) + ":" + n->statusName().toStdString();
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

    ASSERT_TRUE(game.pump([&] { return chat->decisionContainer()->textInput() != nullptr; }, 120000))
        << "no name prompt";
    game.run(500);
    game.tap(chat->decisionContainer()->textInput());
    chat->decisionContainer()->textInput()->insertText(QStringLiteral("Max"));
    game.tap(chat->decisionContainer()->confirmButton());

    // The picture, and the message after it.
    ASSERT_TRUE(game.pump(
        [&] {
            const Node* next = game.app->nodesModel()->getNodeById(AFTER_PICTURE);
            return entryOf(chat, FIRST_PICTURE) && next && next->status == NodeStatus::Finished;
        },
        180000))
        << "the picture did not arrive:" << statuses(game, {1002, 1003, 1004, 1005, FIRST_PICTURE});
    game.run(2000);

    // The player looks back to the top, with the mouse wheel and with a finger.
    for (const char* how : {"wheel", "drag"}) {
        SCOPED_TRACE(how);
        chat->chatContainer()->scrollToEnd(true, 0);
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
        ASSERT_TRUE(game.stage()->saveScreenshot(screenshotPath(
            QStringLiteral("chat_first_message_after_picture_%1.png").arg(QLatin1String(how)))));

        ChatEntry* first = entryOf(chat, FIRST_MESSAGE);
        ASSERT_NE(first, nullptr) << "the first message left the list";
        EXPECT_TRUE(onScreen(chat, first))
            << "at " << first->y() << ", height " << first->height() << ", visible " << first->visible();
        ChatEntry* marker = nullptr;
        for (ChatEntry* entry : chat->chatContainer()->items())
            if (entry->type() == QLatin1String("newmessage")) marker = entry;
        ASSERT_NE(marker, nullptr) << "the new-message marker left the list";
        EXPECT_TRUE(onScreen(chat, marker));
        EXPECT_LT(marker->y(), first->y());
    }
}

namespace {

// One node line of a trace: a node a chat showed.
struct Shown {
    int id = 0;
    int chatType = 0;
    QString time;
};

QList<Shown> shownNodes(const QString& trace) {
    QList<Shown> out;
    for (const QJsonObject& line : testsupport::traceLines(trace))
        if (line.value("kind").toString() == QLatin1String("node"))
            out << Shown{line.value("name").toString().toInt(), line.value("chat_type_id").toInt(),
                         line.value("time").toString()};
    return out;
}

struct StoredNode {
    int chatType = 0;
    QString type, status, clock;
    int sort = 0;
    QJsonObject payload;
};

QHash<int, StoredNode> storedNodes(const QString& storage) {
    QHash<int, StoredNode> nodes;
    for (const QStringList& row :
         testsupport::readRows(storage + "/assets/db/VesperineDB.db",
                               "SELECT id, chat_type_id, type, status, sort, date_start, payload FROM nodes"))
        nodes.insert(row.value(0).toInt(),
                     {row.value(1).toInt(), row.value(2), row.value(3), row.value(5), row.value(4).toInt(),
                      QJsonDocument::fromJson(row.value(6).toUtf8()).object()});
    return nodes;
}

// A played node that every chat shows as a bubble of its own, whoever plays it.
bool alwaysShown(const StoredNode& n) {
    const QString noanswer = n.payload.value("noanswer").toVariant().toString();
    const QString gendertype = n.payload.value("gendertype").toString();
    if (!gendertype.isEmpty() && gendertype != QLatin1String("default")) return false;
    if (n.type == QLatin1String("decision"))
        return n.status == QLatin1String("chosen") && (noanswer.isEmpty() || noanswer == QLatin1String("0"));
    const bool played = n.status == QLatin1String("finished") || n.status == QLatin1String("start");
    return played && (n.type == QLatin1String("text") || n.type == QLatin1String("textuser") ||
                      n.type == QLatin1String("image"));
}

// The local zone for a run: an afternoon hour now, so that the two clocks read apart (15:xx on
// the 24-hour clock, 03:xx on the 12-hour one) and no clock passes noon or midnight in the run.
QString afternoonZone() {
    const int utcHour = QDateTime::currentDateTimeUtc().time().hour();
    int offset = (15 - utcHour + 24) % 24;
    if (offset > 12) offset -= 24;
    // POSIX counts the hours west of Greenwich as positive.
    return QStringLiteral("VES%1%2").arg(offset > 0 ? "-" : "+").arg(std::abs(offset));
}

int minutesOf(const QString& clock) {
    return clock.left(2).toInt() * 60 + clock.mid(3, 2).toInt();
}

} // namespace

// The flow test plays the first minutes of the story in each language; the trace's node lines
// are what its chats showed: every played message once, in the order played, with times that
// never go backwards, in the one clock of the language, each the clock the node keeps.
TEST(ChatShownE2E, TheFirstMinutesShowEveryPlayedNodeOnceInOrderWithOneClock) {
    const QStringList languages = {"de", "en", "fr"};
    const QString zone = afternoonZone();
    QList<std::shared_ptr<QTemporaryDir>> storages;
    QList<QStringList> arguments, environments;
    for (const QString& language : languages) {
        storages << std::make_shared<QTemporaryDir>();
        arguments << flowTestArguments(storages.last()->path(), storages.last()->filePath("t.jsonl"), 1,
                                       20000);
        environments << QStringList{"LC_ALL=" + language + "_" + language.toUpper() + ".UTF-8", "TZ=" + zone};
    }
    const QList<GameRun> runs = runGamesTogether(arguments, 120000, environments);

    for (int i = 0; i < languages.size(); ++i) {
        const QString& language = languages[i];
        SCOPED_TRACE(language.toStdString());
        ASSERT_TRUE(runs[i].finished);
        EXPECT_EQ(runs[i].exitCode, 1) << "the story should still run at the end of its first minutes";
        const QString storage = storages[i]->path();
        const QString trace = storages[i]->filePath("t.jsonl");
        EXPECT_EQ(
            testsupport::readRows(storage + "/assets/db/VesperineDB.db", "SELECT language FROM settings")
                .value(0)
                .value(0)
                .toStdString(),
            language.toStdString());
        EXPECT_TRUE(traced(trace, "error").isEmpty()) << traced(trace, "error").join('\n').toStdString();
        ASSERT_EQ(traced(trace, "step").count("init"), 1) << "a reload builds every chat anew";

        const QHash<int, StoredNode> stored = storedNodes(storage);
        const QList<Shown> shown = shownNodes(trace);
        ASSERT_GE(shown.size(), 20) << "too little of the story was played";
        QHash<int, QList<Shown>> byChat;
        QSet<int> seen;
        for (const Shown& s : shown) {
            SCOPED_TRACE("node " + std::to_string(s.id));
            EXPECT_FALSE(seen.contains(s.id)) << "shown twice";
            seen.insert(s.id);
            ASSERT_TRUE(stored.contains(s.id));
            EXPECT_EQ(stored[s.id].chatType, s.chatType);
            EXPECT_EQ(stored[s.id].clock.toStdString(), s.time.toStdString())
                << "the clock shown is the one the node keeps";
            const int hour = s.time.left(2).toInt();
            if (language == QLatin1String("en")) {
                EXPECT_TRUE(hour >= 1 && hour <= 12) << s.time.toStdString() << " is no 12-hour clock";
            } else {
                EXPECT_GE(hour, 13) << s.time.toStdString() << " is no 24-hour clock";
            }
            byChat[s.chatType] << s;
        }
        for (auto it = byChat.cbegin(); it != byChat.cend(); ++it) {
            SCOPED_TRACE("chat " + std::to_string(it.key()));
            const QList<Shown>& chat = it.value();
            for (int k = 1; k < chat.size(); ++k) {
                SCOPED_TRACE("node " + std::to_string(chat[k].id));
                EXPECT_LE(stored[chat[k - 1].id].sort, stored[chat[k].id].sort) << "out of the order played";
                EXPECT_LE(minutesOf(chat[k - 1].time), minutesOf(chat[k].time)) << "the time went back";
            }
        }
        // Every message played in a chat the player has seen is in it.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            if (!byChat.contains(it->chatType) || !alwaysShown(*it)) continue;
            EXPECT_TRUE(seen.contains(it.key())) << "node " << it.key() << " (" << it->type.toStdString()
                                                 << ", " << it->status.toStdString() << ") never shown";
        }
    }
}

namespace {

constexpr int MARA_OFFLINE = 1013; // the delay that ends Mara's first chapter: "Mara ist jetzt offline"

// The game on that storage started again, up to its contact list.
void restartToContactList(InProcessGame& game) {
    ASSERT_TRUE(game.pump([&] { return game.app->isStarted() && game.app->activePage(); }, 60000, 30000));
    game.run(2000);
    if (auto* chat = dynamic_cast<Chat*>(game.app->activePage())) {
        game.tap(chat->backBtn());
        game.run(1000);
    }
    ASSERT_TRUE(game.pump([&] { return game.app->activePageName() == QLatin1String("ContainerPage"); }))
        << game.traced("page").join(' ').toStdString();
    game.run(1000);
}

// The status lines and the new-message marker of a chat, as the player sees them: each that lies
// in the list's window is drawn, opaque, with its text; shot is the screenshot of the chat as it
// opens.
void expectLinesDrawn(InProcessGame& game, Chat* chat, const QString& shot) {
    SCOPED_TRACE(shot.toStdString());
    // As the chat opens: every line within the list's window is drawn.
    game.run(1500);
    {
        const ui::ScrollContainer* scroll = chat->chatContainer()->scrollContent();
        const double start = scroll->verticalScrollPosition(), end = start + scroll->viewHeight();
        for (ChatEntry* entry : chat->chatContainer()->items()) {
            if (entry->type() != QLatin1String("textstatus") && entry->type() != QLatin1String("newmessage"))
                continue;
            if (entry->y() + entry->height() < start || entry->y() > end) continue;
            EXPECT_TRUE(entry->visible() && entry->alpha() > 0.99)
                << entry->type().toStdString() << " at " << entry->y() << " is a blank gap as the chat opens";
        }
    }
    ASSERT_TRUE(game.stage()->saveScreenshot(screenshotPath(shot)));
    chat->chatContainer()->scrollToEnd(true, 0);
    game.run(1500);
    int lines = 0;
    for (ChatEntry* entry : chat->chatContainer()->items()) {
        if (entry->type() != QLatin1String("textstatus") && entry->type() != QLatin1String("newmessage"))
            continue;
        // Scrolled into view as a player would, then given time for its fade.
        const ui::ScrollContainer* scroll = chat->chatContainer()->scrollContent();
        chat->chatContainer()->scrollContent()->scrollToPosition(
            0, std::clamp(entry->y() - scroll->viewHeight() / 2, 0.0, scroll->maxVerticalScrollPosition()));
        chat->chatContainer()->refreshList();
        game.run(1500);
        ++lines;
        SCOPED_TRACE(entry->type().toStdString() +
                     (entry->node() ? " " + std::to_string(entry->node()->id) : ""));
        EXPECT_TRUE(onScreen(chat, entry)) << "at " << entry->y() << ", visible " << entry->visible();
        EXPECT_GT(entry->alpha(), 0.99) << "a blank gap";
        EXPECT_GT(entry->width(), 20);
    }
    EXPECT_GE(lines, 2) << "the chat holds neither its marker nor its status line";
}

} // namespace

// A chat opened after the game started again shows its status lines ("Mara ist jetzt offline")
// and its new-message marker as the chat showed them before, and so does one opened after a
// reload.
TEST(ChatShownE2E, StatusLinesAndTheMarkerShowInAChatReopenedAfterARestart) {
    const QStringList languages = {"de", "en", "fr"};
    QList<std::shared_ptr<QTemporaryDir>> storages;
    QList<QStringList> arguments, environments;
    for (const QString& language : languages) {
        storages << std::make_shared<QTemporaryDir>();
        arguments << flowTestArguments(storages.last()->path(), storages.last()->filePath("t.jsonl"), 1,
                                       20000);
        environments << QStringList{"LC_ALL=" + language + "_" + language.toUpper() + ".UTF-8"};
    }
    const QList<GameRun> runs = runGamesTogether(arguments, 120000, environments);

    for (int i = 0; i < languages.size(); ++i) {
        SCOPED_TRACE(languages[i].toStdString());
        ASSERT_TRUE(runs[i].finished);
        const QString storage = storages[i]->path();
        ASSERT_EQ(storedNodes(storage).value(MARA_OFFLINE).status.toStdString(), "finished")
            << "the flow test did not reach the end of Mara's first chapter";

        InProcessGame game(storage);
        ASSERT_NO_FATAL_FAILURE(restartToContactList(game));
        Chat* chat = openChat(game, MARA);
        ASSERT_NE(chat, nullptr);
        ASSERT_NE(entryOf(chat, MARA_OFFLINE), nullptr) << "the status line is not in the history";
        ASSERT_NO_FATAL_FAILURE(expectLinesDrawn(
            game, chat, QStringLiteral("chat_status_after_restart_%1.png").arg(languages[i])));

        // A theme reload builds every chat anew.
        game.app->reload();
        ASSERT_NO_FATAL_FAILURE(restartToContactList(game));
        chat = openChat(game, MARA);
        ASSERT_NE(chat, nullptr);
        ASSERT_NO_FATAL_FAILURE(expectLinesDrawn(
            game, chat, QStringLiteral("chat_status_after_reload_%1.png").arg(languages[i])));
    }
}
