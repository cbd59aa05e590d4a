#pragma once
// Small fixture stories for the story engine's tests: each test writes the rows it needs into a
// temporary copy of the shipped database (the story tables emptied first), then builds the
// models the engine asks (settings, texts, variables, chat types, chapters, tutorials, nodes)
// on the manual clock.
#include "../data/LocalDataDb.h"

#include "app/App.h"
#include "data/AppServices.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "platform/time/Clock.h"
#include "story/ChaptersModel.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"
#include "support/TestHub.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class StoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        timekeeping::Clock::instance().useManual();
        AppServices::reset();
        NodesModel::relays() = {};
    }
    void TearDown() override {
        App* app = testsupport::hub();
        // The engine first, so its last writes find the other models' slots already cleared.
        app->nodesModel = nullptr;
        app->settingsModel = nullptr;
        app->langModel = nullptr;
        app->variablesModel = nullptr;
        app->chatTypesModel = nullptr;
        app->chaptersModel = nullptr;
        app->tutorialsModel = nullptr;
        delete std::exchange(nodes, nullptr);
        LocalDataDb::settle();
        delete std::exchange(lang, nullptr);
        delete std::exchange(variables, nullptr);
        delete std::exchange(chatTypes, nullptr);
        delete std::exchange(chapters, nullptr);
        delete std::exchange(tutorials, nullptr);
        delete std::exchange(settings, nullptr);
        NodesModel::relays() = {};
        AppServices::reset();
        timekeeping::Clock::instance().cancelAll();
        timekeeping::Clock::instance().useReal();
    }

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

    // Builds the models from the rows written so far and waits until each has loaded.
    void start() {
        App* app = testsupport::hub();
        settings = new SettingsModel();
        variables = new VariablesModel();
        app->settingsModel = settings;
        app->variablesModel = variables;
        LocalDataDb::settle();
        lang = new LanguageModel();
        chatTypes = new ChatTypesModel();
        chapters = new ChaptersModel();
        tutorials = new TutorialsModel();
        nodes = new NodesModel();
        app->langModel = lang;
        app->chatTypesModel = chatTypes;
        app->chaptersModel = chapters;
        app->tutorialsModel = tutorials;
        app->nodesModel = nodes;
        app->wireStartModels();
        LocalDataDb::settle();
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
        LocalDataDb::settle();
    }

    LocalDataDb db;
    SettingsModel* settings = nullptr;
    LanguageModel* lang = nullptr;
    VariablesModel* variables = nullptr;
    ChatTypesModel* chatTypes = nullptr;
    ChaptersModel* chapters = nullptr;
    TutorialsModel* tutorials = nullptr;
    NodesModel* nodes = nullptr;
};
