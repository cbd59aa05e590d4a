// Playing a current node by its type: the typing simulation, the busy wait, decisions handed
// to the panel, the entries and overlays of the other node types, and the story's next step.
// What a node does to the game beside its entry (chapters, variables, currency, the other
// pages) is the story player's (story/StoryPlayer.h).
#include "chat/Chat.h"
#include "chat/ChatList.h"
#include "chat/ChatPayload.h"
#include "chat/ChatWriting.h"
#include "chat/DecisionContainer.h"
#include "chat/NodePlayback.h"
#include "chat/WritingQueue.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/SoundAndVideo.h"
#include "platform/anim/Juggler.h"
#include "platform/time/Clock.h"
#include "story/NodesModel.h"
#include "story/StoryPlayer.h"

#include <cmath>
#include <iterator>

using chatpayload::number;
using chatpayload::text;

namespace {
// What a node does to the game beside its entry is the story's: the page asks the player.
StoryPlayer storyPlayer(Hub* app) {
    // A new player is built for each call and bound to the current Start and the hub, so handlers
    // keep no player state from one node to the next.
    return StoryPlayer(Start::current(), *app);
}
} // namespace

// Makes data the page's current nodes and plays them in order through loadCurrentMessage. While
// the page waits, nothing is played, currentNodes_ is emptied and firstShow_ is set again.
void Chat::loadCurrentMessages(const ChatNodes& data, bool sound) {
    if (waiting_) {
        // A hidden page plays nothing: the nodes wait for its next show.
        currentNodes_.reset();
        firstShow_ = true;
        return;
    }
    // Stored before the first node plays, because setBusy, setupDecision and the end of a chapter
    // read the current nodes from here rather than from an argument.
    currentNodes_ = data;
    // The loop runs over its own copy, since a handler can replace currentNodes_ while it is
    // running. The copy is also what the check in the loop compares against.
    const ChatNodes list = data;
    for (Node* node : list) {
        // A node that stepped on at once may already have handed the page its next nodes.
        if (!currentNodes_ || *currentNodes_ != list) break;
        loadCurrentMessage(node, sound);
    }
}

// Steps on from node after ms milliseconds. Only the id is kept over the wait and the node is
// looked up again when the time is up, so no node pointer has to stay valid; the QPointer does the
// same for the page.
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

// The page's handler for each kind of playback.
struct Chat::Playing {
    using Handler = void (*)(Chat&, Node*, bool);

    static bool finished(const Node* node) { return node->status == NodeStatus::Finished; }

