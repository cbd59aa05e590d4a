#pragma once
// The stage the player-side entry tests run on: the page-frame stage (hub, baked art, manual
// clock, the shipped theme), a chat page with its list for the entries to ask, nodes held by the
// test, a temporary application storage, and no audio device.
#include "frame/FrameStage.h"

#include "EntrySounds.h"
#include "chat/Chat.h"
#include "chat/ChatList.h"
#include "entries/ContactBubbleSupport.h"
#include "entries/PlayerSideLook.h"
#include "platform/device/Storage.h"
#include "platform/display/Sprite.h"
#include "platform/media/AudioOutput.h"
#include "story/Node.h"
#include "story/UsernamesoundsModel.h"
#include "support/TestHub.h"

#include <QJsonDocument>
#include <list>

class EntriesStageA : public FrameStage {
protected:
    void SetUp() override {
        FrameStage::SetUp();
        media::setAudioOutputOverride(false);
        contactBubble::resetReported();
        device::Storage::setApplicationStorage(storage_.path());
    }

    void TearDown() override {
        chats_.clear();
        FrameStage::TearDown();
        media::setAudioOutputOverride(std::nullopt);
        contactBubble::resetReported();
    }

    // Starts the hub with the frame loop running (sounds only play then) and a host for entries.
    void begin() {
        start();
        stage()->start();
        host = app->addChild(new display::Sprite());
    }

    // A chat page of chatTypeId (its record as the chat types model holds it). Its list is the
    // chat screen's; without one the entries find the list at rest.
    Chat* chat(int chatTypeId) {
        const ChatType* row = app->chatTypesModel()->getTypeById(chatTypeId);
        chats_.push_back(std::make_unique<Chat>(row ? row->toMap() : QVariantMap()));
        return chats_.back().get();
    }

    // A node held for the test, as the node store would hold it.
    Node* node(const char* type, const char* payloadJson, int chatTypeId = 1, const char* time = "21:47") {
        Node n;
        n.id = int(nodes_.size()) + 1000;
        n.setType(QString::fromLatin1(type));
        n.setTypeDefault(QString::fromLatin1(type));
        n.status = NodeStatus::Finished;
        n.chat_type_id = chatTypeId;
        n.date_start = QString::fromLatin1(time);
        n.nodePayload = QJsonDocument::fromJson(QByteArray(payloadJson)).object();
        nodes_.push_back(n);
        return &nodes_.back();
    }

    // Adds an entry to the host at y (the list would place it) and lets its build run.
    template <class E> E* add(E* entry, double y = 100) {
        entry->setY(y);
        host->addChild(entry);
        return entry;
    }

    // The sound files that are playing now, by name ("message_user").
    QStringList soundsPlaying() const { return entrySoundsPlaying(); }

    // The "log" reports that reached the flow test's panel.
    void listenToFlowTest() {
        app->addEventListener(App::ABLAUFTEST_UPDATE, [this](const display::Event& e) {
            const QVariantMap data = e.data.toMap();
            if (data.value("kind") == "log") flowLog << data.value("message").toString();
        });
    }

    QString storagePath() const { return storage_.path(); }

    display::Sprite* host = nullptr;
    QStringList flowLog;

private:
    QTemporaryDir storage_;
    std::list<Node> nodes_;
    std::vector<std::unique_ptr<Chat>> chats_;
};
