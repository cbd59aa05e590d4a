/*
 * Decides which chats are available, active and online, and tells listeners about each change
 * through events. The setters change the records in memory first and then write them, mostly
 * through saveChatType, which checks column names and reports the outcome; changes to the whole
 * table use a single UPDATE. Records are generic rows, so flags are read by column name and a
 * missing or NULL flag counts as 0. Chapter-based lookups go through the chapters model of the
 * current start. Pointers handed out refer to this model's rows and end with the next load.
 */
#include "story/ChatTypesModel.h"
#include "core/Log.h"

#include "core/Start.h"
#include "data/DBConnection.h"
#include "data/LanguageModel.h"
#include "platform/Trace.h"
#include "story/ChaptersModel.h"

#include <QPointer>
#include <QRegularExpression>

namespace {

const QString kId = QStringLiteral("id");
const QString kActive = QStringLiteral("active");
const QString kAvailable = QStringLiteral("is_available");
const QString kOnlineList = QStringLiteral("online_status_list");

int intOf(const ChatType& row, const QString& key) {
    return row.value(key).toInt();
}

// Copies the record, so the event data keeps the state of this moment even if the row changes
// later. Without a record the data is an invalid QVariant, which listeners have to expect.
QVariant eventData(const ChatType* row) {
    return row ? QVariant(QVariantMap(*row)) : QVariant();
}

// The changed and avatar events carry this id alone, whereas the available, active and removed
// events carry the whole record.
QVariant chatTypeIdData(int id) {
    return QVariantMap{{QStringLiteral("chattype_id"), id}};
}

} // namespace

// Entries have to be lower case, because they are compared with a name that has already been
// lowered.
const QStringList ChatTypesModel::USERNAME_EXEMPT = {QStringLiteral("alex"), QStringLiteral("kim"),
                                                     QStringLiteral("robin")};

ChatTypesModel::ChatTypesModel() : TableModel(QStringLiteral("SELECT * FROM chat_types ORDER BY sort, id")) {}

// Remembers the column names of the loaded table for isColumn. An empty result has no row to read
// them from, so the earlier names stay.
void ChatTypesModel::init(const DBRows& rows) {
    rows_ = rows;
    if (!rows_.isEmpty()) columns_ = rows_.first().keys();
}

// Gives the first match in sort order, which decides between several matching types.
ChatType* ChatTypesModel::findBy(const std::function<bool(const ChatType&)>& match) {
    for (ChatType& row : rows_)
        if (match(row)) return &row;
    return nullptr;
}

ChatType* ChatTypesModel::getTypeById(int id) {
    return findBy([id](const ChatType& r) { return intOf(r, kId) == id; });
}

const ChatType* ChatTypesModel::getTypeById(int id) const {
    for (const ChatType& row : rows_)
        if (intOf(row, kId) == id) return &row;
    return nullptr;
}

// Two steps: the sort leads to a chapter and its chat_type_id to the type. Null when either is
// missing.
ChatType* ChatTypesModel::getTypeByChapterSort(int chapter_sort) {
    const Chapter* chapter = Start::current().chaptersModel().getChapterBySort(chapter_sort);
    return chapter ? getTypeById(chapter->chat_type_id) : nullptr;
}

ChatType* ChatTypesModel::getTypeByChapterId(int chapter_id) {
    const Chapter* chapter = Start::current().chaptersModel().getChapterByChapterId(chapter_id);
    return chapter ? getTypeById(chapter->chat_type_id) : nullptr;
}

// Considers available types only, unlike saveLikeByGalleryGroupId, which writes to every type of
// the group.
ChatType* ChatTypesModel::getTypeByGalleryGroupId(int gallery_group_id) {
    return findBy([gallery_group_id](const ChatType& r) {
        return intOf(r, kAvailable) == 1 && intOf(r, QStringLiteral("gallery_group_id")) == gallery_group_id;
    });
}

// Several types can be active at once, because setTypeAvailable spares the excluded ones; this
// returns the first in sort order.
ChatType* ChatTypesModel::getActiveChatType() {
    return findBy([](const ChatType& r) { return intOf(r, kActive) == 1; });
}

// Looks for a chat that is running but hidden from the chat list; a NULL chatlist_show counts as
// hidden.
ChatType* ChatTypesModel::getBeobachtungsModusActive() {
    return findBy([](const ChatType& r) {
        return intOf(r, kAvailable) == 1 && intOf(r, kActive) == 1 &&
               intOf(r, QStringLiteral("chatlist_show")) == 0;
    });
}

QList<ChatType*> ChatTypesModel::getAvailableChatTypes() {
    QList<ChatType*> list;
    for (ChatType& row : rows_)
        if (intOf(row, kAvailable) == 1 && intOf(row, QStringLiteral("chatlist_show")) == 1)
            list.append(&row);
    return list;
}

