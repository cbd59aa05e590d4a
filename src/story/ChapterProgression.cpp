/*
 * Moves the story from a finished chapter to the next and opens the start nodes there.
 * gotoChapter() finishes the nodes at hand and hands on to prepareNextChapter(), which picks the
 * chapter and may stop at a running group, an episode page, an activation code or an active
 * minigame category. Otherwise openFromList() opens one node and queues the rest in
 * nextNodesToOpen_, and setNextNodeToOpen() and openNextPendingAfter() call each other until the
 * queue is empty. The queue holds node ids, and a node counts as pending until its timer takes it
 * out.
 */
#include "story/ChapterProgression.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/MinigameCalls.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"
#include "core/hub/StoryHandovers.h"

#include "core/Config.h"
#include "core/Start.h"
#include "data/AppServices.h"
#include "data/SettingsModel.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/Guard.h"
#include "platform/Trace.h"
#include "platform/time/Clock.h"
#include "story/ChapterGroupDynamicModel.h"
#include "story/ChapterGroupsModel.h"
#include "story/ChaptersModel.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/ResetGameProgress.h"
#include "story/TutorialsModel.h"

#include <QJsonObject>

namespace {

// The kind is inserted last, so it wins over a "kind" in the extra fields.
void event(const QString& kind, const QJsonObject& more = {}) {
    QJsonObject payload = more;
    payload.insert(QStringLiteral("kind"), kind);
    Start::current().settingsModel().saveEvent(payload);
}

} // namespace

// Names the episode that begins with this chapter, or 0 when the chapter begins none: 54700 gives
// 2, 54701 gives 0.
int ChapterProgression::episodeOfChapterSort(int sort) {
    switch (sort) {
    case 54700:
        return 2;
    case 64301:
        return 3;
    case 74800:
        return 4;
    case 84450:
        return 5;
    case 100700:
        return 6;
    default:
        return 0;
    }
}

ChapterProgression::Hooks& ChapterProgression::hooks() {
    static Hooks h;
    return h;
}

// Captures nothing and looks up the progression on each call, so a stored relay reaches the
// current start's one even after a reload.
std::function<void(Node&, int, bool)> ChapterProgression::relay() {
    return [](Node& node, int sort, bool force) {
        Start::current().chapterProgression().prepareNextChapter(node, sort, force);
    };
}

void ChapterProgression::setTypeAvailable(int chatTypeId, const QList<int>& groupList) {
    Start::current().chatTypesModel().setTypeAvailable(chatTypeId, groupList);
}

void ChapterProgression::setTypesUnavailable() {
    Start::current().chatTypesModel().setTypesUnavailable();
}

void ChapterProgression::setStarttype(int chatTypeId) {
    Start::current().chatTypesModel().setStarttype(chatTypeId);
}

void ChapterProgression::gameOver() {
    MinigameCalls::current().resolveMoerderChoiceGameover();
    event(QStringLiteral("gameover_reached"));
    if (FlowTestHooks::current().ablauftestActive())
        FlowTestHooks::current().dispatchAblauftestUpdate(
            {{QStringLiteral("kind"), QStringLiteral("gameover")}});
}

void ChapterProgression::requestChatkind(int chatKindId) {
    if (chatKindId > 0) {
        if (hooks().showChatkind) hooks().showChatkind(chatKindId);
    } else if (hooks().hideChatkind) {
        hooks().hideChatkind();
    }
}

void ChapterProgression::gotoChapter(Node& node, const QList<Node*>& currentNodes) {
    const Start& start = Start::current();
    // The nodes are finished before the next chapter is prepared, because isChapterGroupFinished()
    // judges a group by the nodes that are still current.
    for (Node* n : currentNodes) {
        if (!n) continue;
        n->status = NodeStatus::Finished;
        start.nodesModel().saveNode(*n, Node::STATUS);
    }
    const QJsonValue next = node.nodePayload.value(QStringLiteral("next_chapter_id"));
    // The payload holds a number or text. Missing or unreadable values give 0, which means no
    // target.
    const int nextId = next.isString() ? next.toString().toInt() : next.toInt();
    Chapter* target = nextId ? start.chaptersModel().getChapterByChapterId(nextId) : nullptr;
    const QJsonValue reset = node.nodePayload.value(QStringLiteral("resetprogress"));
    if ((reset.isString() ? reset.toString().toInt() : reset.toInt()) == 1) {
        AppServices::startLoading();
        // The reset goes on after this call, so it gets a copy of the chapter and no pointer into
        // the model.
        std::optional<Chapter> copy;
        if (target) copy = *target;
        start.resetGameProgress().startReset(copy, [](bool ok) {
            AppServices::stopLoading();
            if (ok) {
                AppServices::reload();
                return;
            }
            // Nothing was written (or it rolled back): a reload would only meet the same reset.
            AppServices::showErrorPopup();
        });
        return;
    }
    // A sort of 0 leaves the choice to the group or to the story order.
    prepareNextChapter(node, target ? target->sort : 0);
}

