/*
 * Runs one chat page: it builds header, message list and decision panel, puts the finished nodes
 * in as history over several turns, and then carries on with the current or next nodes. Building
 * starts when the page joins the display tree and ends in historyReady, which starts the story
 * itself if the page is on view and otherwise leaves that to show, with firstShow_ as the marker
 * between them. chatType_ is a copy of the model's record and is fetched anew before its state is
 * used. Timers and listener handles are dropped in teardown, and several delayed callbacks test a
 * QPointer first.
 */
#include "chat/Chat.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"
#include "core/hub/StoryHandovers.h"

#include "chat/ButtonTop.h"
#include "chat/ChatList.h"
#include "chat/ChatPayload.h"
#include "chat/ChatWriting.h"
#include "chat/DecisionContainer.h"
#include "chat/EmptySpace.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "entries/ContactBubbleSupport.h"
#include "entries/ImageDisplay.h"
#include "frame/BackButton.h"
#include "frame/ContactDetailsButton.h"
#include "frame/ContainerPage.h"
#include "frame/Header.h"
#include "frame/HeaderAvatar.h"
#include "frame/HeaderGroupchat.h"
#include "frame/NotificationWait.h"
#include "frame/PageContent.h"
#include "frame/ThemesModel.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/Clock.h"
#include "platform/ui/ScrollContainer.h"
#include "story/ChapterProgression.h"
#include "story/ChaptersModel.h"
#include "story/ChatKindsModel.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"

#include <QImage>
#include <QSet>
#include <cmath>

namespace {
// A picture in grey: the observation chat's background.
QImage desaturated(const QImage& source) {
    // With premultiplied colours no channel exceeds alpha, and neither does their weighted mean,
    // so the result is still a valid premultiplied pixel: red 100, green 50, blue 0 at alpha 128
    // gives grey 59. Writing through scanLine detaches the copy, so the source picture keeps its
    // colours.
    QImage out = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    return out;
}
} // namespace

// Both listeners test the target, so an event that comes from another object, such as a child,
// neither builds nor tears down the page.
Chat::Chat(const QVariantMap& chatType) : chatType_(chatType) {
    setName(QStringLiteral("Chat"));
    // Built when it joins the display tree (the page layer), once.
    addEventListener(ADDED, [this](const display::Event& e) {
        if (e.target == this && !built_) build();
    });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event& e) {
        if (e.target == this) teardown();
    });
}

Chat::~Chat() = default;

// Without a Config the four size helpers fall back together: scale 1 on a stage of 640 by 1136.
double Chat::sy() const {
    Config* config = Config::getInstance();
    return config ? config->stageScaleY() : 1.0;
}
double Chat::sx() const {
    Config* config = Config::getInstance();
    return config ? config->stageScaleX() : 1.0;
}
double Chat::stageW() const {
    Config* config = Config::getInstance();
    return config ? config->stageWidth() : 640;
}
double Chat::stageH() const {
    Config* config = Config::getInstance();
    return config ? config->stageHeight() : 1136;
}
// build makes either the avatar or the group title, never both, so the one that is set is the
// title. Before build there may be none, and callers test for null.
display::DisplayObject* Chat::headerTitle() const {
    return headerAvatar_ ? static_cast<display::DisplayObject*>(headerAvatar_)
                         : static_cast<display::DisplayObject*>(headerGroupchat_);
}

QList<display::DisplayObject*> Chat::headerLabels() const {
    if (headerAvatar_) return {headerAvatar_->titleLabel(), headerAvatar_->subtitleLabel()};
    if (headerGroupchat_) return {headerGroupchat_->titleLabel(), headerGroupchat_->subtitleLabel()};
    return {};
}

// The lower edge of the header, where the list begins. Without a header it is 142 design pixels
// scaled, so 213 at a scale of 1.5.
double Chat::contentTop() const {
    return header_ ? header_->y() + header_->safeSpace() + header_->headerHeight() : 142 * sy();
}

bool Chat::skipDelays() const {
    return Start::current().settingsModel().isSkipDelayActive();
}

ChatType* Chat::chatTypeRecord() const {
    return Start::current().chatTypesModel().getTypeById(chatTypeId());
}

