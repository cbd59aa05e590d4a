// Playing a current node by its type: the typing simulation, the busy wait, decisions handed
// to the panel, and the actions of the other node types.
#include "app/App.h"
#include "chat/Chat.h"
#include "chat/ChatList.h"
#include "chat/ChatPayload.h"
#include "chat/ChatWriting.h"
#include "chat/DecisionContainer.h"
#include "chat/WritingQueue.h"
#include "contacts/ContactList.h"
#include "contacts/LinksModel.h"
#include "contacts/MediaModel.h"
#include "contacts/NotesModel.h"
#include "core/Config.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/ContainerPage.h"
#include "frame/ThemesModel.h"
#include "media/GalleriesModel.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/anim/Juggler.h"
#include "platform/time/Clock.h"
#include "story/ChapterGroupDynamicModel.h"
#include "story/ChapterProgression.h"
#include "story/ChaptersModel.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"

#include <cmath>

using chatpayload::isSet;
using chatpayload::number;
using chatpayload::text;

void Chat::loadCurrentMessages(const ChatNodes& data, bool sound) {
    if (waiting) {
        // A hidden page plays nothing: the nodes wait for its next show.
        currentNodes.reset();
        firstShow = true;
        return;
    }
    currentNodes = data;
    const ChatNodes list = data;
    for (Node* node : list) {
        // A node that stepped on at once may already have handed the page its next nodes.
        if (!currentNodes || *currentNodes != list) break;
        loadCurrentMessage(node, sound);
    }
}

void Chat::continueLater(Node* node, qint64 ms) {
    if (!node) return;
    QPointer<Chat> self(this);
    const int id = node->id;
    timekeeping::Clock::instance().singleShot(
        ms,
        [self, id] {
            if (self) self->getNextNode(self->nodeById(id));
        },
        this);
}

