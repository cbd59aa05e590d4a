// What the story engine, the chat pages and the minigame ask of the hub: the level reward, the end
// of the story, questions and commands for the chat page of a chat type, the stack of contact
// details, the flow-test panel and its announcements, and the story's first pages.
//
// Several of these lean on operations that other subsystems bring (the economy's currency, the
// cross-promotion list, the downloader, the story engine's current nodes). Each is asked for by
// the shape its subsystem gives it; until it exists, the stated rule is applied here directly.
#include "app/App.h"
#include "apps/AblauftestPanel.h"
#include "chat/ChatRelay.h"

#include "app/StartScope.h"
#include "apps/Apps.h"
#include "contacts/ContactDetails.h"
#include "core/Config.h"
#include "core/Start.h"
#include "data/AppServices.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/ContainerPage.h"
#include "frame/Page.h"
#include "media/Backgroundloader.h"
#include "media/BackgroundloadsModel.h"
#include "media/ReflinksModel.h"
#include "minigame/GamelevelsModel.h"
#include "platform/time/Clock.h"
#include "story/ChapterProgression.h"
#include "story/ChatTypesModel.h"
#include "story/EpisodesettingsModel.h"
#include "story/Node.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"
#include "storyview/Episodeinfo.h"
#include "storyview/GenderChoice.h"

#include <QJsonArray>
#include <QPointer>
#include <cmath>

namespace {

template <class M> int levelWins(M* model, const QVariantMap& level) {
    if constexpr (requires { model->getLevelWins(level); }) {
        if (model) return int(model->getLevelWins(level));
    }
    // Every level record counts one win, whatever its stars; no record none.
    return level.isEmpty() ? 0 : 1;
}

int chatTypeIdOf(const QVariantMap& chatType) {
    return chatType.value(QStringLiteral("id")).toInt();
}

} // namespace

int App::rewardLevelWin(const QVariantMap& level, double duzeModifier) {
    const int wins = levelWins(gamelevelsModel_, level);
    // Halves go up: 2.5 pays 3.
    const int amount = int(std::floor(wins * duzeModifier + 0.5));
    changeCurrency(amount);
    return amount;
}

int App::rewardLevelWin(const Level& level, double duzeModifier) {
    const int wins = gamelevelsModel_ ? gamelevelsModel_->getLevelWins(&level) : 1;
    const int amount = int(std::floor(wins * duzeModifier + 0.5));
    changeCurrency(amount);
    return amount;
}

bool App::endPageMayOpenNow() const {
    if (!start_) return false;
    Page* shown = activePage();
    // The home screen, with no app of the apps tab open over it.
    if (shown && shown == containerPage.data())
        return !(containerPage->apps() && containerPage->apps()->currentApp());
    // The story ended while the player looked on: over the page where it ended. A story that was
    // over before this start ends on no page the player chose.
    return !start_->endPageAtStart() && shown == start_->endPageOver();
}

void App::openEndPageIn(qint64 ms) {
    // One pending opening at a time; it belongs to this start. A hub that stands on no stage has
    // begun no start, and has no page layer to open it on.
    if (!start_) return;
    start_->waitForEndPage(ms, [this] {
        if (!start_) return;
        if (!endPageMayOpenNow()) {
            // The player has gone on to a page of their own: it is not covered; the end page
            // comes when they are back on the home screen.
            openEndPageIn(END_PAGE_HOME_CHECK_MS);
            return;
        }
        addPage(QStringLiteral("Reflinks"), {}, QStringLiteral("left"));
    });
}

void App::resolveMoerderChoiceGameover() {
    const QList<QVariantMap> missing =
        backgroundloadsModel_ ? backgroundloadsModel_->getUnfinishedReflinkFiles() : QList<QVariantMap>();
    bool anyChatActive = false;
    if (chatTypesModel_)
        for (const auto& row : chatTypesModel_->chatTypes())
            anyChatActive = anyChatActive || row.value(QStringLiteral("active")).toInt() == 1;
    if (chatTypesModel_) chatTypesModel_->setTypesUnavailable();
    if (start_) {
        start_->noteStoryEnd(activePage(), !anyChatActive);
    }
    auto openIn = [this](qint64 ms) { openEndPageIn(ms); };
    // The story is over whether or not the cards have come: the page never waits for ever.
    if (missing.isEmpty() || !backgroundLoader) {
        openIn(END_PAGE_DELAY_MS);
        return;
    }
    QPointer<App> self(this);
    const quint64 serial = ++endPageSerial_;
    backgroundLoader->startLoadingReflinks(true, [self, serial, openIn](const QVariantMap& report) {
        if (!self || serial != self->endPageSerial_ || !report.value(QStringLiteral("success")).toBool())
            return;
        ++self->endPageSerial_; // the first picture in opens the page; later ones change nothing
        openIn(END_PAGE_DELAY_MS);
    });
    openIn(END_PAGE_WAIT_MS);
}

