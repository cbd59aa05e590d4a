#pragma once
// The chat page of one chat type (a contact or a group chat). It builds its frame for the kind
// of chat, loads the history as entries, and while shown plays the chat type's current nodes
// one by one: typing, waits, overlays and effects, turning them into entries and carrying the
// player's answers through the decision panel. One page is kept per chat type (App::chats).
//
// What a played node does to the game beside its entry, the page asks of the story player
// (story/StoryPlayer.h).
//
// Sources: Chat.cpp (frame, history, show and hide, listeners), ChatPlayback.cpp (playing a
// node by its type), ChatAnswers.cpp (entries, grouping, the step request and the answers),
// ChatEffects.cpp (rewrites, inputs, music, overlays, calls of played nodes).
#include "chat/ChatRelay.h"
#include "entries/ChatHost.h"
#include "frame/Page.h"
#include "platform/display/ListenerHandle.h"
#include "platform/time/Clock.h"
#include "story/ChatType.h"
#include "story/Node.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <optional>

class ChatList;
class ChatEntry;
class ChatWriting;
class DecisionContainer;
class Header;
class HeaderAvatar;
class HeaderGroupchat;
class BackButton;
class ContactDetailsButton;
class ButtonTop;
class NotificationWait;
class PageContent;
class ImageDisplay;
class PopupOrientation;
class FadeText;
namespace display {
class Image;
class Quad;
} // namespace display

using ChatNodes = QList<Node*>;

class Chat : public Page, public ChatRelay, public ChatHost {
public:
    static constexpr int MAX_ENTRIES_INITIAL = 32;
    static constexpr int MAX_ENTRIES = 64;
    static constexpr double GAP_SAMETYPE = 8;
    static constexpr double GAP_NEWTYPE = 23;
    static inline const QString WRITING_CHANGED = QStringLiteral("writingHasChanged");
    static constexpr int HISTORY_TURN = 10; // history nodes added per turn

    explicit Chat(const QVariantMap& chatType);
    ~Chat() override;

    // The chat type record the page shows (a copy of the store's record, refreshed whenever the
    // page reads it: the store's own record is what the story changes).
    const QVariantMap& chatType() const { return chatType_; }
    const QVariantMap& chatKind() const { return chatKind_; }
    // The scrolling list of entries (its getHasScrolled / getCanScroll drive the entries'
    // first show).
    ChatList* chatContainer() const { return chatContainer_; }

    // Page.
    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;
    void dispose() override;

    // Frame and history.
    void initChat();
    void updateChatState();
    void triggerNextMessage();
    void setOnlineStatus() override;
    void updateNotificationwait();
    void updateListHeight();

    // Playing nodes.
    void loadCurrentMessages(const ChatNodes& data, bool sound = true);
    void loadCurrentMessage(Node* node, bool sound = true);

    // Entries, grouping, steps and answers.
    void loadMessage(Node* node, bool sound = true);
    bool isNextNodeSameType(const QString& nodeType, const Node& node) override;
    void getNextNode(Node* node);
    void addUserMessage(Node* node, bool sound = true, bool showArrow = true, double gap = 0,
                        bool showDelay = true, bool nextNode = false);
    void showFadeText(Node* node, bool returnToList = true);

    // What the entries ask of their page.
    const QVariantMap& hostChatType() const override { return chatType_; }
    bool listMoves() override;

    // What the hub's relays hand over.
    int relayChatTypeId() const override;
    void refreshNodeEntry(const Node& node) override;
    void replaceNode(const Node& node, display::DisplayObject* entry, const Node& nextNode,
                     std::function<void(const Node&)> cb) override;
    void removeAllNodes() override;
    void fixPositions(bool scroll) override;

    // The live record of the chat type in the store (null when the store has none).
    ChatType* chatTypeRecord() const;
    int chatTypeId() const { return chatType_.value(QStringLiteral("id")).toInt(); }
    bool isGroupchat() const;
    bool isBeobachtung() const;
    bool isSecurechat() const;
    bool isBuilt() const { return built_; }

    // State (see the page's description above).
    const std::optional<ChatNodes>& currentNodes() const { return currentNodes_; }
    const QString& latestMeessageType() const { return latestMeessageType_; }
    Node* latestMeessageNode() const { return latestMeessageNode_; }
    bool firstShow() const { return firstShow_; }
    bool waiting() const { return waiting_; }
    const QList<QPointer<ChatWriting>>& writingAnimationPool() const { return writingAnimationPool_; }

    // The frame's parts (null until built, or when the kind of chat has none).
    DecisionContainer* decisionContainer() const { return decisionContainer_; }
    HeaderAvatar* headerAvatar() const { return headerAvatar_; }
    BackButton* backBtn() const { return backBtn_; }
    NotificationWait* notificationwait() const { return notificationwait_; }
    ImageDisplay* imagedisplay() const { return imagedisplay_; }
    PopupOrientation* popupOrientierung() const { return popupOrientierung_; }

    // Scroll and layout requests: a new one replaces the pending one.
    void requestScroll(qint64 delayMs, bool force, double speed);
    void requestReposition(qint64 delayMs);

    // The back navigation (also what story nodes ask for).
    void gotoOverview();

private:
    QVariantMap chatType_;
    QVariantMap chatKind_;
    ChatList* chatContainer_ = nullptr;

