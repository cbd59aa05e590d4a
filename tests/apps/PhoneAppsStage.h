#pragma once
// The apps' stage with what the phone's apps read from the start's models (diary notes, media),
// the shipped story's variables, tutorials and texts, and the container page opened on its
// "apps" tab.
#include "AppsStage.h"

#include "apps/Apps.h"
#include "apps/DiarynotesModel.h"
#include "contacts/MediaModel.h"
#include "core/Start.h"
#include "frame/ContainerPage.h"
#include "media/BackgroundloadsModel.h"
#include "platform/display/DisplayObjectContainer.h"
#include "story/Node.h"
#include "support/FindAll.h"

#include <QJsonDocument>
#include <functional>

class PhoneAppsStage : public AppsStage {
protected:
    // The shipped story's content the apps read, in the player's language.
    void useShippedStory(const char* language = "de", const char* gender = "male") {
        run("UPDATE settings SET language = ?, username = 'Robin'", {QString::fromLatin1(language)});
        shippedTexts();
        run("ATTACH DATABASE ? AS shipped", {QStringLiteral(TEST_ASSETS_DIR "/db/VesperineDB.db")});
        run("INSERT INTO variables SELECT * FROM shipped.variables;"
            "INSERT INTO tutorials (kind, status) SELECT kind, 0 FROM shipped.tutorials;"
            // The first start (the unknown caller, then the popup) lies behind a player whose
            // story has handed over notes and media; its call would cover every app.
            "UPDATE tutorials SET status = 2 WHERE kind = 'popup_firststart';"
            "INSERT INTO nodes (id, chapter_id, type, payload, status, sort, date_start, chat_type_id) "
            "SELECT id, chapter_id, type, payload, 'closed', 0, '-1', chat_type_id FROM shipped.nodes "
            "WHERE type IN ('diarynote', 'media');"
            "DETACH DATABASE shipped;");
        run("UPDATE variables SET value = ? WHERE name = 'geschlecht'", {QString::fromLatin1(gender)});
        // The theme chooser pages through the shipped theme, with its preview.
        run("UPDATE themes SET name = 'Nachtblau', filename = 'theme_nachtblau'");
    }

    // The container page on its apps tab.
    Apps* openApps() {
        app->addPage(QStringLiteral("ContainerPage"), {}, QStringLiteral("left"), {{"subpage", "apps"}});
        advance(500);
        return app->activeContainerPage() ? app->activeContainerPage()->apps() : nullptr;
    }

    // A tap in the middle of obj, and the frame that delivers it.
    void tapOn(const display::DisplayObject* obj) {
        tap(obj);
        advance(50);
    }

    // The shipped story's nodes of a type, in id order, as the chat plays them.
    QList<Node> storyNodes(const char* type) {
        QList<Node> nodes;
        const QString ids =
            value("SELECT group_concat(id) FROM (SELECT id FROM nodes WHERE type = ? ORDER BY id)",
                  {QString::fromLatin1(type)});
        for (const QString& id : ids.split(',', Qt::SkipEmptyParts)) {
            Node node;
            node.id = id.toInt();
            node.setType(QString::fromLatin1(type));
            node.nodePayload =
                QJsonDocument::fromJson(value("SELECT payload FROM nodes WHERE id = ?", {node.id}).toUtf8())
                    .object();
            nodes.append(node);
        }
        return nodes;
    }

    // Plays the story's "diarynote" nodes as the chat does.
    void playDiaryNotes() {
        for (const Node& node : storyNodes("diarynote"))
            app->addDiaryNote(node);
        settle();
    }
    // Hands the story's "media" nodes of that owner to the media model.
    void playMedia(int chatTypeId) {
        for (const Node& node : storyNodes("media"))
            if (node.nodePayload.value(QStringLiteral("chat_type_id")).toString().toInt() == chatTypeId)
                Start::current().mediaModel().addMedia(node.nodePayload);
        settle();
    }
};