void Chat::loadCurrentMessage(Node* node, bool sound) {
    if (!node || node->chat_type_id != chatTypeId()) return;
    if (app->ablauftestActive())
        app->dispatchAblauftestUpdate(
            {{QStringLiteral("kind"), QStringLiteral("current_message")},
             {QStringLiteral("node"), QVariantMap{{QStringLiteral("id"), node->id},
                                                  {QStringLiteral("chapter_id"), node->chapter_id}}},
             {QStringLiteral("type"), node->type}});

    // The gender display rule: a node the player is not shown is passed over.
    const QString gendertype = node->nodePayload.value(QStringLiteral("gendertype")).toString();
    if (!gendertype.isEmpty() && gendertype != QLatin1String("default") && app->variablesModel) {
        const Variable* gender = app->variablesModel->getVariableByName(QStringLiteral("geschlecht"));
        const Variable* orientation =
            app->variablesModel->getVariableByName(QStringLiteral("popup_orientierung"));
        if (!NodesModel::gendertypeAdmits(gendertype, gender ? gender->value : QString(),
                                          orientation ? orientation->value : QString())) {
            getNextNode(node);
            return;
        }
    }

    const QString& type = node->type;
    const bool finished = node->status == QLatin1String("finished");
    const bool writing = node->status == QLatin1String("writing");
    NodesModel* nodes = app->nodesModel;

    if (writing && (type == QLatin1String("text") || type == QLatin1String("textuser"))) {
        startWriting(node);
    } else if (writing && type == QLatin1String("textstatus")) {
        showAndStepLater(node, sound,
                         skipDelays() ? 0.01 : 0.5 + number(*node, QStringLiteral("delay_writing")));
    } else if (writing && type == QLatin1String("cancelwrite")) {
        dispatchEventWith(
            WRITING_CHANGED, false,
            QVariantMap{{QStringLiteral("node_id"), int(number(*node, QStringLiteral("node_id")))}});
        showAndStepLater(node, sound, number(*node, QStringLiteral("delay_cancel")) + 0.2);
    } else if (node->status == QLatin1String("waiting") &&
               (type == QLatin1String("delay") || type == QLatin1String("fadetext"))) {
        setBusy();
    } else if (type == QLatin1String("delay")) {
        applyDelayNode(node);
        showAndStep(node, sound);
    } else if (type == QLatin1String("text") || type == QLatin1String("textuser") ||
               type == QLatin1String("textstatus") || type == QLatin1String("cancelwrite") ||
               type == QLatin1String("removed") || type == QLatin1String("audioplayer") ||
               type == QLatin1String("displaytext") || type == QLatin1String("linkchattype")) {
        showAndStep(node, sound);
    } else if (type == QLatin1String("minigame")) {
        // Opens the level category the node names; the story steps on at once and the chapter
        // progression holds the next chapter while the category is active.
        if (GamecategoriesModel* categories = app->gamecategoriesModel)
            if (categories->getCategoryById(int(number(*node, QStringLiteral("gamecategory_id")))))
                categories->activateCategory(node->id, node->nodePayload,
                                             text(*node, QStringLiteral("type")) == QLatin1String("earnbics")
                                                 ? QStringLiteral("earnbics")
                                                 : QStringLiteral("default"));
        getNextNode(node);
    } else if (type == QLatin1String("deleted") || type == QLatin1String("payment")) {
        // Nothing to show.
        getNextNode(node);
    } else if (type == QLatin1String("diarynote")) {
        // The note goes to the diary; the story does not wait for it.
        app->addDiaryNote(*node);
        getNextNode(node);
    } else if (type == QLatin1String("chapteractivate")) {
        loadMessage(node, sound);
        const bool inChat = int(number(*node, QStringLiteral("show_in_chat"))) == 1;
        if (app->chaptersModel)
            if (Chapter* chapter = app->chaptersModel->getChapterByChapterId(
                    int(number(*node, QStringLiteral("chapteractivate_id"))))) {
                chapter->activationcode_active = 1;
                app->chaptersModel->saveChapter(*chapter, {{QStringLiteral("activationcode_active"), 1}});
            }
        if (app->tutorialsModel && !inChat)
            if (Tutorial* tutorial = app->tutorialsModel->getTutorialByKind(QStringLiteral("first_chatcode"));
                tutorial && tutorial->status == 0) {
                tutorial->status = 1;
                app->tutorialsModel->saveTutorial(*tutorial, {{QStringLiteral("status"), 1}});
                app->showTutCircle(QStringLiteral("first_chatcode"));
            }
        getNextNode(node);
    } else if (type == QLatin1String("image")) {
        if (text(*node, QStringLiteral("side")) == QLatin1String("right") && !finished && !isBeobachtung())
            setupDecision(false);
        else
            loadMessage(node, sound);
    } else if (type == QLatin1String("decision")) {
        setupDecision(true);
    } else if (type == QLatin1String("stop")) {
        if (!finished)
            setupDecision(false);
        else
            loadMessage(node, sound);
    } else if (type == QLatin1String("codeinput") || type == QLatin1String("removenode") ||
               type == QLatin1String("textchange") || type == QLatin1String("flimmerpicture")) {
        if (finished)
            getNextNode(node);
        else
            loadMessage(node, sound);
    } else if (type == QLatin1String("input")) {
        // Held here until something else moves the story on.
    } else if (type == QLatin1String("chapterend")) {
        const QJsonValue children = node->nodePayload.value(QStringLiteral("children"));
        const bool hasChildren = !children.toArray().isEmpty() || !children.toString().isEmpty();
        ChapterProgression::instance().gotoChapter(*node, currentNodes.value_or(ChatNodes()));
        if (hasChildren) getNextNode(node);
    } else if (type == QLatin1String("dynamicgroup")) {
        QPointer<Chat> self(this);
        if (app->chapterGroupDynamicModel)
            app->chapterGroupDynamicModel->processChange(*node, [self] {
                if (self) self->getNextNode(self->firstCurrentNode());
            });
        else
            getNextNode(node);
    } else if (type == QLatin1String("bitcoins")) {
        if (nodes && !nodes->wasBitcoinNodeAlreadyUsed(node->id)) {
            nodes->saveUsedBitcoinNode(node->id);
            app->changeCurrency(number(*node, QStringLiteral("amount")));
        }
        getNextNode(node);
    } else if (type == QLatin1String("countdownbomb")) {
        const QString given = text(*node, QStringLiteral("countdown"));
        const QString value = given.isEmpty() ? QStringLiteral("0") : given;
        bool ok = false;
        value.toDouble(&ok);
        if (ok && app->variablesModel)
            if (Variable* bomb = app->variablesModel->getVariableByName(QStringLiteral("countdown_bomb"))) {
                bomb->value = value;
                app->variablesModel->saveVariable(*bomb);
            }
        getNextNode(node);
    } else if (type == QLatin1String("themeunlock")) {
        if (!finished) unlockThemeFromNode(node);
        getNextNode(node);
    } else if (type == QLatin1String("chattypenote")) {
        if (app->chatTypesModel && app->langModel)
            if (ChatType* target =
                    app->chatTypesModel->getTypeById(int(number(*node, QStringLiteral("chat_type_id")))))
                app->chatTypesModel->saveChatType(
                    *target,
                    {{QStringLiteral("note"), app->langModel->getLang(text(*node, QStringLiteral("text")))}});
        getNextNode(node);
    } else if (type == QLatin1String("avatarchange")) {
        const int targetId = int(number(*node, QStringLiteral("chattype_id")));
        if (app->chatTypesModel)
            if (ChatType* target = app->chatTypesModel->getTypeById(targetId)) {
                QVariantMap changes{{QStringLiteral("avatar"), target->value(QStringLiteral("avatar"))},
                                    {QStringLiteral("name"), target->value(QStringLiteral("name"))}};
                if (isSet(*node, QStringLiteral("avatar")))
                    changes.insert(QStringLiteral("avatar"), text(*node, QStringLiteral("avatar")));
                if (isSet(*node, QStringLiteral("name")))
                    changes.insert(QStringLiteral("name"), text(*node, QStringLiteral("name")));
                app->chatTypesModel->saveChatType(*target, changes);
                if (targetId == chatTypeId()) chatType = *target;
                app->dispatchEventWith(app->AVATAR_CHANGED(), false,
                                       QVariantMap{{QStringLiteral("chattype_id"), targetId}});
            }
        getNextNode(node);
    } else if (type == QLatin1String("chatlistshake")) {
        if (app->containerPage && app->containerPage->contactList)
            app->containerPage->contactList->startShakeAnimation();
        getNextNode(node);
    } else if (type == QLatin1String("spy")) {
        if (!finished) loadMessage(node, sound);
        getNextNode(node);
    } else if (type == QLatin1String("imagedisplay")) {
        if (int(number(*node, QStringLiteral("active"))) == 1)
            showImagedisplay(node);
        else
            hideImagedisplay();
        getNextNode(node);
    } else if (type == QLatin1String("toast")) {
        showToastNode(node);
    } else if (type == QLatin1String("popup")) {
        showPopupNode(node);
    } else if (type == QLatin1String("video")) {
        showVideoNode(node);
    } else if (type == QLatin1String("fadetext")) {
        const ChatType* record = chatTypeRecord();
        showFadeText(node, record && record->value(QStringLiteral("chatlist_show")).toInt() == 1);
    } else if (type == QLatin1String("filtereffect")) {
        if (int(number(*node, QStringLiteral("withouttimeout"))) == 1) {
            app->playFiltereffect(*node);
            getNextNode(node);
        } else {
            QPointer<Chat> self(this);
            app->playFiltereffect(*node, [self](const Node& done) {
                if (self) self->onFiltereffectFinished(self->nodeById(done.id));
            });
        }
    } else if (type == QLatin1String("bgsound")) {
        playMusicNode(node);
        showAndStep(node, sound);
    } else if (type == QLatin1String("anruf")) {
        startCall(node);
    } else if (type == QLatin1String("abwehrscreen")) {
        showAbwehrscreen(node);
    } else if (type == QLatin1String("note")) {
        if (app->notesModel) app->notesModel->addNote(node->nodePayload);
        getNextNode(node);
    } else if (type == QLatin1String("link")) {
        if (app->linksModel) app->linksModel->addLink(node->nodePayload);
        getNextNode(node);
    } else if (type == QLatin1String("media")) {
        if (app->mediaModel) app->mediaModel->addMedia(node->nodePayload);
        getNextNode(node);
    } else if (type == QLatin1String("gallery")) {
        if (app->galleriesModel)
            app->galleriesModel->setAvailableById(int(number(*node, QStringLiteral("gallery_id"))));
        getNextNode(node);
    }
    // Any other type holds the story here.
}