    static void typeOut(Chat& c, Node* node, bool) { c.startWriting(node); }
    // The wait is half a second plus the node's delay_writing: 2 gives 2.5 s, and an absent value
    // reads as 0 and gives 0.5 s. With delays skipped it is 0.01 s, so the step still comes from a
    // later call and not from inside this one.
    static void statusAfterWriting(Chat& c, Node* node, bool sound) {
        c.showAndStepLater(node, sound,
                           c.skipDelays() ? 0.01 : 0.5 + number(*node, QStringLiteral("delay_writing")));
    }
    static void cancelWriting(Chat& c, Node* node, bool sound) {
        // The event carries the node_id from the payload, which names the node whose typing ends,
        // and not the id of the node being played. It goes out at once; only the entry and the
        // step wait.
        c.dispatchEventWith(
            WRITING_CHANGED, false,
            QVariantMap{{QStringLiteral("node_id"), int(number(*node, QStringLiteral("node_id")))}});
        c.showAndStepLater(node, sound, number(*node, QStringLiteral("delay_cancel")) + 0.2);
    }
    // The node argument is not used: setBusy works on the first current node, and so does
    // busyFinished when the wait ends.
    static void busy(Chat& c, Node*, bool) { c.setBusy(); }
    static void delay(Chat& c, Node* node, bool sound) {
        c.applyDelayNode(node);
        c.showAndStep(node, sound);
    }
    static void showAndStep(Chat& c, Node* node, bool sound) { c.showAndStep(node, sound); }
    static void minigame(Chat& c, Node* node, bool) {
        // The story steps on at once; the chapter progression holds the next chapter while the
        // category is active.
        storyPlayer(c.app).openMinigame(*node);
        c.getNextNode(node);
    }
    // Nothing to show.
    static void skip(Chat& c, Node* node, bool) { c.getNextNode(node); }
    static void diaryNote(Chat& c, Node* node, bool) {
        // The note goes to the diary; the story does not wait for it.
        storyPlayer(c.app).addDiaryNote(*node);
        c.getNextNode(node);
    }
    static void chapterActivate(Chat& c, Node* node, bool sound) {
        c.loadMessage(node, sound);
        storyPlayer(c.app).giveActivationcode(*node);
        c.getNextNode(node);
    }
    // An unfinished image on the right side, outside Beobachtung, is offered in the panel instead
    // of being shown. In every other case the entry is loaded, and this handler does not step on
    // itself.
    static void image(Chat& c, Node* node, bool sound) {
        if (text(*node, QStringLiteral("side")) == QLatin1String("right") && !finished(node) &&
            !c.isBeobachtung())
            c.setupDecision(false);
        else
            c.loadMessage(node, sound);
    }
    static void decision(Chat& c, Node*, bool) { c.setupDecision(true); }
    // Unfinished, the node opens the panel with the file handler; finished, it is only shown as an
    // entry. Neither way steps on from here.
    static void stop(Chat& c, Node* node, bool sound) {
        if (!finished(node))
            c.setupDecision(false);
        else
            c.loadMessage(node, sound);
    }
    static void showUntilFinished(Chat& c, Node* node, bool sound) {
        if (finished(node))
            c.getNextNode(node);
        else
            c.loadMessage(node, sound);
    }
    // The children may come as an array or as a text, and Qt's conversions give an empty result
    // for the wrong kind, so both are tried. An empty array, an empty text and an absent key all
    // count as no children, and then the story stays at this node after the chapter has ended.
    static void chapterEnd(Chat& c, Node* node, bool) {
        const QJsonValue children = node->nodePayload.value(QStringLiteral("children"));
        const bool hasChildren = !children.toArray().isEmpty() || !children.toString().isEmpty();
        storyPlayer(c.app).endChapter(*node, c.currentNodes_.value_or(ChatNodes()));
        if (hasChildren) c.getNextNode(node);
    }
    // The story moves on only when the player calls back. The node to step from is looked up at
    // that moment, as the first current node, so the node pointer is not held over the wait.
    static void dynamicGroup(Chat& c, Node* node, bool) {
        QPointer<Chat> self(&c);
        storyPlayer(c.app).changeDynamicGroup(*node, [self] {
            if (self) self->getNextNode(self->firstCurrentNode());
        });
    }
    static void bitcoins(Chat& c, Node* node, bool) {
        storyPlayer(c.app).payCurrency(*node);
        c.getNextNode(node);
    }
    static void countdownBomb(Chat& c, Node* node, bool) {
        storyPlayer(c.app).setCountdownBomb(*node);
        c.getNextNode(node);
    }
    // A finished node does not unlock the theme a second time, but it still steps on, so that
    // replaying it does not stop the story.
    static void themeUnlock(Chat& c, Node* node, bool) {
        if (!finished(node)) storyPlayer(c.app).unlockTheme(*node);
        c.getNextNode(node);
    }
    static void chattypeNote(Chat& c, Node* node, bool) {
        storyPlayer(c.app).setChattypeNote(*node);
        c.getNextNode(node);
    }
    static void avatarChange(Chat& c, Node* node, bool) {
        // The page's own copy of its record follows before the others hear of the change.
        storyPlayer(c.app).changeAvatar(*node, [&c](int changed) {
            // The change may concern another chat's record; this page's copy is then left as it
            // is.
            if (changed != c.chatTypeId()) return;
            if (const ChatType* record = c.chatTypeRecord()) c.chatType_ = *record;
        });
        c.getNextNode(node);
    }
    static void chatlistShake(Chat& c, Node* node, bool) {
        storyPlayer(c.app).shakeChatlist();
        c.getNextNode(node);
    }
    static void spy_(Chat& c, Node* node, bool sound) {
        if (!finished(node)) c.loadMessage(node, sound);
        c.getNextNode(node);
    }
    // Exactly 1, after cutting off decimals, shows the display. Any other value hides it,
    // including an absent one, which reads as 0. The story steps on either way.
    static void imageDisplay(Chat& c, Node* node, bool) {
        if (int(number(*node, QStringLiteral("active"))) == 1)
            c.showImagedisplay(node);
        else
            c.hideImagedisplay();
        c.getNextNode(node);
    }
    static void toast(Chat& c, Node* node, bool) { c.showToastNode(node); }
    static void popup(Chat& c, Node* node, bool) { c.showPopupNode(node); }
    static void video(Chat& c, Node* node, bool) { c.showVideoNode(node); }
    static void fadeText_(Chat& c, Node* node, bool) {
        // The record may be missing; the flag passed on is then false, as it is for any
        // chatlist_show other than 1.
        const ChatType* record = c.chatTypeRecord();
        c.showFadeText(node, record && record->value(QStringLiteral("chatlist_show")).toInt() == 1);
    }
    // With withouttimeout at 1 the effect plays beside the story, which steps on at once.
    // Otherwise the step waits for the effect's callback, which finds the page's own node again by
    // the id of the node it is given.
    static void filterEffect(Chat& c, Node* node, bool) {
        if (int(number(*node, QStringLiteral("withouttimeout"))) == 1) {
            SoundAndVideo::current().playFiltereffect(*node);
            c.getNextNode(node);
        } else {
            QPointer<Chat> self(&c);
            SoundAndVideo::current().playFiltereffect(*node, [self](const Node& done) {
                if (self) self->onFiltereffectFinished(self->nodeById(done.id));
            });
        }
    }
    static void bgSound(Chat& c, Node* node, bool sound) {
        c.playMusicNode(node);
        c.showAndStep(node, sound);
    }
    static void call(Chat& c, Node* node, bool) { c.startCall(node); }
    static void abwehrscreen(Chat& c, Node* node, bool) { c.showAbwehrscreen(node); }
    static void note(Chat& c, Node* node, bool) {
        storyPlayer(c.app).addNote(*node);
        c.getNextNode(node);
    }
    static void link(Chat& c, Node* node, bool) {
        storyPlayer(c.app).addLink(*node);
        c.getNextNode(node);
    }
    static void media(Chat& c, Node* node, bool) {
        storyPlayer(c.app).addMedia(*node);
        c.getNextNode(node);
    }
    static void gallery(Chat& c, Node* node, bool) {
        storyPlayer(c.app).makeGalleryAvailable(*node);
        c.getNextNode(node);
    }
    // Held here until something else moves the story on.
    static void hold(Chat&, Node*, bool) {}