// These flags are on only at exactly 1; a record without the key reads as 0 and counts as off.
bool Chat::isGroupchat() const {
    return chatType_.value(QStringLiteral("is_groupchat")).toInt() == 1;
}
bool Chat::isBeobachtung() const {
    return chatType_.value(QStringLiteral("is_beobachtung")).toInt() == 1;
}
bool Chat::isSecurechat() const {
    return chatType_.value(QStringLiteral("securechat")).toInt() == 1;
}

bool Chat::listMoves() {
    if (!chatContainer_) return false;
    // Both are asked: getHasScrolled clears its flag, so it must be read even when the list can
    // scroll anyway.
    const bool scrolled = chatContainer_->getHasScrolled();
    const bool canScroll = chatContainer_->getCanScroll();
    return scrolled || canScroll;
}

int Chat::relayChatTypeId() const {
    // Only the cached page of a chat type hears the relays; a chat-kind page stands aside.
    return StoryHandovers::current().cachedChatPage(chatTypeId()) == this ? chatTypeId() : 0;
}

// --- building ---

void Chat::build() {
    // Set first, so that a further ADDED finds the page built. The order of the steps below
    // matters: later children of content_ lie over earlier ones, and updateListHeight at the end
    // reads the positions of the panel and the footer.
    built_ = true;
    // The model's record is preferred to the map given to the constructor; that map stays in use
    // if the model has none.
    if (const ChatType* record = chatTypeRecord()) chatType_ = *record;
    ThemesModel& themes = Start::current().themesModel();
    const bool observation = isBeobachtung();
    // Observation chats come in two forms. The "default" one has a grey background, the eye
    // picture, a visible footer and its back button; the other starts with footer and back button
    // hidden, and onChatTypeActive brings the button back once another chat becomes active.
    const bool observationDefault =
        observation &&
        chatType_.value(QStringLiteral("beobachtung_type")).toString() == QLatin1String("default");

    // 1. The body and its background.
    content_ = new PageContent();
    addChild(content_);
    const QString bgKey = !observation         ? QStringLiteral("Chat.BgimageDefault")
                          : observationDefault ? QStringLiteral("Chat.BgimageBeobachtungDefault")
                                               : QStringLiteral("Chat.BgimageBeobachtung");
    const QString bg = themes.getBackground(bgKey);
    content_->setBg(bg, true, true, observationDefault ? PageBg::Filter(desaturated) : PageBg::Filter());

    // 3. The list, clipped below the header (built before the header so that it lies under it).
    header_ = new Header(themes.getUint(QStringLiteral("Header.BackgroundDefault")), true);
    chatContainer_ = new ChatList(chatType_);
    content_->addChild(chatContainer_);
    if (observationDefault) {
        eye_ = viewsupport::image(QStringLiteral("eye"));
        eye_->readjustSize(540 * sy(), 290 * sy());
        eye_->setPosition((stageW() - eye_->width()) / 2, (stageH() - eye_->height()) / 2);
        eye_->setAlpha(0.7);
        eye_->setTouchable(false);
        content_->addChild(eye_);
    }

    // 2. The header and its contents.
    content_->addChild(header_);
    if (isGroupchat()) {
        headerGroupchat_ = new HeaderGroupchat(chatType_);
        header_->addChild(headerGroupchat_);
    } else {
        headerAvatar_ = new HeaderAvatar(chatType_);
        header_->addChild(headerAvatar_);
    }
    backBtn_ = new BackButton();
    header_->addChild(backBtn_);
    backBtn_->setPosition(0, header_->safeSpace());
    if (observation && !observationDefault) backBtn_->setVisible(false);
    spy_ = viewsupport::image(QStringLiteral("spy"));
    spy_->readjustSize(80 * sy(), 80 * sy());
    // A narrow back button doesn't pull the icon to the left: at a scale of 1 a button 60 wide
    // still puts it at x 90, one 120 wide puts it at 120 (with the button at x 0).
    spy_->setPosition(backBtn_->x() + std::max(backBtn_->width(), 90 * sx()),
                      header_->safeSpace() + 31 * sy());
    spy_->setAlpha(0);
    spy_->setTouchable(false);
    header_->addChild(spy_);
    contactDetailsButton_ = new ContactDetailsButton(chatType_);
    header_->addChild(contactDetailsButton_);
    contactDetailsButton_->setPosition(stageW() - 86 * sy() - 24 * sx(), header_->safeSpace());
    contactDetailsButton_->addEventListener(
        ContactDetailsButton::CONTACTDETAILS_CLICKED, [this](const display::Event&) { openDetails(); }, this);

    const double top = contentTop();
    chatContainer_->scrollContentWrapper()->setY(top);
    // The mask belongs to the container, while onDecisionShowing moves the wrapper inside it. So
    // the messages slide up and are cut off at the header's edge. With the top at 142 on a stage
    // 1136 high, the visible strip is 994 high.
    QPainterPath clip;
    clip.addRect(QRectF(0, top, stageW(), stageH() - top));
    chatContainer_->setMaskPath(clip);

    // 4. The decision panel.
    decisionContainer_ = new DecisionContainer();
    content_->addChild(decisionContainer_);
    // The panel is set 20 scaled units lower than its height alone would put it: 200 high on a
    // stage of 1136 at scale 1, it starts at 956 instead of 936.
    decisionContainer_->setY(stageH() - decisionContainer_->getRealHeight() + 20 * sy());
    decisionContainer_->addEventListener(
        DecisionContainer::DECISION_SHOW, [this](const display::Event& e) { onDecisionShowing(e.data); },
        this);
    decisionContainer_->addEventListener(
        DecisionContainer::DECISION_HIDE, [this](const display::Event& e) { onDecisionHiding(e.data); },
        this);

    // 5. The observation footer.
    if (observation) {
        const QString footer = themes.getBackground(QStringLiteral("Chat.BeobachtunguntenImage"));
        beobachtungFooter_ = viewsupport::image(footer);
        beobachtungFooter_->readjustSize(640 * sy(), 105 * sy());
        beobachtungFooter_->setPosition((stageW() - beobachtungFooter_->width()) / 2,
                                        stageH() - beobachtungFooter_->height());
        beobachtungFooter_->setVisible(observationDefault);
        content_->addChild(beobachtungFooter_);
        // An observation has the panel too, though out of sight, because initChat and historyReady
        // use it without a null test.
        decisionContainer_->setVisible(false);
    }

    // 6. The jump-to-end button.
    btn_top_ = new ButtonTop();
    addChild(btn_top_);
    btn_top_->setPosition(stageW() - 14 * sy() - btn_top_->width(),
                          stageH() - 160 * sy() - btn_top_->height());
    btn_top_->addEventListener(
        ButtonTop::SCROLL_BOTTOM, [this](const display::Event&) { requestScroll(16, true, 0); }, this);
    chatContainer_->addEventListener(
        ChatList::SHOW_TOPBUTTON,
        [this](const display::Event&) {
            // markReady comes in historyReady, so the button can't appear while the history is
            // still being put in.
            if (chatContainer_ && chatContainer_->isReady()) btn_top_->show(true);
        },
        this);
    chatContainer_->addEventListener(
        ChatList::HIDE_TOPBUTTON, [this](const display::Event&) { btn_top_->show(false); }, this);

    // 7. Invisible until shown; the listeners; the history.
    setVisible(false);
    subscribe();
    // For a secure chat historyReady runs inside this call, so the list, the panel and the jump
    // button must exist by now. The page is invisible at this point, so the story isn't started
    // here but waits for show.
    initChat();
    chatContainer_->refreshList();
    updateListHeight();
}

