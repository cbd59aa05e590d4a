// A player part way into our story stores the game on the server and restores it on a fresh
// device, where the flow test plays it to its end. The story runs in game processes as CI runs
// it; the save and the restore go through the game's own popups and models, in this process,
// on the same storage folders, against the fake game server.
#include "GameProcess.h"
#include "InProcessGame.h"

#include "app/App.h"
#include "core/Config.h"
#include "frame/LanguageChoice.h"
#include "frame/LanguageChoiceOption.h"
#include "frame/Popup.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/ui/TextInput.h"
#include "story/NodesModel.h"
#include "storyview/Episodeinfo.h"
#include "storyview/PopupSavegame.h"
#include "storyview/PopupSavegameEnter.h"
#include "support/FakeGameServer.h"
#include "support/QueueFixture.h"
#include "support/TraceFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using testsupport::FakeGameServer;

namespace {

// Where the flow test stops on the first device: past the first collected media and the first
// chapter codes, well before the end (the whole story takes about 40 s of play).
constexpr int MIDWAY_MS = 20000;

struct NodeState {
    QString status;
    int sort = 0;
};

QString databasePath(const QString& storage) {
    return storage + QStringLiteral("/assets/db/") + Config::DB_NAME;
}

// The nodes of a stored game by id, read from its database.
QMap<int, NodeState> storedNodes(const QString& storage) {
    QMap<int, NodeState> nodes;
    for (const QStringList& row :
         testsupport::readRows(databasePath(storage), "SELECT id, status, sort FROM nodes"))
        nodes.insert(row.value(0).toInt(), {row.value(1), row.value(2).toInt()});
    return nodes;
}

// One value of the first row of a query on a stored game's database (empty without a row).
QString storedValue(const QString& storage, const char* query) {
    return testsupport::readRows(databasePath(storage), query).value(0).value(0);
}

// The lines of our story's nodes import file, the header first.
QList<QByteArray> storyNodeLines() {
    QFile nodes(QStringLiteral(TEST_SOURCE_DIR "/assets/db/content/nodes.csv"));
    return nodes.open(QIODevice::ReadOnly) ? nodes.readAll().split('\n') : QList<QByteArray>();
}

// The lowest chapter (by its sort, as nodes name it) that the story itself can send the player
// back to with a progress reset; the nodes of that chapter and later ones may be played anew.
int earliestResetChapter(const QList<QByteArray>& nodeLines) {
    QHash<int, int> sortOf; // chapter_id -> sort
    QFile chapters(QStringLiteral(TEST_SOURCE_DIR "/assets/db/content/chapters.csv"));
    if (chapters.open(QIODevice::ReadOnly))
        for (const QByteArray& line : chapters.readAll().split('\n').mid(1))
            if (!line.trimmed().isEmpty())
                sortOf.insert(line.split(';').value(2).toInt(), line.split(';').value(1).toInt());
    int earliest = std::numeric_limits<int>::max();
    const QRegularExpression target(QStringLiteral("\"next_chapter_id\":\"?(\\d+)"));
    for (const QByteArray& line : nodeLines)
        if (line.contains("\"resetprogress\":\"1\"") || line.contains("\"resetprogress\":1")) {
            const QRegularExpressionMatch m = target.match(QString::fromUtf8(line));
            if (m.hasMatch()) earliest = std::min(earliest, sortOf.value(m.captured(1).toInt(), 0));
        }
    return earliest;
}

// The chapter (by its sort) of every node of our story.
QHash<int, int> nodeChapters(const QList<QByteArray>& nodeLines) {
    QHash<int, int> chapters;
    for (const QByteArray& line : nodeLines.mid(1))
        if (!line.trimmed().isEmpty())
            chapters.insert(line.split(';').value(0).toInt(), line.split(';').value(1).toInt());
    return chapters;
}

bool played(const QString& status) {
    return status == QLatin1String("finished") || status == QLatin1String("chosen");
}

class SavegameE2E : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<FakeGameServer>();
        ASSERT_TRUE(server->isListening());
        server->storeSavegames();
    }
    QTemporaryDir deviceA, deviceB;
    std::unique_ptr<FakeGameServer> server;
};

} // namespace