// next_chapter_id is a sort here, not a chapter_id. S is the sort being sought and C the chapter
// found for it; the choice is settled first, then each check that follows may end the call without
// opening a node.
void ChapterProgression::prepareNextChapter(Node& node, int next_chapter_id, bool force) {
    const Start& start = Start::current();
    ChaptersModel* chapters = &start.chaptersModel();
    SettingsModel& settings = start.settingsModel();
    Chapter* current = chapters->getChapterBySort(node.chapter_id);
    int S = next_chapter_id;
    Chapter* C = S > 0 ? chapters->getChapterBySort(S) : nullptr;

    ChapterGroupDynamic* dyn = start.chapterGroupDynamicModel().getCurrentDynamicGroup();
    // A dynamic group goes before a static one. A target inside the group is opened as asked; any
    // other target means the current chapter leaves the group.
    if (dyn) {
        const bool cIsMember = C && C->group_dynamic_id == dyn->id;
        if (!cIsMember) {
            // Untied before the count below, or the chapter that just ended would hold its own
            // group open. With two tied chapters the first end leaves a count of 1 and returns;
            // the second leaves 0 and goes on to the group's next chapter.
            if (current && current->group_dynamic_id > 0)
                chapters->saveChapter(*current, {{QStringLiteral("group_dynamic_id"), 0}});
            // This one chapter ends the group even while others are still tied to it.
            const bool breaker = current && current->chapter_id == DYNAMIC_GROUP_BREAKER_CHAPTER_ID;
            if (chapters->countDynamicChapters(dyn->id) > 0 && !breaker) return;
            // Read first, because removeAllDynamicGroups() empties the list that dyn points into.
            const int target = dyn->next_chapter_id;
            start.chapterGroupDynamicModel().removeAllDynamicGroups();
            if (Chapter* t = chapters->getChapterByChapterId(target)) {
                C = t;
                S = t->sort;
            }
        }
    } else if (current && current->chapter_group_id > 0) {
        // Each member's end comes through here, and those before the last stop while other members
        // are still running or pending.
        if (!isChapterGroupFinished(current->chapter_group_id)) return;
        // The group row names the next chapter by its sort.
        S = start.chapterGroupsModel().getNextChapterAfterGroup(current->chapter_group_id);
    } else if (S <= 0) {
        // Without a target the story order decides, counted from the node's own sort if its
        // chapter is not found.
        S = chapters->getNextChapterSort(current ? current->sort : node.chapter_id);
    }
    if (!C) C = chapters->getChapterBySort(S);
    if (!C) {
        gameOver();
        return;
    }
    // The stored day only moves forward: going from a chapter of day 3 to one of day 2 leaves the
    // setting alone.
    const int currentDay = current ? current->dayNumber() : node.day;
    if (C->dayNumber() > currentDay && C->day != settings.getSettingString(QStringLiteral("current_day")))
        settings.setSetting(QStringLiteral("current_day"), C->day);

    // Without force the call stops at an episode's first chapter and opens nothing. Whoever goes
    // on from the page has to pass force, or the page would be queued again.
    if (!force) {
        if (const int episode = episodeOfChapterSort(C->sort)) {
            const QString lang = settings.getSettingString(QStringLiteral("language"));
            // In these two languages the story ends before episode 6.
            if (episode >= 6 && (lang == QLatin1String("fr") || lang == QLatin1String("en"))) {
                gameOver();
                return;
            }
            // The node is a reference that may not last until the timer fires, so the page gets
            // its own copy.
            const Node copy = node;
            // Owned by this start's nodes model: a reload drops the wait with the start that asked.
            timekeeping::Clock::instance().singleShot(
                EPISODE_PAGE_DELAY_MS,
                [copy, episode] {
                    // The page goes on with this chapter end's node (its target) when the player does.
                    Navigation::current().addPage(QStringLiteral("Episodeinfo"), {}, QStringLiteral("left"),
                                                  {{QStringLiteral("episode"), episode},
                                                   {QStringLiteral("node"), QVariant::fromValue(copy)}});
                },
                &start.nodesModel());
            return;
        }
    }
    // A chapter with a code is not opened here. The code is stored and the contacts are made
    // unavailable; activateChapter() opens the chapter's nodes.
    if (C->hasActivationcode()) {
        setTypesUnavailable();
        settings.setSetting(QStringLiteral("activationcode"), C->activationcode);
        if (FlowTestHooks::current().ablauftestActive()) {
            const QString code = C->activationcode;
            // The row id is kept instead of the pointer, and the chapter is looked up again when
            // the timer fires.
            const int chapterRowId = C->id;
            // Owned by this start's nodes model: the wait goes in the teardown that takes this progression.
            timekeeping::Clock::instance().singleShot(
                FLOWTEST_ACTIVATION_DELAY_MS,
                [this, code, chapterRowId] {
                    activateChapter(code);
                    ChaptersModel& chapters = Start::current().chaptersModel();
                    if (Chapter* c = chapters.getChapterById(chapterRowId))
                        chapters.saveChapter(*c, {{QStringLiteral("activationcode_active"), 0}});
                },
                &start.nodesModel());
        }
        return;
    }
    if (start.gamecategoriesModel().getActiveCategory()) {
        setTypesUnavailable();
        return;
    }
    // markShown() comes last in the condition, so the end of a chapter up to FIRST_CHAPTER_SORT
    // does not use up the hint.
    if (current && current->sort > FIRST_CHAPTER_SORT &&
        start.tutorialsModel().markShown(QStringLiteral("first_chapterend")))
        Overlays::current().showTutCircle(QStringLiteral("first_chapterend"));
    const QList<Node*> starts = getNextNodesToOpen(*C);
    if (starts.isEmpty()) {
        gameOver();
        return;
    }
    if (C->hasTimeStart()) settings.setSetting(QStringLiteral("node_time"), C->time_start);
    const int chatKind = C->chat_kind_id;
    openFromList(starts);
    // openFromList() has already requested the kind of the chapter it opened, which in a group can
    // be another member. Asking again afterwards gives the chosen chapter the last word.
    requestChatkind(chatKind);
}