    std::optional<ChatNodes> currentNodes_;
    QString latestMeessageType_;
    Node* latestMeessageNode_ = nullptr;
    bool firstShow_ = true;
    bool waiting_ = false;
    QList<QPointer<ChatWriting>> writingAnimationPool_;

    PageContent* content_ = nullptr;
    DecisionContainer* decisionContainer_ = nullptr;
    Header* header_ = nullptr;
    HeaderAvatar* headerAvatar_ = nullptr;
    HeaderGroupchat* headerGroupchat_ = nullptr;
    BackButton* backBtn_ = nullptr;
    ContactDetailsButton* contactDetailsButton_ = nullptr;
    display::Image* spy_ = nullptr;
    display::Image* eye_ = nullptr;
    display::Image* beobachtungFooter_ = nullptr;
    ButtonTop* btn_top_ = nullptr;
    NotificationWait* notificationwait_ = nullptr;
    ImageDisplay* imagedisplay_ = nullptr;
    PopupOrientation* popupOrientierung_ = nullptr;
    QPointer<FadeText> fadeText_;

    int latestChapterId_ = 0;
    bool newchapter_ = false;
    int currentOnlineStatus_ = -1;
    ChatNodes finishedNodesToAdd_;

    // Chat.cpp
    void build();
    void teardown();
    void subscribe();
    void loadHistory(const ChatNodes& nodes);
    void addHistoryTurn();
    void historyReady();
    void onHideFinished();
    void onChatTypeActive(const QVariant& data);
    void onDecisionShowing(const QVariant& data);
    void onDecisionHiding(const QVariant& data);
    void onAvatarClicked(const QVariant& data);
    void openDetails();
    bool skipDelays() const;
    double sy() const;
    double sx() const;
    double stageW() const;
    double stageH() const;
    double contentTop() const;
    // The contact's or the group's title in the header (the one that was built).
    display::DisplayObject* headerTitle() const;
    // Its title and subtitle labels.
    QList<display::DisplayObject*> headerLabels() const;

    // ChatPlayback.cpp
    struct Playing; // the handler of each kind of playback
    // The node's entry, then the story's next step (after seconds on the animation clock).
    void showAndStep(Node* node, bool sound);
    void showAndStepLater(Node* node, bool sound, double seconds);
    void startWriting(Node* node);
    ChatWriting* getPooledWritingAnimation(Node* node);
    void setBusy();
    void busyFinished();
    void setupDecision(bool withAnswerHandler);
    void onFiltereffectFinished(Node* node);
    void onFlimmerpictureFinished(Node* node);
    void continueLater(Node* node, qint64 ms);

    // ChatAnswers.cpp
    double getCurrentGap(const QString& nodeType, Node* node);
    void checkChapter(Node* node);
    void removeNewMessageEntries();
    bool isCancelledNode(const Node& node) const;
    void loadPicture(Node* node, std::function<void()> cb);
    void setupPicture(Node* node, double gap, bool sound, bool showArrow);
    void onWritingFinished(const QVariant& data);
    void onResolveDecision(const QVariant& data);
    void onResolveDecisionFinish(Node* node);
    void onResolveDecisionFile(const QVariant& data);
    void addEntry(ChatEntry* entry, double gap);
    Node* firstCurrentNode() const;
    Node* nodeById(int id) const;
    bool allCurrentDone() const;

    // ChatEffects.cpp
    void rewriteNode(Node* node, double gap);
    void showCodeInput(Node* node);
    void codeInputFinished(Node* node, const QString& value, bool trim);
    void showPopupOrientierung();
    void popupOrientierungResult(const QString& value);
    void playMusicNode(Node* node);
    void showToastNode(Node* node);
    void showPopupNode(Node* node);
    void showVideoNode(Node* node);
    void onFadeTextHide(const QVariant& data);
    void showAbwehrscreen(Node* node);
    // Removes an overlay on the next turn, so never inside its own callback or dispatch; with
    // hide it is off the screen at once.
    void removeOverlayLater(display::DisplayObject* overlay, bool hide);
    // Takes an overlay of the page off the screen (removed on the next turn) and forgets it.
    void closeOverlay(QPointer<display::DisplayObject>& overlay);
    void startCall(Node* node);
    void showImagedisplay(Node* node);
    void hideImagedisplay();
    void applyDelayNode(Node* node);

    bool built_ = false;
    display::ListenerGroup appListeners_;
    bool historyBuilding_ = false;
    int decisionHandler_ = 0; // 0 none, 1 answers, 2 files, 3 both
    display::ListenerHandle decisionListener_;
    display::ListenerHandle hideListener_;
    display::ListenerHandle backListener_;
    display::ListenerHandle headerTouchListener_;
    display::ListenerHandle activateListener_;
    timekeeping::Timer busyTimer_;
    timekeeping::Timer scrollTimeout_;
    timekeeping::Timer repositionTimeout_;
    QPointer<QObject> pictureWaits_;
    QPointer<display::DisplayObject> codeInput_;
    QPointer<display::DisplayObject> abwehrscreen_;
    display::Quad* listMask_ = nullptr;
    double imagedisplayBaseY_ = 0;
};