void Chat::subscribe() {
    ChatTypesModel& types = Start::current().chatTypesModel();
    types.addEventListener(
        ChatTypesModel::CHATTYPE_ACTIVE, [this](const display::Event& e) { onChatTypeActive(e.data); }, this);
    types.addEventListener(
        ChatTypesModel::CHATTYPE_RESET,
        [this](const display::Event&) {
            if (chatContainer_) chatContainer_->popAllItems();
        },
        this);

    // The handles in appListeners_ are cleared by teardown, so these three stop reacting when the
    // page leaves the stage.
    appListeners_.add(app->sprite().listen(Hub::BGLOAD_NEEDED, [this](const display::Event&) {
        if (chatContainer_) chatContainer_->refreshList();
        updateListHeight();
    }));
    appListeners_.add(app->sprite().listen(Hub::AVATAR_CLICKED,
                                           [this](const display::Event& e) { onAvatarClicked(e.data); }));
    appListeners_.add(app->sprite().listen(Hub::WRITING_FINISHED,
                                           [this](const display::Event& e) { onWritingFinished(e.data); }));
    GamecategoriesModel& categories = Start::current().gamecategoriesModel();
    categories.addEventListener(
        GamecategoriesModel::CATEGORY_ACTIVATED, [this](const display::Event&) { updateNotificationwait(); },
        this);
    categories.addEventListener(
        GamecategoriesModel::CATEGORY_FINISHED, [this](const display::Event&) { updateNotificationwait(); },
        this);
}