bool App::isNextNodeNewType(const Node& node) {
    QString kind = node.typeName();
    if (node.type == NodeType::Decision)
        kind = QStringLiteral("textuser");
    else if (node.type == NodeType::Image)
        kind = node.nodePayload.value(QStringLiteral("side")).toString() == QLatin1String("left")
                   ? QStringLiteral("text")
                   : QStringLiteral("textuser");
    ChatRelay* chat = cachedChat(node.chat_type_id);
    return chat ? !chat->isNextNodeSameType(kind, node) : false;
}

void App::updateChatlist(const QVariantMap& chatType) {
    if (ChatRelay* chat = cachedChat(chatTypeIdOf(chatType))) chat->fixPositions(true);
}

void App::uploadOnlineStatus(const QVariantMap& chatType) {
    if (ChatRelay* chat = cachedChat(chatTypeIdOf(chatType))) chat->setOnlineStatus();
}

void App::dispatchAblauftestUpdate(const QVariantMap& data) {
    dispatchEventWith(ABLAUFTEST_UPDATE, false, data);
}

void App::wireStoryRelays() {
    NodesModel::Relays& relays = NodesModel::relays();
    relays.isNextNodeNewType = [](const Node& node) {
        App* app = App::existingInstance();
        return app && app->isNextNodeNewType(node);
    };
    relays.removeNodeEntry = [](const Node& node) {
        if (App* app = App::existingInstance()) app->replaceNode(node);
    };
    relays.removeAllNodes = [](int chatTypeId) {
        if (App* app = App::existingInstance()) app->removeAllNodes(chatTypeId);
    };
    relays.prepareNextChapter = ChapterProgression::relay();
}

void App::wireStartModels() {
    if (langModel_) langModel_->setVariableStore(variablesModel_);
    if (!settingsModel_) return;
    settingsModel_->setVariableStore(variablesModel_);
    SettingsModel::Relays relays;
    relays.holdStory = [this] {
        if (nodesModel_) nodesModel_->holdNextNodesTimeout();
    };
    relays.resumeStory = [this] {
        if (nodesModel_) nodesModel_->resumeNextNodesTimeout();
    };
    relays.storyPayloads = [this] {
        QList<SettingsModel::NodePayload> payloads;
        if (!nodesModel_) return payloads;
        payloads.reserve(nodesModel_->nodes().size());
        for (const Node& node : nodesModel_->nodes())
            payloads.append({node.id, node.nodePayload});
        return payloads;
    };
    relays.storyWasReset = [this](const QList<SettingsModel::NodePayload>& changed) {
        // The chapter start nodes still waiting to open belong to the story that was just reset
        // (a settings model wired by hand, without a complete start, has none).
        if (Start* start = Start::ready()) start->chapterProgression().cancelPending();
        if (!nodesModel_) return;
        nodesModel_->cancelNextNodesTimeout();
        for (const SettingsModel::NodePayload& change : changed)
            if (Node* node = nodesModel_->getNodeById(change.nodeId)) node->nodePayload = change.payload;
    };
    relays.episodesettingsArrived = [this](const QJsonArray& list) {
        if (episodesettingsModel_) episodesettingsModel_->setSettings(list);
    };
    settingsModel_->setRelays(std::move(relays));
}

QString App::contactDetailsTutorialKind() const {
    if (!tutorialsModel_) return QString();
    // The later rule wins.
    auto on = [this](const char* k) { return tutorialsModel_->getStatusByKind(QLatin1String(k)) == 1; };
    QString kind;
    if (on("first_minigame"))
        kind = QStringLiteral("first_minigame");
    else if (on("first_chatcode"))
        kind = QStringLiteral("first_chatcode");
    if (on("first_diarynote"))
        kind = QStringLiteral("first_diarynote");
    else if (on("first_call"))
        kind = QStringLiteral("first_call");
    else if (on("chatdetails"))
        kind = QStringLiteral("chatdetails");
    if (on("first_chapterend")) kind = QStringLiteral("first_chapterend");
    return kind;
}

