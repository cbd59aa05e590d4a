#pragma once
// The contacts and group chats of the story (chat types): which the player knows (available),
// in which the story moves on now (active) and which are marked in the contact list. Every
// change is announced on this model; the hub, the chat pages and the contact list listen.
// Records are shared: lookups give the model's own record, see story/ChatType.h.
#include "data/TableModel.h"
#include "story/ChatType.h"

#include <QList>
#include <QSet>
#include <QVariantMap>
#include <functional>

class ChatTypesModel : public TableModel {
public:
    // Data: the record as a QVariantMap (only when it was not available before).
    static inline const QString CHATTYPE_AVAILABLE = QStringLiteral("chatTypeNowAvailable");
    // Data: the record as a QVariantMap, or a null QVariant when no record has the id.
    static inline const QString CHATTYPE_ACTIVE = QStringLiteral("chatTypeNowActive");
    // Data {chattype_id} once a save's statement has run (also when it failed); no data when
    // every chat type was made inactive at once.
    static inline const QString CHATTYPE_CHANGED = QStringLiteral("chatTypeHasBeenChanged");
    static inline const QString CHAT_TYPE_CHANGED = CHATTYPE_CHANGED;
    // Data {chattype_id}.
    static inline const QString CHATTYPE_AVATAR_CHANGED = QStringLiteral("chatTypeAvatarHasBeenChanged");
    // No data.
    static inline const QString CHATTYPE_RESET = QStringLiteral("chatTypesReset");
    // Data: the record as a QVariantMap, or a null QVariant when no record has the id.
    static inline const QString CHATTYPE_REMOVED = QStringLiteral("chatTypesRemoved");

    // First names a player may take even when a contact bears them.
    static const QStringList USERNAME_EXEMPT;

    // The id of the chat type that was active before the latest setTypeAvailable, 0 when none.
    // Kept across reloads on purpose: the chat page compares it when a new chapter begins.
    static inline int prevChattypeId = 0;

    ChatTypesModel();

    // The records in ascending sort (as read at start-up); the contact list and savegames read it.
    QList<ChatType>& chatTypes() { return rows_; }

    // Lookups: the first match in list order, or null.
    ChatType* getTypeById(int id);
    const ChatType* getTypeById(int id) const;
    // By the chapter with that sort / that chapter_id: its chat type; null without the chapter.
    ChatType* getTypeByChapterSort(int chapter_sort);
    ChatType* getTypeByChapterId(int chapter_id);
    ChatType* getTypeByGalleryGroupId(int gallery_group_id);
    ChatType* getActiveChatType();
    // Available, active and not listed: an observation chat that opens in place of the list.
    ChatType* getBeobachtungsModusActive();
    // Every available, listed record, in list order (the contact list's rows).
    QList<ChatType*> getAvailableChatTypes();

    // Makes the chat type available, active and marked; every other active chat type outside
    // groupTypeIdsExclude becomes inactive and unmarked. Announces CHATTYPE_AVAILABLE (when it
    // was unavailable) and CHATTYPE_ACTIVE at once, before the rows are written.
    void setTypeAvailable(int chatTypeId, const QList<int>& groupTypeIdsExclude = {});
    // Every chat type inactive and unmarked (the code and minigame gates, game over); they
    // stay in the contact list. CHATTYPE_CHANGED without data at once.
    void setTypesUnavailable();
    // The chat type leaves the contact list: inactive, unmarked, unavailable; CHATTYPE_REMOVED.
    void setTypeUnavailable(int chattype_id);
    // Unmarks the chat type in the contact list when it is marked.
    void setTypeOfflineList(int chattype_id);
    // Every chat type unavailable (a fade text that closes the past); CHATTYPE_RESET at once.
    void removeAllPastTypes();
    // Writes the given columns of the record's row, values bound. Fields the record holds (not
    // null) take the new values; an "avatar" among them announces CHATTYPE_AVATAR_CHANGED.
    // CHATTYPE_CHANGED {chattype_id} follows when the statement has run, then cb(ok) once.
    // Names that are no column of the table are logged and left out.
    void saveChatType(ChatType& chatType, const QVariantMap& data, std::function<void(bool ok)> cb = {});
    // Stores a gallery like (1 to 5) for every record of that gallery group.
    void saveLikeByGalleryGroupId(int gallery_group_id, int likeNum, const QString& likeBtnAction);
    // The chat type a story starts in: the only active, available one.
    void setStarttype(int chat_type_id);

    // True when the player may take that first name: it is no contact's shown name (letter
    // case and surrounding blanks aside), or it is one of USERNAME_EXEMPT.
    bool checkUsernameBlacklist(const QString& username) const;

protected:
    void init(const DBRows& rows) override;

private:
    ChatType* findBy(const std::function<bool(const ChatType&)>& match);
    bool isColumn(const QString& name) const;
    void logOnce(const QString& key, const QString& message);

    QStringList columns_;
    QSet<QString> logged_;
};