void Chat::showAndStep(Node* node, bool sound) {
    loadMessage(node, sound);
    getNextNode(node);
}

void Chat::showAndStepLater(Node* node, bool sound, double seconds) {
    QPointer<Chat> self(this);
    const int id = node->id;
    anim::Juggler::main().delayCall(
        [self, id, sound] {
            if (self) self->showAndStep(self->nodeById(id), sound);
        },
        seconds, this);
}

void Chat::startWriting(Node* node) {
    const double delay =
        skipDelays() ? 0.01 : 0.5 + std::max(0.0, number(*node, QStringLiteral("delay_busy")));
    QPointer<Chat> self(this);
    const int id = node->id;
    // Not cancelled by a hide: the typing of a hidden chat goes on.
    anim::Juggler::main().delayCall(
        [self, id] {
            if (!self) return;
            Node* n = self->nodeById(id);
            if (!n) return;
            const bool stillWriting = n->status == QLatin1String("writing");
            const bool typed = n->type == QLatin1String("text") ||
                               (n->type == QLatin1String("textuser") && self->isBeobachtung());
            if (stillWriting && typed) {
                if (self->app->nodesModel) self->app->nodesModel->dispatchChatChange(self->chatTypeId());
                ChatWriting* indicator = self->getPooledWritingAnimation(n);
                self->chatContainer->addWriting(indicator);
                self->requestScroll(32, false, self->skipDelays() ? 0 : ChatList::SCROLL_SPEED);
                if (self->app->writingQueue) self->app->writingQueue->startWriting(self->chatType, n);
                return;
            }
            if (stillWriting) {
                // The player's own message in a normal chat: no indicator, the bubble at once.
                self->showAndStep(n, true);
                return;
            }
            self->loadMessage(n, true);
            if (n->type == QLatin1String("textuser")) self->getNextNode(n);
        },
        delay, this);
}

