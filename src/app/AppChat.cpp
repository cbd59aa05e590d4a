// The chat screen's services of the hub: the chat pages of the chat cache, the chat kinds, the
// writing queue, the story watchdog and the forced continuation of a chat.
#include "app/App.h"
#include "app/StartScope.h"

#include "chat/Chat.h"
#include "chat/WritingQueue.h"
#include "contacts/LinksModel.h"
#include "contacts/MediaModel.h"
#include "contacts/NotesModel.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/Page.h"
#include "media/FadeText.h"
#include "media/GalleriesModel.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/anim/Juggler.h"
#include "platform/time/Clock.h"
#include "story/ChapterProgression.h"
#include "story/ChatKindsModel.h"
#include "story/ChatTypesModel.h"
#include "story/Node.h"
#include "story/NodesModel.h"

namespace {
// The category that the shipped story's minigame waits for, and the node after which it counts
// as done (content of the shipped story).
constexpr int kStuckCategoryId = 13;
constexpr int kStuckNodeId = 25551;
} // namespace

void App::prepareChat(int chatTypeId, std::function<void(int)> cb) {
    if (chats_.value(chatTypeId)) {
        if (cb) cb(chatTypeId);
        return;
    }
    // A second request while the page is being built waits for that page.
    const bool building = chatsPending_.contains(chatTypeId);
    chatsPending_[chatTypeId].append(std::move(cb));
    if (building) return;
    timekeeping::Clock::instance().singleShot(
        20,
        [this, chatTypeId] {
            const QList<std::function<void(int)>> waiting = chatsPending_.take(chatTypeId);
            const ChatType* type = chatTypesModel_ ? chatTypesModel_->getTypeById(chatTypeId) : nullptr;
            int answer = 0;
            if (type && _bottomLayer) {
                auto* page = new Chat(*type);
                page->setVisible(false);
                chats_.insert(chatTypeId, page);
                // At the bottom of the page layer: it builds and loads its history unseen.
                _bottomLayer->addChildAt(page, 0);
                answer = chatTypeId;
            }
            for (const auto& fn : waiting)
                if (fn) fn(answer);
        },
        startScope());
}

void App::forceNextMessage(const Node& node) {
    Chat* page = chats_.value(node.chat_type_id).data();
    if (!page || !nodesModel_) return;
    page->getNextNode(nodesModel_->getNodeById(node.id));
}

void App::forceTriggerNextMessage() {
    if (!nodesModel_) return;
    const NodeList current = nodesModel_->getCurrentNodes();
    if (current.isEmpty()) return;
    if (Chat* page = chats_.value(current.first()->chat_type_id).data())
        page->loadCurrentMessage(current.first(), false);
}

void App::showChatkind(int chatkind_id) {
    if (chatkind_ && chatkind_->parent() == _bottomLayer) {
        if (chatkind_->chatKind().value(QStringLiteral("id")).toInt() == chatkind_id) return;
        chatkind_->removeFromParent(true);
        chatkind_ = nullptr;
    }
    // Already being entered: its fade and its page are on their way.
    if (start_ && start_->chatkindBuild().active() && settingsModel_ &&
        settingsModel_->getSettingInt(QStringLiteral("current_chatkind")) == chatkind_id)
        return;
    if (settingsModel_) settingsModel_->setSetting(QStringLiteral("current_chatkind"), chatkind_id);
    const DBRow* kind = chatKindsModel_ ? chatKindsModel_->getKindById(chatkind_id) : nullptr;
    if (kind) {
        Node passage;
        passage.nodePayload.insert(QStringLiteral("text_id"),
                                   kind->value(QStringLiteral("text_id")).toString());
        auto* fade = new FadeText(passage, false);
        QPointer<FadeText> guard(fade);
        fade->addEventListener(
            FadeText::HIDDEN,
            [this, guard](const display::Event&) {
                // Off the overlay layer once its own dispatch is over.
                timekeeping::Clock::instance().singleShot(
                    0,
                    [this, guard] {
                        if (guard) removeOverlay(guard.data(), true);
                    },
                    startScope());
            },
            startScope());
        addOverlay(fade);
    }
    // Under the fade, once it covers the screen. One page at a time: a later call replaces this
    // build, and leaving the chat kind cancels it. A hub on no stage has begun no start, and has
    // no page layer to build it on.
    if (!start_) return;
    start_->buildChatkindIn(1000, [this] {
        ChatType* active = chatTypesModel_ ? chatTypesModel_->getActiveChatType() : nullptr;
        if (!active || !_bottomLayer) return;
        if (currentPage) currentPage->hide();
        auto* page = new Chat(*active);
        _bottomLayer->addChild(page);
        chatkind_ = page;
        currentPage = page;
        page->show();
    });
}