    struct Row {
        // Read only by inOrder(). The dispatch picks a row by index and never looks at this field.
        NodePlayback kind;
        Handler handler;
    };
    // One row per kind, in the order of NodePlayback, so that a kind is its row's index.
    static constexpr Row rows[] = {
        {NodePlayback::TypeOut, typeOut},
        {NodePlayback::StatusAfterWriting, statusAfterWriting},
        {NodePlayback::CancelWriting, cancelWriting},
        {NodePlayback::Busy, busy},
        {NodePlayback::Delay, delay},
        {NodePlayback::ShowAndStep, showAndStep},
        {NodePlayback::Minigame, minigame},
        {NodePlayback::Skip, skip},
        {NodePlayback::DiaryNote, diaryNote},
        {NodePlayback::ChapterActivate, chapterActivate},
        {NodePlayback::Image, image},
        {NodePlayback::Decision, decision},
        {NodePlayback::Stop, stop},
        {NodePlayback::ShowUntilFinished, showUntilFinished},
        {NodePlayback::ChapterEnd, chapterEnd},
        {NodePlayback::DynamicGroup, dynamicGroup},
        {NodePlayback::Bitcoins, bitcoins},
        {NodePlayback::CountdownBomb, countdownBomb},
        {NodePlayback::ThemeUnlock, themeUnlock},
        {NodePlayback::ChattypeNote, chattypeNote},
        {NodePlayback::AvatarChange, avatarChange},
        {NodePlayback::ChatlistShake, chatlistShake},
        {NodePlayback::Spy, spy_},
        {NodePlayback::ImageDisplay, imageDisplay},
        {NodePlayback::Toast, toast},
        {NodePlayback::Popup, popup},
        {NodePlayback::Video, video},
        {NodePlayback::FadeText, fadeText_},
        {NodePlayback::FilterEffect, filterEffect},
        {NodePlayback::BgSound, bgSound},
        {NodePlayback::Call, call},
        {NodePlayback::Abwehrscreen, abwehrscreen},
        {NodePlayback::Note, note},
        {NodePlayback::Link, link},
        {NodePlayback::Media, media},
        {NodePlayback::Gallery, gallery},
        {NodePlayback::Hold, hold},
    };
    // Checks that each row sits at the index of its kind. Two swapped rows or one left out in the
    // middle fail in the loop, which would otherwise run the wrong handler for a node.
    static constexpr bool inOrder() {
        for (std::size_t i = 0; i < std::size(rows); ++i)
            if (std::size_t(rows[i].kind) != i) return false;
        // The loop cannot notice rows missing at the end, since those present still match;
        // comparing the count catches a new last kind that has no handler.
        return std::size(rows) == std::size_t(NodePlaybackCount);
    }
};

