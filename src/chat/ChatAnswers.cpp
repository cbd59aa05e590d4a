// A node becomes an entry (for the history and for live play alike), entries group into runs,
// a typed message ends, pictures report back, the page asks the story for its next step, and
// the player's answers become bubbles and steps.
#include "chat/Chat.h"
#include "chat/ChatList.h"
#include "chat/ChatPayload.h"
#include "chat/DecisionContainer.h"
#include "chat/WritingQueue.h"
#include "core/Config.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "entries/ChatAudioplayer.h"
#include "entries/ChatAudioplayerRight.h"
#include "entries/ChatDisplaytext.h"
#include "entries/ChatMessageAddContact.h"
#include "entries/ChatMessageLeft.h"
#include "entries/ChatMessageRemoved.h"
#include "entries/ChatMessageRight.h"
#include "entries/ChatMessageStatus.h"
#include "entries/ChatMessageVcfCardRight.h"
#include "entries/NewMessage.h"
#include "entries/Picture.h"
#include "entries/Sticker.h"
#include "frame/ContainerPage.h"
#include "frame/Toast.h"
#include "platform/Trace.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/time/Clock.h"
#include "platform/ui/ScrollContainer.h"
#include "story/ChapterGroupDynamicModel.h"
#include "story/ChaptersModel.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"

#include <memory>

using chatpayload::isSet;
using chatpayload::text;

namespace {
int wholeNumber(const Node& node, const QString& key) {
    return int(chatpayload::number(node, key));
}
// The speaker, compared as text so that "12" and 12 are the same; empty for none.
QString speakerOf(const Node* node) {
    return node ? text(*node, QStringLiteral("chat_type_id")) : QString();
}
// Tells a missing or null id from one that is set. An id stored as 0 or as an empty string still
// counts as a speaker here, so ask this and not whether speakerOf returns text.
bool hasSpeaker(const Node* node) {
    if (!node) return false;
    const QJsonValue value = node->nodePayload.value(QStringLiteral("chat_type_id"));
    return !(value.isUndefined() || value.isNull());
}
} // namespace

// Callbacks in this file keep a node's id and look the node up again here when they run, instead
// of holding a pointer across the wait. The result can be null, so the caller has to check it or
// pass it to a method that accepts null, such as getNextNode or loadMessage.
Node* Chat::nodeById(int id) const {
    return Start::current().nodesModel().getNodeById(id);
}

// Null both when no list is being played and when the list is empty.
Node* Chat::firstCurrentNode() const {
    return currentNodes_ && !currentNodes_->isEmpty() ? currentNodes_->first() : nullptr;
}

// Entries made in this file reach the list through here. An entry may have no node, and then the
// clock and the trace are skipped.
void Chat::addEntry(ChatEntry* entry, double gap) {
    entry->setGap(gap);
    NodesModel& nodes = Start::current().nodesModel();
    // The clock it shows now is the one it shows at every later start.
    if (entry->node()) nodes.ensureClock(*entry->node());
    chatContainer_->addItem(entry);
    if (entry->node() && platform::Trace::instance().enabled())
        platform::trace(QStringLiteral("node"), QString::number(entry->node()->id),
                        {{QStringLiteral("chat_type_id"), chatTypeId()},
                         {QStringLiteral("time"), nodes.getChatEntryTime(*entry->node())}});
}

// A typing that is broken off and not taken up again: with delay_writecancel 3 and
// delay_writerepeat 0 the node counts as cancelled, with 3 and 2 it does not. loadMessage makes no
// bubble for a cancelled text.
bool Chat::isCancelledNode(const Node& node) const {
    return WritingQueue::phaseSeconds(node, QStringLiteral("delay_writecancel")) > 0 &&
           WritingQueue::phaseSeconds(node, QStringLiteral("delay_writerepeat")) <= 0;
}