// Runs when the page leaves the stage and also from dispose, so each step here has to bear being
// done twice.
void Chat::teardown() {
    // The reload: everything of this page goes with it; nothing it started may reach back.
    busyTimer_.stop();
    scrollTimeout_.stop();
    repositionTimeout_.stop();
    appListeners_.clear();
    activateListener_.reset();
    latestMeessageNode_ = nullptr;
}

// --- the chat's state ---

void Chat::initChat() {
    // List and panel stay transparent while entries go in, so that the growing list isn't seen;
    // historyReady fades both in together.
    chatContainer_->setAlpha(0);
    decisionContainer_->setAlpha(0);
    decisionContainer_->cleanupDecisionList();
    if (headerAvatar_) headerAvatar_->setName(chatType_.value(QStringLiteral("name")).toString());
    if (headerGroupchat_) headerGroupchat_->setName(chatType_.value(QStringLiteral("name")).toString());
    display::DisplayObject* title = headerTitle();
    // Placed after the name is set, because the title's width goes into the sum: 300 wide on a
    // stage of 640 gives x 170.
    if (title) title->setPosition((stageW() - title->width()) / 2, header_->safeSpace() + 25 * sy());
    // The list isn't ready yet, so for an active chat this doesn't load nodes but sets firstShow_,
    // which historyReady or show uses up later.
    updateChatState();
    if (!isSecurechat()) {
        loadHistory(Start::current().nodesModel().getFinishedNodes(chatTypeId(), MAX_ENTRIES_INITIAL));
    } else {
        chatContainer_->showSecureDesc();
        historyReady();
    }
}

void Chat::loadHistory(const ChatNodes& nodes) {
    finishedNodesToAdd_ = nodes;
    historyBuilding_ = true;
    // Pictures first, so that their entries have their sizes when they are added.
    MyAssetManager* assets = MyAssetManager::getInstance();
    const QString language = Start::current().settingsModel().getLangugeString();
    bool hasImage = false;
    // A picture that several history nodes show is looked up and read once (distinct names
    // have distinct files).
    QSet<QString> names;
    for (Node* node : nodes) {
        if (node->type != NodeType::Image) continue;
        hasImage = true;
        const QString preview = QStringLiteral("filename_preview");
        // The preview's file name goes before the full picture's, and the full one is used when no
        // preview is set.
        const QString plain = chatpayload::isSet(*node, preview)
                                  ? chatpayload::text(*node, preview)
                                  : chatpayload::text(*node, QStringLiteral("filename"));
        if (names.contains(plain)) continue;
        names.insert(plain);
        // A texture the store holds already needs no look-up on disk: the localised one for
        // another language than "de" (the entry prefers it), else the plain one.
        const QString localised =
            language != QLatin1String("de") ? plain + QLatin1Char('_') + language : plain;
        if (!plain.isEmpty() && assets->checkStandaloneTextureName(localised)) continue;
        // The files the picture entry itself reads (a content name that is no plain file name
        // has none).
        QString chosen;
        const QStringList files = contactBubble::pictureFiles(plain, language, &chosen);
        if (!assets->checkStandaloneTextureName(chosen))
            for (const QString& file : files)
                assets->enqueue(file);
    }
    QPointer<Chat> self(this);
    // With pictures waiting, the first turn starts when the queue has loaded, by which time the
    // page may be gone; hence the weak pointer. With nothing to load it starts within this call.
    if (hasImage && assets->queueLength() > 0) {
        assets->loadQueue([self] {
            if (self) self->addHistoryTurn();
        });
    } else {
        addHistoryTurn();
    }
}

// Adds the history in batches with a zero-delay timer between them, so the event loop gets its
// turn and a long history doesn't block the screen. With a batch size of 10, 25 nodes would go in
// as 10, 10 and 5. An empty history passes through the timer once as well and then reaches
// historyReady.
void Chat::addHistoryTurn() {
    const int count = std::min<int>(HISTORY_TURN, int(finishedNodesToAdd_.size()));
    for (int i = 0; i < count; ++i) {
        // Taken off the list before it is loaded, so a node that throws is reported once and
        // skipped, and the rest of the history still goes in.
        Node* node = finishedNodesToAdd_.takeFirst();
        try {
            loadMessage(node, false);
        } catch (const std::exception& error) {
            app->uncaughtErrorHandler(QStringLiteral("Chat history"), QString::fromUtf8(error.what()));
        }
    }
    QPointer<Chat> self(this);
    timekeeping::Clock::instance().singleShot(
        0,
        [self] {
            if (!self) return;
            if (self->finishedNodesToAdd_.isEmpty())
                self->historyReady();
            else
                self->addHistoryTurn();
        },
        this);
}