// Makes one type active and switches off the other active ones, except those listed. With 3 and 5
// active, target 7 and exclusion {5}, type 3 goes off, 5 stays on, 7 comes on and prevChattypeId
// becomes 3. An unknown target still switches the others off, and the active event then carries no
// record.
void ChatTypesModel::setTypeAvailable(int chatTypeId, const QList<int>& groupTypeIdsExclude) {
    // Has to be read before the loop, which changes the active flags; 0 stands for no active type.
    const ChatType* before = getActiveChatType();
    prevChattypeId = before ? intOf(*before, kId) : 0;

    ChatType* target = nullptr;
    bool wasUnavailable = false;
    QList<ChatType*> deactivated;
    // All records change before the first save, since saves raise events and a listener should not
    // meet a half-changed list.
    for (ChatType& row : rows_) {
        const int id = intOf(row, kId);
        if (id == chatTypeId && !target) {
            target = &row;
            // Noted before the flag is overwritten, so the available event fires only when the
            // type really becomes available, not each time it becomes active again.
            wasUnavailable = intOf(row, kAvailable) == 0;
            // Inserted directly because saveChatType leaves a record's NULL field alone; without
            // this a NULL flag would change in the table but not in memory.
            row.insert(kAvailable, 1);
            row.insert(kActive, 1);
            row.insert(kOnlineList, 1);
        } else if (intOf(row, kActive) == 1 && !groupTypeIdsExclude.contains(id)) {
            row.insert(kActive, 0);
            row.insert(kOnlineList, 0);
            deactivated.append(&row);
        }
    }
    if (!target)
        logOnce(QStringLiteral("available:%1").arg(chatTypeId),
                QStringLiteral("no chat type %1 to make active").arg(chatTypeId));
    // The events carry the new state; the rows are written after, in this order.
    const QVariant data = eventData(target);
    if (target) saveChatType(*target, {{kAvailable, 1}, {kActive, 1}, {kOnlineList, 1}});
    for (ChatType* row : deactivated)
        saveChatType(*row, {{kActive, 0}, {kOnlineList, 0}});
    if (target && wasUnavailable) dispatchEventWith(CHATTYPE_AVAILABLE, false, data);
    dispatchEventWith(CHATTYPE_ACTIVE, false, data);
}

// Ends the active and online state of all types but leaves is_available, so they remain in the
// chat list. The event names no id because it concerns them all.
void ChatTypesModel::setTypesUnavailable() {
    for (ChatType& row : rows_) {
        row.insert(kActive, 0);
        row.insert(kOnlineList, 0);
    }
    DBConnection::getInstance()->exec(
        QStringLiteral("UPDATE chat_types SET active = ?, online_status_list = ?"), {0, 0},
        [](std::optional<qint64>) {});
    dispatchEventWith(CHATTYPE_CHANGED);
}

// Also withdraws is_available, so the type drops out of getAvailableChatTypes. The removed event
// is sent for an unknown id too, then without a record.
void ChatTypesModel::setTypeUnavailable(int chattype_id) {
    ChatType* row = getTypeById(chattype_id);
    if (row) {
        row->insert(kActive, 0);
        row->insert(kOnlineList, 0);
        row->insert(kAvailable, 0);
        saveChatType(*row, {{kActive, 0}, {kOnlineList, 0}, {kAvailable, 0}});
    } else
        logOnce(QStringLiteral("remove:%1").arg(chattype_id),
                QStringLiteral("no chat type %1 to remove").arg(chattype_id));
    dispatchEventWith(CHATTYPE_REMOVED, false, eventData(row));
}

// Touches only the online mark in the list; the type may stay active. The early return saves a
// write and a changed event when the mark is already off.
void ChatTypesModel::setTypeOfflineList(int chattype_id) {
    ChatType* row = getTypeById(chattype_id);
    if (!row || intOf(*row, kOnlineList) == 0) return;
    row->insert(kOnlineList, 0);
    saveChatType(*row, {{kOnlineList, 0}});
}

// Clears availability for all types, the active one included, and leaves the active and online
// flags as they are.
void ChatTypesModel::removeAllPastTypes() {
    for (ChatType& row : rows_)
        row.insert(kAvailable, 0);
    DBConnection::getInstance()->exec(QStringLiteral("UPDATE chat_types SET is_available = ?"), {0},
                                      [](std::optional<qint64>) {});
    dispatchEventWith(CHATTYPE_RESET);
}

bool ChatTypesModel::isColumn(const QString& name) const {
    // Column names go into the statement's text: only plain names the table has are taken.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch()) return false;
    // Until a load has delivered a row there are no names to compare with, so the plain form of
    // the name is enough.
    return columns_.isEmpty() || columns_.contains(name);
}

// The key marks the kind of problem together with its id or column, so "available:7" and
// "remove:7" are each reported once per model.
void ChatTypesModel::logOnce(const QString& key, const QString& message) {
    if (logged_.contains(key)) return;
    logged_.insert(key);
    qCWarning(logStory).noquote() << "chat types:" << message;
    platform::trace(QStringLiteral("error"), QStringLiteral("ChatTypesModel"), {{"message", message}});
}