// Decides whether an entry continues the current run, judged against latestMeessageType_ and
// latestMeessageNode_. It reads these two and never changes them; getCurrentGap does that.
bool Chat::isNextNodeSameType(const QString& nodeType, const Node& node) {
    // These kinds continue whatever run is open. Since getCurrentGap returns early for them, they
    // also leave the remembered type and node alone, so the message after them is still compared
    // with the one before.
    if (nodeType == QLatin1String("delay") || nodeType == QLatin1String("media") ||
        nodeType == QLatin1String("cancelwrite") || nodeType == QLatin1String("filtereffect"))
        return true;
    if (nodeType == QLatin1String("decision") && text(node, QStringLiteral("noanswer")) == QLatin1String("1"))
        return true;
    // The player's own message after an answer joins that answer, whatever speaker either node
    // carries.
    if (nodeType == QLatin1String("textuser") && latestMeessageType_ == QLatin1String("decision"))
        return true;
    // The speaker counts once the remembered node has one. After a "text" from speaker 12, another
    // "text" from 12 continues the run and one from 15 starts a new run; if the remembered node
    // has no speaker, the same type is enough.
    if (nodeType == latestMeessageType_ && (!latestMeessageNode_ || !hasSpeaker(latestMeessageNode_) ||
                                            speakerOf(latestMeessageNode_) == speakerOf(&node)))
        return true;
    // In a group chat a day entry stays in the run when both nodes have a speaker, even if the
    // speakers differ.
    if (nodeType == QLatin1String("dayentry") && isGroupchat() && latestMeessageNode_ &&
        hasSpeaker(latestMeessageNode_) && hasSpeaker(&node))
        return true;
    return false;
}

// Asking for the gap also moves the run forward, so call this once per entry. The first "text" of
// a run gets 23 and is remembered; asking again for that same node would find it equal to itself
// and give 8. While a run lasts, the remembered node stays the one that opened it.
double Chat::getCurrentGap(const QString& nodeType, Node* node) {
    if (node && isNextNodeSameType(nodeType, *node)) return GAP_SAMETYPE;
    // Nodes with a non-zero noanswer and text changes get the wide gap but are not remembered, so
    // the next message is compared with what stood before them.
    if (node && wholeNumber(*node, QStringLiteral("noanswer")) == 0 && node->type != NodeType::Textchange) {
        latestMeessageType_ = nodeType;
        latestMeessageNode_ = node;
    }
    return GAP_NEWTYPE;
}

void Chat::removeNewMessageEntries() {
    for (ChatEntry* entry : chatContainer_->items())
        if (entry->type() == QLatin1String("newmessage")) chatContainer_->removeItem(entry);
}

// Must run before getCurrentGap for the same node, because the marker it may add changes the run
// that the node is compared with.
void Chat::checkChapter(Node* node) {
    if (node->chapter_id == latestChapterId_) {
        newchapter_ = false;
        return;
    }
    latestChapterId_ = node->chapter_id;
    const Chapter* chapter = Start::current().chaptersModel().getChapterBySort(node->chapter_id);
    // The marker appears when the chapter changes and the story's previous chat type was a
    // different one. Older markers go first, so the list does not collect them.
    if (ChatTypesModel::prevChattypeId != node->chat_type_id) {
        removeNewMessageEntries();
        auto* marker = new NewMessage(this);
        // The marker is grouped as a "dayentry" on behalf of this node. With the wide gap it
        // becomes the remembered type, so a "text" after it starts a new run at 23. In a group
        // chat it can get 8 and leave the run open; newchapter_ then still gives the next message
        // its arrow.
        addEntry(marker, getCurrentGap(QStringLiteral("dayentry"), node));
        newchapter_ = true;
    }
    // Without a chapter record the decision panel keeps its present mode.
    if (chapter)
        decisionContainer_->setDisplayMode(chapter->chat_kind_id > 0 || isBeobachtung()
                                               ? QStringLiteral("chat_kind")
                                               : QStringLiteral("default"));
}