ChatWriting* Chat::getPooledWritingAnimation(Node* node) {
    writingAnimationPool.removeAll(nullptr);
    for (ChatWriting* indicator : writingAnimationPool)
        if (indicator->isAvailable() && !indicator->parent()) {
            indicator->setNode(node);
            return indicator;
        }
    auto* indicator = new ChatWriting(this, node);
    indicator->gap = GAP_NEWTYPE;
    writingAnimationPool << indicator;
    return indicator;
}

void Chat::setBusy() {
    Node* first = firstCurrentNode();
    if (!first) return;
    const qint64 ms =
        skipDelays() ? 0 : qint64(std::llround(number(*first, QStringLiteral("delay_busy")))) * 1000;
    busyTimer_.stop();
    if (ms <= 20) {
        busyFinished();
        return;
    }
    busyTimer_.start(ms, [this] { busyFinished(); });
}

void Chat::busyFinished() {
    busyTimer_.stop();
    Node* first = firstCurrentNode();
    if (!first) return;
    // In memory only: after a restart the node waits again.
    first->status = QStringLiteral("open");
    loadCurrentMessages(ChatNodes{first}, true);
}

void Chat::setupDecision(bool withAnswerHandler) {
    const int bit = withAnswerHandler ? 1 : 2;
    if (!decisionListener_.active())
        decisionListener_ =
            decisionContainer->listen(DecisionContainer::DECISION_RESOLVED, [this](const display::Event& e) {
                // One answer closes the panel for both handlers.
                const int handlers = decisionHandler_;
                decisionHandler_ = 0;
                decisionListener_.reset();
                Node* chosen = e.data.isNull() ? nullptr : nodeById(e.data.toInt());
                const bool answer = (handlers & 1) &&
                                    (!chosen || chosen->type == QLatin1String("decision") || !(handlers & 2));
                if (answer)
                    onResolveDecision(e.data);
                else
                    onResolveDecisionFile(e.data);
            });
    decisionHandler_ |= bit;
    if (withAnswerHandler) {
        QPointer<Chat> self(this);
        timekeeping::Clock::instance().singleShot(
            300,
            [self] {
                if (self && (!self->visible() || self->isHidden))
                    self->app->playSound(QStringLiteral("erscheinen"));
            },
            this);
    }
    decisionContainer->setupDecision(currentNodes.value_or(ChatNodes()));
    if (withAnswerHandler && app->nodesModel) app->nodesModel->dispatchChatChange(chatTypeId());
}

void Chat::unlockThemeFromNode(Node* node) {
    if (!node || !app->themesModel) return;
    if (Theme* theme = app->themesModel->getByCode(text(*node, QStringLiteral("themecode"))))
        app->themesModel->setAvailable(theme, 1);
}

void Chat::onFiltereffectFinished(Node* node) {
    getNextNode(node);
}

void Chat::onFlimmerpictureFinished(Node* node) {
    continueLater(node, 50);
}