// Plays one node: nodes of other chats are ignored, a running flow test is told of the node, the
// display rule may pass it over, and the handler table does the rest. The flow test therefore also
// hears of nodes the player is not shown.
void Chat::loadCurrentMessage(Node* node, bool sound) {
    if (!node || node->chat_type_id != chatTypeId()) return;
    if (FlowTestHooks::current().ablauftestActive())
        FlowTestHooks::current().dispatchAblauftestUpdate(
            {{QStringLiteral("kind"), QStringLiteral("current_message")},
             {QStringLiteral("node"), QVariantMap{{QStringLiteral("id"), node->id},
                                                  {QStringLiteral("chapter_id"), node->chapter_id}}},
             {QStringLiteral("type"), node->typeName()}});

    // The gender display rule: a node the player is not shown is passed over.
    if (!storyPlayer(app).shownToPlayer(*node)) {
        getNextNode(node);
        return;
    }

    static_assert(Playing::inOrder(), "one handler per kind of playback, in order");
    // The kind depends on the status as well as the type, so the same node can play differently
    // once its status changes. busyFinished relies on this when it sets a node to Open and plays
    // it again.
    Playing::rows[std::size_t(nodePlayback(node->type, node->status))].handler(*this, node, sound);
}

// The entry comes first because getNextNode can hand the page its next nodes before it returns; in
// the other order their entries could land above this one.
void Chat::showAndStep(Node* node, bool sound) {
    loadMessage(node, sound);
    getNextNode(node);
}

// Takes seconds, unlike continueLater, which takes milliseconds. As there, only the id is kept
// over the wait.
void Chat::showAndStepLater(Node* node, bool sound, double seconds) {
    QPointer<Chat> self(this);
    const int id = node->id;
    anim::Juggler::main().delayCall(
        [self, id, sound] {
            if (self) self->showAndStep(self->nodeById(id), sound);
        },
        seconds, this);
}

// Waits, then decides by the status the node has at that moment. Still Writing and typed by
// someone else, it gets an indicator and goes to the writing queue; still Writing otherwise, it is
// shown and stepped over at once; no longer Writing, its entry is simply loaded.
void Chat::startWriting(Node* node) {
    // A delay_busy of 2 gives 2.5 s. A negative one is raised to 0, so the wait does not fall
    // below 0.5 s unless delays are skipped.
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
            const bool stillWriting = n->status == NodeStatus::Writing;
            // Textuser counts as typed only in Beobachtung, where the player watches the message
            // being written instead of sending it.
            const bool typed =
                n->type == NodeType::Text || (n->type == NodeType::Textuser && self->isBeobachtung());
            if (stillWriting && typed) {
                Start::current().nodesModel().dispatchChatChange(self->chatTypeId());
                ChatWriting* indicator = self->getPooledWritingAnimation(n);
                self->chatContainer_->addWriting(indicator);
                self->requestScroll(32, false, self->skipDelays() ? 0 : ChatList::SCROLL_SPEED);
                // No entry is loaded and no step is taken on this path; the node is handed over to
                // the queue with the indicator already in the list.
                Start::current().writingQueue().startWriting(self->chatType_, n);
                return;
            }
            if (stillWriting) {
                // The player's own message in a normal chat: no indicator, the bubble at once.
                self->showAndStep(n, true);
                return;
            }
            // Of the nodes that are no longer Writing, only a Textuser is stepped over here.
            self->loadMessage(n, true);
            if (n->type == NodeType::Textuser) self->getNextNode(n);
        },
        delay, this);
}

