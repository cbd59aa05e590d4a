#pragma once
// The hub on a 640 by 1136 stage with the baked art, the manual clock, and a temporary database
// made from the shipped schema (with the shipped theme), opened on the game's connection; the
// models the hub's hooks read are built by start(), after the test has added its rows. FakeChat
// stands in for a cached chat page.
#include "app/App.h"
#include "chat/ChatRelay.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/AppServices.h"
#include "data/DBConnection.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/Page.h"
#include "frame/ThemesModel.h"
#include "media/BackgroundloadsModel.h"
#include "media/ReflinksModel.h"
#include "minigame/GamelevelsModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "story/ChaptersModel.h"
#include "story/ChatTypesModel.h"
#include "story/Node.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"

#include "support/GameStage.h"
#include "support/QueueFixture.h"
#include "support/TestHub.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sqlite3.h>
#include <vector>

// A chat page of one chat type that records what the hub hands it.
class FakeChat : public Page, public ChatRelay {
public:
    explicit FakeChat(int chatTypeId) : id_(chatTypeId) {
        setName(QStringLiteral("FakeChat"));
        addEventListener(HIDE_FINISHED, [this](const display::Event&) { setVisible(false); });
    }
    ~FakeChat() override {
        for (display::DisplayObject* entry : entries)
            delete entry;
    }

    int relayChatTypeId() const override { return id_; }
    void refreshNodeEntry(const Node& node) override { calls << QStringLiteral("refresh %1").arg(node.id); }
    void replaceNode(const Node& node, display::DisplayObject* entry, const Node& nextNode,
                     std::function<void(const Node&)> cb) override {
        calls << QStringLiteral("replace %1 %2").arg(node.id).arg(entry ? "entry" : "none");
        if (entry) entries.push_back(entry);
        if (cb)
            timekeeping::Clock::instance().singleShot(
                100, [cb, nextNode] { cb(nextNode); }, this);
    }
    void removeAllNodes() override { calls << QStringLiteral("removeAll"); }
    void fixPositions(bool scroll) override { calls << QStringLiteral("fix %1").arg(scroll); }
    void setOnlineStatus() override { calls << QStringLiteral("online"); }
    bool isNextNodeSameType(const QString& kind, const Node& node) override {
        calls << QStringLiteral("same? %1 %2").arg(kind).arg(node.id);
        return sameType;
    }
    QRectF localBounds() const override { return QRectF(0, 0, 640, 1136); }

    QStringList calls;
    std::vector<display::DisplayObject*> entries;
    bool sameType = true;

private:
    int id_;
};

class HubStage : public testsupport::GameStage {
protected:
    HubStage() : GameStage(options()) {}
    static Options options() {
        Options o;
        o.settings = "INSERT INTO settings (language, currency, lifes, sound, music, app_id) "
                     "VALUES ('de', 10, 3, 0, 0, '0123456789abcdef')";
        o.shippedTexts = false;
        return o;
    }

    void SetUp() override {
        App::ablauftestFactory() = {};
        GameStage::SetUp();
    }

    void TearDown() override {
        GameStage::TearDown();
        App::ablauftestFactory() = {};
    }

    void sql(const char* statements) { run(statements); }
    void sql(const char* statement, const QVariantList& values) { run(statement, values); }
    // One value of the first row, as text ("<none>" for no row), straight from the file.
    QString value(const char* query) {
        settle();
        return GameStage::value(query);
    }

    static timekeeping::Clock& clock() { return timekeeping::Clock::instance(); }

    FakeChat* addChat(int chatTypeId) {
        auto* chat = new FakeChat(chatTypeId);
        app->bottomLayer()->addChild(chat);
        return chat;
    }
    static Node node(int id, int chatTypeId, const QString& type = QStringLiteral("text"),
                     const QJsonObject& payload = {}) {
        Node n;
        n.id = id;
        n.chat_type_id = chatTypeId;
        n.setType(type);
        n.nodePayload = payload;
        return n;
    }
    QVariantMap chatType(int id) const {
        const auto* row = app->chatTypesModel()->getTypeById(id);
        return row ? QVariantMap(*row) : QVariantMap{{"id", id}};
    }
};
