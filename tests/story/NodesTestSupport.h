#pragma once
// Small fixture stories for the story engine's tests, on the shared stage: each test writes the
// rows it needs into the stage's fresh database (no settings row, no texts: the test states
// them), then start() makes a complete start on the manual clock and hands out the story's models.
#include "core/Start.h"
#include "data/AppServices.h"
#include "data/DBConnection.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "platform/time/Clock.h"
#include "story/ChaptersModel.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"
#include "support/GameStage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

class StoryTest : public testsupport::GameStage {
protected:
    StoryTest() : GameStage(Options::ownRows()) {}
    void SetUp() override {
        GameStage::SetUp();
        NodesModel::relays() = {};
    }
    void TearDown() override {
        GameStage::TearDown();
        NodesModel::relays() = {};
    }

    // The rows of the stage's database, straight to the file beside the game's connection.
    class StoryDb {
    public:
        explicit StoryDb(StoryTest& test) : test_(test) {}
        void run(const char* sql) { test_.run(sql); }
        void run(const QByteArray& sql) { test_.run(sql.constData()); }
        // One value of the first row of a query, as text ("<none>" for no row), once the queue is idle.
        QString value(const char* sql) { return test_.value(sql); }
        QString path() const { return test_.dbPath(); }
        // The SQL text of every statement the game's connection reported as failed.
        QStringList failedSql() const { return test_.failedSql; }

    private:
        StoryTest& test_;
    };

    // The one settings row; call before start().
    void settingsRow(const char* language = "de", const char* writingspeed = "normal", int skipDelays = 0,
                     int nodeSort = 0) {
        db.run(
            QStringLiteral("INSERT INTO settings (language, writingspeed, skip_delays, node_sort, currency) "
                           "VALUES ('%1', '%2', %3, %4, 0)")
                .arg(QString::fromUtf8(language), QString::fromUtf8(writingspeed))
                .arg(skipDelays)
                .arg(nodeSort)
                .toUtf8());
    }

    // One node row; payload is JSON text (written as it stands, so broken JSON can be stored).
    void addNode(int id, const char* type, const char* payload = "{}", const char* status = "closed",
                 int chapter = 50000, int chatType = 1, int sort = 0, const char* dateStart = "-1") {
        db.run(
            QStringLiteral("INSERT INTO nodes (id, chapter_id, type, type_default, payload, status, sort, "
                           "date_start, chat_type_id) VALUES (%1, %2, '%3', '%3', '%4', '%5', %6, '%7', %8)")
                .arg(id)
                .arg(chapter)
                .arg(QString::fromUtf8(type), QString::fromUtf8(payload).replace("'", "''"),
                     QString::fromUtf8(status))
                .arg(sort)
                .arg(QString::fromUtf8(dateStart))
                .arg(chatType)
                .toUtf8());
    }
    void addText(const char* key, const QString& text, const char* language = "de") {
        db.run(QStringLiteral(
                   "INSERT INTO texts (identifier, language, text, gender) VALUES ('%1', '%2', '%3', '')")
                   .arg(QString::fromUtf8(key), QString::fromUtf8(language), QString(text).replace("'", "''"))
                   .toUtf8());
    }
    void addVariable(int id, const char* name, const char* value, const char* type = "counter") {
        db.run(QStringLiteral(
                   "INSERT INTO variables (id, type, name, value, value_default) VALUES (%1, '%2', '%3', "
                   "'%4', '%4')")
                   .arg(id)
                   .arg(QString::fromUtf8(type), QString::fromUtf8(name), QString::fromUtf8(value))
                   .toUtf8());
    }
    void addChatType(int id, int relationship = 0, const char* groupchatTitle = "") {
        db.run(QStringLiteral(
                   "INSERT INTO chat_types (id, name, relationship, groupchat_title, sort) VALUES (%1, "
                   "'contact_%1', %2, '%3', %1)")
                   .arg(id)
                   .arg(relationship)
                   .arg(QString::fromUtf8(groupchatTitle))
                   .toUtf8());
    }
    void addChapter(int id, int sort, int chapterId, int chatType) {
        db.run(QStringLiteral(
                   "INSERT INTO chapters (id, sort, chapter_id, chat_type_id) VALUES (%1, %2, %3, %4)")
                   .arg(id)
                   .arg(sort)
                   .arg(chapterId)
                   .arg(chatType)
                   .toUtf8());
    }

    // A complete start on the rows written so far, every model loaded; the story's models at hand.
    void start() {
        GameStage::start();
        Start& begun = Start::current();
        settings = &begun.settingsModel();
        lang = &begun.langModel();
        variables = &begun.variablesModel();
        chatTypes = &begun.chatTypesModel();
        chapters = &begun.chaptersModel();
        tutorials = &begun.tutorialsModel();
        nodes = &begun.nodesModel();
    }

    // A reload's end of the start: the models go whole (their pointers here read null).
    void quit() {
        GameStage::quit();
        settings = nullptr;
        lang = nullptr;
        variables = nullptr;
        chatTypes = nullptr;
        chapters = nullptr;
        tutorials = nullptr;
        nodes = nullptr;
    }

    Node& node(int id) {
        Node* n = nodes->getNodeById(id);
        EXPECT_NE(n, nullptr) << "node " << id;
        static Node none;
        return n ? *n : none;
    }
    static QList<int> ids(const NodeList& list) {
        QList<int> out;
        for (const Node* n : list)
            out << n->id;
        return out;
    }
    static QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }
    static void advance(qint64 ms) { timekeeping::Clock::instance().advance(ms); }
    // Everything queued and due now has run, the engine's writes among them.
    void settle() {
        if (nodes) nodes->flushWrites();
        GameStage::settle();
    }

    StoryDb db{*this};
    SettingsModel* settings = nullptr;
    LanguageModel* lang = nullptr;
    VariablesModel* variables = nullptr;
    ChatTypesModel* chatTypes = nullptr;
    ChaptersModel* chapters = nullptr;
    TutorialsModel* tutorials = nullptr;
    NodesModel* nodes = nullptr;
};
