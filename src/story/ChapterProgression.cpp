#include "story/ChapterProgression.h"

#include "app/App.h"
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

App* hub() {
    return App::existingInstance();
}

void event(const QString& kind, const QJsonObject& more = {}) {
    App* a = hub();
    if (!a || !a->settingsModel) return;
    QJsonObject payload = more;
    payload.insert(QStringLiteral("kind"), kind);
    a->settingsModel->saveEvent(payload);
}

} // namespace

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

ChapterProgression& ChapterProgression::instance() {
    static ChapterProgression p;
    return p;
}

std::function<void(Node&, int, bool)> ChapterProgression::relay() {
    return [](Node& node, int sort, bool force) { instance().prepareNextChapter(node, sort, force); };
}

void ChapterProgression::setTypeAvailable(int chatTypeId, const QList<int>& groupList) {
    App* a = hub();
    if (a && a->chatTypesModel) a->chatTypesModel->setTypeAvailable(chatTypeId, groupList);
}

void ChapterProgression::setTypesUnavailable() {
    App* a = hub();
    if (a && a->chatTypesModel) a->chatTypesModel->setTypesUnavailable();
}

void ChapterProgression::setStarttype(int chatTypeId) {
    App* a = hub();
    if (a && a->chatTypesModel) a->chatTypesModel->setStarttype(chatTypeId);
}

void ChapterProgression::gameOver() {
    App* a = hub();
    if (!a) return;
    a->resolveMoerderChoiceGameover();
    event(QStringLiteral("gameover_reached"));
    if (a->ablauftestActive())
        a->dispatchAblauftestUpdate({{QStringLiteral("kind"), QStringLiteral("gameover")}});
}

void ChapterProgression::requestChatkind(int chatKindId) {
    if (chatKindId > 0) {
        if (hooks().showChatkind) hooks().showChatkind(chatKindId);
    } else if (hooks().hideChatkind) {
        hooks().hideChatkind();
    }
}