// Writes the given columns and reports through cb whether the statement succeeded. Unknown columns
// are skipped and the rest is still saved. Memory changes at once and is not rolled back if the
// statement fails.
void ChatTypesModel::saveChatType(ChatType& chatType, const QVariantMap& data, std::function<void(bool)> cb) {
    const int id = intOf(chatType, kId);
    // The model's own record follows a save made through a copy, so memory and table agree.
    ChatType* own = getTypeById(id);
    QStringList sets;
    QVariantList values;
    bool avatarChanged = false;
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        if (!isColumn(it.key())) {
            logOnce(QStringLiteral("column:") + it.key(),
                    QStringLiteral("no column \"%1\"; left out").arg(it.key()));
            continue;
        }
        sets << it.key() + QStringLiteral(" = ?");
        values << it.value();
        // A field that is null in the record is written to the row only.
        auto apply = [&](ChatType* record) {
            if (record && !record->value(it.key()).isNull()) record->insert(it.key(), it.value());
        };
        apply(&chatType);
        // The caller often passes the model's own record; the test avoids applying the value to it
        // twice.
        if (own != &chatType) apply(own);
        // Checked after the value was applied, so an avatar that is NULL in the record, or is
        // being set to NULL, raises no avatar event.
        if (it.key() == QLatin1String("avatar") && !chatType.value(it.key()).isNull()) avatarChanged = true;
    }
    if (avatarChanged) dispatchEventWith(CHATTYPE_AVATAR_CHANGED, false, chatTypeIdData(id));

    QPointer<ChatTypesModel> self(this);
    // The changed event goes out on failure as well as success, and before cb. The guard covers
    // only the event: cb is still called when the model is gone by the time the database answers.
    auto finish = [self, id, cb](bool ok) {
        if (self) self->dispatchEventWith(CHATTYPE_CHANGED, false, chatTypeIdData(id));
        if (cb) cb(ok);
    };
    // Nothing to write counts as a failure, and here the event and cb(false) come before
    // saveChatType returns.
    if (sets.isEmpty()) {
        finish(false);
        return;
    }
    values << id;
    DBConnection::getInstance()->exec(
        QStringLiteral("UPDATE chat_types SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", "))), values,
        [finish](std::optional<qint64> result) { finish(result.has_value()); });
}

void ChatTypesModel::saveLikeByGalleryGroupId(int gallery_group_id, int likeNum,
                                              const QString& likeBtnAction) {
    // The number becomes part of a column name, so it is limited to the existing range: 3
    // addresses like_3, while 0 and 6 are logged and dropped.
    if (likeNum < 1 || likeNum > 5) {
        logOnce(QStringLiteral("like"), QStringLiteral("like number %1 outside 1 to 5").arg(likeNum));
        return;
    }
    const QString column = QStringLiteral("like_%1").arg(likeNum);
    for (ChatType& row : rows_) {
        if (intOf(row, QStringLiteral("gallery_group_id")) != gallery_group_id) continue;
        row.insert(column, likeBtnAction);
        saveChatType(row, {{column, likeBtnAction}});
    }
}

// Moves the starting state to one chat type. Others that are active or online lose all four flags,
// and types with neither are skipped, which spares their writes. An unknown id still clears the
// others.
void ChatTypesModel::setStarttype(int chat_type_id) {
    const QStringList fields{kOnlineList, kActive, QStringLiteral("active_default"), kAvailable};
    for (ChatType& row : rows_) {
        if (intOf(row, kId) == chat_type_id) continue;
        if (intOf(row, kActive) != 1 && intOf(row, kOnlineList) != 1) continue;
        QVariantMap data;
        for (const QString& f : fields) {
            row.insert(f, 0);
            data.insert(f, 0);
        }
        saveChatType(row, data);
    }
    if (ChatType* row = getTypeById(chat_type_id)) {
        QVariantMap data;
        for (const QString& f : fields) {
            row->insert(f, 1);
            data.insert(f, 1);
        }
        row->insert(QStringLiteral("online_status"), 1);
        saveChatType(*row, data);
    }
}

// Returns true when the name may be used. The comparison is with the contact's name as shown in
// the current language, not its key: if a key resolves to "Mia", then " mia " is refused. Exempt
// names pass before any contact is looked at.
bool ChatTypesModel::checkUsernameBlacklist(const QString& username) const {
    const QString candidate = username.trimmed().toLower();
    if (USERNAME_EXEMPT.contains(candidate)) return true;
    LanguageModel& lang = Start::current().langModel();
    for (const ChatType& row : rows_) {
        const QString key = row.value(QStringLiteral("name")).toString();
        // This key is a placeholder and not a contact's fixed name, so it must not block anything.
        if (key == QLatin1String("%username%")) continue;
        const QString shown = lang.getLang(key).toLower();
        if (candidate == shown) return false;
    }
    return true;
}
