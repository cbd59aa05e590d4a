#pragma once
// What follows when a chapter ends: the next member of a dynamic group, the chapter after a
// static group once all its chapters are done, a chapter end's target, or the next chapter in
// order; on the way the story day, episode boundaries, activation-code and minigame waits and
// the end of the game. Then the start nodes of the next chapter open, one after another.
// Each start makes its own (Start::chapterProgression()), so a reload drops the nodes still to
// open with their wait. The hub wires it once: NodesModel::relays().prepareNextChapter =
// ChapterProgression::relay().
#include "platform/time/Clock.h"
#include "story/Node.h"

#include <QList>
#include <functional>

struct Chapter;

class ChapterProgression {
public:
    static constexpr int FIRST_CHAPTER_SORT = 10;
    static constexpr int DYNAMIC_GROUP_BREAKER_CHAPTER_ID = 81;
    static constexpr int GROUP_OPEN_DELAY_MS = 10000;
    static constexpr int ALREADY_OPEN_DELAY_MS = 10;
    static constexpr int EPISODE_PAGE_DELAY_MS = 400;
    static constexpr int FLOWTEST_ACTIVATION_DELAY_MS = 100;
    // The chapter sort that begins each episode (2 to 6).
    static int episodeOfChapterSort(int sort);

    // What the progression asks of pages the hub has not got yet; unset, each does nothing.
    struct Hooks {
        std::function<void(int chatKindId)> showChatkind;
        std::function<void()> hideChatkind;
    };
    static Hooks& hooks();

    ChapterProgression() = default;
    ChapterProgression(const ChapterProgression&) = delete;
    ChapterProgression& operator=(const ChapterProgression&) = delete;

    // The relay for NodesModel::relays().prepareNextChapter: the progression of the start in progress.
    static std::function<void(Node&, int, bool)> relay();

    // A "chapterend" node plays: the current nodes finish, then the partial reset (payload
    // "resetprogress" 1) or the next chapter.
    void gotoChapter(Node& node, const QList<Node*>& currentNodes);
    // next_chapter_id: a chapter sort, 0 for none; force skips the episode boundary.
    void prepareNextChapter(Node& node, int next_chapter_id = 0, bool force = false);
    // Opens the chapter with that activation code; false when no chapter has it or the text is
    // no code at all (see isValidActivationcode).
    bool activateChapter(const QString& activationcode);
    // What the add-contact pad can type: 1 to 16 digits.
    static bool isValidActivationcode(const QString& code);
    static constexpr int ACTIVATIONCODE_MAX_LENGTH = 16;
    QList<Node*> getNextNodesToOpen(const Chapter& chapter);
    void setNextNodeToOpen(Node* node);
    bool isChapterGroupFinished(int groupId);
    void continueChapterGroupOpen(const QList<Node*>& nodesToOpen);
    void setStartpoint(int chapterSort, int node_id);

    // The start nodes still to open (taken from the end) and the timer that opens the next.
    int pendingCount() const { return int(nextNodesToOpen_.size()); }
    void cancelPending();

    // Chat type changes the progression makes, through the chat types model of this start.
    static void setTypeAvailable(int chatTypeId, const QList<int>& groupList);
    static void setTypesUnavailable();
    static void setStarttype(int chatTypeId);

private:
    void gameOver();
    void openFromList(QList<Node*> nodes);
    void openNextPendingAfter(int delayMs);
    void requestChatkind(int chatKindId);

    QList<int> nextNodesToOpen_; // node ids
    timekeeping::Timer nextNodesTimeout_;
};