void Chat::historyReady() {
    historyBuilding_ = false;
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.tween(chatContainer_, 0.2, {{"alpha", 1.0}});
    juggler.tween(decisionContainer_, 0.2, {{"alpha", 1.0}});
    // From here on updateChatState may load nodes by itself and the jump button may appear, as
    // both ask isReady.
    chatContainer_->markReady();
    chatContainer_->updateContentPositionStart(false);
    chatContainer_->refreshList();
    chatContainer_->scrollToEnd(true, 0);
    // If the page isn't on view, firstShow_ stays set and show makes the first trigger. Clearing
    // it before the call keeps the two places from starting the story twice.
    if (firstShow_ && visible() && !isHidden()) {
        firstShow_ = false;
        triggerNextMessage();
    }
}

// Picks up the story where it stands. Current nodes come first and are loaded even if the chat
// type isn't active. Without them an active chat goes by its latest node: a chapter end is handed
// to the chapter progression, any other node is asked for its successors. Without a latest node
// nothing happens.
void Chat::triggerNextMessage() {
    NodesModel& nodes = Start::current().nodesModel();
    const ChatNodes current = nodes.getCurrentNodes(chatTypeId());
    if (!current.isEmpty()) {
        loadCurrentMessages(current, false);
        return;
    }
    const ChatType* record = chatTypeRecord();
    if (!record || record->value(QStringLiteral("active")).toInt() != 1) return;
    Node* latest = nodes.getLatestNode(chatTypeId());
    if (!latest) return;
    if (latest->type == NodeType::Chapterend) {
        Start::current().chapterProgression().gotoChapter(*latest, {});
        return;
    }
    QPointer<Chat> self(this);
    const int id = chatTypeId();
    // The answer comes through a callback, so the page is tested before use. The opened nodes can
    // belong to a different chat; the first one's chat type decides, and on a mismatch this page
    // loads nothing.
    nodes.getNextNodes(*latest, ChatNodes(), false, [self, id](std::optional<NodeList> opened) {
        if (!self || !opened || opened->isEmpty()) return;
        if (opened->first()->chat_type_id == id) self->loadCurrentMessages(*opened, true);
    });
}

void Chat::updateChatState() {
    if (const ChatType* record = chatTypeRecord()) chatType_ = *record;
    const QString name = chatType_.value(QStringLiteral("name")).toString();
    if (headerAvatar_) headerAvatar_->setName(name);
    if (headerGroupchat_) headerGroupchat_->setName(name);
    if (chatType_.value(QStringLiteral("active")).toInt() != 1) return;
    // Clears the "1 neu" mark. onChatTypeActive sets that mark and calls this method right after,
    // so it lasts only on a page whose own chat type isn't active; an active one returns to the
    // empty label at once.
    if (backBtn_)
        backBtn_->setLabel(QString(), viewsupport::themeRgb(QStringLiteral("Header.BackButtonLabel")), false);
    if (chatContainer_ && chatContainer_->isReady() && visible() && !isHidden()) {
        const ChatNodes current = Start::current().nodesModel().getCurrentNodes(chatTypeId());
        // Compares the first node's id with the one loaded before, so that repeated calls don't
        // load the same nodes again: with 41 loaded and 41 current nothing happens, with 42
        // current the new nodes are loaded.
        if (!current.isEmpty() &&
            (!currentNodes_ || currentNodes_->isEmpty() || currentNodes_->first()->id != current.first()->id))
            loadCurrentMessages(current, false);
    } else {
        // Not ready or not on view: the loading is put off until historyReady or the next show.
        firstShow_ = true;
    }
}