void App::hideChatkind() {
    // A chat kind still being entered is not entered any more.
    if (start_) start_->cancelChatkindBuild(); // none on a hub without a start, or while one is dropped
    if (chatkind_ && chatkind_->parent() == _bottomLayer) {
        Chat* leaving = chatkind_.data();
        addPage(QStringLiteral("ContainerPage"));
        if (chatkind_.data() == leaving) {
            _bottomLayer->setChildIndex(leaving, _bottomLayer->numChildren() - 1);
            QPointer<App> self(this);
            QPointer<Chat> guard(leaving);
            anim::Juggler::main().tween(leaving, 1.0, {{"alpha", 0.0}}, [self, guard, leaving] {
                if (!self) return;
                // A chat kind entered during the fade is the story's now; it keeps its setting.
                const bool stillLeaving = guard && self->chatkind_.data() == leaving;
                if (guard) guard->removeFromParent(true);
                if (!stillLeaving) return;
                self->chatkind_ = nullptr;
                if (self->settingsModel_)
                    self->settingsModel_->setSetting(QStringLiteral("current_chatkind"), 0);
            });
            return;
        }
    }
    if (chatkind_) chatkind_->removeFromParent(true);
    chatkind_ = nullptr;
    if (settingsModel_) settingsModel_->setSetting(QStringLiteral("current_chatkind"), 0);
}

void App::prepareChatServices() {
    // The old queue went with the previous start, and its timers with it; so did the pages that
    // were being built.
    if (start_) start_->prepareChatServices();
    chatsPending_.clear();
    ChapterProgression::Hooks& hooks = ChapterProgression::hooks();
    hooks.showChatkind = [](int id) { App::getInstance()->showChatkind(id); };
    hooks.hideChatkind = [] { App::getInstance()->hideChatkind(); };
}

bool App::checkStuckState() {
    if (!nodesModel_) return false;
    // The shipped story's one repair: a minigame that waits although its node is done.
    if (gamecategoriesModel_) {
        const DBRow* category = gamecategoriesModel_->getActiveCategory();
        const Node* node = nodesModel_->getNodeById(kStuckNodeId);
        if (category && category->value(QStringLiteral("id")).toInt() == kStuckCategoryId && node &&
            node->status == NodeStatus::Finished) {
            gamecategoriesModel_->resolveActiveCategory(true);
            return false;
        }
    }
    const NodeList current = nodesModel_->getCurrentNodes();
    if (!current.isEmpty()) {
        ChatType* type =
            chatTypesModel_ ? chatTypesModel_->getTypeByChapterSort(current.first()->chapter_id) : nullptr;
        if (type && (type->value(QStringLiteral("active")).toInt() != 1 ||
                     type->value(QStringLiteral("is_available")).toInt() != 1))
            chatTypesModel_->setTypeAvailable(type->value(QStringLiteral("id")).toInt(), {});
        return false;
    }
    Node* latest = nodesModel_->getLatestNode();
    if (!latest) return false;
    if (latest->type == NodeType::Chapterend)
        Start::current().chapterProgression().gotoChapter(*latest, {});
    else
        nodesModel_->getNextNodes(*latest, std::nullopt);
    return true;
}

Page* App::chatAreaPage(const QString& name, const QVariantMap& chatType, const QVariantMap& options) {
    Q_UNUSED(options);
    if (name == QLatin1String("chat_alternative")) return chatkind_.data();
    const int id = chatType.value(QStringLiteral("id")).toInt();
    if (Chat* page = chats_.value(id).data()) return page;
    // Built first (20 ms later), then brought forward and shown, unless the player has gone to
    // another page meanwhile.
    QPointer<App> self(this);
    prepareChat(id, [self, id](int answer) {
        if (!self || answer == 0 || self->currentPageName != QLatin1String("Chat")) return;
        Chat* page = self->chats_.value(id).data();
        if (!page || !self->_bottomLayer) return;
        self->_bottomLayer->addChildAt(page, 0);
        self->currentPage = page;
        page->show();
    });
    return nullptr;
}

const QStringList& App::chatAreaPageNames() {
    static const QStringList names{QStringLiteral("Chat"), QStringLiteral("chat_alternative")};
    return names;
}

Page* App::cachedChatPage(int chatTypeId) const {
    return chats_.value(chatTypeId).data();
}
