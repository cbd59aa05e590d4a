#pragma once
// The story's nodes in memory and the engine that moves them on: loaded from `nodes` in pages
// with their parsed payloads; the lookups the chats, lists and dial pads ask; the step from
// played nodes to their children with its waits and typing times; conditions and the effects
// of decisions; the rewrites of told messages. Every change is made to the record in memory
// first; the table follows through the model's write-behind (see "Saving").
#include "data/DBConnection.h"
#include "data/MainModel.h"
#include "platform/time/Clock.h"
#include "story/DelayTable.h"
#include "story/Node.h"
#include "story/NodeIndex.h"
#include "story/StatusLineCache.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

struct Variable;

using NodeList = QList<Node*>;
// A step's answer: the opened nodes, or none (a wait, a chapter end, a branch that stops).
using NodesCallback = std::function<void(std::optional<NodeList>)>;

class NodesModel : public MainModel {
public:
    // Events. INIT (on the model) once the last page is in; CHAT_CHANGED (on the model) with
    // {chat_type_id}. On App: NODES_OPENED after a step or a chapter start opened nodes, with
    // {node_ids, chat_type_ids} (ids in store order; each chat type once); CHAPTER_ENDED when a
    // branch has run out and the next chapter is due, with {node_id, chapter_id}.
    static inline const QString CHAT_CHANGED = QStringLiteral("chatHasBeenChanged");
    static inline const QString NODES_OPENED = QStringLiteral("nodesHaveBeenOpened");
    static inline const QString CHAPTER_ENDED = QStringLiteral("chapterHasEnded");

    static constexpr int PAGE_SIZE = 13000;
    static constexpr int SECONDS_PER_NODE = 5;
    static constexpr int GROUP_DELAY_MIN = 7250;
    static constexpr int GROUP_DELAY_MAX = 100000;
    static constexpr int ANY_CHAT_TYPE = -1;
    static constexpr DelayTable WRITING_DELAY{{70, 4000, 100000}, {50, 3000, 100000}, {30, 2000, 100000}};
    static constexpr DelayTable DELAY_AFTER_SAMETYPE{
        {36, 1000, 100000}, {24, 1000, 100000}, {12, 1000, 100000}};
    static constexpr DelayTable DELAY_AFTER_DIFFTYPE{
        {46, 4000, 100000}, {34, 3000, 100000}, {22, 2000, 100000}};

    // What the engine asks of, or tells, the rest of the game. The hub wires them at start-up
    // (they outlive reloads); tests set their own. Unset, each acts as if no chat page of that
    // chat type were open, and a chapter end only reports CHAPTER_ENDED.
    struct Relays {
        // App.isNextNodeNewType: would node open a new block of messages in its chat?
        std::function<bool(const Node& node)> isNextNodeNewType;
        // App.replaceNode(node, no entry): the node's entry leaves its chat list.
        std::function<void(const Node& node)> removeNodeEntry;
        // App.removeAllNodes: the chat page of that chat type empties its list.
        std::function<void(int chatTypeId)> removeAllNodes;
        // The chapter progression (prepareNextChapter): what follows the chapter of node.
        std::function<void(Node& node, int nextChapterSort, bool force)> prepareNextChapter;
    };
    static Relays& relays();

    NodesModel();
    // Hands the writes still waiting to the database; held ones are dropped (see holdWrites).
    ~NodesModel() override;

    // --- the store ---
    // Every node, in load order (`sort`, then `chapter_id`, then `id`), for the whole run: a
    // node that opens gets a new `sort` but keeps its place. Records are changed in place; a
    // node's id, chat type and authored type stay as loaded.
    const QList<Node>& nodes() const { return nodes_; }
    // Takes a node into the store after the others, indexed like a loaded one (a test's story).
    Node& appendNode(Node node);
    // The nodes from index on leave the store and its indexes (a failed page, a test's story).
    void dropNodesFrom(qsizetype index);

    Node* getNodeById(int id);
    // The nodes in "open", "waiting" or "writing" of that chat type (any when ANY_CHAT_TYPE),
    // in store order; one without a clock gets one first (saved).
    NodeList getCurrentNodes(int chatTypeId = ANY_CHAT_TYPE);
    // Of the non-decisions in "finished" or "start" and the decisions in "chosen": the one with
    // the highest `sort`, the first of equal ones; null when none.
    Node* getLatestNode(int chatTypeId = ANY_CHAT_TYPE);
    Node* getLatestNodeBySort();
    // The latest message for the chat list's preview and the toast; null when none.
    Node* getLatestTextNode(int chatTypeId = ANY_CHAT_TYPE);
    Node* getLatestTextNodeFinished(int chatTypeId = ANY_CHAT_TYPE);
    // The chat's history ("start", "finished", "chosen") that the player's gender admits; with a
    // limit above 0 only the last `limit`.
    NodeList getFinishedNodes(int chatTypeId, int limit = -1);
    // The time label of a chat entry: its clock, or the current time in the language's clock
    // format when it has none (or a broken one). day does not change the result.
    QString getChatEntryTime(const Node& node, int day = 0);
    // A node without a clock gets one, from its payload "time" like a node that opens, saved;
    // one with a clock keeps it. Whatever the chat shows holds its clock from then on.
    void ensureClock(Node& node);
    // A new clock "HH:mm" ("hh:mm" in English) from time ("H:mm[:ss]"), or the current time when
    // time is empty or "null", plus secondsToAdd; also stored as the setting "node_time".
    QString getNextNodeDate(const QString& time = QString(), int secondsToAdd = 0);
    // The ids of the members of a group chat (a chat type record with `id`, `groupchat_title`).
    QList<int> getGroupMembers(const QVariantMap& chatType, bool onlyactive = false);
    QString getGroupchatTitle(const QVariantMap& chatType);
    Node* getNodeByPhonenumber(const QString& nummer);
    Node* getFirstTextStatusFromChapter(int chapterSort);
    Node* getChapterstartNode(int chapterSort);
    // The played nodes (not decisions, "finished" or "open") of that chapter.
    int countNodesCurrentChapter(int chapterSort);
    void dispatchChatChange(int chat_type_id);