// Hands out an indicator for node, reusing one that is available and has no parent, so that one
// still in a list is not given a second node. Null entries are dropped first because the loop
// dereferences each one. When none is free, a new one joins the pool, which has no upper limit.
ChatWriting* Chat::getPooledWritingAnimation(Node* node) {
    writingAnimationPool_.removeAll(nullptr);
    for (ChatWriting* indicator : writingAnimationPool_)
        if (indicator->isAvailable() && !indicator->parent()) {
            indicator->setNode(node);
            return indicator;
        }
    auto* indicator = new ChatWriting(this, node);
    indicator->setGap(GAP_NEWTYPE);
    writingAnimationPool_ << indicator;
    return indicator;
}

// Waits out the first current node's delay_busy, then lets busyFinished play it.
void Chat::setBusy() {
    Node* first = firstCurrentNode();
    if (!first) return;
    // Rounded to whole seconds before the conversion: 2.5 becomes 3000 ms, while 0.4 becomes 0 and
    // so finishes at once, as a negative value does.
    const qint64 ms =
        skipDelays() ? 0 : qint64(std::llround(number(*first, QStringLiteral("delay_busy")))) * 1000;
    // A wait still running from an earlier call is ended first, so that it cannot finish the new
    // node early.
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
    first->status = NodeStatus::Open;
    // The first node becomes the whole current list and is played again under its new status. If
    // the page is waiting by now, loadCurrentMessages drops it instead of playing it.
    loadCurrentMessages(ChatNodes{first}, true);
}

// Opens the panel on the current nodes and notes which resolver the caller wants: bit 1 for
// answers, bit 2 for files. Several nodes of one list may call this in turn; the bits add up, and
// one listener serves them all.
void Chat::setupDecision(bool withAnswerHandler) {
    const int bit = withAnswerHandler ? 1 : 2;
    if (!decisionListener_.active())
        decisionListener_ =
            decisionContainer_->listen(DecisionContainer::DECISION_RESOLVED, [this](const display::Event& e) {
                // One answer closes the panel for both handlers.
                const int handlers = decisionHandler_;
                // Bits and listener are cleared before a resolver runs, so that a setupDecision
                // reached from there starts afresh and registers its own listener.
                decisionHandler_ = 0;
                decisionListener_.reset();
                Node* chosen = e.data.isNull() ? nullptr : nodeById(e.data.toInt());
                // With one bit set, that resolver gets the result whatever was chosen. With both
                // set (3), a Decision node or no node goes to the answer resolver and a node of
                // another type to the file resolver.
                const bool answer =
                    (handlers & 1) && (!chosen || chosen->type == NodeType::Decision || !(handlers & 2));
                if (answer)
                    onResolveDecision(e.data);
                else
                    onResolveDecisionFile(e.data);
            });
    decisionHandler_ |= bit;
    if (withAnswerHandler) {
        QPointer<Chat> self(this);
        // Whether the page is out of sight is tested after the 300 ms, not when the decision
        // opens, so a page shown in the meantime stays silent.
        timekeeping::Clock::instance().singleShot(
            300,
            [self] {
                if (self && (!self->visible() || self->isHidden()))
                    SoundAndVideo::current().playSound(QStringLiteral("erscheinen"));
            },
            this);
    }
    // The panel gets the whole current list on each call, not just the node that asked, so a
    // second call for the same list passes the same choices again.
    decisionContainer_->setupDecision(currentNodes_.value_or(ChatNodes()));
    if (withAnswerHandler) Start::current().nodesModel().dispatchChatChange(chatTypeId());
}

void Chat::onFiltereffectFinished(Node* node) {
    getNextNode(node);
}

// The step comes 50 ms later through continueLater, which does nothing for a null node.
void Chat::onFlimmerpictureFinished(Node* node) {
    continueLater(node, 50);
}
