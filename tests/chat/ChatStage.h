#pragma once
// The stage the chat tests run on: the hub as root of a 640 by 1136 stage, the baked art, the
// manual clock, and a temporary database made from the shipped schema and theme. Each test
// writes its contacts, chapters, nodes and texts before start(), which builds the models the
// chat page reads, the writing queue and the story relays.
#include "app/App.h"
#include "chat/Chat.h"
#include "chat/ChatList.h"
#include "chat/ChatWriting.h"
#include "chat/DecisionContainer.h"
#include "chat/WritingQueue.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/AppServices.h"
#include "data/DBConnection.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/PageBg.h"
#include "frame/ThemesModel.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "platform/ui/ScrollContainer.h"
#include "story/ChapterGroupDynamicModel.h"
#include "story/ChapterProgression.h"
#include "story/ChaptersModel.h"
#include "story/ChatKindsModel.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"

#include "support/GameStage.h"
#include "support/QueueFixture.h"
#include "support/TestHub.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sqlite3.h>
#include <vector>

class ChatStage : public testsupport::GameStage {
protected:
    ChatStage() : GameStage(options()) {}
    static Options options() {
        Options o;
        o.settings.clear(); // each test writes its own (settingsRow)
        o.shippedTexts = false;
        return o;
    }

    void SetUp() override {
        NodesModel::relays() = {};
        ChatTypesModel::prevChattypeId = 0;
        GameStage::SetUp();
    }

    void TearDown() override {
        GameStage::TearDown();
        PageBg::bgEnques().clear();
        NodesModel::relays() = {};
        ChapterProgression::hooks() = {};
        ChatTypesModel::prevChattypeId = 0;
    }

    // The one settings row.
    void settingsRow(int skipDelays = 0, const char* writingspeed = "normal") {
        run("INSERT INTO settings (language, currency, lifes, sound, music, writingspeed, skip_delays, "
            "node_sort, app_id) VALUES ('de', 10, 3, 0, 0, ?, ?, 100, '0123456789abcdef')",
            {QString::fromUtf8(writingspeed), skipDelays});
    }
    void addChatType(int id, const char* name, int active = 1) {
        run("INSERT INTO chat_types (id, sort, name, avatar, active, is_available, chatlist_show, "
            "online_status, online_status_list) VALUES (?1, ?1, ?2, ?3, ?4, 1, 1, 1, 1)",
            {id, QString::fromUtf8(name), QStringLiteral("a%1").arg(id), active});
    }
    void addChapter(int id, int sort, int chatType) {
        run("INSERT INTO chapters (id, sort, chapter_id, chat_type_id, is_active) VALUES (?1, ?2, ?1, ?3, 1)",
            {id, sort, chatType});
    }
    // One node row; payload is JSON text.
    void addNode(int id, const char* type, const char* payload = "{}", const char* status = "closed",
                 int sort = 0, int chatType = 1, int chapter = 10, const char* dateStart = "12:00") {
        run("INSERT INTO nodes (id, chapter_id, type, type_default, payload, status, sort, date_start, "
            "chat_type_id) VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?6, ?7, ?8)",
            {id, chapter, QString::fromUtf8(type), QString::fromUtf8(payload), QString::fromUtf8(status),
             sort, QString::fromUtf8(dateStart), chatType});
    }
    void addText(const char* key, const QString& text) {
        run("INSERT INTO texts (identifier, language, text, gender) VALUES (?, 'de', ?, '')",
            {QString::fromUtf8(key), text});
    }
    void addVariable(int id, const char* name, const char* value) {
        run("INSERT INTO variables (id, type, name, value, value_default) VALUES (?1, 'input', ?2, ?3, ?3)",
            {id, QString::fromUtf8(name), QString::fromUtf8(value)});
    }

    // The start, the story's relays and the start's writing queue.
    void start() {
        GameStage::start();
        if (HasFatalFailure()) return;
        App::wireStoryRelays();
        startWritingQueue();
    }

    // The chat page of that chat type, opened the way the navigation opens it.
    Chat* openChat(int chatTypeId) {
        const ChatType* type = Start::current().chatTypesModel().getTypeById(chatTypeId);
        app->addPage(QStringLiteral("Chat"), type ? QVariantMap(*type) : QVariantMap{{"id", chatTypeId}});
        advance(20);
        advance(0);
        return app->chats().value(chatTypeId).data();
    }
    // Lets the chat run for waitMs until its answers are offered, then opens the answer panel
    // with a finger on it, as a player does; the caller checks that the list opened.
    void openAnswers(Chat* chat, qint64 waitMs) {
        advance(waitMs);
        ASSERT_TRUE(chat->decisionContainer()->decisionList());
        stage()->tap(QPointF(320, chat->decisionContainer()->y() + 60));
        advance(1000);
    }

    QString value(const char* sql) {
        settle();
        return GameStage::value(sql);
    }

    static timekeeping::Clock& clock() { return timekeeping::Clock::instance(); }
    // Advances in frames of 16 ms so that tweens and frame handlers run as in play.
    static void advance(qint64 ms) { testsupport::advanceInFrames(ms); }

    // The entries of a page's list in display order, by kind, without spacer.
    static QStringList kinds(Chat* chat) {
        QStringList out;
        for (ChatEntry* entry : chat->chatContainer()->items())
            if (entry->type() != QLatin1String("emptyspace")) out << entry->type();
        return out;
    }
    static QList<ChatEntry*> entries(Chat* chat, const QString& kind = QString()) {
        QList<ChatEntry*> out;
        for (ChatEntry* entry : chat->chatContainer()->items())
            if (entry->type() != QLatin1String("emptyspace") && (kind.isEmpty() || entry->type() == kind))
                out << entry;
        return out;
    }
    // The node ids of a page's entries that carry one, in display order.
    static QList<int> nodeIds(Chat* chat) {
        QList<int> out;
        for (ChatEntry* entry : chat->chatContainer()->items())
            if (entry->node() && entry->type() != QLatin1String("writing")) out << entry->node()->id;
        return out;
    }
    Node* node(int id) const { return Start::current().nodesModel().getNodeById(id); }
};