    // --- saving ---
    // Queues a write of the named columns of the node (Node::STATUS | Node::SORT ...) with the
    // record's values; the caller changes the record first. Writes wait in memory until the end
    // of the current turn and then go to the database in one transaction, each row with the
    // values its record holds by then; while one such transaction runs, later writes gather
    // for the next. The story variables, the chat types' relationships and the settings
    // "node_sort" and "node_time" that the engine changes travel the same way.
    void saveNode(Node& node, NodeFields fields);
    // Hands every waiting write to the database now. Anyone who writes the story tables in bulk
    // (the restart, the chapter skip, the partial reset, a savegame restore) calls holdWrites
    // first, which flushes and then keeps later writes back: releaseWrites lets them go (the
    // bulk write failed), dropWrites forgets them (it went through; a reload follows).
    void flushWrites();
    void holdWrites();
    void releaseWrites();
    void dropWrites();
    bool hasPendingWrites() const;
    // The faults the engine met in the content, each logged once ("node 12: child 99 names no
    // node", ...).
    const QStringList& contentFaults() const { return faults_; }

    // --- conditions and decision effects ---
    // The candidate that holds first, in the given order; the first when none holds; null for
    // an empty list. No side effect.
    Node* resolveCondition(const NodeList& candidates);
    // The same on copies of nodes (the toast's preview): a copy of the one taken.
    std::optional<Node> resolveCondition(const QList<Node>& candidates);
    bool conditionHolds(const Node& condition);
    // Applies the option's changes of story variables and relationship.
    void resolveDecision(Node& node);
    // The gender display rule: whether a "gendertype" other than "default" is shown to a player
    // of that gender and orientation ("homo" or anything else).
    static bool gendertypeAdmits(const QString& gendertype, const QString& gender,
                                 const QString& orientation);

    // --- stepping ---
    // One step from node (see the stepping source for the cases). currentNodes: the caller's
    // current nodes, or none. cb receives exactly once what was opened, or none; when the model
    // is dropped (a reload) while the step waits, the wait and its cb go with it.
    std::optional<NodeList> getNextNodes(Node& node, std::optional<NodeList> currentNodes = std::nullopt,
                                         bool fetchOnly = false, NodesCallback cb = {});
    void finishNode(Node& node, const std::optional<NodeList>& currentNodes);
    // The typing time of a message in whole seconds.
    int getWritingDelay(const Node& node);
    const DelayRow& getDelayAfter(const Node& node);
    // The children of node that the store holds, in store order; ids that name no node are
    // logged once and left out.
    NodeList childrenOf(const Node& node);
    NodeList childrenOf(const Node& node, const QList<int>& ids);
    // Opens nodes as one step: the next opening number for all, a clock, and their opening
    // status ("writing" for typed types, "waiting" with a busy wait, else "open"; a chapter's
    // start node always "open"); saved; the setting "node_sort" advances; NODES_OPENED.
    void openNodes(const NodeList& toOpen, bool chapterStart = false);
    bool isSkipDelayActive() const;
    // True while a chapter end's pause runs.
    bool isChapterEndPending() const { return chapterEndTimer_.active(); }

    // --- chapter progression (NodesModelChapters.cpp) ---
    // What follows the chapter of node: reports CHAPTER_ENDED and hands over to the relay.
    void prepareNextChapter(Node& node, int next_chapter_id = 0, bool force = false);
    // A new start point: every node in "open" or "start" but the one with that id closes (saved).
    void closeOpenNodesExcept(int nodeId);
    // The engine's pending one-shot next-nodes timer (the start nodes of a chapter group).
    void setNextNodesTimeout(qint64 delayMs, std::function<void()> fn);
    void cancelNextNodesTimeout();
    // The restart stops the pending step while its transaction runs and gives it back, with the
    // time it had left, when the transaction rolls back. Holding also holds the writes (see
    // holdWrites) and resuming releases them; after a restart that went through, the reload
    // drops the model and the held writes with it.
    void holdNextNodesTimeout();
    void resumeNextNodesTimeout();