void App::pushContactDetails(const QVariantMap& chatType, const QVariantMap& chapterChatType) {
    // 1. The tutorial circle.
    const QString kind = contactDetailsTutorialKind();
    if (!kind.isEmpty())
        showTutCircle(kind);
    else
        hideTutCircle();

    // 2. The chat's audio player pauses on this.
    QPointer<App> self(this);
    dispatchEventWith(CHANGE_PAGE);
    if (!self || !_bottomLayer) return;

    // 3. and 4. The page on top of the pages.
    auto* page = new ContactDetails(chatType);
    contactDetailStack_.append(page);
    if (!chapterChatType.isEmpty()) contactGroupStack_.append(chapterChatType);
    _bottomLayer->addChild(page);
    page->show();
}

void App::popContactDetails(bool popupAll) {
    while (!contactDetailStack_.isEmpty()) {
        QPointer<ContactDetails> page = contactDetailStack_.takeLast();
        // The two stacks are not in step: a pop takes the latest group there is.
        const QVariantMap group =
            contactGroupStack_.isEmpty() ? QVariantMap() : contactGroupStack_.takeLast();
        if (page && page->parent() == _bottomLayer) {
            const int chatTypeId = chatTypeIdOf(group.isEmpty() ? page->chatType() : group);
            page->hide(QStringLiteral("right"));
            if (ChatRelay* chat = cachedChat(chatTypeId))
                if (auto* chatPage = dynamic_cast<Page*>(chat)) chatPage->show();
        }
        if (!popupAll) return;
    }
}

void App::showAblauftest(bool force) {
    if (!_topLayer) return;
    if (!testOverlay) {
        if (!force || !ablauftestFactory()) return;
        testOverlay = ablauftestFactory()();
        if (!testOverlay) return;
    }
    if (testOverlay->parent() != _topLayer) {
        testOverlay->setPosition(0, 0);
        _topLayer->addChild(testOverlay);
    }
}

void App::removeAblauftest() {
    if (testOverlay && _topLayer && testOverlay->parent() == _topLayer) {
        display::DisplayObject* panel = testOverlay;
        testOverlay = nullptr;
        panel->removeFromParent(true);
    }
}

void App::toggleAblauftest(bool force) {
    if (testOverlay && _topLayer && testOverlay->parent() == _topLayer)
        removeAblauftest();
    else
        showAblauftest(force);
}

void App::keepAblauftest() {
    // The panel is a run object: the layers go with the reload, the panel comes back on the new
    // top layer when the next start is prepared.
    if (testOverlay && testOverlay->parent()) testOverlay->removeFromParent(false);
}

bool App::panelRunning() const {
    const auto* panel = dynamic_cast<const AblauftestPanel*>(testOverlay);
    return panel && panel->status() == QLatin1String("running");
}

bool App::ablauftestActive() const {
    if (testOverlay) return panelRunning();
    // The data layer's switch stands in while no panel exists; guarded, in case it is ever
    // pointed back here.
    static bool asking = false;
    if (asking) return false;
    asking = true;
    const bool on = AppServices::ablauftestActive();
    asking = false;
    return on;
}

void App::gotoCurrentChat() {
    if (!nodesModel_ || !chatTypesModel_ || !settingsModel_) return;
    const NodeList current = nodesModel_->getCurrentNodes();
    if (current.isEmpty()) return;
    if (settingsModel_->getSettingInt(QStringLiteral("current_chatkind")) > 0) {
        addPage(QStringLiteral("chat_alternative"), {}, QStringLiteral("left"));
        return;
    }
    const auto* chatType = chatTypesModel_->getTypeById(current.first()->chat_type_id);
    addPage(QStringLiteral("Chat"), chatType ? QVariantMap(*chatType) : QVariantMap(),
            QStringLiteral("left"));
}

Page* App::storyPage(const QString& name, const QVariantMap& options) {
    if (!_bottomLayer) return nullptr;
    if (name == QLatin1String("GenderChoice")) {
        // A new page each time it is asked for; the one before has had its turn.
        if (_genderChoice && _genderChoice != currentPage) _genderChoice->removeFromParent(true);
        _genderChoice = new GenderChoice();
        _bottomLayer->addChild(_genderChoice.data());
        return _genderChoice.data();
    }
    if (name == QLatin1String("Episodeinfo")) {
        if (!_episodeinfo) {
            _episodeinfo = new Episodeinfo();
            _bottomLayer->addChild(_episodeinfo.data());
        }
        std::optional<Node> node;
        if (options.contains(QStringLiteral("node"))) {
            const QVariant v = options.value(QStringLiteral("node"));
            if (v.canConvert<Node>()) node = v.value<Node>();
        }
        _episodeinfo->setEpisode(options.value(QStringLiteral("episode"), 1).toInt(), node,
                                 options.value(QStringLiteral("skipBgload")).toBool());
        return _episodeinfo.data();
    }
    return nullptr;
}