TEST_F(SavegameE2E, AStoryStoredMidwayIsRestoredOnAFreshDeviceAndPlayedToItsEnd) {
    const QString traceA = deviceA.filePath("flow.jsonl"), traceB = deviceB.filePath("flow.jsonl");

    // 1. The first device plays part of the story; running out of time ends the flow test with 1.
    const GameRun first = runGame(flowTestArguments(deviceA.path(), traceA, 1, MIDWAY_MS), 60000);
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.exitCode, 1) << first.err.toStdString();
    EXPECT_TRUE(traced(traceA, "error").isEmpty()) << traced(traceA, "error").join('\n').toStdString();
    ASSERT_FALSE(traced(traceA, "log").contains("flow test: the story has ended"))
        << "the story ended before the save; the first device must stop earlier";

    // 2. Its player stores the game: profile's savegame choice, "Spielstand übertragen".
    QString code;
    QJsonObject record;
    {
        InProcessGame game(deviceA.path(), server->baseUrl());
        ASSERT_TRUE(game.pump([&] { return game.app->isStarted(); }));
        game.app->showPopupSavegame();
        auto* choice = game.popupView<PopupSavegame>("PopupSavegame");
        ASSERT_NE(choice, nullptr);
        ASSERT_FALSE(choice->waitsForPictures());
        game.tap(choice->generateButton());
        // The code, as the player reads it off the popup.
        ASSERT_TRUE(game.pump([&] {
            const Popup* popup = game.app->popup();
            if (!popup || !popup->visible() || !popup->label()) return false;
            const QRegularExpressionMatch m = QRegularExpression("\\d{6,10}").match(popup->label()->text());
            if (m.hasMatch()) code = m.captured();
            return m.hasMatch();
        })) << "no code was shown";
        EXPECT_TRUE(game.traced("error").isEmpty()) << game.traced("error").join('\n').toStdString();
        EXPECT_FALSE(game.traced("popup").contains("con_error_1571"));
    }
    ASSERT_EQ(server->count("savegames/create"), 1);
    auto traceHolds = [](const QString& file, const QString& text) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8());
    };
    EXPECT_FALSE(traceHolds(deviceA.filePath("inprocess.jsonl"), code)) << "the code stays out of the trace";
    record = server->storedSavegame(code);
    ASSERT_FALSE(record.isEmpty()) << "the server holds nothing under the shown code";
    // The currency went with the savegame.
    EXPECT_EQ(storedValue(deviceA.path(), "SELECT currency FROM settings"), "0");

    const QJsonArray savedNodes = record.value("nodes").toArray();
    QMap<int, NodeState> saved;
    for (const QJsonValue& v : savedNodes) {
        const QJsonObject n = v.toObject();
        saved.insert(n.value("id").toInt(), {n.value("status").toString(), n.value("sort").toInt()});
    }
    int savedPlayed = 0;
    for (const NodeState& n : saved)
        savedPlayed += played(n.status);
    ASSERT_GE(savedPlayed, 10) << "the save holds too little of the story to show a continuation";
    const QMap<int, NodeState> allNodes = storedNodes(deviceA.path());
    ASSERT_LT(savedPlayed, allNodes.size() - 9) << "the save holds almost the whole story";
    EXPECT_FALSE(record.value("media").toArray().isEmpty()) << "the save should carry collected media";

    // 3. A fresh device: the first start's language page, then the savegame choice, "Code
    // eingeben", the code typed, "Code einlösen".
    {
        InProcessGame game(deviceB.path(), server->baseUrl());
        // The preselected language, the intro, then the episode's page, whose start leads to the
        // main page.
        ASSERT_NO_FATAL_FAILURE(game.walkToContactList());
        // The fresh story has begun here; the restore replaces it.
        game.run(3000);
        game.app->showPopupSavegame();
        auto* choice = game.popupView<PopupSavegame>("PopupSavegame");
        ASSERT_NE(choice, nullptr);
        game.tap(choice->enterButton());
        auto* entry = game.popupView<PopupSavegameEnter>("PopupSavegameEnter");
        ASSERT_NE(entry, nullptr);
        game.tap(entry->codeInput());
        entry->codeInput()->insertText(code);
        game.tap(entry->enterButton());
        // The restore commits, the server hears of it, the game starts again from the tables.
        ASSERT_TRUE(game.pump(
            [&] {
                return !server->savegameConfirmations().isEmpty() && game.traced("step").count("init") >= 2 &&
                       game.app->isStarted();
            },
            60000, 30000))
            << game.traced("step").join(' ').toStdString();
        EXPECT_EQ(server->savegameConfirmations(), QList<bool>{true});
        EXPECT_TRUE(game.traced("error").isEmpty()) << game.traced("error").join('\n').toStdString();
    }
    EXPECT_FALSE(traceHolds(deviceB.filePath("inprocess.jsonl"), code)) << "the code stays out of the trace";
    // The restored tables hold the saved story exactly.
    const QMap<int, NodeState> restored = storedNodes(deviceB.path());
    for (auto it = restored.cbegin(); it != restored.cend(); ++it) {
        SCOPED_TRACE("node " + std::to_string(it.key()));
        if (!saved.contains(it.key())) {
            EXPECT_EQ(it->status, "closed");
            continue;
        }
        EXPECT_EQ(it->status, saved.value(it.key()).status);
        EXPECT_EQ(it->sort, saved.value(it.key()).sort);
    }
    const QJsonObject savedSettings = record.value("settings").toObject();
    EXPECT_EQ(storedValue(deviceB.path(), "SELECT node_sort FROM settings"),
              savedSettings.value("node_sort").toVariant().toString());
    EXPECT_EQ(storedValue(deviceB.path(), "SELECT username FROM settings"),
              savedSettings.value("username").toString());

    // 4. The flow test finishes the story on the second device.
    const GameRun second = runGame(flowTestArguments(deviceB.path(), traceB, 1, 540000), 120000);
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(traced(traceB, "error").isEmpty()) << traced(traceB, "error").join('\n').toStdString();
    EXPECT_TRUE(traced(traceB, "log").contains("flow test: the story has ended"));

    // It went on where the first device stopped: what was played there stays played, and was
    // not played again (a node played anew takes a new opening number) unless the story's own
    // progress reset sent the player back to its chapter; the rest of the story was played.
    const QMap<int, NodeState> finalNodes = storedNodes(deviceB.path());
    const QList<QByteArray> nodeLines = storyNodeLines();
    const int resetFloor = earliestResetChapter(nodeLines);
    const QHash<int, int> chapterOf = nodeChapters(nodeLines);
    int finalPlayed = 0, keptBeforeReset = 0;
    for (auto it = finalNodes.cbegin(); it != finalNodes.cend(); ++it) {
        finalPlayed += played(it->status);
        if (!played(saved.value(it.key()).status)) continue;
        SCOPED_TRACE("node " + std::to_string(it.key()));
        EXPECT_TRUE(played(it->status)) << it->status.toStdString();
        if (chapterOf.value(it.key()) >= resetFloor) continue;
        EXPECT_EQ(it->sort, saved.value(it.key()).sort) << "played again";
        ++keptBeforeReset;
    }
    EXPECT_GE(keptBeforeReset, 10) << "the story's first chapters were not carried over";
    EXPECT_GT(finalPlayed, savedPlayed + 5);

    EXPECT_GT(storedValue(deviceB.path(), "SELECT node_sort FROM settings").toInt(),
              savedSettings.value("node_sort").toVariant().toInt());
}