    // --- rewriting ---
    Node* setNewNodeText(const QJsonObject& payload);
    Node* setNewFont(const QJsonObject& payload);
    Node* setNodeAsRemoved(int node_id);
    // cb(node) exactly once: when the table is written (or the write failed), or at once when
    // the chapter has no reached node.
    void setChapterNodesAsDeleted(int chapterSort, Node* node, std::function<void(Node*)> cb);
    void setChattypeNodesAsDeleted(int chattype_id, Node* node, std::function<void(Node*)> cb);
    void removeAllPastNodes(int node_id);
    void resetNodesByChapterId(int chapterSort, int nodeStartId = 0);
    bool wasBitcoinNodeAlreadyUsed(int node_id);
    void saveUsedBitcoinNode(int node_id);
    // Logs every child id that names no node to the flow-test log; gives the lines.
    QStringList searchMissingNodes();

    // --- loading ---
    // A node from a row of the page query; nullopt when its payload is no JSON, or has a key
    // holding a control character (hasControlKey).
    static std::optional<Node> nodeFromRow(const DBRow& row);
    // Whether a key of the payload (or of a record inside it) holds a control character.
    static bool hasControlKey(const QJsonObject& payload);
    // One page: bound with (PAGE_SIZE + 1, offset).
    static const QString& pageSql();

private:
    void loadPage(int page);
    // The first count rows as nodes, after those in the store.
    void enterRows(const DBRows& rows, qsizetype count);

    std::optional<NodeList> step(Node& node, const std::optional<NodeList>& currentNodes,
                                 const NodesCallback& cb, QSet<int> conditionsTaken);
    std::optional<NodeList> getNextNodesFinish(Node& node, const std::optional<NodeList>& currentNodes,
                                               const NodesCallback& cb, QSet<int> conditionsTaken);
    void chapterEnd(Node& node);
    std::optional<NodeList> storeNodes(const std::optional<NodeList>& list);
    qsizetype indexOf(const Node* node) const { return node - nodes_.constData(); }
    QString textOfKey(const QString& key, bool missingAsEmpty = false);
    QString writingSpeed() const;
    bool clocksInEnglish() const;
    static int clockSeconds(const QString& time, int secondsToAdd);
    static QString clockOf(int secondsOfDay, bool english, bool withSeconds = false);
    void storeNodeTime(int secondsOfDay, bool english);
    QString variableValue(const QString& name, bool* found = nullptr);
    DBRow* chatTypeRecord(int id);
    void logFault(const QString& key, int nodeId, const QString& message);
    // The store indexes of a chat type's status lines (authored type "textstatus"), in store
    // order, each with what it says: the group members follow from them alone. Made anew
    // whenever the store's list is not the one they were made for (a page loaded or dropped,
    // nodes added or taken).
    struct StatusLine {
        qsizetype index;
        StatusLineCache said;
    };
    const QList<StatusLine>& statusLinesOf(int chatTypeId);
    QHash<int, QList<StatusLine>> statusLines_;
    qsizetype statusLinesSize_ = -1;
    const Node* statusLinesData_ = nullptr;

    // Write-behind.
    void markVariable(const Variable& variable);
    void markRelationship(int chatTypeId);
    void markNodeSort(int sort);
    void markNodeTime(const QString& time);
    void scheduleFlush();
    // live: read the values from the other models' records (not while being destroyed, when
    // the hub's slots may already be gone); else the values they had when marked.
    void submitWrites(bool live = true);
    QList<DBStatement> takeStatements(bool live);

    QList<Node> nodes_;
    timekeeping::Timer nextNodesTimeout_;
    NodeIndex byId_;
    QHash<int, qsizetype> chapterStarts_; // chapter sort to its first start node, found at loading
    QSet<QString> faultKeys_;
    QStringList faults_;
    timekeeping::Timer chapterEndTimer_;
    int chapterEndChapter_ = 0; // the chapter (sort) whose end is pausing
    // While one step runs, skip-delay mode is read once (1 or 0); -1 outside a step.
    int skipDelayHeld_ = -1;

    std::function<void()> nextNodesFn_;
    qint64 nextNodesDue_ = 0; // in Clock::elapsed() time
    qint64 heldRemaining_ = -1;

    // The nodes marked, in the order first marked, each once (its record's pendingWrite).
    struct DirtyNode {
        int id;
        NodeFields fields;
    };
    std::vector<DirtyNode> dirtyNodes_;
    QHash<int, QPair<QString, QString>> dirtyVariables_; // id to value, value_default when marked
    QList<int> dirtyVariableOrder_;
    QHash<int, int> dirtyChatTypes_; // id to relationship when marked
    // The settings "node_sort" and "node_time": whether marked, and the values when marked.
    bool settingMarked_[2] = {};
    int markedNodeSort_ = 0;
    QString markedNodeTime_;
    timekeeping::Timer flushTimer_;
    int writesInFlight_ = 0;
    bool writesHeld_ = false;
};