// Serves both the history and live play, and the node's status tells them apart. Entries are made
// in both cases, while steps that move the story or change its data are held back for finished
// nodes; otherwise building the history would run them a second time.
void Chat::loadMessage(Node* node, bool sound) {
    if (!node || !chatContainer_) return;
    const NodeType type = node->type;
    const bool finished = node->status == NodeStatus::Finished;
    // Leaves before checkChapter and getCurrentGap, so such an option affects neither the chapter
    // nor the grouping. An answer the player gave has the status Chosen and passes this line.
    if (type == NodeType::Decision && finished) return;
    chatContainer_->hideSecureDesc();
    checkChapter(node);
    QString kind = node->typeName();
    // A picture is grouped as a message of its side, so it can share a run with texts. Any side
    // other than "left" counts as the player's.
    if (type == NodeType::Image)
        kind = text(*node, QStringLiteral("side")) == QLatin1String("left") ? QStringLiteral("text")
                                                                            : QStringLiteral("textuser");
    const double gap = getCurrentGap(kind, node);
    // The arrow marks the start of a run: a gap of 23 shows it, a gap of 8 hides it unless a new
    // chapter marker was just placed. Comparing doubles with == holds because getCurrentGap
    // returns the constants themselves.
    const bool showArrow = !(gap == GAP_SAMETYPE && !newchapter_);

    ChatEntry* entry = nullptr;
    bool scroll = false;
    if (type == NodeType::Text) {
        if (!isCancelledNode(*node) && node->status != NodeStatus::Removed)
            entry = new ChatMessageLeft(this, node, sound, showArrow, gap);
    } else if (type == NodeType::Textuser) {
        if (!isCancelledNode(*node) && node->status != NodeStatus::Removed)
            entry = new ChatMessageRight(this, node, sound, showArrow, gap, 0);
    } else if (type == NodeType::Textstatus) {
        LanguageModel& lang = Start::current().langModel();
        const bool offline = isSet(*node, QStringLiteral("offline_text")) &&
                             !lang.getLang(text(*node, QStringLiteral("offline_text")), true).isEmpty();
        const bool plain = !lang.getLang(text(*node, QStringLiteral("text_id")), true).isEmpty();
        // One of the two texts is enough; when neither yields words in the language model, no
        // empty line is added.
        if (offline || plain) {
            auto* status = new ChatMessageStatus(this, node);
            entry = status;
            // While the page is in its first show the status line is added silently.
            if (!firstShow_) {
                const QString name = status->getSound();
                if (!name.isEmpty()) SoundAndVideo::current().playSound(name);
            }
        }
    } else if (type == NodeType::Delay) {
        if (isSet(*node, QStringLiteral("offline_text"))) entry = new ChatMessageStatus(this, node);
    } else if (type == NodeType::Removed) {
        entry = new ChatMessageRemoved(this, node);
        scroll = true;
    } else if (type == NodeType::Audioplayer) {
        if (text(*node, QStringLiteral("side")) == QLatin1String("right"))
            entry = new ChatAudioplayerRight(this, node, sound, showArrow, gap);
        else
            entry = new ChatAudioplayer(this, node, sound, showArrow, gap);
        scroll = true;
    } else if (type == NodeType::Displaytext) {
        entry = new ChatDisplaytext(this, node, sound, showArrow, gap);
        scroll = true;
    } else if (type == NodeType::Linkchattype) {
        entry = new ChatMessageVcfCardRight(this, node, sound, showArrow, gap);
        scroll = true;
    } else if (type == NodeType::Chapteractivate) {
        if (wholeNumber(*node, QStringLiteral("show_in_chat")) == 1)
            entry = new ChatMessageAddContact(this, node, sound, showArrow, gap);
    } else if (type == NodeType::Decision) {
        const QString noanswer = text(*node, QStringLiteral("noanswer"));
        // The answer is put back as the player's bubble, without a typing delay and without asking
        // for the next node. addUserMessage adds the entry itself, so the local entry stays null
        // and is not added twice below.
        if (node->status == NodeStatus::Chosen && (noanswer.isEmpty() || noanswer == QLatin1String("0")))
            addUserMessage(node, sound, showArrow, gap, false);
        // A "gotooverview" answer sends the player back only when given live, never while the
        // history is rebuilt (the answer handler does that).
    } else if (type == NodeType::Image) {
        if (node->status != NodeStatus::Removed) {
            // A finished picture is set up at once and so keeps its place among the other history
            // entries. A live one is set up when its image has been loaded, by which time the page
            // or the node may be gone, hence the two checks in the callback.
            if (finished) {
                setupPicture(node, gap, sound, showArrow);
            } else {
                QPointer<Chat> self(this);
                const int id = node->id;
                loadPicture(node, [self, id, gap, sound, showArrow] {
                    if (self)
                        if (Node* n = self->nodeById(id)) self->setupPicture(n, gap, sound, showArrow);
                });
            }
        }
    } else if (type == NodeType::Stop) {
        // Leaves no entry and passes straight on to the next node.
        if (!finished) getNextNode(node);
    } else if (type == NodeType::Spy) {
        if (spy_) {
            // A fade still running on the image would compete with the new one for alpha, so it is
            // dropped first. This also runs for finished nodes, so the last such node of the
            // history decides whether the image is visible.
            anim::Juggler::main().removeTweens(spy_);
            anim::Juggler::main().tween(
                spy_, 0.3,
                {{"alpha", text(*node, QStringLiteral("active")) == QLatin1String("1") ? 1.0 : 0.0}});
        }
    } else if (type == NodeType::Imagedisplay) {
        if (wholeNumber(*node, QStringLiteral("active")) == 1) showImagedisplay(node);
    } else if (type == NodeType::Dynamicgroup) {
        if (!finished) Start::current().chapterGroupDynamicModel().processChange(*node);
    } else if (type == NodeType::Flimmerpicture) {
        if (!finished) {
            QPointer<Chat> self(this);
            Overlays::current().showFlimmerPicture(*node, [self](const Node& done) {
                if (self) self->onFlimmerpictureFinished(self->nodeById(done.id));
            });
        }
    } else if (type == NodeType::Removenode || type == NodeType::Textchange) {
        if (!finished) rewriteNode(node, gap);
    } else if (type == NodeType::Codeinput) {
        if (!finished) showCodeInput(node);
    }

    if (entry) {
        addEntry(entry, gap);
        scroll = true;
    }
    if (scroll) {
        QPointer<Chat> self(this);
        // The scroll is asked for 0.1 seconds later, and whether delays are skipped is read at
        // that moment, not now. When they are, the scroll is forced and has speed 0.
        anim::Juggler::main().delayCall(
            [self] {
                if (!self) return;
                const bool skip = self->skipDelays();
                self->requestScroll(16, skip, skip ? 0 : ChatList::SCROLL_SPEED);
            },
            0.1, this);
    }
}