void Chat::onChatTypeActive(const QVariant& data) {
    const QVariantMap record = data.toMap();
    if (!record.isEmpty()) {
        if (record.value(QStringLiteral("id")).toInt() == chatTypeId()) {
            chatType_ = record;
        } else {
            // The other chat has become active, so a non-default observation now gets the way out
            // that build had hidden.
            if (isBeobachtung() &&
                chatType_.value(QStringLiteral("beobachtung_type")).toString() != QLatin1String("default") &&
                backBtn_)
                backBtn_->setVisible(true);
            if (backBtn_)
                backBtn_->setLabel(viewsupport::lang(QStringLiteral("1 neu")),
                                   viewsupport::themeRgb(QStringLiteral("Header.BackButtonLabelNeu")), true);
        }
    }
    updateChatState();
}

void Chat::setOnlineStatus() {
    if (const ChatType* record = chatTypeRecord()) chatType_ = *record;
    const int status = chatType_.value(QStringLiteral("online_status")).toInt();
    if (status == 1) {
        if (headerAvatar_) headerAvatar_->isOnline(true);
    } else {
        if (headerAvatar_) headerAvatar_->isOnline(false);
        // The sound marks a change to a status other than 1, not the state itself: from 1 to 0 it
        // plays, from 0 to 0 it doesn't. A stored value of -1 keeps it silent, whatever the new
        // status is.
        if (currentOnlineStatus_ > -1 && currentOnlineStatus_ != status)
            SoundAndVideo::current().playSound(QStringLiteral("verlassen"));
    }
    currentOnlineStatus_ = status;
}

void Chat::updateNotificationwait() {
    bool exempt = false;
    if (currentNodes_ && !currentNodes_->isEmpty())
        if (const Chapter* chapter =
                Start::current().chaptersModel().getChapterBySort(currentNodes_->first()->chapter_id))
            exempt = chapter->individuelles_angebot == 1;
    const bool categoryActive = Start::current().gamecategoriesModel().getActiveCategory();
    // The notice is made once and kept while a category is active, and removed when there is none
    // or the current chapter is exempt. The height is worked out again in both cases, because
    // updateListHeight goes by whether the notice exists.
    if (!exempt && categoryActive) {
        if (!notificationwait_) {
            notificationwait_ = new NotificationWait();
            addChild(notificationwait_);
            notificationwait_->setY(stageH() - notificationwait_->getRealHeight());
        }
    } else if (notificationwait_) {
        notificationwait_->removeFromParent(true);
        notificationwait_ = nullptr;
    }
    if (chatContainer_) chatContainer_->refreshList();
    updateListHeight();
}

void Chat::updateListHeight() {
    if (!chatContainer_ || !decisionContainer_) return;
    // The first match wins: the notice, then the observation footer, then the decision panel,
    // which is shown only in the last case. The list ends where the chosen element begins, except
    // that it runs 40 scaled units beneath the notice: a notice at y 1000 gives a height of 1040
    // at scale 1.
    if (notificationwait_) {
        chatContainer_->setHeight(notificationwait_->y() + 40 * sy());
        decisionContainer_->hide();
    } else if (isBeobachtung() && beobachtungFooter_) {
        chatContainer_->setHeight(beobachtungFooter_->y());
        decisionContainer_->hide();
    } else {
        // The wrapper's y is relative to the panel, so the two are added: a panel at 956 with its
        // wrapper at 30 ends the list at 986.
        chatContainer_->setHeight(decisionContainer_->y() + decisionContainer_->wrapper()->y());
        decisionContainer_->show();
    }
}

// --- the decision panel's moves ---

void Chat::onDecisionShowing(const QVariant& data) {
    const double height = data.toMap().value(QStringLiteral("height")).toDouble();
    anim::Juggler& juggler = anim::Juggler::main();
    // A slide still running would go on writing the same y, so it is removed first. The target is
    // worked out from contentTop and not from the present position, so two shows in a row don't
    // add up: with a top of 142 and a height of 300 it is -158 both times.
    juggler.removeTweens(chatContainer_->scrollContentWrapper());
    juggler.tween(chatContainer_->scrollContentWrapper(), DecisionContainer::DECISION_ANIMATE_SPEED,
                  {{"y", contentTop() - height}, {"easing", DecisionContainer::DECISION_ANIMATE_EASE}});
    if (imagedisplay_) {
        juggler.removeTweens(imagedisplay_);
        juggler.tween(
            imagedisplay_, DecisionContainer::DECISION_ANIMATE_SPEED,
            {{"y", imagedisplayBaseY_ - height}, {"easing", DecisionContainer::DECISION_ANIMATE_EASE}});
    }
}