void ChapterProgression::gotoChapter(Node& node, const QList<Node*>& currentNodes) {
    App* a = hub();
    if (!a || !a->nodesModel || !a->chaptersModel) return;
    for (Node* n : currentNodes) {
        if (!n) continue;
        n->status = NodeStatus::Finished;
        a->nodesModel->saveNode(*n, Node::STATUS);
    }
    const QJsonValue next = node.nodePayload.value(QStringLiteral("next_chapter_id"));
    const int nextId = next.isString() ? next.toString().toInt() : next.toInt();
    Chapter* target = nextId ? a->chaptersModel->getChapterByChapterId(nextId) : nullptr;
    const QJsonValue reset = node.nodePayload.value(QStringLiteral("resetprogress"));
    if ((reset.isString() ? reset.toString().toInt() : reset.toInt()) == 1) {
        AppServices::startLoading();
        std::optional<Chapter> copy;
        if (target) copy = *target;
        ResetGameProgress::getInstance().startReset(copy, [](bool ok) {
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
    prepareNextChapter(node, target ? target->sort : 0);
}

void ChapterProgression::prepareNextChapter(Node& node, int next_chapter_id, bool force) {
    App* a = hub();
    if (!a || !a->chaptersModel || !a->nodesModel || !a->settingsModel) return;
    ChaptersModel* chapters = a->chaptersModel;
    Chapter* current = chapters->getChapterBySort(node.chapter_id);
    int S = next_chapter_id;
    Chapter* C = S > 0 ? chapters->getChapterBySort(S) : nullptr;

    ChapterGroupDynamic* dyn =
        a->chapterGroupDynamicModel ? a->chapterGroupDynamicModel->getCurrentDynamicGroup() : nullptr;
    if (dyn) {
        const bool cIsMember = C && C->group_dynamic_id == dyn->id;
        if (!cIsMember) {
            if (current && current->group_dynamic_id > 0)
                chapters->saveChapter(*current, {{QStringLiteral("group_dynamic_id"), 0}});
            const bool breaker = current && current->chapter_id == DYNAMIC_GROUP_BREAKER_CHAPTER_ID;
            if (chapters->countDynamicChapters(dyn->id) > 0 && !breaker) return;
            const int target = dyn->next_chapter_id;
            a->chapterGroupDynamicModel->removeAllDynamicGroups();
            if (Chapter* t = chapters->getChapterByChapterId(target)) {
                C = t;
                S = t->sort;
            }
        }
    } else if (current && current->chapter_group_id > 0) {
        if (!isChapterGroupFinished(current->chapter_group_id)) return;
        // The group row names the next chapter by its sort.
        S = a->chapterGroupsModel ? a->chapterGroupsModel->getNextChapterAfterGroup(current->chapter_group_id)
                                  : -1;
    } else if (S <= 0) {
        S = chapters->getNextChapterSort(current ? current->sort : node.chapter_id);
    }
    if (!C) C = chapters->getChapterBySort(S);
    if (!C) {
        gameOver();
        return;
    }
    const int currentDay = current ? current->dayNumber() : node.day;
    if (C->dayNumber() > currentDay &&
        C->day != a->settingsModel->getSettingString(QStringLiteral("current_day")))
        a->settingsModel->setSetting(QStringLiteral("current_day"), C->day);

    if (!force) {
        if (const int episode = episodeOfChapterSort(C->sort)) {
            const QString lang = a->settingsModel->getSettingString(QStringLiteral("language"));
            if (episode >= 6 && (lang == QLatin1String("fr") || lang == QLatin1String("en"))) {
                gameOver();
                return;
            }
            const Node copy = node;
            QPointer<NodesModel> owner(a->nodesModel);
            timekeeping::Clock::instance().singleShot(
                EPISODE_PAGE_DELAY_MS,
                [a, owner, copy, episode] {
                    if (!owner) return; // a reload dropped the start that asked
                    // The page goes on with this chapter end's node (its target) when the player does.
                    a->addPage(QStringLiteral("Episodeinfo"), {}, QStringLiteral("left"),
                               {{QStringLiteral("episode"), episode},
                                {QStringLiteral("node"), QVariant::fromValue(copy)}});
                },
                a->nodesModel);
            return;
        }
    }
    if (C->hasActivationcode()) {
        setTypesUnavailable();
        a->settingsModel->setSetting(QStringLiteral("activationcode"), C->activationcode);
        if (a->ablauftestActive()) {
            const QString code = C->activationcode;
            const int chapterRowId = C->id;
            QPointer<NodesModel> owner(a->nodesModel);
            timekeeping::Clock::instance().singleShot(
                FLOWTEST_ACTIVATION_DELAY_MS,
                [this, a, owner, code, chapterRowId] {
                    if (!owner || !a->chaptersModel) return;
                    activateChapter(code);
                    for (Chapter& c : a->chaptersModel->chapters)
                        if (c.id == chapterRowId)
                            a->chaptersModel->saveChapter(c, {{QStringLiteral("activationcode_active"), 0}});
                },
                a->nodesModel);
        }
        return;
    }
    if (a->gamecategoriesModel && a->gamecategoriesModel->getActiveCategory()) {
        setTypesUnavailable();
        return;
    }
    if (current && current->sort > FIRST_CHAPTER_SORT && a->tutorialsModel) {
        if (Tutorial* t = a->tutorialsModel->getTutorialByKind(QStringLiteral("first_chapterend"));
            t && t->status == 0) {
            t->status = 1;
            a->tutorialsModel->saveTutorial(*t, {{QStringLiteral("status"), 1}});
            a->showTutCircle(QStringLiteral("first_chapterend"));
        }
    }
    const QList<Node*> starts = getNextNodesToOpen(*C);
    if (starts.isEmpty()) {
        gameOver();
        return;
    }
    if (C->hasTimeStart()) a->settingsModel->setSetting(QStringLiteral("node_time"), C->time_start);
    const int chatKind = C->chat_kind_id;
    openFromList(starts);
    requestChatkind(chatKind);
}

bool ChapterProgression::isValidActivationcode(const QString& code) {
    if (code.isEmpty() || code.size() > ACTIVATIONCODE_MAX_LENGTH) return false;
    for (QChar ch : code)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

bool ChapterProgression::activateChapter(const QString& activationcode) {
    App* a = hub();
    if (!a || !a->chaptersModel || !isValidActivationcode(activationcode)) return false;
    Chapter* c = a->chaptersModel->getChapterByActivationcode(activationcode);
    if (!c) return false;
    const QList<Node*> starts = getNextNodesToOpen(*c);
    if (starts.isEmpty()) {
        a->resolveMoerderChoiceGameover();
        event(QStringLiteral("gameover_reached"));
        return true;
    }
    if (c->hasTimeStart() && a->settingsModel)
        a->settingsModel->setSetting(QStringLiteral("node_time"), c->time_start);
    openFromList(starts);
    return true;
}

QList<Node*> ChapterProgression::getNextNodesToOpen(const Chapter& chapter) {
    App* a = hub();
    QList<Node*> out;
    if (!a || !a->nodesModel || !a->chaptersModel) return out;
    const QList<int> sorts = chapter.chapter_group_id > 0
                                 ? a->chaptersModel->getChapterSortsByGroupId(chapter.chapter_group_id)
                                 : QList<int>{chapter.sort};
    for (int s : sorts)
        if (Node* n = a->nodesModel->getChapterstartNode(s)) out << n;
    return out;
}

void ChapterProgression::openFromList(QList<Node*> nodes) {
    App* a = hub();
    cancelPending();
    pendingOwner_ = a ? a->nodesModel : nullptr;
    for (Node* n : nodes)
        nextNodesToOpen_ << n->id;
    const int last = nextNodesToOpen_.takeLast();
    setNextNodeToOpen(a && a->nodesModel ? a->nodesModel->getNodeById(last) : nullptr);
}

void ChapterProgression::cancelPending() {
    if (nextNodesTimeout_) timekeeping::Clock::instance().cancel(nextNodesTimeout_);
    nextNodesTimeout_ = 0;
    nextNodesToOpen_.clear();
}

void ChapterProgression::openNextPendingAfter(int delayMs) {
    App* a = hub();
    if (nextNodesToOpen_.isEmpty() || !a || !a->nodesModel) return;
    if (nextNodesTimeout_) timekeeping::Clock::instance().cancel(nextNodesTimeout_);
    nextNodesTimeout_ = timekeeping::Clock::instance().singleShot(
        delayMs,
        [this] {
            nextNodesTimeout_ = 0;
            App* a = hub();
            // A reload dropped the model the pending list belonged to: those nodes stay closed.
            if (!a || !a->nodesModel || a->nodesModel != pendingOwner_ || nextNodesToOpen_.isEmpty()) {
                nextNodesToOpen_.clear();
                return;
            }
            setNextNodeToOpen(a->nodesModel->getNodeById(nextNodesToOpen_.takeLast()));
        },
        a->nodesModel);
}

void ChapterProgression::setNextNodeToOpen(Node* node) {
    App* a = hub();
    if (!node || !a || !a->nodesModel || !a->chaptersModel || !a->settingsModel) return;
    if (node->status != NodeStatus::Closed) {
        openNextPendingAfter(ALREADY_OPEN_DELAY_MS);
        return;
    }
    Chapter* chapter = a->chaptersModel->getChapterBySort(node->chapter_id);
    if (chapter && a->chatTypesModel) {
        // The chapter decides how its contact shows when it begins.
        if (ChatType* type = a->chatTypesModel->getTypeById(chapter->chat_type_id);
            type && type->value(QStringLiteral("online_status")).toInt() != chapter->online_status) {
            a->chatTypesModel->saveChatType(*type,
                                            {{QStringLiteral("online_status"), chapter->online_status}});
            QVariantMap record = type->toMap();
            record.insert(QStringLiteral("online_status"), chapter->online_status);
            a->uploadOnlineStatus(record);
        }
    }
    event(QStringLiteral("chapter_reached"), {{QStringLiteral("chapter_id"), node->chapter_id}});
    const int sort = int(a->settingsModel->getSettingInt(QStringLiteral("node_sort"))) + 1;
    node->sort = sort;
    node->status = NodeStatus::Open;
    node->date_start = a->nodesModel->getNextNodeDate(
        node->nodePayload.value(QStringLiteral("time")).toString(), NodesModel::SECONDS_PER_NODE);
    a->settingsModel->setSetting(QStringLiteral("node_sort"), sort);
    a->nodesModel->saveNode(*node, Node::STATUS | Node::SORT | Node::DATE_START);
    QList<int> group;
    if (chapter && chapter->chapter_group_id > 0)
        group = a->chaptersModel->getAllChatTypesToChapterGroup(chapter->chapter_group_id);
    else if (chapter && chapter->group_dynamic_id > 0)
        group = a->chaptersModel->getAllChatTypesToDynamicChapterGroup(chapter->group_dynamic_id);
    setTypeAvailable(node->chat_type_id, group);
    requestChatkind(chapter ? chapter->chat_kind_id : 0);
    openNextPendingAfter(GROUP_OPEN_DELAY_MS);
}

bool ChapterProgression::isChapterGroupFinished(int groupId) {
    App* a = hub();
    if (!nextNodesToOpen_.isEmpty() && a && a->nodesModel == pendingOwner_) return false;
    if (!a || !a->nodesModel || !a->chaptersModel) return true;
    const QList<int> sorts = a->chaptersModel->getChapterSortsByGroupId(groupId);
    for (const Node& n : a->nodesModel->nodes)
        if (n.isCurrent() && sorts.contains(n.chapter_id)) return false;
    return true;
}

void ChapterProgression::continueChapterGroupOpen(const QList<Node*>& nodesToOpen) {
    App* a = hub();
    if (nodesToOpen.isEmpty() || !a || !a->config) return;
    cancelPending();
    pendingOwner_ = a->nodesModel;
    for (Node* n : nodesToOpen)
        nextNodesToOpen_ << n->id;
    openNextPendingAfter(a->config->randomRange(NodesModel::GROUP_DELAY_MIN, NodesModel::GROUP_DELAY_MAX));
}

void ChapterProgression::setStartpoint(int chapterSort, int node_id) {
    App* a = hub();
    if (!a || !a->nodesModel || !a->chaptersModel) return;
    for (Node& n : a->nodesModel->nodes)
        if (n.id != node_id && (n.status == NodeStatus::Open || n.status == NodeStatus::Start)) {
            n.status = NodeStatus::Closed;
            a->nodesModel->saveNode(n, Node::STATUS);
        }
    if (Node* n = a->nodesModel->getNodeById(node_id)) {
        n->status = NodeStatus::Start;
        n->date_start = a->nodesModel->getNextNodeDate(
            n->nodePayload.value(QStringLiteral("time")).toString(), NodesModel::SECONDS_PER_NODE);
        a->nodesModel->saveNode(*n, Node::STATUS | Node::DATE_START);
    }
    a->chaptersModel->setStartchapter(chapterSort);
}