// --- pictures ---

void Chat::loadPicture(Node* node, std::function<void()> cb) {
    // Picks the image to load: the clicked variant once the node has clicks and names one,
    // otherwise the normal one.
    QString file, preview;
    if (node->clicks > 0 && isSet(*node, QStringLiteral("filename_clicked"))) {
        file = text(*node, QStringLiteral("filename_clicked"));
        preview = isSet(*node, QStringLiteral("filename_clicked_preview"))
                      ? text(*node, QStringLiteral("filename_clicked_preview"))
                      : text(*node, QStringLiteral("filename_preview"));
    } else {
        file = text(*node, QStringLiteral("filename"));
        preview = text(*node, QStringLiteral("filename_preview"));
    }
    // The preview is preferred. An empty preview, or one holding the literal text "null", falls
    // back to the full file: filename "a.png" with preview "null" loads "a.png".
    const QString name = !preview.isEmpty() && preview != QLatin1String("null") ? preview : file;
    Overlays::current().loadPicture(name, [cb](const QVariant&) {
        if (cb) cb();
    });
}

// Builds the entry by the payload's "type"; anything other than "sticker" or "audio" becomes a
// picture. For an unfinished node it also hooks the story's next step to the entry's events, for a
// finished picture it corrects the layout.
void Chat::setupPicture(Node* node, double gap, bool sound, bool showArrow) {
    const QString kind = text(*node, QStringLiteral("type"));
    ChatEntry* entry = nullptr;
    const bool isPicture = kind != QLatin1String("sticker") && kind != QLatin1String("audio");
    if (kind == QLatin1String("sticker"))
        entry = new Sticker(this, node, sound, showArrow, gap);
    else if (kind == QLatin1String("audio"))
        entry = text(*node, QStringLiteral("side")) == QLatin1String("right")
                    ? static_cast<ChatEntry*>(new ChatAudioplayerRight(this, node, sound, showArrow, gap))
                    : static_cast<ChatEntry*>(new ChatAudioplayer(this, node, sound, showArrow, gap));
    else
        entry = new Picture(this, node, sound, showArrow, gap);

    QPointer<Chat> self(this);
    const int id = node->id;
    if (node->status != NodeStatus::Finished) {
        // The story goes on once: when the entry is ready, or, when "load_next_node" says
        // otherwise, when the player has closed the picture.
        auto stepOnceOn = [this, self, entry, id](const QString& event, bool whenReady) {
            // The listener's number is known after addEventListener returns, yet the callback
            // needs it to remove itself. The shared value is filled in afterwards and read when
            // the event comes.
            auto listener = std::make_shared<quint64>(0);
            *listener = entry->addEventListener(
                event,
                [self, entry, listener, id, whenReady](const display::Event&) {
                    // Removed before anything else, so a repeated event cannot move the story
                    // twice.
                    entry->removeEventListener(*listener);
                    if (!self) return;
                    Node* n = self->nodeById(id);
                    if (!n) return;
                    const QString key = QStringLiteral("load_next_node");
                    // An empty load_next_node or a 1 means the ready event steps; another value,
                    // such as 0, leaves the step to the closing of the picture. Both listeners
                    // read the same key, so one of them acts and the other does nothing.
                    const bool atOnce = text(*n, key).isEmpty() || chatpayload::number(*n, key) == 1;
                    if (atOnce == whenReady) self->getNextNode(n);
                },
                this);
        };
        stepOnceOn(QStringLiteral("pictureIsReady"), true);
        if (isPicture) stepOnceOn(QStringLiteral("pictureWasClosed"), false);
    } else if (isPicture) {
        entry->addEventListener(
            QStringLiteral("pictureIsReady"),
            [self](const display::Event&) {
                if (!self || !self->chatContainer_ || !self->chatContainer_->scrollContent()) return;
                // The picture may take its height only now, so the entries are placed again. If
                // the content is still shorter than the list's maximum height, the list is
                // resized; otherwise it is scrolled.
                self->requestReposition(16);
                ui::ScrollContainer* scroll = self->chatContainer_->scrollContent();
                if (scroll->contentHeight() < self->chatContainer_->max_height())
                    self->updateListHeight();
                else
                    self->requestScroll(16, false, 0);
            },
            this);
    }
    // Added after the listeners are attached, so a ready event raised during the adding is not
    // missed.
    addEntry(entry, gap);
    // loadMessage sets up a finished picture without loading it first, so the load is requested
    // here. No callback is needed because nothing waits for it.
    if (node->status == NodeStatus::Finished && isPicture) {
        const QString name = isSet(*node, QStringLiteral("filename_preview"))
                                 ? text(*node, QStringLiteral("filename_preview"))
                                 : text(*node, QStringLiteral("filename"));
        Overlays::current().loadPicture(name);
    }
    requestScroll(16, false, skipDelays() ? 0 : ChatList::SCROLL_SPEED);
}