void Chat::onDecisionHiding(const QVariant& data) {
    const bool animate = data.toMap().value(QStringLiteral("animate")).toBool();
    anim::Juggler& juggler = anim::Juggler::main();
    // Needed for the jump without animation too, since a slide left running would overwrite the y
    // that is set below.
    juggler.removeTweens(chatContainer_->scrollContentWrapper());
    if (imagedisplay_) juggler.removeTweens(imagedisplay_);
    if (animate) {
        juggler.tween(chatContainer_->scrollContentWrapper(), DecisionContainer::DECISION_ANIMATE_SPEED,
                      {{"y", contentTop()}, {"easing", DecisionContainer::DECISION_ANIMATE_EASE}});
        if (imagedisplay_)
            juggler.tween(imagedisplay_, DecisionContainer::DECISION_ANIMATE_SPEED,
                          {{"y", imagedisplayBaseY_}, {"easing", DecisionContainer::DECISION_ANIMATE_EASE}});
    } else {
        chatContainer_->scrollContentWrapper()->setY(contentTop());
        if (imagedisplay_) imagedisplay_->setY(imagedisplayBaseY_);
    }
}

// --- navigation ---

void Chat::gotoOverview() {
    // Dropped first, so that a second tap while the page slides out doesn't open the overview
    // again.
    backListener_.reset();
    TutorialsModel& tutorials = Start::current().tutorialsModel();
    if (Tutorial* tutorial = tutorials.getTutorialByKind(QStringLiteral("first_chapterend"));
        tutorial && tutorial->status == 1) {
        // Only a tutorial at status 1 is moved on; once it stands at 2, later returns to the
        // overview skip this block.
        tutorial->status = 2;
        tutorials.saveTutorial(*tutorial, {{QStringLiteral("status"), 2}});
        Overlays::current().hideTutCircle();
    }
    SoundAndVideo::current().playSound(QStringLiteral("click"));
    QPointer<Chat> self(this);
    // Adding a page can take this one away, so self is tested before hide touches any member.
    Navigation::current().addPage(QStringLiteral("ContainerPage"), {}, QString());
    if (self) hide(QStringLiteral("right"));
}

void Chat::openDetails() {
    if (isBeobachtung()) return;
    Navigation::current().pushContactDetails(chatType_);
    hide(QStringLiteral("left"));
}

void Chat::onAvatarClicked(const QVariant& data) {
    // A touch that lands while the list is moving belongs to the scrolling and doesn't open the
    // details.
    if (chatContainer_ && chatContainer_->scrollContent() && chatContainer_->scrollContent()->isScrolling())
        return;
    const QVariantMap map = data.toMap();
    const QVariantMap chapterType = map.value(QStringLiteral("chatTypeChapter")).toMap();
    // The hub's event reaches each chat page that listens, so a page answers only if the avatar
    // belongs to its own chat type.
    if (chapterType.value(QStringLiteral("id")).toInt() != chatTypeId() || isBeobachtung()) return;
    Navigation::current().pushContactDetails(map.value(QStringLiteral("chatType")).toMap(), chapterType);
    hide(QStringLiteral("left"));
}

// --- show and hide ---

void Chat::show(const QString& animation) {
    waiting_ = false;
    // If the page is shown again during a hide, the end of that hide must not reach
    // onHideFinished, which would make the page invisible.
    hideListener_.reset();
    setOnlineStatus();
    // Emptied first, so that a missing row leaves no chat kind rather than the previous one.
    chatKind_.clear();
    if (const DBRow* kind = Start::current().chatKindsModel().getKindById(
            int(Start::current().settingsModel().getSettingInt(QStringLiteral("current_chatkind")))))
        chatKind_ = *kind;
    if (chatContainer_) chatContainer_->refreshList();
    display::DisplayObject* title = headerTitle();
    // The title block's labels take no touches of their own; here a touch on the name or the
    // line below it opens the contact's details, as the picture button does.
    for (display::DisplayObject* label : headerLabels())
        if (label) label->setTouchable(true);
    // The active() tests here and below keep repeated shows without a hide between them from
    // adding second listeners, which would open the details or the overview twice for one touch.
    if (title && !headerTouchListener_.active())
        headerTouchListener_ =
            title->listen(display::TouchEvent::TOUCH, [this, title](const display::Event& e) {
                const auto* touch = display::TouchEvent::from(e);
                if (touch && touch->getTouch(title, display::TouchPhase::Ended)) openDetails();
            });
    if (backBtn_ && !backListener_.active())
        backListener_ =
            backBtn_->listen(BackButton::BACK_CLICKED, [this](const display::Event&) { gotoOverview(); });
    // Back from the background: the footer may have changed meanwhile, and the end is due.
    if (!activateListener_.active())
        activateListener_ = app->sprite().listen(Hub::APP_ACTIVATED, [this](const display::Event&) {
            updateListHeight();
            requestScroll(16, true, 0);
        });
    // Shown first, so that the trigger below sees a visible page.
    Page::show(animation);
    if (chatContainer_ && chatContainer_->isReady() && firstShow_) {
        firstShow_ = false;
        triggerNextMessage();
    }
    updateNotificationwait();
    QPointer<Chat> self(this);
    timekeeping::Clock::instance().singleShot(
        100,
        [self] {
            if (self && self->chatContainer_) self->chatContainer_->scrollToEnd(true, ChatList::SCROLL_SPEED);
        },
        this);
}