// Takes only the ASCII digits 0 to 9, so "0123" passes while "12a", an empty code and digits of
// other scripts do not.
bool ChapterProgression::isValidActivationcode(const QString& code) {
    if (code.isEmpty() || code.size() > ACTIVATIONCODE_MAX_LENGTH) return false;
    for (QChar ch : code)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

// False means the code is malformed or belongs to no chapter. A known code whose chapter has no
// start node ends the story and still returns true, since the code itself was right.
bool ChapterProgression::activateChapter(const QString& activationcode) {
    if (!isValidActivationcode(activationcode)) return false;
    const Start& start = Start::current();
    Chapter* c = start.chaptersModel().getChapterByActivationcode(activationcode);
    if (!c) return false;
    const QList<Node*> starts = getNextNodesToOpen(*c);
    if (starts.isEmpty()) {
        MinigameCalls::current().resolveMoerderChoiceGameover();
        event(QStringLiteral("gameover_reached"));
        return true;
    }
    if (c->hasTimeStart()) start.settingsModel().setSetting(QStringLiteral("node_time"), c->time_start);
    openFromList(starts);
    return true;
}

// A chapter in a static group brings the start nodes of all its members. Chapters without a start
// node are skipped, so the list can be empty and callers check that before openFromList().
QList<Node*> ChapterProgression::getNextNodesToOpen(const Chapter& chapter) {
    const Start& start = Start::current();
    QList<Node*> out;
    const QList<int> sorts = chapter.chapter_group_id > 0
                                 ? start.chaptersModel().getChapterSortsByGroupId(chapter.chapter_group_id)
                                 : QList<int>{chapter.sort};
    for (int s : sorts)
        if (Node* n = start.nodesModel().getChapterstartNode(s)) out << n;
    return out;
}

// Needs at least one node, as takeLast() must not run on an empty list. Nodes open from the back:
// for a, b, c it opens c at once, then b and a after their delays. Whatever was still pending from
// an earlier call is dropped.
void ChapterProgression::openFromList(QList<Node*> nodes) {
    cancelPending();
    for (Node* n : nodes)
        nextNodesToOpen_ << n->id;
    const int last = nextNodesToOpen_.takeLast();
    setNextNodeToOpen(Start::current().nodesModel().getNodeById(last));
}

void ChapterProgression::cancelPending() {
    nextNodesTimeout_.stop();
    nextNodesToOpen_.clear();
}

// The id leaves the queue when the timer fires, not when it is set, so isChapterGroupFinished()
// still sees the node as pending during the wait.
void ChapterProgression::openNextPendingAfter(int delayMs) {
    if (nextNodesToOpen_.isEmpty()) return;
    // The wait is this start's: a reload drops it with the progression, those nodes stay closed.
    nextNodesTimeout_.start(delayMs, [this] {
        if (nextNodesToOpen_.isEmpty()) return;
        setNextNodeToOpen(Start::current().nodesModel().getNodeById(nextNodesToOpen_.takeLast()));
    });
}

void ChapterProgression::setNextNodeToOpen(Node* node) {
    if (!node) return;
    const Start& start = Start::current();
    NodesModel& nodes = start.nodesModel();
    ChaptersModel& chapters = start.chaptersModel();
    SettingsModel& settings = start.settingsModel();
    // Only closed nodes are opened. One that is already under way keeps its state, and the queue
    // moves on to the next.
    if (node->status != NodeStatus::Closed) {
        openNextPendingAfter(ALREADY_OPEN_DELAY_MS);
        return;
    }
    Chapter* chapter = chapters.getChapterBySort(node->chapter_id);
    if (chapter) {
        // The chapter decides how its contact shows when it begins.
        ChatTypesModel& types = start.chatTypesModel();
        if (ChatType* type = types.getTypeById(chapter->chat_type_id);
            type && type->value(QStringLiteral("online_status")).toInt() != chapter->online_status) {
            types.saveChatType(*type, {{QStringLiteral("online_status"), chapter->online_status}});
            // The new status is put into the record by hand, so the upload carries it whatever the
            // map held.
            QVariantMap record = type->toMap();
            record.insert(QStringLiteral("online_status"), chapter->online_status);
            StoryHandovers::current().uploadOnlineStatus(record);
        }
    }
    event(QStringLiteral("chapter_reached"), {{QStringLiteral("chapter_id"), node->chapter_id}});
    // node_sort is a running counter of opened nodes. At 41 this node gets 42 and the setting
    // moves to 42, so the next one gets 43.
    const int sort = int(settings.getSettingInt(QStringLiteral("node_sort"))) + 1;
    node->sort = sort;
    node->status = NodeStatus::Open;
    node->date_start = nodes.getNextNodeDate(node->nodePayload.value(QStringLiteral("time")).toString(),
                                             NodesModel::SECONDS_PER_NODE);
    settings.setSetting(QStringLiteral("node_sort"), sort);
    nodes.saveNode(*node, Node::STATUS | Node::SORT | Node::DATE_START);
    // Chat types that run side by side with this one. The static group is asked first, and a
    // chapter in no group leaves the list empty.
    QList<int> group;
    if (chapter && chapter->chapter_group_id > 0)
        group = chapters.getAllChatTypesToChapterGroup(chapter->chapter_group_id);
    else if (chapter && chapter->group_dynamic_id > 0)
        group = chapters.getAllChatTypesToDynamicChapterGroup(chapter->group_dynamic_id);
    setTypeAvailable(node->chat_type_id, group);
    requestChatkind(chapter ? chapter->chat_kind_id : 0);
    openNextPendingAfter(GROUP_OPEN_DELAY_MS);
}

bool ChapterProgression::isChapterGroupFinished(int groupId) {
    // Nodes waiting in the queue are not open yet, so the loop below could miss them and call the
    // group finished too early.
    if (!nextNodesToOpen_.isEmpty()) return false;
    const Start& start = Start::current();
    const QList<int> sorts = start.chaptersModel().getChapterSortsByGroupId(groupId);
    for (const Node& n : start.nodesModel().nodes())
        if (n.isCurrent() && sorts.contains(n.chapter_id)) return false;
    return true;
}

// Replaces the queue but opens nothing at once: even the first node waits for the random delay.
// Later ones follow at the fixed group delay set in setNextNodeToOpen().
void ChapterProgression::continueChapterGroupOpen(const QList<Node*>& nodesToOpen) {
    if (nodesToOpen.isEmpty()) return;
    cancelPending();
    for (Node* n : nodesToOpen)
        nextNodesToOpen_ << n->id;
    openNextPendingAfter(
        Config::getInstance()->randomRange(NodesModel::GROUP_DELAY_MIN, NodesModel::GROUP_DELAY_MAX));
}

// Other open nodes are closed first, so the story goes on from this node alone. An unknown node_id
// still closes them and sets the start chapter.
void ChapterProgression::setStartpoint(int chapterSort, int node_id) {
    const Start& start = Start::current();
    NodesModel& nodes = start.nodesModel();
    nodes.closeOpenNodesExcept(node_id);
    if (Node* n = nodes.getNodeById(node_id)) {
        n->status = NodeStatus::Start;
        n->date_start = nodes.getNextNodeDate(n->nodePayload.value(QStringLiteral("time")).toString(),
                                              NodesModel::SECONDS_PER_NODE);
        nodes.saveNode(*n, Node::STATUS | Node::DATE_START);
    }
    start.chaptersModel().setStartchapter(chapterSort);
}