// --- the end of a typing ---

bool Chat::allCurrentDone() const {
    // With no list there is nothing left to wait for. A node counts as done when Finished or
    // Removed; Chosen does not count.
    if (!currentNodes_) return true;
    for (const Node* node : *currentNodes_)
        if (node->status != NodeStatus::Finished && node->status != NodeStatus::Removed) return false;
    return true;
}

void Chat::onWritingFinished(const QVariant& data) {
    const QVariantMap map = data.toMap();
    // The message names its chat type, and those meant for other chats are ignored.
    if (map.value(QStringLiteral("chat_type_id")).toInt() != chatTypeId() || !chatContainer_) return;
    const QString status = map.value(QStringLiteral("status")).toString();
    const int nodeId = map.value(QStringLiteral("node")).toMap().value(QStringLiteral("id")).toInt();
    // Any other status is a stage on the way: it is passed on as WRITING_CHANGED and the typing
    // goes on. An empty status is treated as "finished".
    if (!status.isEmpty() && status != QLatin1String("finished") && status != QLatin1String("removed")) {
        dispatchEventWith(
            WRITING_CHANGED, false,
            QVariantMap{{QStringLiteral("node_id"), nodeId}, {QStringLiteral("status"), status}});
        return;
    }
    Node* node = nullptr;
    if (currentNodes_)
        for (Node* current : *currentNodes_)
            if (current->id == nodeId) node = current;
    // The object in currentNodes_ is preferred because allCurrentDone reads the status from that
    // list; the store is the fallback.
    if (!node) node = nodeById(nodeId);
    if (!node) return;
    Node* removedNode = nullptr;
    if (node->status != NodeStatus::Removed) {
        node->status = status == QLatin1String("removed") ? NodeStatus::Removed : NodeStatus::Finished;
        // The status is set and saved before the bubble is built, so loadMessage already sees a
        // finished node.
        Start::current().nodesModel().saveNode(*node, Node::STATUS);
        if (node->status == NodeStatus::Finished) {
            chatContainer_->removeWriting(*node);
            // An error while building the bubble is reported and then left behind, so the story
            // can still take its step below.
            try {
                loadMessage(node, true);
            } catch (const std::exception& error) {
                app->uncaughtErrorHandler(QStringLiteral("Chat typing end"), QString::fromUtf8(error.what()));
            }
        } else {
            removedNode = node;
        }
    }
    if (!removedNode) {
        // Several nodes can type at once, and the last one to end takes the step. With two, the
        // first finds the other unfinished and returns; the second clears the list and steps on
        // from itself.
        if (allCurrentDone()) {
            currentNodes_.reset();
            getNextNode(node);
        }
        return;
    }
    QPointer<Chat> self(this);
    const int id = node->id;
    // For a removed message the step waits until the list reports that the typing display is gone,
    // and whether all nodes are done is asked at that point.
    chatContainer_->removeWriting(*node, true, [self, id](Node*) {
        if (!self || !self->allCurrentDone()) return;
        self->currentNodes_.reset();
        self->getNextNode(self->nodeById(id));
    });
}