void Chat::hide(const QString& direction) {
    waiting_ = true;
    // The page takes no back or header touches while it slides out; show puts these listeners
    // back.
    backListener_.reset();
    headerTouchListener_.reset();
    activateListener_.reset();
    // Listening starts before Page::hide, so that a hide which finishes at once is noticed too.
    if (!hideListener_.active())
        hideListener_ = listen(HIDE_FINISHED, [this](const display::Event&) { onHideFinished(); });
    Page::hide(direction);
}

void Chat::onHideFinished() {
    hideListener_.reset();
    setVisible(false);
    if (!chatContainer_ || !chatContainer_->scrollContent()) return;
    // A secure chat keeps no finished entries once it is out of sight, in line with initChat,
    // which loads no history for it.
    if (isSecurechat()) {
        chatContainer_->popAllFinishedItems();
        return;
    }
    if (chatContainer_->numItems() <= MAX_ENTRIES) return;
    // Trims from the front of the list while the page is invisible, so the jump in the layout
    // isn't seen. Entries of type "emptyspace" are passed over but still count: with a limit of 50
    // and 53 items, the first three other entries go.
    while (chatContainer_->numItems() > MAX_ENTRIES) {
        ChatEntry* oldest = nullptr;
        for (ChatEntry* entry : chatContainer_->items())
            if (entry->type() != QLatin1String("emptyspace")) {
                oldest = entry;
                break;
            }
        // With nothing but empty spaces left the count could no longer fall, and the loop would
        // not end.
        if (!oldest) break;
        chatContainer_->removeItem(oldest);
    }
    requestReposition(16);
}

void Chat::dispose() {
    teardown();
    Page::dispose();
}

// --- scroll and layout requests ---

void Chat::requestScroll(qint64 delayMs, bool force, double speed) {
    // The callback holds a bare this and relies on teardown stopping the timer before the page
    // goes away.
    scrollTimeout_.start(delayMs, [this, force, speed] {
        if (chatContainer_) chatContainer_->scrollToEnd(force, speed);
    });
}

void Chat::requestReposition(qint64 delayMs) {
    repositionTimeout_.start(delayMs, [this] {
        if (chatContainer_) chatContainer_->repositionItems(true);
    });
}

// --- the hub's relays ---

void Chat::refreshNodeEntry(const Node& node) {
    if (chatContainer_) chatContainer_->refreshNodeEntry(node);
}

void Chat::replaceNode(const Node& node, display::DisplayObject* entry, const Node& nextNode,
                       std::function<void(const Node&)> cb) {
    // The caller gives entry away: it goes to the list or, if it isn't a chat entry, is destroyed
    // here, and the list then gets null in its place. A null entry is passed on as it is.
    auto* chatEntry = dynamic_cast<ChatEntry*>(entry);
    if (entry && !chatEntry) {
        // Not an entry: it cannot stand in the list.
        entry->dispose();
        display::DisplayObject::destroy(entry);
    }
    if (chatContainer_) chatContainer_->replaceNode(node, chatEntry, nextNode, std::move(cb));
}

void Chat::removeAllNodes() {
    if (chatContainer_) chatContainer_->removeAllNodes();
}

// Like the relays above, does nothing until build has made the list.
void Chat::fixPositions(bool scroll) {
    if (chatContainer_) chatContainer_->fixPositions(scroll);
}
