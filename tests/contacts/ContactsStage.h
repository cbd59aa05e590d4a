/*
 * Builds on the page-frame stage so that a test can write a full contact row into the database
 * with one call. The row is plain SQL, so a test adds its contacts first and starts the
 * application afterwards.
 */
#pragma once
// The page-frame stage with the contacts' helpers; the start loads the rows each test adds first.
#include "core/Start.h"
#include "frame/FrameStage.h"

#include "contacts/LinksModel.h"
#include "contacts/MediaModel.h"
#include "contacts/NotesModel.h"
#include "media/BackgroundloadsModel.h"
#include "media/GalleriesModel.h"
#include "platform/display/DisplayObjectContainer.h"
#include "support/FindAll.h"
#include "support/TestHub.h"

#include <functional>

// Shared base of the contacts tests; it adds no state of its own.
class ContactsStage : public FrameStage {
protected:
    // A contact with the fields the details read.
    void addDetailsContact(int id, const char* name, const char* avatar, int relationship, int groupchat = 0,
                           const char* members = "", int online = 1, int galleryGroup = 0,
                           const char* note = "") {
        // The id also serves as the sort value. Texts go into the statement unescaped, so they
        // must hold no single quote and no percent sign followed by a digit.
        run(QStringLiteral(
                "INSERT INTO chat_types (id, sort, name, avatar, active, is_available, chatlist_show, "
                "online_status, relationship, is_groupchat, groupchat_title, gallery_group_id, note) "
                "VALUES (%1, %1, '%2', '%3', 0, 1, 1, %4, %5, %6, '%7', %8, '%9')")
                .arg(id)
                .arg(QString::fromUtf8(name), QString::fromUtf8(avatar))
                .arg(online)
                .arg(relationship)
                .arg(groupchat)
                .arg(QString::fromUtf8(members))
                .arg(galleryGroup)
                .arg(QString::fromUtf8(note))
                .toUtf8()
                .constData());
    }
};