// --- the step request ---

void Chat::getNextNode(Node* node) {
    // Accepts null because callers pass the result of nodeById directly.
    if (!node) return;
    NodesModel& nodes = Start::current().nodesModel();
    nodes.dispatchChatChange(chatTypeId());
    if (waiting_) {
        const bool onContacts =
            Navigation::current().activePageName() == QLatin1String("ContainerPage") &&
            Navigation::current().activeContainerPage() &&
            Navigation::current().activeContainerPage()->currentSelection() == QLatin1String("chats");
        // The notice is left out when the player already has the list of chats in view.
        if (!onContacts) {
            if (const ChatType* record = chatTypeRecord())
                Overlays::current().toast()->setChatType(*record, true);
            HubPointer hub(app);
            // The timer is bound to the start's scope and guarded by the hub, and its callback
            // uses nothing of this page.
            timekeeping::Clock::instance().singleShot(
                600,
                [hub] {
                    if (hub) Overlays::current().toast()->show();
                },
                app->startScope());
        }
    }
    // Two requests for one node: the second finds the children already playing.
    const std::optional<NodeList> children = nodes.getNextNodes(*node, currentNodes_, true);
    // Comparing the first ids is enough to spot a repeat: if the children are 41 and 42 and the
    // list being played begins with 41, the request ends here.
    if (children && !children->isEmpty() && currentNodes_ && !currentNodes_->isEmpty() &&
        currentNodes_->first()->id == children->first()->id)
        return;
    QPointer<Chat> self(this);
    // The nodes may be handed over later, so the page is checked again. When nothing opens, the
    // list is cleared and the page counts as having nothing to play.
    nodes.getNextNodes(*node, currentNodes_, false, [self](std::optional<NodeList> opened) {
        if (!self) return;
        if (opened && !opened->isEmpty())
            self->loadCurrentMessages(*opened, true);
        else
            self->currentNodes_.reset();
    });
}

