#pragma once
// What a played node does to the game, beside what its chat page shows: a chapter's activation
// code given or the chapter ended, a dynamic group's members changed, the minigame gate opened,
// currency paid once, story variables and chat type records written, tutorials marked, the diary
// and the phone's collections filled, and the announcements other pages listen to. The chat page
// plays a node's entry and steps the story on; for the rest it asks the player, which knows no
// page: it writes the story's models and tells the others through events on Hub::sprite(), the
// hub's services (core/hub/) and its relays.
#include "story/Node.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

class Hub;
class Start;

class StoryPlayer {
public:
    // On Hub::sprite(): a node shakes the rows of the chat list (no data).
    static inline const QString CHATLIST_SHAKE = QStringLiteral("chatlistShouldShake");

    // What the player hands to the models of rooms above the story: the notes, links and media
    // of the contacts, the galleries, the themes. The hub wires them (App::prepareChatServices);
    // unset, each does nothing.
    struct Relays {
        std::function<void(const QJsonObject& payload)> addNote;
        std::function<void(const QJsonObject& payload)> addLink;
        std::function<void(const QJsonObject& payload)> addMedia;
        std::function<void(int galleryId)> makeGalleryAvailable;
        std::function<void(const QString& themecode)> unlockTheme;
    };
    static Relays& relays();

    // The models of start, the operations and events of hub.
    StoryPlayer(Start& start, Hub& hub);

    // The gender display rule on the player's variables "geschlecht" and "popup_orientierung":
    // whether the node is shown at all (one that is not is passed over).
    bool shownToPlayer(const Node& node) const;

    // "minigame": the level category the node names opens (when there is one); the chapter
    // progression holds the next chapter while it is active.
    void openMinigame(const Node& node);
    // "diarynote": the note goes to the diary.
    void addDiaryNote(const Node& node);
    // "chapteractivate": the chapter's activation code is given; unless the node shows in the
    // chat, the first code's tutorial is marked and its circle shown (once).
    void giveActivationcode(const Node& node);
    // "chapterend": the current nodes finish, then the next chapter (ChapterProgression).
    void endChapter(Node& node, const QList<Node*>& currentNodes);
    // "dynamicgroup": the group's members change; then() once the change is through.
    void changeDynamicGroup(const Node& node, std::function<void()> then);
    // "bitcoins": the node's amount is paid, once per node however often it plays.
    void payCurrency(const Node& node);
    // "countdownbomb": the variable "countdown_bomb" takes the node's countdown (0 when it gives
    // none; a text that is no number changes nothing).
    void setCountdownBomb(const Node& node);
    // "themeunlock": the theme of the node's code becomes available.
    void unlockTheme(const Node& node);
    // "chattypenote": the named chat's note takes the node's text.
    void setChattypeNote(const Node& node);
    // "avatarchange": the named chat takes the node's avatar and name (each when given); saved()
    // with the chat type's id once the record is written, before the hub announces the change.
    void changeAvatar(const Node& node, const std::function<void(int chatTypeId)>& saved = {});
    // "chatlistshake": the chat list's rows shake (CHATLIST_SHAKE).
    void shakeChatlist();
    // "note", "link", "media", "gallery": what the phone's collections take in.
    void addNote(const Node& node);
    void addLink(const Node& node);
    void addMedia(const Node& node);
    void makeGalleryAvailable(const Node& node);

    // "delay", on the record of the node's own chat: its offline text (true when the node gives
    // one and the chat is in the store, so the record changed).
    bool setOfflineText(const Node& node);
    // "delay": the online status of the chat the node names, or of its own (true when the node
    // gives one, whether or not a record changed).
    bool setOnlineStatus(const Node& node);
    // "delay": the node's own chat takes its online list flag, then leaves the online list.
    void setOnlineStatusList(const Node& node);
    // "anruf" outgoing: the first call's tutorial is marked and its circle shown, the number the
    // player is to dial is stored and announced (Hub::CONTACTCALL_UPDATE).
    void prepareOutgoingCall(const Node& node);
    // "codeinput": what the player typed goes into the node's variable (or "codeinput").
    void storeTypedValue(const Node& node, const QString& value);
    // The orientation question's answer ("male" or "female", the one the player likes): the
    // variable "popup_orientierung" against the player's own gender, sent with the settings.
    void storeOrientation(const QString& answer);

private:
    Start& start_;
    Hub& hub_;
};
