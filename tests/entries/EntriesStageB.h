#pragma once
// The stage of the contact-side entry tests: the page-frame stage (hub, baked art, manual clock,
// shipped theme) plus the chapters model, a chat page of the test's chat type with a plain list
// host, helpers to write story nodes, and a probe of what the entries report to the hub.
#include "EntrySounds.h"
#include "chat/Chat.h"
#include "data/AppServices.h"
#include "entries/ChatEntry.h"
#include "entries/ContactBubbleSupport.h"
#include "frame/FrameStage.h"
#include "media/PictureShow.h"
#include "platform/device/Storage.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/media/SoundPool.h"
#include "platform/ui/ScrollContainer.h"
#include "story/ChaptersModel.h"
#include "support/TestHub.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

class EntriesStageB : public FrameStage {
protected:
    void SetUp() override {
        FrameStage::SetUp();
        contactBubble::resetReported();
        device::Storage::setApplicationStorage(storage.path());
    }

    void TearDown() override {
        AppServices::reset();
        delete list;
        list = nullptr;
        chat.reset();
        FrameStage::TearDown();
        device::Storage::setApplicationStorage(QString());
    }

    // A contact (or group) the entries can name as speaker or chat.
    void addChatType(int id, const char* name, const char* avatar, int groupchat = 0,
                     const char* colorGroupchat = "", int beobachtung = 0) {
        run(QStringLiteral(
                "INSERT INTO chat_types (id, sort, name, avatar, active, is_available, chatlist_show, "
                "is_groupchat, color_groupchat, is_beobachtung) VALUES (%1, %1, '%2', '%3', 1, 1, 1, %4, "
                "'%5', %6)")
                .arg(id)
                .arg(QString::fromUtf8(name), QString::fromUtf8(avatar))
                .arg(groupchat)
                .arg(QString::fromUtf8(colorGroupchat))
                .arg(beobachtung)
                .toUtf8()
                .constData());
    }

    // A node of the chat type with its payload (a JSON object).
    void addNode(int id, int chatTypeId, const char* type, const char* status, const QJsonObject& payload,
                 int clicks = 0, const char* time = "21:47") {
        QString json = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
        run(QStringLiteral(
                "INSERT INTO nodes (id, chapter_id, type, type_default, payload, status, sort, "
                "date_start, chat_type_id, clicks) VALUES (%1, 1, '%2', '%2', '%3', '%4', %1, '%5', %6, "
                "%7)")
                .arg(id)
                .arg(QString::fromUtf8(type), json.replace('\'', QStringLiteral("''")),
                     QString::fromUtf8(status), QString::fromUtf8(time))
                .arg(chatTypeId)
                .arg(clicks)
                .toUtf8()
                .constData());
    }

    void addChapter(int sort, int chapterId, int chatTypeId, const char* code, int codeActive, int isActive) {
        run(QStringLiteral("INSERT INTO chapters (sort, chapter_id, chat_type_id, activationcode, "
                           "activationcode_active, is_active) VALUES (%1, %2, %3, '%4', %5, %6)")
                .arg(sort)
                .arg(chapterId)
                .arg(chatTypeId)
                .arg(QString::fromUtf8(code))
                .arg(codeActive)
                .arg(isActive)
                .toUtf8()
                .constData());
    }

    // The stage with the models, a chat page of chatTypeId and the list host on the page layer.
    void startEntries(int chatTypeId = 1) {
        start();
        chat = std::make_unique<Chat>(contactBubble::chatTypeById(chatTypeId));
        list = new ui::ScrollContainer(640, 1136);
        app->bottomLayer()->addChild(list);
        stage()->start();
        app->addEventListener(
            App::ABLAUFTEST_UPDATE, [this](const display::Event& e) { flowLog << e.data.toMap(); }, app);
    }

    Node* node(int id) { return app->nodesModel()->getNodeById(id); }

    // Adds the entry to the list host at y, lets its 1 ms self-show run and returns it.
    template <class E> E* place(E* entry, double y = 0) {
        entry->setY(y);
        list->content()->addChild(entry);
        advance(1);
        return entry;
    }

    // Ends every fade and delay of the entries.
    static void finish(qint64 ms = 600) { advance(ms); }

    static QRectF boundsIn(const display::DisplayObject* obj, const display::DisplayObject* space) {
        return obj->getBounds(space);
    }

    int soundsPlaying() const { return int(entrySoundsPlaying().size()); }

    // Closes the picture viewers a tap opened, as the player's tap on them would.
    void closeViewer() {
        QList<PictureShow*> open;
        for (display::DisplayObject* child : app->middleLayer()->children())
            if (auto* viewer = dynamic_cast<PictureShow*>(child)) open << viewer;
        for (PictureShow* viewer : open)
            viewer->hide();
        advance(1000);
    }

    void flowTestOn() {
        AppServices::hooks().ablauftestActive = [] { return true; };
    }

    // A drag from one point to another with a few moves in between.
    void drag(QPointF from, QPointF to) {
        stage()->injectTouch(display::TouchPhase::Began, from);
        for (int i = 1; i <= 4; ++i) {
            stage()->injectTouch(display::TouchPhase::Moved, from + (to - from) * (i / 4.0));
            advance(16);
        }
        stage()->injectTouch(display::TouchPhase::Ended, to);
    }

    // A story picture file in storage under assets/picture/ (sub may be "en/").
    QString storePicture(const QString& sub, const QString& name, int w, int h,
                         QColor color = QColor(90, 110, 140)) {
        QDir().mkpath(storage.filePath(QStringLiteral("assets/picture/") + sub));
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(color);
        const QString path = storage.filePath(QStringLiteral("assets/picture/") + sub + name + ".png");
        img.save(path);
        return path;
    }

    QTemporaryDir storage;
    std::unique_ptr<Chat> chat;
    ui::ScrollContainer* list = nullptr; // owned by the page layer
    QList<QVariantMap> flowLog;
};