// --- the player's answers ---

void Chat::onResolveDecision(const QVariant& data) {
    decisionContainer_->cleanupDecisionList(false);
    // Null data means that no option was picked; it becomes 0 and reaches onResolveDecisionFinish
    // as a null node. The short timer lets the current event finish before entries and story
    // change.
    const int id = data.isNull() ? 0 : data.toInt();
    QPointer<Chat> self(this);
    timekeeping::Clock::instance().singleShot(
        1,
        [self, id] {
            if (self) self->onResolveDecisionFinish(id ? self->nodeById(id) : nullptr);
        },
        this);
}

void Chat::onResolveDecisionFinish(Node* node) {
    if (!node) {
        // The countdown ran out: the story follows the first option.
        Node* first = firstCurrentNode();
        if (!first) return;
        // Finished and not Chosen: loadMessage skips finished decisions, so no bubble appears for
        // an answer the player never gave.
        first->status = NodeStatus::Finished;
        getNextNode(first);
        return;
    }
    Start::current().nodesModel().resolveDecision(*node);
    node->status = NodeStatus::Chosen;
    // The answer is grouped as a "textuser", so it can join the player's own messages.
    const double gap = getCurrentGap(QStringLiteral("textuser"), node);
    const bool arrow = gap != GAP_SAMETYPE;
    const QString noanswer = text(*node, QStringLiteral("noanswer"));
    // With noanswer empty or "0" the answer becomes a bubble, and addUserMessage also takes care
    // of the step. Any other value steps on without a bubble.
    if (noanswer.isEmpty() || noanswer == QLatin1String("0"))
        addUserMessage(node, true, arrow, gap, true, true);
    else
        getNextNode(node);
    // Comes after the step has been requested, and a page that is already hidden does not
    // navigate.
    if (text(*node, QStringLiteral("gotooverview")) == QLatin1String("1") && !isHidden()) gotoOverview();
}

void Chat::onResolveDecisionFile(const QVariant& data) {
    decisionContainer_->cleanupDecisionList(false);
    // Null means that no file was picked: the panel is tidied and the story stays where it is.
    // Otherwise loadMessage turns the node into its entry.
    if (data.isNull()) return;
    const int id = data.toInt();
    QPointer<Chat> self(this);
    timekeeping::Clock::instance().singleShot(
        1,
        [self, id] {
            if (self) self->loadMessage(self->nodeById(id), true);
        },
        this);
}

void Chat::addUserMessage(Node* node, bool sound, bool showArrow, double gap, bool showDelay, bool nextNode) {
    if (!node) return;
    // For an answer given live this is the first chapter check. For one from the history
    // loadMessage has made it already, and the repeat merely clears newchapter_, whose effect is
    // by then held in showArrow.
    if (node->type == NodeType::Decision) checkChapter(node);
    const int delay = showDelay && !skipDelays() ? Config::getInstance()->randomRange(1, 4) : 0;
    addEntry(new ChatMessageRight(this, node, sound, showArrow, gap, delay), gap);
    requestScroll(16, false, skipDelays() ? 0 : ChatList::SCROLL_SPEED);
    Start::current().nodesModel().dispatchChatChange(chatTypeId());
    if (!nextNode) return;
    // Looks ahead at what follows. If it is another decision, the step is taken at once, so the
    // player does not wait for the next options.
    const std::optional<NodeList> children =
        Start::current().nodesModel().getNextNodes(*node, currentNodes_, true);
    if ((children && !children->isEmpty() && children->first()->type == NodeType::Decision) || skipDelays()) {
        getNextNode(node);
        return;
    }
    // Waits for the bubble's own delay plus half a second, so the reply does not start before the
    // message is out: a delay of 2 gives 2500 ms.
    continueLater(node, qint64((delay + 0.5) * 1000));
}
